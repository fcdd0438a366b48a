#include "errorreport.h"

namespace ErrorReport {

QString subject(const QString &version, const QString &edition)
{
    return QStringLiteral("Ошибка приложения Parlino Vextori Edition. ") + version + u' ' + edition;
}

QString body()
{
    return QStringLiteral("Уважаемый автор программы Parlino Vextori Edition!")
            + QStringLiteral("%0d")
            + QStringLiteral("Мною была обнаружена ошибка. Адрес ошибки - ...");
}

QString address(const QString &email, const QString &subject, const QString &body)
{
    return QStringLiteral("mailto:") + email + QStringLiteral("?subject=") + subject
            + QStringLiteral("&body=") + body;
}

} // namespace ErrorReport

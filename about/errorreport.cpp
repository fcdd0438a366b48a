#include "errorreport.h"
#include "texts.h"

namespace ErrorReport {

QString subject(const QString &version, const QString &edition)
{
    return Texts::errorReportSubject() + version + u' ' + edition;
}

QString body()
{
    return Texts::errorReportGreeting() + QStringLiteral("%0d") + Texts::errorReportText();
}

QString address(const QString &email, const QString &subject, const QString &body)
{
    return QStringLiteral("mailto:") + email + QStringLiteral("?subject=") + subject
            + QStringLiteral("&body=") + body;
}

} // namespace ErrorReport

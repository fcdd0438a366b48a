/*
 * Assembles the error report's mailto string from catalogue texts. Nothing here is escaped.
 */
#include "errorreport.h"
#include "catalogue.h"

namespace ErrorReport {

QString subject(const QString &version, const QString &edition)
{
    // The version fills the catalogue text's lowest-numbered marker and the edition the next one.
    return Catalogue::text("ErrorReportSubject").arg(version, edition);
}

QString body()
{
    return Catalogue::text("ErrorReportGreeting") + QStringLiteral("%0d")
            + Catalogue::text("ErrorReportText");
}

QString address(const QString &email, const QString &subject, const QString &body)
{
    return QStringLiteral("mailto:") + email + QStringLiteral("?subject=") + subject
            + QStringLiteral("&body=") + body;
}

} // namespace ErrorReport

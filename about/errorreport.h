#pragma once

#include <QString>

// The error report is a new mail to the maker, filled in by the user's mail program.
namespace ErrorReport {

// The catalogue's subject with the version and the edition.
QString subject(const QString &version, const QString &edition);

// The two lines of the body, joined by the mail form's carriage return "%0d".
QString body();

// "mailto:" + address + "?subject=" + subject + "&body=" + body; nothing is
// escaped here but the line break already in the body.
QString address(const QString &email, const QString &subject, const QString &body);

} // namespace ErrorReport

#pragma once

#include <QString>
#include <QStringList>

// The markup words and tag texts the program writes. Values go in exactly as
// typed: nothing is trimmed, checked or escaped.
namespace Tags {

// The keyword list of the highlighter, in its order; "left" and "right" stand twice.
const QStringList &KeywordList();

inline QString br() { return QStringLiteral("^br^"); }
inline QString hr() { return QStringLiteral("^hr^"); }

QString userLink(const QString &login);   // ^u:login^
QString rubricLink(const QString &id);    // ^rID^
QString fileLink(const QString &id);      // ^fID^
QString articleLink(const QString &id);   // ^textID^

// ^url^address^text^
QString link(const QString &address, const QString &text);

} // namespace Tags

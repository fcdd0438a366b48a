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

// Format tags, put before the text they apply to and never closed.
inline QString left() { return QStringLiteral("^left^"); }
inline QString center() { return QStringLiteral("^center^"); }
inline QString right() { return QStringLiteral("^right^"); }
inline QString justify() { return QStringLiteral("^justify^"); }
inline QString bolder() { return QStringLiteral("^bolder^"); } // "Жирный"
inline QString italic() { return QStringLiteral("^italic^"); }
inline QString underline() { return QStringLiteral("^underline^"); }
inline QString lineThrought() { return QStringLiteral("^line-throught^"); }
inline QString normal() { return QStringLiteral("^normal^"); }
inline QString lighter() { return QStringLiteral("^lighter^"); }
inline QString bold() { return QStringLiteral("^bold^"); } // "Полужирный"
inline QString overline() { return QStringLiteral("^overline^"); }
inline QString blink() { return QStringLiteral("^blink^"); }
inline QString noFormat() { return QStringLiteral("^n^"); }

// ^url^address^text^
QString link(const QString &address, const QString &text);

} // namespace Tags

#pragma once

#include <QString>
#include <QStringList>

// The markup words and tag texts the program writes. Values go in exactly as
// typed: nothing is trimmed, checked or escaped.
namespace Tags {

// The keyword list of the highlighter, in its order; "left" and "right" stand twice.
const QStringList &KeywordList();

inline QString br()
{
    return QStringLiteral("^br^");
}
inline QString hr()
{
    return QStringLiteral("^hr^");
}

QString userLink(const QString &login); // ^u:login^
QString rubricLink(const QString &id); // ^rID^
QString fileLink(const QString &id); // ^fID^
QString articleLink(const QString &id); // ^textID^

// Format tags, put before the text they apply to and never closed.
inline QString left()
{
    return QStringLiteral("^left^");
}
inline QString center()
{
    return QStringLiteral("^center^");
}
inline QString right()
{
    return QStringLiteral("^right^");
}
inline QString justify()
{
    return QStringLiteral("^justify^");
}
inline QString bolder()
{
    return QStringLiteral("^bolder^");
} // "Жирный"
inline QString italic()
{
    return QStringLiteral("^italic^");
}
inline QString underline()
{
    return QStringLiteral("^underline^");
}
inline QString lineThrought()
{
    return QStringLiteral("^line-throught^");
}
inline QString normal()
{
    return QStringLiteral("^normal^");
}
inline QString lighter()
{
    return QStringLiteral("^lighter^");
}
inline QString bold()
{
    return QStringLiteral("^bold^");
} // "Полужирный"
inline QString overline()
{
    return QStringLiteral("^overline^");
}
inline QString blink()
{
    return QStringLiteral("^blink^");
}
inline QString noFormat()
{
    return QStringLiteral("^n^");
}

// ^url^address^text^
QString link(const QString &address, const QString &text);

// ^format[o]ID^title^
QString image(const QString &format, bool originalSize, const QString &id, const QString &title);
// ^format[o]ID:width^title^
QString imageWithWidth(const QString &format, bool originalSize, const QString &id,
                       const QString &width, const QString &title);
// ^url^link^format[o]ID^title^
QString imageLink(const QString &link, const QString &format, bool originalSize, const QString &id,
                  const QString &title);

// The image store's picture for a preview: the ID padded with zeros to ten
// characters, percent-encoded as one part of the path; nothing for an ID of
// fewer than 4 or more than 10 characters.
QString imagePreviewAddress(const QString &store, const QString &id);

// ^run:type:background:direction:duration:textcolour^text^
QString runningLine(const QString &type, const QString &background, const QString &direction,
                    const QString &duration, const QString &textColor, const QString &text);

// The alignment word of an entry of the line-format list, by index; "center" for no entry.
QString alignment(int index);

// ^alignment:#background:#textcolour^text, with no caret after the text.
QString lineFormat(const QString &alignment, const QString &background, const QString &textColor,
                   const QString &text);

} // namespace Tags

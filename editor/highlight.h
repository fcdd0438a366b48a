#pragma once

#include <QColor>
#include <QList>
#include <QStringView>
#include <QTextLayout>

// How a line of markup is coloured: delimiters red, keywords blue with a
// dotted orange underline, numbers green, other words black.
namespace Highlight {

inline QColor delimiterColor()
{
    return QColor(255, 0, 0);
}
inline QColor keywordColor()
{
    return QColor(0, 0, 255);
}
inline QColor keywordUnderlineColor()
{
    return QColor(255, 128, 0);
}
inline QColor numberColor()
{
    return QColor(0, 128, 0);
}
inline QColor wordColor()
{
    return QColor(0, 0, 0);
}

QList<QTextLayout::FormatRange> formats(QStringView line);

// Only the runs that reach into [from, to), coloured as in the whole line.
QList<QTextLayout::FormatRange> formats(QStringView line, qsizetype from, qsizetype to);

} // namespace Highlight

#pragma once

#include <QString>
#include <QStringList>

// The page as the site takes it: every line, first to last, with nothing between them.
inline QString readyText(const QStringList &lines)
{
    return lines.join(QString());
}

// The place in the ready text of a place in the page as the editor holds it:
// position counts each line end before it, as the editor's cursor does, and
// line is the line it stands on, from 0. The line ends are no part of the ready text.
constexpr qsizetype readyPlace(qsizetype position, qsizetype line)
{
    return position - line;
}

// The way back: the place in the page of a place in the ready text on that line.
constexpr qsizetype pagePlace(qsizetype readyOffset, qsizetype line)
{
    return readyOffset + line;
}

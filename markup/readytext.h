#pragma once

#include <QString>
#include <QStringList>

// The page as the site takes it: every line, first to last, with nothing between them.
inline QString readyText(const QStringList &lines)
{
    return lines.join(QString());
}

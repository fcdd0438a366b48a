#pragma once

#include <QStyle>

#include <initializer_list>

class QAction;
class QWidget;

namespace Icons {

// An action's icon from the desktop's theme, or the style's own where the theme has none.
struct ThemeIcon
{
    QAction *action;
    const char *theme;
    QStyle::StandardPixmap fallback;
};

void apply(const QWidget *owner, std::initializer_list<ThemeIcon> icons);

} // namespace Icons

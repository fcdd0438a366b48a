#include "icons.h"

#include <QAction>
#include <QIcon>
#include <QWidget>

namespace Icons {

void apply(const QWidget *owner, std::initializer_list<ThemeIcon> icons)
{
    for (const ThemeIcon &i : icons)
        i.action->setIcon(QIcon::fromTheme(QLatin1String(i.theme),
                                           owner->style()->standardIcon(i.fallback)));
}

} // namespace Icons

#include "windowplace.h"

#include "paths.h"
#include "profile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace WindowPlace {

Settings::Values readFitted(const QWidget *window)
{
    const Profile::File ini(Paths::settingsFile());
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens()) // the primary first
        screens << screen->availableGeometry();
    // The frame is not known before the first show: a title bar is the usual one.
    const QMargins frame(
            0, window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window), 0, 0);
    return Settings::fitToScreens(Settings::read(ini.document()), screens, frame);
}

void apply(QWidget *window, const Settings::Values &v)
{
    // The window manager keeps a new window on the screen at any size and scale.
    if (v.placed)
        window->move(v.left, v.top);
    window->resize(v.width, v.height);
}

void keep(const QWidget *window, Settings::Values &v)
{
    const QRect frame = window->geometry();
    v.left = window->x();
    v.top = window->y();
    v.width = frame.width();
    v.height = frame.height();
}

} // namespace WindowPlace

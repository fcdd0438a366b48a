#include "icons.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QPalette>
#include <QTabWidget>
#include <QWidget>

// A static library's resources are linked in only when something names them.
static void initResources()
{
    Q_INIT_RESOURCE(icons);
}

namespace Icons {

namespace {
bool fallbackSet = false;
}

namespace {
QString nameFor(const std::vector<Entry> &table, const QString &objectName)
{
    for (const Entry &e : table) {
        if (objectName == QLatin1String(e.object))
            return QLatin1String(e.name);
    }
    return QString();
}
} // namespace

QString fallbackTheme(const QPalette &palette)
{
    // Dark glyphs vanish on a dark window; the dark variant draws them light.
    const bool dark = palette.color(QPalette::Window).lightness() < 128;
    return dark ? QStringLiteral("vx-breeze-dark") : QStringLiteral("vx-breeze");
}

void setUpFallback(const QPalette &palette)
{
    // The bundled themes live under :/icons, which Qt always searches.
    initResources();
    const QString bundle = fallbackTheme(palette);
    QIcon::setFallbackThemeName(bundle);
    // A desktop without an icon theme of its own leaves the base theme, whose
    // long index the loader would read before reaching the bundle.
    const QString desktop = QIcon::themeName();
    if (desktop.isEmpty() || desktop == QLatin1String("hicolor"))
        QIcon::setThemeName(bundle);
    fallbackSet = true;
}

void apply(QWidget *owner, const std::vector<Entry> &table)
{
    if (!fallbackSet)
        setUpFallback(QApplication::palette());
    const auto actions = owner->findChildren<QAction *>();
    for (QAction *action : actions) {
        const QString name = nameFor(table, action->objectName());
        if (!name.isEmpty())
            action->setIcon(QIcon::fromTheme(name));
    }
    const auto tabWidgets = owner->findChildren<QTabWidget *>();
    for (QTabWidget *tabs : tabWidgets) {
        for (int i = 0; i < tabs->count(); ++i) {
            const QString name = nameFor(table, tabs->widget(i)->objectName());
            if (!name.isEmpty())
                tabs->setTabIcon(i, QIcon::fromTheme(name));
        }
    }
}

QIcon application()
{
    // The icon loader settles its themes at the first look-up, so the fallback goes first.
    if (!fallbackSet)
        setUpFallback(QApplication::palette());
    // Drawn sizes, not the scalable picture: no SVG renderer loads before the
    // main window shows, and each size is the one the desktop's theme installs.
    QIcon icon;
    for (int size : { 16, 22, 24, 32, 48, 64, 128 })
        icon.addFile(QStringLiteral(":/icons/application/%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace Icons

#include "icons.h"

#include <QAction>
#include <QApplication>
#include <QHash>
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

// scripts/update-icons.sh reads the names from this table to refresh the bundled set.
const std::vector<Entry> &table()
{
    static const std::vector<Entry> entries = {
        // "Файл" and the editor toolbar
        { "new1", "document-new" },
        { "ToolButton8", "document-new" },
        { "open1", "document-open" },
        { "ToolButton9", "document-open" },
        { "save1", "document-save" },
        { "ToolButton10", "document-save" },
        { "saveas1", "document-save-as" },
        { "Nick1", "im-user" },
        { "Convert1", "document-export" },
        { "close1", "application-exit" },
        // "Правка" and the context menus
        { "undo1", "edit-undo" },
        { "undo2", "edit-undo" },
        { "mundo1", "edit-undo" },
        { "cut1", "edit-cut" },
        { "cut2", "edit-cut" },
        { "mcut1", "edit-cut" },
        { "ToolButton12", "edit-cut" },
        { "copy1", "edit-copy" },
        { "copy2", "edit-copy" },
        { "mcopy1", "edit-copy" },
        { "ToolButton13", "edit-copy" },
        { "paste1", "edit-paste" },
        { "paste2", "edit-paste" },
        { "paste3", "edit-paste" },
        { "mpaste1", "edit-paste" },
        { "ToolButton14", "edit-paste" },
        { "delete1", "edit-delete" },
        { "delete2", "edit-delete" },
        { "mdelete1", "edit-delete" },
        { "find1", "edit-find" },
        { "find2", "edit-find" },
        { "findnext1", "go-down-search" },
        { "replace1", "edit-find-replace" },
        { "CopyAll1", "edit-copy-path" },
        { "ToolButton18", "edit-copy-path" },
        { "clear1", "edit-clear-all" },
        { "selectall1", "edit-select-all" },
        { "selectall2", "edit-select-all" },
        { "mselectall1", "edit-select-all" },
        { "refresh1", "view-refresh" },
        { "refresh2", "view-refresh" },
        { "ToolButton16", "view-refresh" },
        // "Вставка"
        { "Link1", "insert-link" },
        { "link2", "insert-link" },
        { "addlink1", "insert-link" },
        { "LinkUser1", "user-identity" },
        { "Image1", "insert-image" },
        { "addimage1", "insert-image" },
        { "hr1", "insert-horizontal-rule" },
        { "color1", "format-text-color" },
        // "Формат" and its toolbar buttons
        { "left1", "format-justify-left" },
        { "ToolButton23", "format-justify-left" },
        { "center1", "format-justify-center" },
        { "ToolButton24", "format-justify-center" },
        { "right1", "format-justify-right" },
        { "ToolButton25", "format-justify-right" },
        { "justify1", "format-justify-fill" },
        { "ToolButton26", "format-justify-fill" },
        { "bold1", "format-text-bold" },
        { "ToolButton28", "format-text-bold" },
        { "itallic1", "format-text-italic" },
        { "ToolButton29", "format-text-italic" },
        { "underline1", "format-text-underline" },
        { "ToolButton30", "format-text-underline" },
        { "strikeout1", "format-text-strikethrough" },
        { "ToolButton31", "format-text-strikethrough" },
        { "undoformat1", "edit-clear" },
        // "Установки"
        { "font1", "preferences-desktop-font" },
        { "options1", "configure" },
        // "Помощь"
        { "homepage1", "go-home" },
        { "Vextori1", "internet-web-browser" },
        { "personalpage1", "user-home" },
        { "about1", "help-about" },
        // tabs
        { "TabSheet2", "document-edit" },
        { "TabSheet3", "internet-web-browser" },
        { "TabSheet4", "mail-message" },
        // the browser pane's toolbar
        { "ToolButton19", "go-previous" },
        { "ToolButton21", "go-next" },
        { "ToolButton4", "view-refresh" },
        { "ToolButton5", "process-stop" },
        { "ToolButton6", "user-home" },
        { "ToolButton1", "go-jump" },
    };
    return entries;
}

QString nameFor(const QString &objectName)
{
    static const QHash<QString, QString> byObject = [] {
        QHash<QString, QString> h;
        for (const Entry &e : table())
            h.insert(QLatin1String(e.object), QLatin1String(e.name));
        return h;
    }();
    return byObject.value(objectName);
}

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

void apply(QWidget *owner)
{
    if (!fallbackSet)
        setUpFallback(QApplication::palette());
    const auto actions = owner->findChildren<QAction *>();
    for (QAction *action : actions) {
        const QString name = nameFor(action->objectName());
        if (!name.isEmpty())
            action->setIcon(QIcon::fromTheme(name));
    }
    const auto tabWidgets = owner->findChildren<QTabWidget *>();
    for (QTabWidget *tabs : tabWidgets) {
        for (int i = 0; i < tabs->count(); ++i) {
            const QString name = nameFor(tabs->widget(i)->objectName());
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

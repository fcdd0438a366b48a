/*
 * Pairs the object names of the main window's menu items, toolbar buttons, context menu items and
 * tab pages with icon theme names. One command usually shows the same picture in several places,
 * so several object names share one icon name: "cut1", "cut2", "mcut1" and "ToolButton12" all take
 * "edit-cut". The comments inside the table name the menus the entries belong to, in the order the
 * menus come.
 */
#include "windowicons.h"

namespace WindowIcons {

// scripts/update-icons.sh reads the names from this table to refresh the bundled set.
const std::vector<Icons::Entry> &table()
{
    // Built once, on the first call, even when calls come from several threads at once, and kept
    // until the program ends.
    static const std::vector<Icons::Entry> entries = {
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
    };
    // Each call returns the same vector by reference, so callers share one table rather than a
    // copy.
    return entries;
}

} // namespace WindowIcons

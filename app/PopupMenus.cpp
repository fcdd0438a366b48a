/*
 * Builds the page editor's two context menus and the message memo's one from lists of actions, and
 * registers them with the shortcut router. On a right click it shows whichever menu the router
 * holds for that memo. followSelection swaps the page's entry between the selection and
 * no-selection menus, so it must run before the click is handled for the menu to match.
 */
#include "PopupMenus.h"

#include "Memo.h"
#include "ShortcutRouter.h"
#include "spellingmenu.h"

#include <QMenu>

PopupMenus::PopupMenus(QWidget *window, ShortcutRouter *router, TMemo *page, TMemo *messages,
                       SpellChecker *checker, const Items &items)
    : QObject(window), m_window(window), m_router(router), m_page(page), m_checker(checker),
      m_addWord(items.addWord), m_selected(build("PopupMenuSel", items.selected)),
      m_unselected(build("PopupMenuUnSel", items.unselected))
{
    // A null default action leaves the menu without one.
    m_unselected->setDefaultAction(items.unselectedDefault);
    // The page starts with the selection menu until followSelection first runs.
    router->setPopupMenu(page, m_selected);
    router->setPopupMenu(messages, build("PopupMenu2", items.messages));
    for (TMemo *memo : { page, messages })
        connect(memo, &QWidget::customContextMenuRequested, this,
                [this, memo](const QPoint &pos) { show(memo, pos); });
}

// Each null action becomes a separator: {cut, copy, nullptr, find} gives two items, a line, then
// find. The window owns the menu as its parent.
QMenu *PopupMenus::build(const char *name, const QList<QAction *> &actions)
{
    auto menu = new QMenu(m_window);
    menu->setObjectName(QLatin1String(name));
    for (QAction *action : actions) {
        if (action)
            menu->addAction(action);
        else
            menu->addSeparator();
    }
    return menu;
}

void PopupMenus::followSelection()
{
    const bool selected = m_page->textCursor().hasSelection();
    m_router->setPopupMenu(m_page, selected ? m_selected : m_unselected);
}

void PopupMenus::show(TMemo *memo, const QPoint &pos)
{
    QMenu *menu = m_router->popupMenu(memo);
    if (!menu)
        return;
    // Held until exec returns; a memo with spelling off gets a null checker.
    const SpellingMenu spelling(menu, memo, memo->spelling() ? m_checker : nullptr, pos, m_addWord);
    // A scroll area reports pos in viewport coordinates, so it is mapped from the viewport.
    menu->exec(memo->viewport()->mapToGlobal(pos));
}

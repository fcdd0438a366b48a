/*
 * Rebuilds a menu's recent-page entries each time it is about to open, from the page's current
 * list. Each entry carries a recentPage property, which lets the next fill find and delete it
 * while the menu's own items stay.
 */
#include "RecentMenu.h"

#include "PageDocument.h"
#include "recentpages.h"

#include <QAction>
#include <QMenu>

RecentMenu::RecentMenu(QMenu *menu, QAction *clearItem, PageDocument *page)
    : QObject(menu), m_menu(menu), m_clearItem(clearItem), m_page(page)
{
    connect(menu, &QMenu::aboutToShow, this, &RecentMenu::fill);
}

void RecentMenu::fill()
{
    const QList<QAction *> old = m_menu->actions();
    for (QAction *a : old)
        if (a->property("recentPage").isValid())
            delete a;
    // Entries go before the first remaining item; an empty menu gives null, and insertAction then
    // appends.
    QAction *before = m_menu->actions().value(0);
    const QStringList pages = m_page->recentPages();
    for (int i = 0; i < pages.size(); ++i) {
        const QString path = pages[i];
        auto entry = new QAction(RecentPages::caption(i, path), m_menu);
        entry->setProperty("recentPage", path);
        connect(entry, &QAction::triggered, m_page,
                [page = m_page, path] { page->openRecent(path); });
        m_menu->insertAction(before, entry);
    }
    m_clearItem->setEnabled(!pages.isEmpty());
}

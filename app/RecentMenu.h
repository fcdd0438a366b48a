#pragma once

#include <QObject>

class PageDocument;
class QAction;
class QMenu;

// "Последние страницы": an entry for each of the page's recent pages, made
// afresh each time the menu opens, before the menu's own items.
class RecentMenu : public QObject
{
    Q_OBJECT
public:
    RecentMenu(QMenu *menu, QAction *clearItem, PageDocument *page);

    void fill();

private:
    QMenu *m_menu;
    QAction *m_clearItem;
    PageDocument *m_page;
};

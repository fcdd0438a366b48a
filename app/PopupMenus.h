#pragma once

#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QPoint;
class QWidget;
class ShortcutRouter;
class SpellChecker;
class TMemo;

// The context menus of the page editor (one with a selection, one without)
// and of the message memo, with the spelling items over a misspelt word.
// Designer has no place for menus outside the menu bar, so they are built here.
class PopupMenus : public QObject
{
    Q_OBJECT
public:
    // The items of each menu in order; a null one stands for a separator.
    struct Items
    {
        QList<QAction *> selected;
        QList<QAction *> unselected;
        QAction *unselectedDefault = nullptr;
        QList<QAction *> messages;
        QAction *addWord = nullptr;
    };

    PopupMenus(QWidget *window, ShortcutRouter *router, TMemo *page, TMemo *messages,
               SpellChecker *checker, const Items &items);

    // The page editor's menu for its selection as it is now.
    void followSelection();

private:
    QMenu *build(const char *name, const QList<QAction *> &actions);
    void show(TMemo *memo, const QPoint &pos);

    QWidget *m_window;
    ShortcutRouter *m_router;
    TMemo *m_page;
    SpellChecker *m_checker;
    QAction *m_addWord;
    QMenu *m_selected;
    QMenu *m_unselected;
};

#pragma once

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// Window-wide menu keys: the popup menus of the focused control and of each
// control that holds it are searched first, then the main menu, each in menu
// order, depth first. The first item with the key runs and the key goes no
// further. The standard editing keys are left to a focused text control other
// than the page editor, so no key edits a control the user is not looking at.
class ShortcutRouter : public QObject
{
    Q_OBJECT
public:
    ShortcutRouter(QWidget *window, QMenuBar *mainMenu, QWidget *pageEditor);

    void setPopupMenu(QWidget *widget, QMenu *menu);
    QMenu *popupMenu(QWidget *widget) const;

    // The action a key runs when `focus` has the focus, or none.
    QAction *actionFor(QWidget *focus, const QKeySequence &key) const;

    static QKeySequence keyOf(const class QKeyEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool leftToFocusedControl(QWidget *focus, const QKeySequence &key) const;

    QWidget *m_window;
    QMenuBar *m_mainMenu;
    QWidget *m_pageEditor;
    QHash<QWidget *, QPointer<QMenu>> m_popups;
};

/*
 * Routes menu keys in one window. An application-wide filter turns each ShortcutOverride and
 * KeyPress into a key sequence. It looks the sequence up in the popup menus registered for the
 * focused widget and its ancestors, then in the main menu. A match claims the override and then
 * triggers its action on the press.
 */
#include "ShortcutRouter.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// Depth first: a match inside a submenu wins over later siblings. Disabled actions are passed
// over, so with a disabled and an enabled item both on Ctrl+S, the enabled one is returned.
QAction *search(const QList<QAction *> &actions, const QKeySequence &key)
{
    for (QAction *action : actions) {
        if (action->isSeparator())
            continue;
        if (QMenu *sub = action->menu()) {
            if (QAction *found = search(sub->actions(), key))
                return found;
            continue;
        }
        if (action->isEnabled() && action->shortcuts().contains(key))
            return action;
    }
    return nullptr;
}

// A combo box counts only when editable, since a fixed list has no text to copy or paste.
bool isTextControl(QWidget *w)
{
    if (qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w)
        || qobject_cast<QTextEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w))
        return true;
    auto combo = qobject_cast<QComboBox *>(w);
    return combo && combo->isEditable();
}

} // namespace

ShortcutRouter::ShortcutRouter(QWidget *window, QMenuBar *mainMenu, QWidget *pageEditor)
    : QObject(window), m_window(window), m_mainMenu(mainMenu), m_pageEditor(pageEditor)
{
    // Qt's own shortcut map must never fire these keys a second time.
    const auto all = window->findChildren<QAction *>();
    // Only actions that exist now are narrowed; ones created later keep their own context.
    for (QAction *action : all)
        action->setShortcutContext(Qt::WidgetShortcut);
    qApp->installEventFilter(this);
}

void ShortcutRouter::setPopupMenu(QWidget *widget, QMenu *menu)
{
    m_popups.insert(widget, menu);
}

QMenu *ShortcutRouter::popupMenu(QWidget *widget) const
{
    return m_popups.value(widget);
}

QKeySequence ShortcutRouter::keyOf(const QKeyEvent *event)
{
    int key = event->key();
    // Keypad Enter becomes Return, and the keypad modifier is dropped below, so Ctrl with either
    // key gives Ctrl+Return.
    if (key == Qt::Key_Enter)
        key = Qt::Key_Return;
    // A modifier pressed alone gives an empty sequence, which actionFor rejects.
    if (key == 0 || key == Qt::Key_unknown || key == Qt::Key_Control || key == Qt::Key_Shift
        || key == Qt::Key_Alt || key == Qt::Key_Meta)
        return {};
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    return QKeySequence(QKeyCombination(mods, Qt::Key(key)));
}

bool ShortcutRouter::leftToFocusedControl(QWidget *focus, const QKeySequence &key) const
{
    static const QKeySequence editing[] = {
        QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_X),
        QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::CTRL | Qt::Key_Z),
        QKeySequence(Qt::CTRL | Qt::Key_A),
    };
    // In the page editor even Ctrl+C goes to the menus.
    if (!focus || focus == m_pageEditor || !isTextControl(focus))
        return false;
    return std::find(std::begin(editing), std::end(editing), key) != std::end(editing);
}

QAction *ShortcutRouter::actionFor(QWidget *focus, const QKeySequence &key) const
{
    if (key.isEmpty() || leftToFocusedControl(focus, key))
        return nullptr;
    // Walks outward from the focus, so the innermost registered popup menu wins.
    for (QWidget *w = focus; w; w = w->parentWidget()) {
        if (QMenu *menu = m_popups.value(w))
            if (QAction *found = search(menu->actions(), key))
                return found;
    }
    return m_mainMenu ? search(m_mainMenu->actions(), key) : nullptr;
}

bool ShortcutRouter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    auto widget = qobject_cast<QWidget *>(watched);
    // While a popup is open, keys are left to it.
    if (!widget || widget->window() != m_window || QApplication::activePopupWidget())
        return false;
    QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : widget;
    if (focus->window() != m_window)
        return false;
    QAction *action = actionFor(focus, keyOf(static_cast<QKeyEvent *>(event)));
    if (!action)
        return false;
    // Accepting the override makes the key arrive as a KeyPress, which this filter then takes and
    // triggers below.
    if (event->type() == QEvent::ShortcutOverride) {
        // Claim the key so that neither the shortcut map nor the control takes it.
        event->accept();
        return true;
    }
    action->trigger();
    return true;
}

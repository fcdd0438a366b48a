/*
 * Keeps a stack of the modal windows now shown, each with the widget that had the focus when it
 * appeared. When one hides, any visible popup whose focus proxy lies inside it is hidden, and the
 * remembered widget gets the focus back if it is still visible and enabled. The filter never
 * consumes an event.
 */
#include "ModalFocus.h"

#include <QApplication>
#include <QEvent>

ModalFocus::ModalFocus(QObject *parent) : QObject(parent) { }

void ModalFocus::install(QObject *owner)
{
    // The filter's parent is owner, so it is deleted with owner and stops watching then.
    qApp->installEventFilter(new ModalFocus(owner));
}

bool ModalFocus::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::Hide) || !watched->isWidgetType())
        return false;
    auto w = static_cast<QWidget *>(watched);
    if (!w->isWindow() || !w->isModal())
        return false;

    // Entries whose dialog was destroyed have null pointers and are dropped first.
    m_open.removeIf([](const Opened &o) { return !o.dialog; });
    if (type == QEvent::Show) {
        m_open.append(Opened{ w, QApplication::focusWidget() });
        return false;
    }
    const auto it = std::find_if(m_open.begin(), m_open.end(),
                                 [w](const Opened &o) { return o.dialog == w; });
    // A hide of a window never recorded as shown changes nothing.
    if (it == m_open.end())
        return false;
    const QPointer<QWidget> before = it->focusBefore;
    m_open.erase(it);
    // A completion list is a window of its own whose focus proxy is the field it completes.
    for (QWidget *popup : QApplication::topLevelWidgets()) {
        if (popup->windowType() == Qt::Popup && popup->isVisible() && popup->focusProxy()
            && w->isAncestorOf(popup->focusProxy()))
            popup->hide();
    }
    if (before && before->isVisible() && before->isEnabled())
        before->setFocus(Qt::OtherFocusReason);
    return false;
}

#include "VXDialog.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QScreen>

bool VXDialog::event(QEvent *event)
{
    // Once the form is built and before it is first shown.
    if (event->type() == QEvent::Polish) {
        // Grows and shrinks with its texts, as another language gives them.
        if (m_fixed && layout())
            layout()->setSizeConstraint(QLayout::SetFixedSize);
        for (QPushButton *button : findChildren<QPushButton *>())
            button->setAutoDefault(true);
        for (QComboBox *list : findChildren<QComboBox *>()) {
            if (!list->isEditable())
                continue;
            list->setCompleter(nullptr);
            list->setInsertPolicy(QComboBox::NoInsert);
        }
    }
    return QDialog::event(event);
}

void VXDialog::keyPressEvent(QKeyEvent *event)
{
    // The close box's way rather than a bare reject(), so a dialog that
    // does something as it closes does it for Esc too.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void VXDialog::setVisible(bool visible)
{
    if (visible && m_centred && !isVisible()) {
        QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
        QScreen *screen = owner ? owner->screen() : this->screen();
        if (screen) {
            ensurePolished();
            if (!testAttribute(Qt::WA_Resized))
                adjustSize();
            // move() places the frame, whose size is not known before the
            // first show: the owner's frame says what the window manager adds.
            const QSize frame = size()
                    + (owner ? owner->frameGeometry().size() - owner->size() : QSize());
            const QRect area = screen->availableGeometry();
            move(area.center() - QPoint(frame.width() / 2, frame.height() / 2));
        }
    }
    QDialog::setVisible(visible);
}

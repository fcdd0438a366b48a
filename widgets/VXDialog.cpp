#include "VXDialog.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>

bool VXDialog::event(QEvent *event)
{
    // Once the form is built and before it is first shown.
    if (event->type() == QEvent::Polish) {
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
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

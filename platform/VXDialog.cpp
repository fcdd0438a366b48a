/*
 * Swallows a bare Esc press; Esc with a modifier and every other key go to QDialog.
 */
#include "VXDialog.h"

#include <QKeyEvent>

void VXDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

/*
 * Fills the whole frame with a horizontal two-stop gradient, then lets QFrame draw its border over
 * it.
 */
#include "NavPanelHeader.h"

#include <QLinearGradient>
#include <QPainter>

void NavPanelHeader::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    QLinearGradient band(rect().topLeft(), rect().topRight());
    band.setColorAt(0, QColor(159, 182, 227));
    band.setColorAt(1, QColor(71, 136, 243));
    painter.fillRect(rect(), band);
    // The painter is ended here because the base paint event opens its own painter on the same
    // widget.
    painter.end();
    QFrame::paintEvent(event);
}

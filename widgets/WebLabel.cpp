/*
 * Link-looking label: plain text, pointing cursor, underlined, link colour as text colour. A left
 * click emits clicked and opens the address; Space opens it too.
 */
#include "WebLabel.h"

#include "shell.h"

#include <QKeyEvent>
#include <QMouseEvent>

WebLabel::WebLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, p.color(QPalette::Link));
    setPalette(p);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
}

void WebLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the label, after dragging off, does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
        if (!m_address.isEmpty())
            Shell::open(m_address);
    }
}

void WebLabel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space && !m_address.isEmpty())
        Shell::open(m_address);
    else
        QLabel::keyPressEvent(event);
}

/*
 * A plain-text label that paints its text elided to its contents width while asking layouts for
 * the full text width. Its minimum size lets layouts shrink it to one ellipsis, or keep it whole
 * up to wholeUpTo pixels.
 */
#include "ElidedLabel.h"

#include <QPainter>
#include <QStyle>

ElidedLabel::ElidedLabel(Qt::TextElideMode mode, QWidget *parent, int wholeUpTo)
    : QLabel(parent), m_mode(mode), m_wholeUpTo(wholeUpTo)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QString ElidedLabel::shownText() const
{
    // The margin is taken off both sides, matching the area paintEvent draws into.
    return fontMetrics().elidedText(text(), m_mode, contentsRect().width() - 2 * margin());
}

QSize ElidedLabel::sizeHint() const
{
    const QMargins m = contentsMargins();
    const int width = fontMetrics().horizontalAdvance(text()) + 2 * margin() + m.left() + m.right();
    return { width, QLabel::sizeHint().height() };
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Room for the ellipsis at least: a long text never makes the window wider.
    const QMargins m = contentsMargins();
    const int ellipsis =
            fontMetrics().horizontalAdvance(QChar(0x2026)) + 2 * margin() + m.left() + m.right();
    // Ignoring margins: a 200-pixel text with wholeUpTo 120 and a 12-pixel ellipsis gives a
    // minimum of 120; with wholeUpTo 0, the minimum is the ellipsis width.
    return { qMax(ellipsis, qMin(sizeHint().width(), m_wholeUpTo)),
             QLabel::minimumSizeHint().height() };
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().marginsRemoved(QMargins(margin(), 0, margin(), 0));
    style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shownText(),
                          foregroundRole());
}

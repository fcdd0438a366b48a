/*
 * Draws the progress bar flat: a one-pixel dark frame round a base-coloured inside, filled from
 * the left in the highlight colour in proportion to the value.
 */
#include "SmoothGauge.h"

#include <QPainter>

namespace {

// Width in pixels of the filled part inside a frame of the given width.
int filledWidth(int inner, int minimum, int maximum, int value)
{
    // An empty or reversed range draws no fill.
    if (maximum <= minimum || value <= minimum || inner <= 0)
        return 0;
    if (value >= maximum)
        return inner;
    // 64-bit to avoid overflow. Inner 100, range 0 to 200, value 50 gives 100 × 50 / 200 = 25
    // pixels.
    return int(qint64(inner) * (qint64(value) - minimum) / (qint64(maximum) - minimum));
}

} // namespace

void SmoothGauge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    painter.fillRect(inside, palette().base());
    const int filled = filledWidth(inside.width(), minimum(), maximum(), value());
    if (filled > 0)
        painter.fillRect(QRect(inside.topLeft(), QSize(filled, inside.height())),
                         palette().highlight());
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

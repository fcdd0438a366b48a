#pragma once

#include <QProgressBar>

// A continuous bar drawn flat in the palette's highlight colour. The style's
// striped bar costs more to draw than the start-up step it reports.
class SmoothGauge : public QProgressBar
{
    Q_OBJECT
public:
    using QProgressBar::QProgressBar;

    // Width in pixels of the filled part inside a frame of the given width.
    static int filledWidth(int inner, int minimum, int maximum, int value);

protected:
    void paintEvent(QPaintEvent *event) override;
};

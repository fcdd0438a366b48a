#pragma once

#include <QProgressBar>

// A continuous bar drawn flat in the palette's highlight colour. The style's
// striped bar costs more to draw than the start-up step it reports.
class SmoothGauge : public QProgressBar
{
    Q_OBJECT
public:
    using QProgressBar::QProgressBar;

protected:
    void paintEvent(QPaintEvent *event) override;
};

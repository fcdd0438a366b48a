#pragma once

#include <QFrame>

// The about dialog's header band: a gradient from pale to deep blue, left to
// right, painted directly rather than through a style sheet.
class NavPanelHeader : public QFrame
{
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent *event) override;
};

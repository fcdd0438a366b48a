#pragma once

#include <QLabel>

// A one-line label that asks for the room its whole text needs but takes
// less without widening its window: what does not fit is cut with "…"
// where its mode says. text() is always the whole text.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    // Up to wholeUpTo pixels, the text is shown whole before its neighbours
    // take any room.
    explicit ElidedLabel(Qt::TextElideMode mode, QWidget *parent = nullptr, int wholeUpTo = 0);

    // The text as painted: the whole of it, or cut to the room there is.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::TextElideMode m_mode;
    int m_wholeUpTo;
};

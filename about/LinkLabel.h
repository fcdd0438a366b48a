#pragma once

#include <QLabel>

// A label that acts as a link: hand cursor, and it tells its form when it is
// clicked, when the mouse moves over it and when the mouse leaves it.
class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LinkLabel(QWidget *parent = nullptr);

    // The label's font colour.
    void setColor(const QColor &color);

signals:
    void clicked();
    void mouseMoved();
    void mouseLeft();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
};

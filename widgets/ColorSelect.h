#pragma once

#include <QColor>
#include <QPushButton>

// A button that holds a colour: a click opens a colour dialog preset to it;
// accepting takes the chosen colour and reports a change even when it is the
// same; cancelling changes nothing.
class ColorSelect : public QPushButton
{
    Q_OBJECT
public:
    explicit ColorSelect(QWidget *parent = nullptr);

    QColor colorValue() const { return m_color; }
    void setColorValue(const QColor &color);

signals:
    void changed();

private:
    void choose();

    QColor m_color = Qt::black;
};

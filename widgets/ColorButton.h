#pragma once

#include "colorcode.h"

#include <QToolButton>

class QMenu;

// The office-style colour button: drops down standard colours, the system
// colours, "Автоматически" for the default colour and "Другие цвета..." for
// any colour, and shows the colour it holds.
class ColorButton : public QToolButton
{
    Q_OBJECT
public:
    explicit ColorButton(QWidget *parent = nullptr);

    ColorValue colorValue() const { return m_value; }
    void setColorValue(const ColorValue &value);

    // The drop-down, filled on first use.
    QMenu *palette();

signals:
    void colorChanged(const ColorValue &value);

private:
    void fillPalette();
    void select(const ColorValue &value);
    void chooseOther();

    QMenu *m_menu;
    ColorValue m_value;
};

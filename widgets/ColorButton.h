#pragma once

#include "colorcode.h"

#include <QToolButton>

class QMenu;
class QToolButton;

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

    // The swatch the keys are on, -1 while they are elsewhere.
    int currentSwatch() const { return m_current; }

signals:
    void colorChanged(const ColorValue &value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fillPalette();
    void retitle();
    void select(const ColorValue &value);
    void chooseOther();
    void setCurrentSwatch(int index);

    QMenu *m_menu;
    ColorValue m_value;
    QAction *m_automatic = nullptr;
    QMenu *m_system = nullptr;
    QAction *m_other = nullptr;
    QAction *m_swatchAction = nullptr;
    QAction *m_lastHovered = nullptr;
    QList<QToolButton *> m_swatches;
    int m_current = -1;
};

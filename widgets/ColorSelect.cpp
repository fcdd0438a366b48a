/*
 * A push button that holds a QColor, shown as a 12-pixel swatch icon; a click runs a modal colour
 * dialog, and only on acceptance stores the colour and emits changed.
 */
#include "ColorSelect.h"

#include <QColorDialog>
#include <QPixmap>

ColorSelect::ColorSelect(QWidget *parent) : QPushButton(parent)
{
    setColorValue(m_color);
    connect(this, &QPushButton::clicked, this, &ColorSelect::choose);
}

void ColorSelect::setColorValue(const QColor &color)
{
    m_color = color;
    QPixmap swatch(12, 12);
    swatch.fill(color);
    setIcon(QIcon(swatch));
}

void ColorSelect::choose()
{
    QColorDialog dialog(m_color, this);
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    setColorValue(dialog.selectedColor());
    emit changed();
}

#pragma once

#include <QComboBox>
#include <QLineEdit>

// An editable combo box that makes its drop-down list when it first drops down.
// The toolkit's switch to editable builds the list at once, and every dialog
// with such a box would pay for it while the program starts.
class EditCombo : public QComboBox
{
public:
    explicit EditCombo(QWidget *parent = nullptr) : QComboBox(parent)
    {
        setLineEdit(new QLineEdit(this));
    }
};

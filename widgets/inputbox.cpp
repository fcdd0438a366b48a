#include "inputbox.h"

#include <QInputDialog>
#include <QLineEdit>

std::optional<QString> inputBox(QWidget *parent, const QString &caption, const QString &prompt)
{
    QInputDialog box(parent);
    box.setObjectName(QStringLiteral("InputBox"));
    box.setWindowTitle(caption);
    box.setLabelText(prompt);
    box.setInputMode(QInputDialog::TextInput);
    box.setOkButtonText(QStringLiteral("OK"));
    box.setCancelButtonText(QStringLiteral("Cancel"));
    if (auto edit = box.findChild<QLineEdit *>())
        edit->setMaxLength(255);
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

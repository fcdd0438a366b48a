#include "inputbox.h"

#include "catalogue.h"

#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>

#include <QLineEdit>
#include <algorithm>

int titleWidth(const QString &caption)
{
    // The title bar's font is the desktop's; the toolkit's title font stands for it,
    // with room for the icon and three buttons.
    const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
    return metrics.horizontalAdvance(caption) + 4 * metrics.height() + 96;
}

std::optional<QString> inputBox(QWidget *parent, const QString &caption, const QString &prompt)
{
    QInputDialog box(parent);
    box.setObjectName(QStringLiteral("InputBox"));
    box.setWindowTitle(caption);
    box.setLabelText(prompt);
    box.setInputMode(QInputDialog::TextInput);
    box.setOkButtonText(Catalogue::text("InputOK"));
    box.setCancelButtonText(Catalogue::text("InputCancel"));
    if (auto edit = box.findChild<QLineEdit *>())
        edit->setMaxLength(255);
    if (auto label = box.findChild<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    // Wide enough that the window manager shows the whole title beside its buttons.
    const int width = std::max(box.sizeHint().width(), titleWidth(caption));
    box.setMinimumWidth(width);
    box.resize(width, box.sizeHint().height());
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

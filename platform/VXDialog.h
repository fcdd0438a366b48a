#pragma once

#include <QDialog>

// The program's dialogs: Esc closes none of them, only their buttons and the close box do.
class VXDialog : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

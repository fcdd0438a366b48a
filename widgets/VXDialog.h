#pragma once

#include <QDialog>

// The program's dialogs: Esc closes none of them, only their buttons and the
// close box do; Enter presses the focused button, elsewhere the default one;
// an editable list takes what is typed as it is, and its entries stay fixed.
class VXDialog : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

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

    // Shown in the middle of the screen rather than over the window that owns it.
    void setCentredOnScreen(bool centred) { m_centred = centred; }
    void setVisible(bool visible) override;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_centred = false;
};

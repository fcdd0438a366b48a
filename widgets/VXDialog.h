#pragma once

#include <QDialog>

// The program's dialogs: Esc does what the close box does; Enter presses the
// focused button, elsewhere the default one;
// an editable list takes what is typed as it is, and its entries stay fixed.
class VXDialog : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;

    // Shown in the middle of the screen rather than over the window that owns it.
    void setCentredOnScreen(bool centred) { m_centred = centred; }
    // Its size is its layout's, which the user cannot change: a fixed border.
    void setFixedBorder(bool fixed) { m_fixed = fixed; }
    void setVisible(bool visible) override;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_centred = false;
    bool m_fixed = false;
};

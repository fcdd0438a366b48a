#pragma once

#include "VXDialog.h"

#include <memory>

namespace Ui {
class TFinishF;
}

class LongLineEdit;

// The ready-text dialog: shows the page as one line; OK copies it.
class TFinishF : public VXDialog
{
    Q_OBJECT
public:
    explicit TFinishF(QWidget *parent = nullptr);
    ~TFinishF() override;

    LongLineEdit *Edit1() const;

    // Fills the field and shows the dialog modally with the whole text selected.
    int showReadyText(const QString &text);

public slots:
    void Button1Click();
    void Edit1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TFinishF> ui;
    bool m_clickedWithoutFocus = false;
};

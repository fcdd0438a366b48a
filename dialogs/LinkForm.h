#pragma once

#include "TagDialog.h"

#include <memory>

namespace Ui {
class TLinkF;
}

// The link dialog: ^url^address^text^, with a live preview of the link.
class TLinkF : public TagDialog
{
    Q_OBJECT
public:
    explicit TLinkF(ReplaceSelection target, QWidget *parent = nullptr);
    ~TLinkF() override;

    // A link can be tried once something follows the bare prefix and it has a text.
    static bool usable(const QString &address, const QString &text);

public slots:
    void Check();
    void EditTextChange();
    void EditLinkChange();
    void RadioButton1Click();
    void RadioButton2Click();
    void LabelLinkClick();
    void Button1Click();

protected:
    void setSelectionField(const QString &selection) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TLinkF> ui;
};

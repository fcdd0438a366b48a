#pragma once

#include "TagDialog.h"

#include <memory>

namespace Ui {
class TImageF;
}

// The image dialog: ^format[o]ID^title^, with a preview of the picture from the image store.
class TImageF : public TagDialog
{
    Q_OBJECT
public:
    explicit TImageF(ReplaceSelection target, QWidget *parent = nullptr);
    ~TImageF() override;

public slots:
    void EditIDChange();
    void Button1Click();

    void setVisible(bool visible) override;

protected:
    void setSelectionField(const QString &selection) override;

private:
    std::unique_ptr<Ui::TImageF> ui;
};

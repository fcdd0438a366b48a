/*
 * Declares the image-link dialog, which puts the page editor's selection into Edit1 and builds its
 * tag from the fields when Button1 is clicked.
 */
#pragma once

#include "TagDialog.h"

#include <memory>

namespace Ui {
class TImageLinkF;
}

// The image-link dialog: ^url^link^format[o]ID^title^.
class TImageLinkF : public TagDialog
{
    Q_OBJECT
public:
    explicit TImageLinkF(ReplaceSelection target, QWidget *parent = nullptr);
    ~TImageLinkF() override;

public slots:
    void Button1Click();

protected:
    void setSelectionField(const QString &selection) override;

private:
    std::unique_ptr<Ui::TImageLinkF> ui;
};

/*
 * Declares the image dialog with a width: the page editor's selection goes to Edit1, and Button1
 * builds and inserts the tag through TagDialog.
 */
#pragma once

#include "TagDialog.h"

#include <memory>

namespace Ui {
class TImageWidthF;
}

// The image dialog with a width: ^format[o]ID:width^title^.
class TImageWidthF : public TagDialog
{
    Q_OBJECT
public:
    explicit TImageWidthF(ReplaceSelection target, QWidget *parent = nullptr);
    ~TImageWidthF() override;

public slots:
    void Button1Click();

protected:
    void setSelectionField(const QString &selection) override;

private:
    std::unique_ptr<Ui::TImageWidthF> ui;
};

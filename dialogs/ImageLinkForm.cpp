/*
 * The image-link dialog reads its two text fields, format combo box, checkbox and ID field only
 * when OK is clicked. It passes them in one call to Tags::imageLink, and TagDialog inserts that
 * tag before closing.
 */
#include "ImageLinkForm.h"

#include "ui_ImageLinkForm.h"

#include "tags.h"

TImageLinkF::TImageLinkF(ReplaceSelection target, QWidget *parent)
    : TagDialog(target, parent), ui(new Ui::TImageLinkF)
{
    ui->setupUi(this);
    setHelp(ui->sWebLabel1, QStringLiteral("/vx?rid=32&id=60907"));
    connect(ui->Button1, &QPushButton::clicked, this, &TImageLinkF::Button1Click);
    setCancelButton(ui->Button2);
}

TImageLinkF::~TImageLinkF() = default;

void TImageLinkF::setSelectionField(const QString &selection)
{
    ui->Edit1->setText(selection);
}

void TImageLinkF::Button1Click()
{
    insertTag(Tags::imageLink(ui->Edit2->text(), ui->ComboBox2->currentText(),
                              ui->CheckBox2->isChecked(), ui->EditID->text(), ui->Edit1->text()));
}

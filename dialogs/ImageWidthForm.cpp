/*
 * The image dialog with a width gathers format, checkbox, ID, width and title only on OK. It hands
 * them to Tags::imageWithWidth in the order the tag spells them, and TagDialog then inserts the
 * tag and closes the dialog.
 */
#include "ImageWidthForm.h"

#include "ui_ImageWidthForm.h"

#include "tags.h"

TImageWidthF::TImageWidthF(ReplaceSelection target, QWidget *parent)
    : TagDialog(target, parent), ui(new Ui::TImageWidthF)
{
    ui->setupUi(this);
    setHelp(ui->sWebLabel1, QStringLiteral("/vx?rid=32&id=60907"));
    connect(ui->Button1, &QPushButton::clicked, this, &TImageWidthF::Button1Click);
    setCancelButton(ui->Button2);
}

TImageWidthF::~TImageWidthF() = default;

void TImageWidthF::setSelectionField(const QString &selection)
{
    ui->Edit1->setText(selection);
}

void TImageWidthF::Button1Click()
{
    insertTag(Tags::imageWithWidth(ui->ComboBox2->currentText(), ui->CheckBox2->isChecked(),
                                   ui->EditID->text(), ui->EditW->text(), ui->Edit1->text()));
}

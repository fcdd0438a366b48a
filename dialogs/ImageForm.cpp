#include "ImageForm.h"

#include "ui_ImageForm.h"

#include "WebBrowser.h"
#include "addresses.h"
#include "imagepreview.h"
#include "tags.h"

TImageF::TImageF(ReplaceSelection target, QWidget *parent)
    : TagDialog(target, parent), ui(new Ui::TImageF)
{
    ui->setupUi(this);
    setHelp(ui->sWebLabel1, QStringLiteral("/vx?&rid=32&id=60907"));
    connect(ui->EditID, &QLineEdit::textChanged, this, &TImageF::EditIDChange);
    connect(ui->Button1, &QPushButton::clicked, this, &TImageF::Button1Click);
    setCancelButton(ui->Button2);
    // The picture is shown in a document of the program's own: whatever the
    // store answers, no script runs and nothing is followed.
    ui->WebBrowser1->setJavaScriptEnabled(false);
    ui->WebBrowser1->setFollowsLinks(false);
}

TImageF::~TImageF() = default;

void TImageF::setVisible(bool visible)
{
    // The picture appears as the member types: no key may be lost to it.
    if (visible && !testAttribute(Qt::WA_WState_Created))
        ui->WebBrowser1->prepareWindow();
    TagDialog::setVisible(visible);
}

void TImageF::setSelectionField(const QString &selection)
{
    ui->Edit1->setText(selection);
}

void TImageF::EditIDChange()
{
    if (!ui->CheckBox1->isChecked())
        return;
    const QString page = ImagePreview::document(Addresses::imageStore(), ui->EditID->text());
    // Outside 4 to 10 characters the preview keeps what it shows. Each ID
    // typed is shown in turn, also those typed while the engine starts.
    if (!page.isEmpty())
        ui->WebBrowser1->queueHtml(page);
}

void TImageF::Button1Click()
{
    insertTag(Tags::image(ui->ComboBox2->currentText(), ui->CheckBox2->isChecked(),
                          ui->EditID->text(), ui->Edit1->text()));
}

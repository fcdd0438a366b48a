/*
 * The running-line dialog keeps HTML codes for its two colour buttons, refreshed on each colour
 * change and again on OK. It builds the tag from them together with the type, position, loop and
 * text fields.
 */
#include "RunLineForm.h"

#include "ui_RunLineForm.h"

#include "colorcode.h"
#include "tags.h"

TRunLineF::TRunLineF(ReplaceSelection target, QWidget *parent)
    : TagDialog(target, parent), ui(new Ui::TRunLineF)
{
    ui->setupUi(this);
    setHelp(ui->sWebLabel1, QStringLiteral("/textdetailed?rid=32&text_id=311655"));
    // The buttons are filled before their signals are connected, so the codes keep their header
    // defaults until a colour changes or OK is pressed.
    ui->ColText->setColorValue(ColorValue::defaultColor());
    ui->ColBg->setColorValue(QColor(Qt::white));
    connect(ui->ColText, &ColorButton::colorChanged, this, &TRunLineF::updateCodes);
    connect(ui->ColBg, &ColorButton::colorChanged, this, &TRunLineF::updateCodes);
    connect(ui->Button1, &QPushButton::clicked, this, &TRunLineF::Button1Click);
    setCancelButton(ui->Button2);
}

TRunLineF::~TRunLineF() = default;

void TRunLineF::setSelectionField(const QString &selection)
{
    ui->EditText->setText(selection);
}

void TRunLineF::updateCodes()
{
    m_textCode = ColorCode::html(ui->ColText->colorValue());
    m_backgroundCode = ColorCode::html(ui->ColBg->colorValue());
}

void TRunLineF::Button1Click()
{
    updateCodes();
    insertTag(Tags::runningLine(ui->ComboBoxType->currentText(), m_backgroundCode,
                                ui->ComboBoxPosition->currentText(), ui->EditLoop->text(),
                                m_textCode, ui->EditText->text()));
}

/*
 * The line-format dialog keeps three strings (alignment, background and text colour) that
 * FormCreate sets to fixed words and that only the combo box and the two colour selectors change.
 * OK passes them, with the text field, to Tags::lineFormat and inserts the result.
 */
#include "FormatForm.h"

#include "ui_FormatForm.h"

#include "colorcode.h"
#include "tags.h"

TFormatF::TFormatF(ReplaceSelection target, QWidget *parent)
    : TagDialog(target, parent), ui(new Ui::TFormatF)
{
    ui->setupUi(this);
    setHelp(ui->sWebLabel1, QStringLiteral("/vx?rid=32&id=146822"));
    // Index -1 leaves the combo box empty. Its change signal is connected only afterwards, so this
    // reaches no slot and m_alignment keeps FormCreate's word.
    ui->sComboBox1->setCurrentIndex(-1);
    ui->sColorSelect1->setColorValue(Qt::white);
    ui->sColorSelect2->setColorValue(Qt::black);
    connect(ui->sComboBox1, &QComboBox::currentIndexChanged, this, &TFormatF::sComboBox1Change);
    connect(ui->sColorSelect1, &ColorSelect::changed, this, &TFormatF::sColorSelect1Change);
    connect(ui->sColorSelect2, &ColorSelect::changed, this, &TFormatF::sColorSelect2Change);
    connect(ui->sButton2, &QPushButton::clicked, this, &TFormatF::sButton2Click);
    setCancelButton(ui->sButton1);
    FormCreate();
}

TFormatF::~TFormatF() = default;

void TFormatF::FormCreate()
{
    m_alignment = QStringLiteral("center");
    m_background = QStringLiteral("white");
    m_textColor = QStringLiteral("black");
}

void TFormatF::setSelectionField(const QString &selection)
{
    ui->sEdit1->setText(selection);
}

void TFormatF::sComboBox1Change(int index)
{
    // Index -1 arrives when the combo box is cleared, and the last alignment chosen is then kept.
    if (index >= 0)
        m_alignment = Tags::alignment(index);
}

void TFormatF::sColorSelect1Change()
{
    m_background = ColorCode::html(ui->sColorSelect1->colorValue());
}

void TFormatF::sColorSelect2Change()
{
    m_textColor = ColorCode::html(ui->sColorSelect2->colorValue());
}

void TFormatF::sButton2Click()
{
    insertTag(Tags::lineFormat(m_alignment, m_background, m_textColor, ui->sEdit1->text()));
}

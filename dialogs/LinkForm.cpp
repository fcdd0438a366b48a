/*
 * The link dialog keeps a preview label in step with the address and text fields: each edit
 * re-runs Check, which enables, underlines and colours the label only when usable accepts the
 * pair. The radio buttons overwrite the address with a scheme prefix. A left click on the enabled
 * preview opens the address through Shell::open, and OK builds the tag with Tags::link.
 */
#include "LinkForm.h"

#include "ui_LinkForm.h"

#include "catalogue.h"
#include "shell.h"
#include "tags.h"

#include <QMouseEvent>

TLinkF::TLinkF(ReplaceSelection target, QWidget *parent)
    : TagDialog(target, parent), ui(new Ui::TLinkF)
{
    ui->setupUi(this);
    setHelp(ui->sWebLabel1, QStringLiteral("/vx?rid=32&id=60907"));
    // The dialog watches the label's events itself, because QLabel has no clicked signal.
    ui->LabelLink->installEventFilter(this);
    // The preview shows the page's text as it stands: markup in it loads nothing.
    ui->LabelLink->setTextFormat(Qt::PlainText);
    connect(ui->EditText, &QLineEdit::textChanged, this, &TLinkF::EditTextChange);
    connect(ui->EditLink, &QLineEdit::textChanged, this, &TLinkF::EditLinkChange);
    // Only a change of kind offers its prefix; clicking the checked one keeps the typed address.
    connect(ui->RadioButton1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioButton1Click();
    });
    connect(ui->RadioButton2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioButton2Click();
    });
    connect(ui->Button1, &QPushButton::clicked, this, &TLinkF::Button1Click);
    setCancelButton(ui->Button2);
}

TLinkF::~TLinkF() = default;

bool TLinkF::usable(const QString &address, const QString &text)
{
    return address.size() > 7 && !text.isEmpty();
}

void TLinkF::setSelectionField(const QString &selection)
{
    ui->EditText->setText(selection);
}

void TLinkF::Check()
{
    QLabel *preview = ui->LabelLink;
    const bool on = usable(ui->EditLink->text(), ui->EditText->text());
    preview->setEnabled(on);
    preview->setText(ui->EditText->text());
    QFont f = preview->font();
    f.setUnderline(on);
    preview->setFont(f);
    QPalette p = preview->palette();
    // The same colour goes into all three groups, so the disabled label reads black instead of the
    // style's greyed text.
    const QColor color = on ? QColor(0, 0, 255) : QColor(0, 0, 0);
    for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        p.setColor(group, QPalette::WindowText, color);
    preview->setPalette(p);
    preview->setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
    preview->setToolTip(on ? Catalogue::text("LinkClickHint") : Catalogue::text("LinkUnavailable"));
}

void TLinkF::EditTextChange()
{
    Check();
}

void TLinkF::EditLinkChange()
{
    Check();
}

void TLinkF::RadioButton1Click()
{
    // This replaces whatever address was typed, so a change of kind starts again from the bare
    // prefix.
    ui->EditLink->setText(QStringLiteral("http://"));
}

void TLinkF::RadioButton2Click()
{
    ui->EditLink->setText(QStringLiteral("mailto:"));
}

void TLinkF::LabelLinkClick()
{
    Shell::open(ui->EditLink->text());
}

void TLinkF::Button1Click()
{
    insertTag(Tags::link(ui->EditLink->text(), ui->EditText->text()));
}

bool TLinkF::eventFilter(QObject *watched, QEvent *event)
{
    // A disabled label gets no clicks, so only a usable link opens.
    if (watched == ui->LabelLink && event->type() == QEvent::MouseButtonRelease
        && ui->LabelLink->isEnabled()
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        LabelLinkClick();
    return TagDialog::eventFilter(watched, event);
}

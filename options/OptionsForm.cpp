#include "OptionsForm.h"

#include "ui_OptionsForm.h"

#include "OptionsStore.h"
#include "WebBrowser.h"
#include "addresses.h"
#include "catalogue.h"
#include "language.h"
#include "messages.h"
#include "optionflag.h"
#include "passwordstars.h"
#include "paths.h"
#include "shell.h"

#include <QCloseEvent>
#include <QDir>
#include <QLocale>

#include <exception>

namespace {

const QString loginKey = QStringLiteral("Program/L");
const QString passwordKey = QStringLiteral("Program/P");
const QString imagesKey = QStringLiteral("Program/Images");
const QString refreshKey = QStringLiteral("Program/RefreshBrowser");
const QString languageKey = QStringLiteral("Language/Current");

} // namespace

TOptionsF::TOptionsF(WebBrowser *mainBrowser, QWidget *parent, Keyring *keyring)
    : VXDialog(parent), ui(new Ui::TOptionsF), m_store(std::make_unique<OptionsStore>(keyring)),
      m_mainBrowser(mainBrowser)
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ui->FileListBox1->hide();
    ui->LabelEmail->setText(Addresses::supportEmail());
    showPasswordAsStars(ui->Edit2);
    // Its own size, unless its texts need more.
    setFixedSize(minimumSizeHint().expandedTo(QSize(456, 199)));
    setCentredOnScreen(true);

    connect(ui->Button1, &QPushButton::clicked, this, &TOptionsF::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TOptionsF::Button2Click);
    // Any change of the box, also the one the store makes at start, switches the browser.
    connect(ui->CheckBox1, &QCheckBox::toggled, this, &TOptionsF::CheckBox1Click);
    connect(ui->ComboBox1, &QComboBox::currentTextChanged, this, &TOptionsF::ComboBox1Change);
    connect(ui->LabelEmail, &WebLabel::clicked, this, &TOptionsF::LabelEmailClick);
    FormCreate();
}

TOptionsF::~TOptionsF()
{
    FormDestroy();
}

Addresses::Account TOptionsF::account() const
{
    return { ui->Edit1->text(), ui->Edit2->text() };
}

bool TOptionsF::refreshBrowserAtStart() const
{
    return ui->CheckBox2->isChecked();
}

void TOptionsF::FormCreate()
{
    // Read in this order; a value of the wrong kind stops the reading there.
    try {
        ui->Edit1->setText(m_store->readText(loginKey).value_or(QString()));
        const auto password = m_store->readPassword(passwordKey);
        ui->Edit2->setText(password.password);
        if (!password.error.isEmpty())
            Messages::error(this, password.error);
        ui->CheckBox1->setChecked(OptionFlag::read(m_store->readText(imagesKey), true));
        ui->CheckBox2->setChecked(OptionFlag::read(m_store->readText(refreshKey), false));
        QString language = m_store->readText(languageKey).value_or(QString());
        // No language chosen yet: the desktop's own, where a file for it is shipped.
        if (language.isEmpty())
            language = Language::shippedFileFor(QLocale::system().uiLanguages().value(0));
        const QSignalBlocker quiet(
                ui->ComboBox1); // the language is applied once the list is filled
        ui->ComboBox1->setCurrentText(language);
    } catch (const std::exception &e) {
        Messages::error(this, QString::fromUtf8(e.what()));
        m_store->close();
        return; // the language stays as built in until the user picks one
    }
    m_store->close();
    if (listLanguages())
        ComboBox1Change();
}

bool TOptionsF::listLanguages()
{
    const QString folder = Paths::languageFolder();
    const auto files = Language::list(folder);
    if (!files) {
        Messages::error(this,
                        Catalogue::text("LanguageFolderMissing") + u'\n'
                                + QDir::toNativeSeparators(folder));
        return false;
    }
    ui->FileListBox1->clear();
    ui->FileListBox1->addItems(*files);
    // The entries change, the text typed or stored stays as it is.
    const QSignalBlocker quiet(ui->ComboBox1);
    const QString text = ui->ComboBox1->currentText();
    ui->ComboBox1->clear();
    ui->ComboBox1->addItems(*files);
    ui->ComboBox1->setCurrentText(text);
    return true;
}

void TOptionsF::FormDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    QStringList errors;
    try {
        m_store->writeText(loginKey, ui->Edit1->text());
        m_store->writePassword(passwordKey, ui->Edit2->text());
        m_store->writeText(imagesKey, OptionFlag::text(ui->CheckBox1->isChecked()));
        m_store->writeText(refreshKey, OptionFlag::text(ui->CheckBox2->isChecked()));
        m_store->writeText(languageKey, ui->ComboBox1->currentText());
    } catch (const std::exception &e) {
        errors << QString::fromUtf8(e.what());
    }
    if (!m_store->notice().isEmpty())
        errors << m_store->notice();
    const QString closed = m_store->close();
    if (!closed.isEmpty())
        errors << closed;
    for (const QString &error : errors)
        Messages::error(this, error);
}

void TOptionsF::showEvent(QShowEvent *event)
{
    VXDialog::showEvent(event);
    FormShow();
}

void TOptionsF::closeEvent(QCloseEvent *event)
{
    // A new password goes to the keyring now, not at the end of the run, when
    // nobody should wait for it.
    m_store->handPassword(ui->Edit2->text());
    VXDialog::closeEvent(event);
}

void TOptionsF::FormShow()
{
    ui->Edit1->setFocus();
}

void TOptionsF::Button1Click()
{
    close();
}

void TOptionsF::Button2Click()
{
    close();
}

void TOptionsF::CheckBox1Click()
{
    if (m_mainBrowser)
        m_mainBrowser->setImagesEnabled(ui->CheckBox1->isChecked());
}

void TOptionsF::ComboBox1Change()
{
    // A name that is no file of the folder (half typed, say) changes nothing.
    if (const auto path = Language::filePath(Paths::languageFolder(), ui->ComboBox1->currentText()))
        Language::applyFile(*path);
}

void TOptionsF::LabelEmailClick()
{
    // The address comes from a language file: anything but a plain address
    // could smuggle a query (attachments, recipients) into the new mail.
    const QString address = ui->LabelEmail->text();
    if (Addresses::isPlainEmail(address))
        Shell::open(QStringLiteral("mailto:") + address);
}

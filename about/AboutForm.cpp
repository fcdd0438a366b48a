/*
 * Builds the about dialog and reacts to it. The constructor fixes the header labels' colours,
 * fills in the version, the host and the support address, underlines the four link labels in the
 * link colour, and connects their signals and the two buttons to the slots below. Each link turns
 * to the hover colour while the mouse moves over it and back when it leaves, and a click hands an
 * address to Shell::open. setVisible sets the icon and the fixed size on the first show only,
 * guarded by m_laidOut.
 */
#include "AboutForm.h"

#include "ui_AboutForm.h"

#include "addresses.h"
#include "catalogue.h"
#include "errorreport.h"
#include "formfont.h"
#include "icons.h"
#include "messages.h"
#include "shell.h"

#include <QApplication>
#include <QStyle>
#include <QUrl>

namespace {
// Blue and red; lighter ones on a dark window, where pure blue cannot be read.
bool darkWindow()
{
    // Lightness runs from 0 to 255, so below 128 counts as dark; it is read again on every call,
    // so a palette changed while the program runs is followed by the next colour asked for.
    return QApplication::palette().color(QPalette::Window).lightness() < 128;
}
QColor linkColor()
{
    return darkWindow() ? QColor(0x6b, 0xa4, 0xff) : QColor(Qt::blue);
}
QColor hoverColor()
{
    return darkWindow() ? QColor(0xff, 0x6b, 0x6b) : QColor(Qt::red);
}
} // namespace

TAboutF::TAboutF(QWidget *parent) : VXDialog(parent), ui(new Ui::TAboutF)
{
    setFont(FormFont::font(8));
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setCentredOnScreen(true);
    // The header's own colours, whatever the desktop's palette.
    for (QLabel *label : { ui->Label1, ui->Label8, ui->Label7 }) {
        QPalette p = label->palette();
        // Label7 is drawn black and the other two white.
        p.setColor(QPalette::WindowText, label == ui->Label7 ? Qt::black : Qt::white);
        label->setPalette(p);
    }

    // The one version number of the build, as the package and --version give it.
    ui->Label2->setText(QStringLiteral("Version " VX_VERSION));
    // Only the host part of the maker's URL is shown, without scheme or path; the click still
    // opens the full URL.
    ui->Label9->setText(QUrl(Addresses::makerWap()).host());
    ui->Label4->setText(Addresses::supportEmail());
    for (LinkLabel *label : { ui->Label4, ui->Label9, ui->Label10, ui->Label11 }) {
        // Each label takes a copy of the dialog's font, so all four share one size and family and
        // differ from it only by the underline.
        QFont f = font();
        f.setUnderline(true);
        label->setFont(f);
        label->setColor(linkColor());
    }

    // Every link label sends three signals, click, move and leave, each to its own slot.
    connect(ui->Label4, &LinkLabel::clicked, this, &TAboutF::Label4Click);
    connect(ui->Label9, &LinkLabel::clicked, this, &TAboutF::Label9Click);
    connect(ui->Label10, &LinkLabel::clicked, this, &TAboutF::Label10Click);
    connect(ui->Label11, &LinkLabel::clicked, this, &TAboutF::Label11Click);
    connect(ui->Label4, &LinkLabel::mouseMoved, this, &TAboutF::Label4MouseMove);
    connect(ui->Label9, &LinkLabel::mouseMoved, this, &TAboutF::Label9MouseMove);
    connect(ui->Label10, &LinkLabel::mouseMoved, this, &TAboutF::Label10MouseMove);
    connect(ui->Label11, &LinkLabel::mouseMoved, this, &TAboutF::Label11MouseMove);
    connect(ui->Label4, &LinkLabel::mouseLeft, this, &TAboutF::Label4MouseLeave);
    connect(ui->Label9, &LinkLabel::mouseLeft, this, &TAboutF::Label9MouseLeave);
    connect(ui->Label10, &LinkLabel::mouseLeft, this, &TAboutF::Label10MouseLeave);
    connect(ui->Label11, &LinkLabel::mouseLeft, this, &TAboutF::Label11MouseLeave);
    connect(ui->Button1, &QPushButton::clicked, this, &TAboutF::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TAboutF::Button2Click);
}

TAboutF::~TAboutF() = default;

void TAboutF::setVisible(bool visible)
{
    // Measured and drawn when first shown, after the language file has set the
    // texts, rather than while the program starts.
    if (visible && !m_laidOut) {
        m_laidOut = true;
        // Drawn for the screen's scale, so it stays sharp on a high-density display.
        ui->Image1->setPixmap(Icons::application().pixmap(QSize(32, 32), devicePixelRatioF()));
        // expandedTo takes the larger width and the larger height separately: a hint of 380 by 220
        // gives 401 by 220. The size is fixed, so the member cannot resize the dialog.
        setFixedSize(sizeHint().expandedTo(QSize(401, 199)));
    }
    // The base call runs on every show and hide, not only the first.
    VXDialog::setVisible(visible);
}

void TAboutF::Label4Click()
{
    // The same address that Label4 shows, opened as a new mail.
    Shell::open(QStringLiteral("mailto:") + Addresses::supportEmail());
}

void TAboutF::Label9Click()
{
    Shell::open(Addresses::makerWap());
}

void TAboutF::Label10Click()
{
    Shell::open(Addresses::makerSite());
}

void TAboutF::Label11Click()
{
    Shell::open(Addresses::homePage());
}

void TAboutF::Label4MouseMove()
{
    ui->Label4->setColor(hoverColor());
}

void TAboutF::Label9MouseMove()
{
    ui->Label9->setColor(hoverColor());
}

void TAboutF::Label10MouseMove()
{
    ui->Label10->setColor(hoverColor());
}

void TAboutF::Label11MouseMove()
{
    ui->Label11->setColor(hoverColor());
}

void TAboutF::Label4MouseLeave()
{
    ui->Label4->setColor(linkColor());
}

void TAboutF::Label9MouseLeave()
{
    ui->Label9->setColor(linkColor());
}

void TAboutF::Label10MouseLeave()
{
    ui->Label10->setColor(linkColor());
}

void TAboutF::Label11MouseLeave()
{
    ui->Label11->setColor(linkColor());
}

void TAboutF::Button1Click()
{
    // Button1 closes the dialog, and Button2 sends the error report.
    close();
}

void TAboutF::Button2Click()
{
    // The subject takes the texts as the dialog now shows them, so a language file that replaced
    // Label2 or Label7 changes the subject too.
    const QString subject = ErrorReport::subject(ui->Label2->text(), ui->Label7->text());
    const QString address =
            ErrorReport::address(Addresses::supportEmail(), subject, ErrorReport::body());
    // When tryOpen reports failure, a plain message from the catalogue is shown over this dialog
    // and nothing else happens.
    if (!Shell::tryOpen(address))
        Messages::show(this, Messages::Icon::Plain, QApplication::applicationDisplayName(),
                       Catalogue::text("AutoMethodFailed"));
}

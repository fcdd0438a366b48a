#include "BrowserPane.h"

#include "ui_BrowserPane.h"

#include "EditCombo.h"
#include "HeaderControl.h"
#include "WebBrowser.h"
#include "addresses.h"
#include "browsing.h"
#include "catalogue.h"
#include "messages.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QStyle>

BrowserPane::BrowserPane(QWidget *parent) : QWidget(parent), ui(new Ui::BrowserPane)
{
    ui->setupUi(this);
    setUpToolBar();
    ui->StatusBar2->setSections({ { 255, 500 }, { 470, 1000 } });

    connect(ui->ToolButton19, &QAction::triggered, this, &BrowserPane::ToolButton19Click);
    connect(ui->ToolButton21, &QAction::triggered, this, &BrowserPane::ToolButton21Click);
    connect(ui->ToolButton4, &QAction::triggered, this, &BrowserPane::ToolButton4Click);
    connect(ui->ToolButton5, &QAction::triggered, this, &BrowserPane::ToolButton5Click);
    connect(ui->ToolButton1, &QAction::triggered, this, &BrowserPane::ToolButton1Click);
    connect(ui->ToolButton6, &QAction::triggered, this, &BrowserPane::ToolButton6Click);
    connect(m_address, &QComboBox::activated, this, &BrowserPane::IEAddress1Select);
    // The box would also choose the entry that equals its text when the line is
    // left or Enter pressed: only Enter and a choice from the list go, once.
    disconnect(m_address->lineEdit(), &QLineEdit::editingFinished, m_address, nullptr);
    m_address->installEventFilter(this);
    connect(ui->WebBrowser1, &WebBrowser::beforeNavigate, this,
            &BrowserPane::WebBrowser1BeforeNavigate2);
    connect(ui->WebBrowser1, &WebBrowser::progressChange, this,
            &BrowserPane::WebBrowser1ProgressChange);
}

BrowserPane::~BrowserPane() = default;

const std::vector<Icons::Entry> &BrowserPane::iconTable()
{
    static const std::vector<Icons::Entry> entries = {
        { "ToolButton19", "go-previous" }, { "ToolButton21", "go-next" },
        { "ToolButton4", "view-refresh" }, { "ToolButton5", "process-stop" },
        { "ToolButton6", "user-home" },    { "ToolButton1", "go-jump" },
    };
    return entries;
}

void BrowserPane::setUpToolBar()
{
    Icons::apply(this, iconTable());

    // Designer cannot place widgets between a toolbar's actions, so these are made here.
    m_address = new EditCombo(this);
    m_address->setObjectName(QStringLiteral("IEAddress1"));
    m_address->setInsertPolicy(QComboBox::NoInsert);
    // Completing a typed address to a listed one would send what was not typed.
    m_address->setCompleter(nullptr);
    // At its full width where there is room; where there is not, the box gives
    // way before the progress bar goes behind the toolbar's overflow arrow.
    m_address->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_address->setMinimumContentsLength(80);
    m_address->setMaximumWidth(303);
    m_address->setMinimumWidth(120);
    m_address->addItems(Browsing::addressList(Addresses::site()));
    m_address->setEditText(Addresses::site());

    m_splitter = new QFrame(this);
    m_splitter->setObjectName(QStringLiteral("Splitter1"));
    m_splitter->setFrameShape(QFrame::VLine);
    m_splitter->setFrameShadow(QFrame::Sunken);

    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);
    m_progressBar->setFixedWidth(114);

    QToolBar *bar = ui->JvToolBar1;
    bar->insertWidget(ui->ToolButton1, m_address);
    bar->insertWidget(ui->ToolButton1, m_splitter);
    bar->insertSeparator(ui->ToolButton1);
    bar->addSeparator();
    bar->addWidget(m_progressBar);
}

void BrowserPane::setAccountSource(std::function<Account()> source)
{
    m_account = std::move(source);
}

void BrowserPane::setRefreshAtStartSource(std::function<bool()> source)
{
    m_refreshAtStart = std::move(source);
}

WebBrowser *BrowserPane::browser() const
{
    return ui->WebBrowser1;
}

void BrowserPane::FormShow()
{
    if (m_refreshAtStart && m_refreshAtStart())
        ui->WebBrowser1->start();
    else
        ui->WebBrowser1->stop();
}

void BrowserPane::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The tab on screen is the moment the page area is needed.
    ui->WebBrowser1->start();
}

void BrowserPane::ToolButton19Click()
{
    if (!ui->WebBrowser1->goBack())
        Messages::error(this, Catalogue::text("UnspecifiedError"));
}

void BrowserPane::ToolButton21Click()
{
    if (!ui->WebBrowser1->goForward())
        Messages::error(this, Catalogue::text("UnspecifiedError"));
}

void BrowserPane::ToolButton4Click()
{
    ui->WebBrowser1->reload();
}

void BrowserPane::ToolButton5Click()
{
    ui->WebBrowser1->stop();
}

void BrowserPane::ToolButton1Click()
{
    go();
}

void BrowserPane::IEAddress1Select()
{
    go();
}

void BrowserPane::IEAddress1KeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        IEAddress1Select();
}

bool BrowserPane::eventFilter(QObject *watched, QEvent *event)
{
    // The key goes on to the box whatever the handler did.
    if (watched == m_address && event->type() == QEvent::KeyPress)
        IEAddress1KeyDown(static_cast<QKeyEvent *>(event)->key());
    return QWidget::eventFilter(watched, event);
}

void BrowserPane::ToolButton6Click()
{
    m_lastPersonal = m_account ? m_account() : Account();
    ui->WebBrowser1->navigate(
            Addresses::personalPage(m_lastPersonal.login, m_lastPersonal.password));
}

QList<BrowserPane::Account> BrowserPane::accountsShown() const
{
    // The password of the page last opened and of the one the options hold now.
    QList<Account> accounts{ m_lastPersonal };
    if (m_account)
        accounts << m_account();
    return accounts;
}

void BrowserPane::go()
{
    // What the box shows masked goes to the site as it really is.
    QString address = m_address->currentText();
    for (const Account &a : accountsShown())
        address = Browsing::sentAddress(address, a.login, a.password);
    ui->WebBrowser1->navigate(Browsing::typedAddress(address));
}

void BrowserPane::WebBrowser1BeforeNavigate2(const QString &address)
{
    QString shown = address;
    for (const Account &a : accountsShown())
        shown = Browsing::shownAddress(shown, a.login, a.password);
    m_address->setEditText(shown);
    ui->StatusBar2->setSectionText(1, shown);
}

void BrowserPane::WebBrowser1ProgressChange(int progress, int progressMax)
{
    m_progressBar->setValue(Browsing::progressPosition(progress, progressMax));
}

#include "BrowserPane.h"

#include "ui_BrowserPane.h"

#include "icons.h"
#include "EditCombo.h"
#include "HeaderControl.h"
#include "WebBrowser.h"
#include "addresses.h"
#include "browsing.h"
#include "messages.h"
#include "texts.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QStyle>

BrowserPane::BrowserPane(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::BrowserPane)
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
    connect(IEAddress1, &QComboBox::activated, this, &BrowserPane::IEAddress1Select);
    // The box would also choose the entry that equals its text when the line is
    // left or Enter pressed: only Enter and a choice from the list go, once.
    disconnect(IEAddress1->lineEdit(), &QLineEdit::editingFinished, IEAddress1, nullptr);
    IEAddress1->installEventFilter(this);
    connect(ui->WebBrowser1, &WebBrowser::beforeNavigate, this,
        &BrowserPane::WebBrowser1BeforeNavigate2);
    connect(ui->WebBrowser1, &WebBrowser::progressChange, this,
        &BrowserPane::WebBrowser1ProgressChange);
}

BrowserPane::~BrowserPane() = default;

void BrowserPane::setUpToolBar()
{
    Icons::apply(this);

    // Designer cannot place widgets between a toolbar's actions, so these are made here.
    IEAddress1 = new EditCombo(this);
    IEAddress1->setObjectName(QStringLiteral("IEAddress1"));
    IEAddress1->setInsertPolicy(QComboBox::NoInsert);
    // Completing a typed address to a listed one would send what was not typed.
    IEAddress1->setCompleter(nullptr);
    IEAddress1->setFixedWidth(303);
    IEAddress1->addItems(Browsing::addressList(Addresses::site()));
    IEAddress1->setEditText(Addresses::site());

    Splitter1 = new QFrame(this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setFrameShape(QFrame::VLine);
    Splitter1->setFrameShadow(QFrame::Sunken);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedWidth(114);

    QToolBar *bar = ui->JvToolBar1;
    bar->insertWidget(ui->ToolButton1, IEAddress1);
    bar->insertWidget(ui->ToolButton1, Splitter1);
    bar->insertSeparator(ui->ToolButton1);
    bar->addSeparator();
    bar->addWidget(ProgressBar1);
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
        Messages::error(this, Texts::unspecifiedError());
}

void BrowserPane::ToolButton21Click()
{
    if (!ui->WebBrowser1->goForward())
        Messages::error(this, Texts::unspecifiedError());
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
    if (watched == IEAddress1 && event->type() == QEvent::KeyPress)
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
    QList<Account> accounts { m_lastPersonal };
    if (m_account)
        accounts << m_account();
    return accounts;
}

void BrowserPane::go()
{
    // What the box shows masked goes to the site as it really is.
    QString address = IEAddress1->currentText();
    for (const Account &a : accountsShown())
        address = Browsing::sentAddress(address, a.login, a.password);
    ui->WebBrowser1->navigate(Browsing::typedAddress(address));
}

void BrowserPane::WebBrowser1BeforeNavigate2(const QString &address)
{
    QString shown = address;
    for (const Account &a : accountsShown())
        shown = Browsing::shownAddress(shown, a.login, a.password);
    IEAddress1->setEditText(shown);
    ui->StatusBar2->setSectionText(1, shown);
}

void BrowserPane::WebBrowser1ProgressChange(int progress, int progressMax)
{
    ProgressBar1->setValue(Browsing::progressPosition(progress, progressMax));
}

/*
 * Qt Test checks of the about dialog, the error-report mail address, the dialog's link labels and
 * the main window's help commands. `init` replaces the shell opener and the message handler with
 * recorders, `m_opened` and `m_messages`, so no outside program starts and no box appears.
 * `m_openSucceeds` decides what the recording opener answers, which lets a test act out a desktop
 * with no program to take an address. `cleanup` puts the defaults back after each test.
 */
#include "AboutForm.h"
#include "Forms.h"
#include "SplashForm.h"
#include "VXEditor.h"
#include "addresses.h"
#include "commandline.h"
#include "errorreport.h"
#include "messages.h"
#include "shell.h"
#include "testenv.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QUrlQuery>
#include <QtTest>

using TestEnv::child;

class tst_about : public QObject
{
    Q_OBJECT
public:
    // `QTEST_MAIN` calls `initMain` before it creates the application object.
    static void initMain() { TestEnv::isolate(); }

private slots:
    void init();
    void cleanup();
    void errorReportAddress();
    void versionIsTheBuilds();
    void errorReportIsAWellFormedMail();
    void errorReportButton_data();
    void errorReportButton();
    void linkLabels_data();
    void linkLabels();
    void hoverColors_data();
    void hoverColors();
    void linksReadableOnADarkWindow();
    void helpMenu_data();
    void helpMenu();
    void aboutCommandShowsTheDialog();

private:
    QStringList m_opened;
    QStringList m_messages;
    bool m_openSucceeds = true;
};

void tst_about::init()
{
    m_opened.clear();
    m_messages.clear();
    m_openSucceeds = true;
    // The opener answers with `m_openSucceeds` at the moment it is called, so a test can change
    // the answer after `init`.
    Shell::setAnsweringOpener([this](const QString &a) {
        m_opened << a;
        return m_openSucceeds;
    });
    Messages::setHandler(
            [this](Messages::Icon, const QString &, const QString &text) { m_messages << text; });
}

void tst_about::cleanup()
{
    // Empty functions bring back the default opener and handler.
    Shell::setOpener({});
    Messages::setHandler({});
}

void tst_about::errorReportAddress()
{
    // The subject is built from the version caption and the product name.
    const QString subject = ErrorReport::subject("Version 1.4", "Parlino Vextori Edition");
    QCOMPARE(subject,
             "Ошибка приложения Parlino Vextori Edition. Version 1.4 Parlino Vextori Edition");
    // This compares the unparsed string, spaces included; the carriage return in the body appears
    // as `%0d`.
    QCOMPARE(ErrorReport::address("support@maker.example", subject, ErrorReport::body()),
             "mailto:support@maker.example"
             "?subject=Ошибка приложения Parlino Vextori Edition. Version 1.4 Parlino Vextori "
             "Edition"
             "&body=Уважаемый автор программы Parlino Vextori Edition!%0d"
             "Мною была обнаружена ошибка. Адрес ошибки - ...");
}

void tst_about::errorReportIsAWellFormedMail()
{
    // What the mail program receives, read back by an independent URL parser.
    const QString subject = ErrorReport::subject("Version 1.4", "Parlino Vextori Edition");
    const QUrl url(ErrorReport::address("support@maker.example", subject, ErrorReport::body()),
                   QUrl::TolerantMode);
    QVERIFY(url.isValid());
    QCOMPARE(url.scheme(), "mailto");
    QCOMPARE(url.path(), "support@maker.example");
    const QUrlQuery query(url);
    // `FullyDecoded` must give back the exact subject, proving nothing in it was mangled by the
    // encoding.
    QCOMPARE(query.queryItemValue("subject", QUrl::FullyDecoded), subject);
    QCOMPARE(query.queryItemValue("body", QUrl::FullyDecoded),
             "Уважаемый автор программы Parlino Vextori Edition!\r"
             "Мною была обнаружена ошибка. Адрес ошибки - ...");
    // The encoded form percent-encodes spaces, so none may remain raw.
    QVERIFY(!url.toEncoded().contains(' '));
}

void tst_about::errorReportButton_data()
{
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("mail program opens") << true << QStringList();
    // When the opener fails, exactly one message is expected.
    QTest::newRow("no mail program") << false << QStringList("Авто метод потерпел неудачу.");
}

void tst_about::versionIsTheBuilds()
{
    TAboutF dialog;
    const QString label = child<QLabel>(&dialog, "Label2")->text();
    // The release the dialog has always named, so the error report says so too.
    QCOMPARE(label, "Version 1.4");
    // The number is whatever follows the "Version " prefix of the caption.
    const QString number = label.mid(int(qstrlen("Version ")));
    QVERIFY(!number.isEmpty());
    // The command-line version text must carry the same number as the dialog.
    QCOMPARE(CommandLine::versionText(), "Vextori Dodi Raderi " + number);
}

void tst_about::errorReportButton()
{
    QFETCH(bool, succeeds);
    QFETCH(QStringList, messages);
    m_openSucceeds = succeeds;
    TAboutF dialog;
    dialog.show();
    // The captions go in as they stand at the moment of the click.
    child<QLabel>(&dialog, "Label2")->setText("Version 1.5");
    QTest::mouseClick(child<QPushButton>(&dialog, "Button2"), Qt::LeftButton);
    QCOMPARE(m_opened,
             QStringList(ErrorReport::address(
                     Addresses::supportEmail(),
                     ErrorReport::subject("Version 1.5", "Parlino Vextori Edition"),
                     ErrorReport::body())));
    QCOMPARE(m_messages, messages);
    // The dialog stays open whether or not a mail program took the address.
    QVERIFY(dialog.isVisible());
}

void tst_about::linkLabels_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("address");
    QTest::newRow("company site") << "Label10"
                                  << "Официальный сайт компании" << Addresses::makerSite();
    QTest::newRow("home page") << "Label11"
                               << "Новые версии и дополнения" << Addresses::homePage();
    QTest::newRow("WAP site shows its host")
            << "Label9" << QUrl(Addresses::makerWap()).host() << Addresses::makerWap();
    QTest::newRow("support e-mail")
            << "Label4" << Addresses::supportEmail() << "mailto:" + Addresses::supportEmail();
}

void tst_about::linkLabels()
{
    QFETCH(QString, label);
    QFETCH(QString, text);
    QFETCH(QString, address);
    // Every click then yields exactly one message, which the test checks.
    m_openSucceeds = false; // no program on the desktop takes it
    TAboutF dialog;
    dialog.show();
    auto link = child<QLabel>(&dialog, label.toLatin1());
    QVERIFY(!text.isEmpty());
    QCOMPARE(link->text(), text);
    QVERIFY(link->font().underline());
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(m_opened, QStringList(address));
    // The member hears of it, with the address to copy.
    QCOMPARE(m_messages.size(), 1);
    // The address ends the message on a line of its own.
    QVERIFY2(m_messages[0].endsWith("\n" + address), qPrintable(m_messages[0]));
}

void tst_about::hoverColors_data()
{
    QTest::addColumn<QString>("label");
    for (const char *name : { "Label4", "Label9", "Label10", "Label11" })
        QTest::newRow(name) << QString::fromLatin1(name);
}

void tst_about::hoverColors()
{
    QFETCH(QString, label);
    TAboutF dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QStringList names = { "Label4", "Label9", "Label10", "Label11" };
    const auto colorOf = [&](const QString &name) {
        return child<QLabel>(&dialog, name.toLatin1())->palette().color(QPalette::WindowText);
    };
    // Before any hover, all four links are blue.
    for (const QString &name : names)
        QCOMPARE(colorOf(name), QColor(Qt::blue));

    auto link = child<QLabel>(&dialog, label.toLatin1());
    QTest::mouseMove(link, link->rect().center());
    // The colour changes through hover events, so `QTRY_COMPARE` waits for it; only the hovered
    // link turns red.
    QTRY_COMPARE(colorOf(label), QColor(Qt::red));
    for (const QString &name : names) {
        if (name != label)
            QCOMPARE(colorOf(name), QColor(Qt::blue));
    }
    QVERIFY(link->font().underline());
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);

    auto close = child<QPushButton>(&dialog, "Button1");
    // Moving onto the close button leaves the link, which must turn blue again.
    QTest::mouseMove(close, close->rect().center());
    QTRY_COMPARE(colorOf(label), QColor(Qt::blue));
}

void tst_about::linksReadableOnADarkWindow()
{
    const QPalette light = QApplication::palette();
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x30));
    dark.setColor(QPalette::WindowText, QColor(0xe6, 0xe6, 0xe6));
    QApplication::setPalette(dark);
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) {
            // Each sRGB channel is made linear, and the weighted sum gives relative luminance.
            // White gives 1 and black gives 0, so their ratio is (1+0.05)/(0+0.05) = 21.
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF())
                + 0.0722 * channel(c.blueF());
    };
    {
        // The dialog lives in its own scope so that it is destroyed before the light palette is
        // restored.
        TAboutF dialog;
        const double ground = luminance(dialog.palette().color(QPalette::Window));
        for (const char *name : { "Label4", "Label9", "Label10", "Label11" }) {
            const QColor c = child<QLabel>(&dialog, name)->palette().color(QPalette::WindowText);
            // Still blue, and readable: a contrast of at least 4.5 to 1.
            QVERIFY2(c.hue() >= 200 && c.hue() <= 250, name);
            QVERIFY2((luminance(c) + 0.05) / (ground + 0.05) >= 4.5, name);
        }
    }
    QApplication::setPalette(light);
}

void tst_about::helpMenu_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("address");
    QTest::newRow("maker") << "DerrowSoftWare1"
                           << ""
                           << "" << Addresses::makerSite();
    QTest::newRow("home page") << "homepage1"
                               << ""
                               << "" << Addresses::homePage();
    QTest::newRow("site") << "Vextori1"
                          << ""
                          << "" << Addresses::site();
    // An empty account yields "/-": login and password are joined by a hyphen after the slash.
    QTest::newRow("personal page, empty account") << "personalpage1"
                                                  << ""
                                                  << "" << Addresses::site() + "/-";
    // Spaces around the login and password are kept in the address as they are.
    QTest::newRow("personal page, nothing trimmed") << "personalpage1"
                                                    << " Иван "
                                                    << "p-w " << Addresses::site() + "/ Иван -p-w ";
}

void tst_about::helpMenu()
{
    QFETCH(QString, action);
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(QString, address);
    m_openSucceeds = false;
    TForm1 w;
    // The account is read at the moment of the command, not when it is wired.
    QString currentLogin = "stale";
    // The lambda holds `currentLogin` by reference, so it sees the value set after wiring, not
    // "stale".
    w.setAccountSource([&] { return Addresses::Account{ currentLogin, password }; });
    currentLogin = login;
    child<QAction>(&w, action.toLatin1())->trigger();
    QCOMPARE(m_opened, QStringList(address));
    // No program took it: the message names the address, the password masked.
    QString shown = address;
    // The password's characters at the end of the address become asterisks; for "p-w " that is
    // four asterisks.
    shown.replace(shown.size() - password.size(), password.size(), QString(password.size(), u'*'));
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages[0].endsWith("\n" + shown), qPrintable(m_messages[0]));
    w.FormDestroy();
}

void tst_about::aboutCommandShowsTheDialog()
{
    TSplashF splash;
    Forms forms(&splash);
    TAboutF *AboutF = forms.AboutF.get();
    // The main window is set small at a corner, so a dialog centred on the screen is not also
    // centred on the main window.
    forms.Form1->setGeometry(5, 5, 300, 200);
    forms.Form1->show();
    QCOMPARE(AboutF->windowTitle(), "О программе");
    QWidget *shown = nullptr;
    QRect placed;
    // When the modal dialog shows, its geometry is recorded and Button1 is clicked, which ends
    // `exec` so that `trigger` returns.
    TestEnv::whenModal([&](QWidget *modal) {
        shown = modal;
        placed = modal->geometry();
        QVERIFY(child<QPushButton>(modal, "Button1")->isDefault());
        child<QPushButton>(modal, "Button1")->click();
    });
    auto about1 = forms.Form1->findChild<QAction *>("about1");
    QCOMPARE(about1->shortcut(), QKeySequence(Qt::Key_F1));
    // The trigger runs the modal dialog; control comes back only after the callback has closed it.
    about1->trigger();
    QCOMPARE(shown, AboutF);
    QVERIFY(!AboutF->isVisible());
    // 401 by 199 inside, in the middle of the screen, wherever the main window is.
    QCOMPARE(placed.size(), QSize(401, 199));
    const QPoint middle = AboutF->screen()->availableGeometry().center();
    // Two pixels of slack allow for rounding when the frame is centred.
    QVERIFY2(qAbs(placed.center().x() - middle.x()) <= 2
                     && qAbs(placed.center().y() - middle.y()) <= 2,
             qPrintable(QString("%1,%2").arg(placed.center().x()).arg(placed.center().y())));
}

QTEST_MAIN(tst_about)
#include "tst_about.moc"

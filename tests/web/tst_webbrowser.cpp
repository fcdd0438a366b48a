#include "WebBrowser.h"
#include "messagelog.h"
#include "messages.h"
#include "pagearea.h"
#include "shell.h"
#include "testenv.h"
#include "testserver.h"
#include "webengine.h"

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

class tst_webbrowser : public QObject
{
    Q_OBJECT
public:
    static void initMain() { TestEnv::isolate(); }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // These two run first: nothing before them may start the engine.
    void hiddenNavigationWaitsUntilShown();
    void stopDropsTheWaitingAddress();
    void scripts_data();
    void scripts();
    void follows_data();
    void follows();
    void mailLinkGivesItsAddressAlone();
    void pageAreaInAWindowOfItsOwn();

private:
    QStringList pagesAsked() const
    {
        QStringList paths = m_server.requests();
        paths.removeAll("/favicon.ico");
        return paths;
    }

    TestServer m_server;
    QStringList m_messages;
};

void tst_webbrowser::initTestCase()
{
    m_server.setPage("/a.html", "<html><body>a</body></html>");
    m_server.setPage(
            "/script.html",
            "<html><body><script>location.href = '/by-script.html';</script></body></html>");
    m_server.setPage("/by-script.html", "<html><body>by script</body></html>");
}

void tst_webbrowser::init()
{
    TestEnv::recordMessages(m_messages);
    m_server.clearRequests();
}

void tst_webbrowser::cleanup()
{
    Messages::setHandler({});
    QVERIFY(m_messages.isEmpty());
}

void tst_webbrowser::hiddenNavigationWaitsUntilShown()
{
    WebBrowser browser;
    QSignalSpy loaded(&browser, &WebBrowser::loadFinished);
    browser.navigate(m_server.address() + "/a.html");
    QVERIFY(!WebBrowser::engineLoaded());
    QVERIFY(!browser.engineStarted());
    QCOMPARE(browser.url(), QUrl());

    browser.show();
    QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 30000);
    QCOMPARE(pagesAsked(), QStringList("/a.html"));
    QCOMPARE(browser.url().toString(), m_server.address() + "/a.html");
}

void tst_webbrowser::stopDropsTheWaitingAddress()
{
    WebBrowser browser;
    QSignalSpy begun(&browser, &WebBrowser::beforeNavigate);
    QSignalSpy loaded(&browser, &WebBrowser::loadFinished);
    browser.navigate(m_server.address() + "/a.html");
    browser.stop();
    browser.show();
    QVERIFY(!browser.engineStarted());
    browser.start();
    QVERIFY(browser.engineStarted());
    QVERIFY(!browser.goBack());
    QVERIFY(!browser.goForward());
    // Another address, and only it, is begun.
    browser.navigate(m_server.address() + "/by-script.html");
    QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 30000);
    QCOMPARE(begun.count(), 1);
    QCOMPARE(begun.first().at(0).toString(), m_server.address() + "/by-script.html");
    QCOMPARE(pagesAsked(), QStringList("/by-script.html"));
}

void tst_webbrowser::scripts_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QStringList>("asked");
    QTest::newRow("on") << true << QStringList({ "/script.html", "/by-script.html" });
    QTest::newRow("off") << false << QStringList({ "/script.html", "/a.html" });
}

void tst_webbrowser::scripts()
{
    QFETCH(bool, on);
    QFETCH(QStringList, asked);
    WebBrowser browser;
    browser.setJavaScriptEnabled(on);
    QCOMPARE(browser.javaScriptEnabled(), on);
    browser.show();
    QSignalSpy begun(&browser, &WebBrowser::beforeNavigate);
    browser.navigate(m_server.address() + "/script.html");
    if (on) {
        QTRY_COMPARE_WITH_TIMEOUT(begun.count(), 2, 30000);
    } else {
        // Once the page has loaded, a script had its chance to move on; another page shows it did
        // not.
        QSignalSpy loaded(&browser, &WebBrowser::loadFinished);
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 30000);
        browser.navigate(m_server.address() + "/a.html");
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 2, 30000);
    }
    QTRY_COMPARE_WITH_TIMEOUT(pagesAsked(), asked, 30000);
}

void tst_webbrowser::follows_data()
{
    QTest::addColumn<bool>("followsLinks");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("byProgram");
    QTest::addColumn<bool>("mainFrame");
    QTest::addColumn<bool>("followed");
    QTest::newRow("link on the web") << true << "http://vextori.example/a" << false << true << true;
    QTest::newRow("secure link") << true << "HTTPS://vextori.example/a" << false << true << true;
    QTest::newRow("another program's scheme") << true << "vxtest://run" << false << true << false;
    QTest::newRow("mail") << true << "mailto:a@vextori.example" << false << true << false;
    QTest::newRow("local file, even typed")
            << true << "file:///etc/passwd" << true << true << false;
    QTest::newRow("blank frame") << true << "about:blank" << false << false << true;
    QTest::newRow("blank page") << true << "about:blank" << false << true << false;
    QTest::newRow("preview: its own page") << false << "data:text/html,x" << true << true << true;
    QTest::newRow("preview: a link")
            << false << "http://vextori.example/a" << false << true << false;
    QTest::newRow("preview: a frame")
            << false << "http://vextori.example/a" << false << false << false;
}

void tst_webbrowser::follows()
{
    QFETCH(bool, followsLinks);
    QFETCH(QString, url);
    QFETCH(bool, byProgram);
    QFETCH(bool, mainFrame);
    QFETCH(bool, followed);
    QCOMPARE(WebEngine::follows(followsLinks, QUrl(url), byProgram, mainFrame), followed);
}

void tst_webbrowser::mailLinkGivesItsAddressAlone()
{
    QStringList opened;
    Shell::setOpener([&opened](const QString &address) { opened << address; });
    m_server.setPage(
            "/mail.html",
            "<html><body style='margin:0'>"
            "<a style='display:block;height:30px' "
            "href='mailto:a@example.org?attach=/etc/passwd&body=x'>m</a>"
            "<a style='display:block;height:30px' href='mailto:a@example.org,b@example.org'>two</a>"
            "<a style='display:block;height:30px' href='mailto:c@example.org'>c</a></body></html>");
    WebBrowser browser;
    browser.resize(300, 200);
    browser.show();
    QSignalSpy loaded(&browser, &WebBrowser::loadFinished);
    browser.navigate(m_server.address() + "/mail.html");
    QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 30000);
    QWidget *input = pageInput(&browser);
    QVERIFY(input);
    QVERIFY(clickUntil(input, QPoint(10, 15), [&opened] { return !opened.isEmpty(); }));
    QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(10, 45));
    QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(10, 75));
    QTRY_COMPARE(opened.size(), 2);
    QCOMPARE(opened, QStringList({ "mailto:a@example.org", "mailto:c@example.org" }));
    // The page stays where it was.
    QCOMPARE(browser.url().toString(), m_server.address() + "/mail.html");
    Shell::setOpener({});
}

void tst_webbrowser::pageAreaInAWindowOfItsOwn()
{
    // A window with an editor that has the keyboard, and a browser beside it.
    QWidget window;
    auto layout = new QVBoxLayout(&window);
    auto editor = new QPlainTextEdit;
    auto browser = new WebBrowser;
    layout->addWidget(editor);
    layout->addWidget(browser);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWindow *before = window.windowHandle();
    const auto surface = before->surfaceType();
    int remade = 0;
    connect(before, &QObject::destroyed, this, [&remade] { ++remade; });

    QSignalSpy loaded(browser, &WebBrowser::loadFinished);
    browser->setHtml("<p>page</p>");
    QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 30000);
    // The window is neither made anew nor composed another way for the page.
    QCOMPARE(window.windowHandle(), before);
    QCOMPARE(remade, 0);
    QCOMPARE(window.windowHandle()->surfaceType(), surface);
    // The page area fills the browser's place.
    QWidget *host = browser->pageWindow();
    QVERIFY(host && host->isWindow());
    QTRY_COMPARE(host->size(), browser->size());
    browser->resize(browser->width() - 20, browser->height() - 10);
    QTRY_COMPARE(host->size(), browser->size());
}

QTEST_MAIN(tst_webbrowser)
#include "tst_webbrowser.moc"

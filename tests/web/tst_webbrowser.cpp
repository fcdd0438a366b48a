#include "WebBrowser.h"
#include "messagelog.h"
#include "messages.h"
#include "testenv.h"
#include "testserver.h"
#include "webengine.h"

#include <QSignalSpy>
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

QTEST_MAIN(tst_webbrowser)
#include "tst_webbrowser.moc"

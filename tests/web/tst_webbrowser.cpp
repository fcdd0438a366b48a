/*
 * Exercises the web browser widget against a local test server. It covers several behaviours:
 * holding an address until the widget is shown, stop dropping that held address, scripts switched
 * on and off, the link-following rule, mail links handed to the shell opener, and the page area's
 * place in the widget and accessibility trees. initMain runs before the application exists and
 * prepares the environment. initTestCase registers pages on the server that every test shares, and
 * init and cleanup bracket each test. They record log messages, clear the server's request log,
 * and fail a test that left any message behind.
 */
#include "WebBrowser.h"
#include "messagelog.h"
#include "messages.h"
#include "pagearea.h"
#include "shell.h"
#include "testenv.h"
#include "testserver.h"
#include "webengine.h"

#include <QAccessible>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

class tst_webbrowser : public QObject
{
    Q_OBJECT
public:
    // QTEST_MAIN calls initMain before it builds the application object, so the engine flag is in
    // the environment before the engine can read it.
    static void initMain()
    {
        TestEnv::isolate();
        // As a screen reader has it: the pages' content on the accessibility tree.
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--force-renderer-accessibility");
    }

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
    void pageAreaIsPartOfTheWindow();

private:
    // Lists request paths in the order the server saw them, with every favicon request removed.
    // The engine may or may not fetch one, so the comparisons count only the pages asked for.
    QStringList pagesAsked() const
    {
        QStringList paths = m_server.requests();
        paths.removeAll("/favicon.ico");
        return paths;
    }

    // Shared by all tests; pages set here persist across tests, so a page added by one test stays
    // for the later ones.
    TestServer m_server;
    // Filled during each test by the recording handler; cleanup requires it to be empty.
    QStringList m_messages;
};

void tst_webbrowser::initTestCase()
{
    m_server.setPage("/a.html", "<html><body>a</body></html>");
    // Whether the server later sees by-script.html shows whether the script on this page ran.
    m_server.setPage(
            "/script.html",
            "<html><body><script>location.href = '/by-script.html';</script></body></html>");
    m_server.setPage("/by-script.html", "<html><body>by script</body></html>");
}

void tst_webbrowser::init()
{
    TestEnv::recordMessages(m_messages);
    // Each test's pagesAsked then sees only the requests it caused.
    m_server.clearRequests();
}

void tst_webbrowser::cleanup()
{
    // The recording handler is removed first; then any message the test logged fails it.
    Messages::setHandler({});
    QVERIFY(m_messages.isEmpty());
}

void tst_webbrowser::hiddenNavigationWaitsUntilShown()
{
    WebBrowser browser;
    QSignalSpy loaded(&browser, &WebBrowser::loadFinished);
    browser.navigate(m_server.address() + "/a.html");
    // While hidden, navigate only holds the address: no engine exists in the process, this browser
    // has not started one, and the URL is still empty.
    QVERIFY(!WebBrowser::engineLoaded());
    QVERIFY(!browser.engineStarted());
    QCOMPARE(browser.url(), QUrl());

    // Showing starts the engine and the held address loads; the 30 s timeout leaves room for the
    // engine's start-up.
    browser.show();
    QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 30000);
    // Exactly one request, so the held address was loaded once.
    QCOMPARE(pagesAsked(), QStringList("/a.html"));
    QCOMPARE(browser.url().toString(), m_server.address() + "/a.html");
}

void tst_webbrowser::stopDropsTheWaitingAddress()
{
    WebBrowser browser;
    QSignalSpy begun(&browser, &WebBrowser::beforeNavigate);
    QSignalSpy loaded(&browser, &WebBrowser::loadFinished);
    browser.navigate(m_server.address() + "/a.html");
    // Stop before show discards the held address, which is why showing leaves the engine unstarted
    // below.
    browser.stop();
    browser.show();
    QVERIFY(!browser.engineStarted());
    // An explicit start brings the engine up with an empty history, so neither goBack nor
    // goForward can move.
    browser.start();
    QVERIFY(browser.engineStarted());
    QVERIFY(!browser.goBack());
    QVERIFY(!browser.goForward());
    // Another address, and only it, is begun.
    browser.navigate(m_server.address() + "/by-script.html");
    QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 30000);
    // beforeNavigate fired once, and only for by-script.html, so the dropped address was never
    // begun.
    QCOMPARE(begun.count(), 1);
    QCOMPARE(begun.first().at(0).toString(), m_server.address() + "/by-script.html");
    QCOMPARE(pagesAsked(), QStringList("/by-script.html"));
}

void tst_webbrowser::scripts_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QStringList>("asked");
    // With scripts on, the server sees the page and then its redirect. With scripts off, there is
    // no redirect, and the test's own second navigation shows a.html right after the script page.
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
    // The spy is made after show, so only navigations begun from here count. With scripts on, that
    // is two: the page and the script's redirect.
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
    // QTRY is used because a request can reach the server's log after the signal that ended the
    // wait.
    QTRY_COMPARE_WITH_TIMEOUT(pagesAsked(), asked, 30000);
}

void tst_webbrowser::follows_data()
{
    QTest::addColumn<bool>("followsLinks");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("byProgram");
    QTest::addColumn<bool>("mainFrame");
    QTest::addColumn<bool>("followed");
    // Columns: whether the browser follows links at all (false in preview mode), the address,
    // whether the program itself started the navigation, whether it is in the main frame, and the
    // expected answer.
    QTest::newRow("link on the web") << true << "http://vextori.example/a" << false << true << true;
    QTest::newRow("secure link") << true << "HTTPS://vextori.example/a" << false << true << true;
    QTest::newRow("another program's scheme") << true << "vxtest://run" << false << true << false;
    QTest::newRow("mail") << true << "mailto:a@vextori.example" << false << true << false;
    // A file address is refused even when the program asks for it.
    QTest::newRow("local file, even typed")
            << true << "file:///etc/passwd" << true << true << false;
    // about:blank is followed only inside a subframe, never as the main page.
    QTest::newRow("blank frame") << true << "about:blank" << false << false << true;
    QTest::newRow("blank page") << true << "about:blank" << false << true << false;
    // In preview mode only the program's own main-frame navigation is followed; clicked links and
    // frames are not.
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
    // follows is called statically with plain values, so no browser or engine is needed.
    QCOMPARE(WebEngine::follows(followsLinks, QUrl(url), byProgram, mainFrame), followed);
}

void tst_webbrowser::mailLinkGivesItsAddressAlone()
{
    QStringList opened;
    // The opener records addresses instead of opening them; it is reset at the end so later tests
    // get the default back.
    Shell::setOpener([&opened](const QString &address) { opened << address; });
    // Three block links, each 30 px tall on a body with no margin, so y = 15, 45 and 75 hit the
    // first, second and third. The first carries a query, the second has two addresses, and the
    // third has one plain address.
    m_server.setPage(
            "/mail.html",
            "<html><body style='margin:0'>"
            "<a style='display:block;height:30px' "
            "href='mailto:a@example.org?attach=/etc/passwd&body=x'>m</a>"
            "<a style='display:block;height:30px' href='mailto:a@example.org,b@example.org'>two</a>"
            "<a style='display:block;height:30px' href='mailto:c@example.org'>c</a></body></html>");
    WebBrowser browser;
    // A fixed size keeps all three links in view.
    browser.resize(300, 200);
    browser.show();
    QSignalSpy loaded(&browser, &WebBrowser::loadFinished);
    browser.navigate(m_server.address() + "/mail.html");
    QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 30000);
    QWidget *input = pageInput(&browser);
    // A null input widget fails the test before any click.
    QVERIFY(input);
    // The first click goes through clickUntil with the condition that the opener has received
    // something; the other two are single clicks.
    QVERIFY(clickUntil(input, QPoint(10, 15), [&opened] { return !opened.isEmpty(); }));
    QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(10, 45));
    QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(10, 75));
    QTRY_COMPARE(opened.size(), 2);
    // Only two addresses reach the opener. The first link arrives with its query cut off, the link
    // with two addresses opens nothing, and the third arrives as written.
    QCOMPARE(opened, QStringList({ "mailto:a@example.org", "mailto:c@example.org" }));
    // The page stays where it was.
    QCOMPARE(browser.url().toString(), m_server.address() + "/mail.html");
    Shell::setOpener({});
}

namespace {

// The first interface below `from`, depth first, with the role and a name
// that contains `name`.
QAccessibleInterface *findAccessible(QAccessibleInterface *from, QAccessible::Role role,
                                     const QString &name, int depth = 0)
{
    // The depth cap of 40 stops the search on a tree that is very deep or loops back on itself.
    if (!from || depth > 40)
        return nullptr;
    // The name is matched by containment, so text around it in the accessible name still matches.
    if (from->role() == role && from->text(QAccessible::Name).contains(name))
        return from;
    for (int i = 0; i < from->childCount(); ++i)
        if (QAccessibleInterface *found = findAccessible(from->child(i), role, name, depth + 1))
            return found;
    return nullptr;
}

} // namespace

void tst_webbrowser::pageAreaIsPartOfTheWindow()
{
    // Accessibility is switched on before any widget is built, so the widgets get accessible
    // interfaces.
    QAccessible::setActive(true);
    // A window with an editor, and a browser beside it.
    QWidget window;
    auto layout = new QVBoxLayout(&window);
    auto editor = new QPlainTextEdit;
    auto browser = new WebBrowser;
    layout->addWidget(editor);
    layout->addWidget(browser);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QSignalSpy loaded(browser, &WebBrowser::loadFinished);
    // setHtml loads the page directly, without the test server.
    browser->setHtml("<p>some text</p><a href='https://example.org/'>a link</a>");
    QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 30000);
    // No window of its own: the page area is a widget of the browser, and it
    // fills the browser's place as that changes.
    QWidget *area = browser->pageArea();
    QVERIFY(area);
    QVERIFY(!area->isWindow());
    QCOMPARE(area->window(), &window);
    QVERIFY(browser->isAncestorOf(area));
    // Every other top-level widget must be hidden, which shows the page area opened no window of
    // its own. A failure names the widget by its objectName.
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(w == &window || !w->isVisible(), qPrintable(w->objectName()));
    QTRY_COMPARE(area->size(), browser->size());
    // The window grows by 40 by 30 px, and the area must follow the browser's new size.
    window.resize(window.width() + 40, window.height() + 30);
    QTRY_COMPARE(area->size(), browser->size());

    // A screen reader walking down from the window reaches the page's text and link.
    QAccessibleInterface *top = QAccessible::queryAccessibleInterface(&window);
    // The renderer fills the accessibility tree asynchronously, hence the retry with a long
    // timeout.
    QTRY_VERIFY_WITH_TIMEOUT(findAccessible(top, QAccessible::Link, "a link"), 30000);
    QVERIFY(findAccessible(top, QAccessible::StaticText, "some text"));
    QAccessibleInterface *link = findAccessible(top, QAccessible::Link, "a link");
    // And back up from the link, to the browser and the window.
    QAccessibleInterface *up = link;
    bool browserMet = false;
    // The walk climbs at most 40 parents and stops at the window; browserMet records whether the
    // browser was passed on the way.
    for (int i = 0; up && i < 40 && up->object() != &window; ++i) {
        browserMet = browserMet || up->object() == browser;
        up = up->parent();
    }
    QVERIFY(browserMet);
    // The loop must have ended by reaching the window, not by a null parent or by the cap.
    QVERIFY(up && up->object() == &window);
}

QTEST_MAIN(tst_webbrowser)
#include "tst_webbrowser.moc"

/*
 * Drives a BrowserPane against a local test server whose pages are all registered once in
 * initTestCase. Each test gets a fresh 800×500 pane, spies on its browser's beforeNavigate and
 * loadFinished signals, and an emptied request log. Tests then trigger toolbar actions or edit the
 * address box and compare what the server was asked for, the signals, the box text and the header.
 * The account source reads m_account at each call, and message boxes are collected into
 * m_messages. The "vxtest" scheme is routed to otherProgram, so any address handed to another
 * program ends up in m_handed. The first test relies on no pane having been shown before it.
 */
#include "BrowserPane.h"
#include "HeaderControl.h"
#include "ImageForm.h"
#include "Memo.h"
#include "WebBrowser.h"
#include "messages.h"
#include "pagearea.h"
#include "pagetarget.h"
#include "testenv.h"
#include "testserver.h"

#include <QAbstractItemView>
#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QDesktopServices>
#include <QImage>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QToolBar>
#include <QWidgetAction>
#include <QtTest>

#include <functional>

// The pane is the first to need the engine in this process; the image
// dialog's preview then shares it.
class tst_browserpane : public QObject
{
    Q_OBJECT
public:
    // Runs before the application is built, so the isolated environment is in place before
    // anything reads it.
    static void initMain() { TestEnv::isolate(); }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void engineStartsLateAndRenders();
    void toolbarAndAddressBox();
    void go_data();
    void go();
    void blankAddressesStartNothing_data();
    void blankAddressesStartNothing();
    void otherKeysOnlyEdit();
    void navigationsInsideThePage_data();
    void navigationsInsideThePage();
    void backAndForward();
    void reloadAndStop();
    void personalPage_data();
    void personalPage();
    void personalPageReadsTheOptionsAtTheClick();
    void imageDownload_data();
    void imageDownload();
    void imageDialogPreviewSharesTheEngine();
    void leavingTheBoxGoesNowhere_data();
    void leavingTheBoxGoesNowhere();
    void addressWithoutScheme_data();
    void addressWithoutScheme();
    void malformedAddressShowsTheErrorPage();
    void newWindowOpensInThePane_data();
    void newWindowOpensInThePane();
    void otherProgramsAreNeverStarted();

public slots:
    // Called by name through QDesktopServices::setUrlHandler, which is why it is a public slot; it
    // records each address the pane hands off.
    void otherProgram(const QUrl &url) { m_handed << url.toString(); }

private:
    // A link that covers the whole page, clicked.
    void clickThePageUntil(const std::function<bool()> &done)
    {
        // Clicks the centre of the page's input widget repeatedly until done() holds, because a
        // page that has just loaded may not yet take clicks.
        QWidget *area = pageInput(m_pane->browser());
        QVERIFY(clickUntil(area, area->rect().center(), done));
    }
    // The first beforeNavigate is the start page, so a second one means the click or the script
    // began a new navigation.
    bool navigationBegun() const { return m_begun->count() >= 2; }

    template<typename T = QAction> T *find(const char *name) const
    {
        return TestEnv::child<T>(m_pane.get(), name);
    }
    // page("") gives the bare server address, which is the first entry in the address list.
    QString page(const QString &path) const { return m_server.address() + path; }
    // What the server was asked for, apart from the page icons the engine fetches on its own.
    QStringList asked() const
    {
        // Without removing the icon requests, the exact comparisons would depend on whether the
        // engine asked for an icon.
        QStringList paths = m_server.requests();
        paths.removeAll("/favicon.ico");
        return paths;
    }
    // The header is section 1 of the pane's status header.
    QComboBox *box() const { return find<QComboBox>("IEAddress1"); }
    QString header() const { return find<HeaderControl>("StatusBar2")->sectionText(1); }
    // Loads a page and waits for it: everything asked for before it has been answered.
    void fence(const QString &path);

    // The server lives for the whole test case, while the pane and its spies are rebuilt in each
    // init.
    TestServer m_server;
    std::unique_ptr<BrowserPane> m_pane;
    std::unique_ptr<QSignalSpy> m_begun;
    std::unique_ptr<QSignalSpy> m_loaded;
    // This is returned by the account source on every call, so changing it between clicks changes
    // the next personal-page address.
    BrowserPane::Account m_account;
    QStringList m_messages;
    // Addresses the "vxtest" handler received; it must stay empty.
    QStringList m_handed;
};

// These checks show the engine is loaded only when a pane first needs it. Both site environment
// variables point at the test server before any pane reads them.
void tst_browserpane::initTestCase()
{
    // Nothing of the engine is set up before a page is needed.
    QVERIFY(!WebBrowser::engineLoaded());
    QVERIFY(!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
    qputenv("VX_SITE_ADDRESS", m_server.address().toLatin1());
    qputenv("VX_IMAGE_STORE", m_server.address().toLatin1());
    m_server.setPage("/red.html", "<html><body style='background:#ff0000'></body></html>");
    m_server.setPage("/fence.html", "<html><body>fence</body></html>");
    m_server.setPage("/a.html", "<html><body>a</body></html>");
    m_server.setPage("/b.html", "<html><body>b</body></html>");
    // The link covers the whole viewport with a fixed position, so a click at the centre always
    // hits it.
    m_server.setPage("/link.html",
                     "<html><body style='margin:0'><a href='/linked.html' style='display:block;"
                     "position:fixed;left:0;top:0;width:100%;height:100%'>go</a></body></html>");
    m_server.setPage("/linked.html", "<html><body>linked</body></html>");
    m_server.setPage(
            "/script.html",
            "<html><body><script>location.href = '/by-script.html';</script></body></html>");
    m_server.setPage("/by-script.html", "<html><body>by script</body></html>");
    m_server.setPage("/frame.html",
                     "<html><body><iframe src='/in-frame.html'></iframe></body></html>");
    m_server.setPage("/in-frame.html", "<html><body>in a frame</body></html>");
    m_server.setPage("/picture.html", "<html><body><img src='/picture.png'></body></html>");
    // The PNG and JPEG bodies are encoded at run time from a solid 8×8 picture.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray png, jpeg;
    QBuffer pngBuffer(&png), jpegBuffer(&jpeg);
    pngBuffer.open(QIODevice::WriteOnly);
    jpegBuffer.open(QIODevice::WriteOnly);
    picture.save(&pngBuffer, "PNG");
    picture.save(&jpegBuffer, "JPG");
    m_server.setPage("/picture.png", png, "image/png");
    m_server.setPage("/origin/0000001234/origin.jpg", jpeg, "image/jpeg");
    // The stalled page is never answered, which gives Stop something to cancel.
    m_server.setStalled("/stalled.html");
    const QByteArray cover =
            "style='display:block;position:fixed;left:0;top:0;width:100%;height:100%'";
    m_server.setPage("/blank-target.html",
                     "<html><body><a href='/linked.html' target='_blank' " + cover
                             + ">go</a></body></html>");
    m_server.setPage("/window-open.html",
                     "<html><body><a href='#' onclick=\"window.open('/linked.html')\" " + cover
                             + ">go</a></body></html>");
    m_server.setPage("/other-program.html",
                     "<html><body><a href='vxtest://run' " + cover + ">go</a></body></html>");
    m_server.setPage(
            "/other-program-script.html",
            "<html><body><script>location.href = 'vxtest://script';</script></body></html>");
    // Any "vxtest" address opened through QDesktopServices comes to otherProgram.
    QDesktopServices::setUrlHandler("vxtest", this, "otherProgram");
}

// Each test starts with no messages and an empty account. The spies are created before the pane is
// shown so they catch every signal, and the request log is cleared after the window is exposed so
// asked() holds only what the test causes.
void tst_browserpane::init()
{
    m_messages.clear();
    Messages::setHandler(
            [this](Messages::Icon, const QString &, const QString &text) { m_messages << text; });
    m_account = {};
    m_pane = std::make_unique<BrowserPane>();
    m_pane->setAccountSource([this] { return m_account; });
    m_pane->resize(800, 500);
    m_begun = std::make_unique<QSignalSpy>(m_pane->browser(), &WebBrowser::beforeNavigate);
    m_loaded = std::make_unique<QSignalSpy>(m_pane->browser(), &WebBrowser::loadFinished);
    m_pane->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pane.get()));
    m_server.clearRequests();
}

void tst_browserpane::cleanup()
{
    // The spies are dropped before the pane whose browser they watch.
    m_begun.reset();
    m_loaded.reset();
    m_pane.reset();
    Messages::setHandler({});
}

void tst_browserpane::fence(const QString &path)
{
    // The load count is taken before navigating, so only a load after this call satisfies the
    // wait. The last request then being the fence path lets callers compare asked() exactly, which
    // shows that nothing else was requested.
    const int loads = m_loaded->count();
    m_pane->browser()->navigate(page(path));
    QTRY_VERIFY_WITH_TIMEOUT(m_loaded->count() > loads, 30000);
    QCOMPARE(asked().last(), path);
}

// This must run before any other test has shown a pane. init has just shown the first one, which
// is what loaded the engine and set shared OpenGL contexts.
void tst_browserpane::engineStartsLateAndRenders()
{
    // Nothing of the engine was set up at start; showing the pane brought it in.
    QVERIFY(WebBrowser::engineLoaded());
    QVERIFY(m_pane->browser()->engineStarted());
    QVERIFY(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));

    m_pane->browser()->navigate(page("/red.html"));
    QTRY_COMPARE_WITH_TIMEOUT(m_loaded->count(), 1, 30000);
    QVERIFY(m_loaded->first().at(0).toBool());
    QWidget *area = pageArea(m_pane->browser());
    QVERIFY(area);
    // Painting can trail the load signal, so the centre pixel is polled for up to ten seconds.
    QTRY_COMPARE_WITH_TIMEOUT(
            area->grab().toImage().pixelColor(area->width() / 2, area->height() / 2),
            QColor(Qt::red), 10000);
}

void tst_browserpane::toolbarAndAddressBox()
{
    // Actions with no tooltip appear as empty strings. Widget actions are listed by their widget's
    // object name.
    const QStringList hints{ "Назад",
                             "Вперед",
                             "Обновить страницу",
                             "Остановить",
                             "",
                             "Персональная страница",
                             "",
                             "IEAddress1",
                             "Splitter1",
                             "",
                             "Перейти",
                             "",
                             "ProgressBar1" };
    QStringList seen;
    for (QAction *a : find<QToolBar>("JvToolBar1")->actions()) {
        if (auto widget = qobject_cast<QWidgetAction *>(a))
            seen << widget->defaultWidget()->objectName();
        else
            seen << a->toolTip();
    }
    QCOMPARE(seen, hints);
    // These are the back, forward, reload, stop, personal-page and go buttons.
    for (const char *name : { "ToolButton19", "ToolButton21", "ToolButton4", "ToolButton5",
                              "ToolButton6", "ToolButton1" })
        QVERIFY(find(name)->isVisible());

    // The box starts on the site address, its list holds that address and five "/rub?rid=" pages,
    // and its width is 303.
    QCOMPARE(box()->currentText(), m_server.address());
    QStringList entries;
    for (int i = 0; i < box()->count(); ++i)
        entries << box()->itemText(i);
    QCOMPARE(entries,
             QStringList({ page(""), page("/rub?rid=4"), page("/rub?rid=50"), page("/rub?rid=8522"),
                           page("/rub?rid=4040"), page("/rub?rid=42") }));
    QCOMPARE(box()->width(), 303);
    QCOMPARE(find<QProgressBar>("ProgressBar1")->value(), 0);
    // The header is empty before any load.
    QCOMPARE(header(), QString());
}

void tst_browserpane::go_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("path");
    QTest::newRow("button") << "button"
                            << "/a.html";
    QTest::newRow("Enter") << "Enter"
                           << "/b.html";
    // "entry 2" picks index 2, which is the third entry, "/rub?rid=50", and clicking it loads the
    // page at once.
    QTest::newRow("third list entry, at once") << "entry 2"
                                               << "/rub?rid=50";
}

void tst_browserpane::go()
{
    QFETCH(QString, how);
    QFETCH(QString, path);
    if (how.startsWith("entry")) {
        // mid(6) drops "entry " and leaves the index.
        const int index = how.mid(6).toInt();
        box()->showPopup();
        QAbstractItemView *list = box()->view();
        QTRY_VERIFY(list->isVisible());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(index, 0)).center());
    } else {
        box()->lineEdit()->clear();
        QTest::keyClicks(box(), page(path));
        // Typed text is never added to the list.
        if (how == "button")
            find("ToolButton1")->trigger();
        else
            QTest::keyClick(box(), Qt::Key_Return);
    }
    // Exactly one request and one beforeNavigate are expected, and the box still holds six
    // entries, so typed text is never added to the list.
    QTRY_COMPARE_WITH_TIMEOUT(m_loaded->count(), 1, 30000);
    QCOMPARE(asked(), QStringList(path));
    QCOMPARE(m_begun->count(), 1);
    QCOMPARE(m_begun->first().at(0).toString(), page(path));
    QCOMPARE(box()->currentText(), page(path));
    QCOMPARE(header(), page(path));
    QCOMPARE(box()->count(), 6);
    // The bar falls back to 1 when the load ends.
    QCOMPARE(find<QProgressBar>("ProgressBar1")->value(), 1);
}

void tst_browserpane::blankAddressesStartNothing_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("empty, button") << "" << false;
    QTest::newRow("empty, Enter") << "" << true;
    // \x01 and \x1f count as blank, just like spaces and tabs.
    QTest::newRow("blanks and control characters, button") << QString(" \t\x01  \x1f") << false;
    QTest::newRow("blanks, Enter") << "   " << true;
}

void tst_browserpane::blankAddressesStartNothing()
{
    QFETCH(QString, address);
    QFETCH(bool, byEnter);
    box()->setEditText(address);
    if (byEnter)
        QTest::keyClick(box(), Qt::Key_Enter);
    else
        find("ToolButton1")->trigger();
    // After the fence, the fence is the only request and the only beforeNavigate, so the blank
    // address started nothing and raised no message.
    fence("/fence.html");
    QCOMPARE(asked(), QStringList("/fence.html"));
    QCOMPARE(m_begun->count(), 1);
    QVERIFY(m_messages.isEmpty());
}

void tst_browserpane::otherKeysOnlyEdit()
{
    box()->setEditText(page("/a.htm"));
    QTest::keyClick(box(), Qt::Key_L);
    // "L" and Tab only change the text; the fence shows "/a.html" was never requested.
    QTest::keyClick(box(), Qt::Key_Tab);
    QCOMPARE(box()->currentText(), page("/a.html"));
    fence("/fence.html");
    QCOMPARE(asked(), QStringList("/fence.html"));
}

void tst_browserpane::navigationsInsideThePage_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("inner");
    QTest::newRow("link followed") << "/link.html"
                                   << "/linked.html";
    QTest::newRow("started by a script") << "/script.html"
                                         << "/by-script.html";
    // For the frame row, the frame's load reaches the box and the header just as a top-level
    // navigation does.
    QTest::newRow("frame inside the page") << "/frame.html"
                                           << "/in-frame.html";
}

void tst_browserpane::navigationsInsideThePage()
{
    QFETCH(QString, start);
    QFETCH(QString, inner);
    m_pane->browser()->navigate(page(start));
    QTRY_VERIFY_WITH_TIMEOUT(m_loaded->count() >= 1, 30000);
    // Only the link page needs a click; the script and the frame navigate by themselves.
    if (start == "/link.html")
        clickThePageUntil([this] { return navigationBegun(); });
    QTRY_VERIFY_WITH_TIMEOUT(asked().contains(inner), 30000);
    // Exactly two beforeNavigate signals are expected: the start page and the inner one.
    QTRY_COMPARE_WITH_TIMEOUT(m_begun->count(), 2, 30000);
    QCOMPARE(m_begun->at(0).at(0).toString(), page(start));
    QCOMPARE(m_begun->at(1).at(0).toString(), page(inner));
    QCOMPARE(box()->currentText(), page(inner));
    QCOMPARE(header(), page(inner));
}

void tst_browserpane::backAndForward()
{
    // A fresh pane has no earlier and no later page: each reports a failure and changes nothing.
    box()->setEditText("typed, not gone to");
    // With no history, each button raises a message box and leaves the typed text and the signal
    // count as they were.
    find("ToolButton19")->trigger();
    find("ToolButton21")->trigger();
    QCOMPARE(m_messages, QStringList({ "Неопознанная ошибка", "Неопознанная ошибка" }));
    QCOMPARE(box()->currentText(), "typed, not gone to");
    QCOMPARE(m_begun->count(), 0);

    // Two fences build a history of a then b.
    fence("/a.html");
    fence("/b.html");
    m_messages.clear();
    find("ToolButton19")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(m_pane->browser()->url().toString(), page("/a.html"), 30000);
    QTRY_COMPARE(box()->currentText(), page("/a.html"));
    find("ToolButton21")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(m_pane->browser()->url().toString(), page("/b.html"), 30000);
    QTRY_COMPARE(header(), page("/b.html"));
    const int begun = m_begun->count();
    // Forward at the end of the history raises the message again, and the address, the box and the
    // signal count all stay as they were.
    find("ToolButton21")->trigger();
    QCOMPARE(m_messages, QStringList("Неопознанная ошибка"));
    QCOMPARE(m_pane->browser()->url().toString(), page("/b.html"));
    QCOMPARE(box()->currentText(), page("/b.html"));
    QCOMPARE(m_begun->count(), begun);
}

void tst_browserpane::reloadAndStop()
{
    fence("/a.html");
    find("ToolButton4")->trigger();
    // Reload asks the server again rather than reusing the first answer, so the path appears
    // twice.
    QTRY_COMPARE_WITH_TIMEOUT(asked(), QStringList({ "/a.html", "/a.html" }), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(m_loaded->count(), 2, 30000);

    // A page that never comes is stopped; the bar falls back to 1.
    m_pane->browser()->navigate(page("/stalled.html"));
    // Stop is pressed only once the request has reached the server. The third load then ends with
    // false, and no message is raised.
    QTRY_VERIFY_WITH_TIMEOUT(asked().contains("/stalled.html"), 30000);
    find("ToolButton5")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(m_loaded->count(), 3, 30000);
    QVERIFY(!m_loaded->last().at(0).toBool());
    QCOMPARE(find<QProgressBar>("ProgressBar1")->value(), 1);
    QVERIFY(m_messages.isEmpty());
}

void tst_browserpane::personalPage_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown");
    // The path is "/login-password", so an empty password leaves just the dash and empty fields
    // give "/-".
    QTest::newRow("login, empty password") << "L"
                                           << ""
                                           << "/L-"
                                           << "/L-";
    QTest::newRow("nothing set") << ""
                                 << ""
                                 << "/-"
                                 << "/-";
    // In the request the space is sent as %20, while the box and the header show one star for each
    // of the seven characters.
    QTest::newRow("password masked") << "bob"
                                     << "se cret"
                                     << "/bob-se%20cret"
                                     << "/bob-*******";
}

void tst_browserpane::personalPage()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(QString, path);
    QFETCH(QString, shown);
    // The account is set before the click because the pane reads it through the source only when
    // the button is pressed.
    m_account = { login, password };
    find("ToolButton6")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(m_loaded->count(), 1, 30000);
    QCOMPARE(asked(), QStringList(path));
    QCOMPARE(box()->currentText(), page(shown));
    QCOMPARE(header(), page(shown));

    // Going to what the box shows sends the real address again, never the stars.
    find("ToolButton1")->trigger();
    // The second load asks for the same real path, even though the box shows stars.
    QTRY_COMPARE_WITH_TIMEOUT(m_loaded->count(), 2, 30000);
    QCOMPARE(asked(), QStringList({ path, path }));
    QCOMPARE(box()->currentText(), page(shown));
}

void tst_browserpane::personalPageReadsTheOptionsAtTheClick()
{
    m_account = { "ann", "" };
    find("ToolButton6")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(m_loaded->count(), 1, 30000);
    m_account = { "bob", "" };
    find("ToolButton6")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(m_loaded->count(), 2, 30000);
    // Each click reads the account again, so the second request uses the new login.
    QCOMPARE(asked(), QStringList({ "/ann-", "/bob-" }));
}

void tst_browserpane::imageDownload_data()
{
    QTest::addColumn<bool>("images");
    QTest::addColumn<QStringList>("paths");
    QTest::newRow("on") << true << QStringList({ "/picture.html", "/picture.png" });
    QTest::newRow("off: only the page") << false << QStringList("/picture.html");
}

void tst_browserpane::imageDownload()
{
    QFETCH(bool, images);
    QFETCH(QStringList, paths);
    m_pane->browser()->setImagesEnabled(images);
    m_pane->browser()->navigate(page("/picture.html"));
    QTRY_COMPARE_WITH_TIMEOUT(m_loaded->count(), 1, 30000);
    // Once the fence has loaded, any image request the page made would already have reached the
    // server.
    fence("/fence.html");
    QStringList requests = asked();
    requests.removeAll("/fence.html");
    QCOMPARE(requests, paths);
    // Page icons are images too.
    if (!images)
        QVERIFY(!m_server.requests().contains("/favicon.ico"));
}

void tst_browserpane::imageDialogPreviewSharesTheEngine()
{
    // The dialog works on a page of its own. The pane from init already exists, so its preview
    // runs in the engine that is already loaded.
    TMemo page;
    TImageF dialog(into(&page));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *preview = dialog.findChild<WebBrowser *>("WebBrowser1");
    QSignalSpy loaded(preview, &WebBrowser::loadFinished);
    QTest::keyClicks(dialog.findChild<QLineEdit *>("EditID"), "1234");
    QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 30000);
    QVERIFY(loaded.first().at(0).toBool());
    // The preview fetches the picture for ID 1234 from the image store, which points at the test
    // server.
    QVERIFY(asked().contains("/origin/0000001234/origin.jpg"));
    QVERIFY(m_messages.isEmpty());
}

void tst_browserpane::leavingTheBoxGoesNowhere_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("Tab") << "Tab";
    QTest::newRow("Enter, once") << "Enter";
}

void tst_browserpane::leavingTheBoxGoesNowhere()
{
    QFETCH(QString, key);
    // The pane must be the active window for focus and key clicks to reach the box.
    QApplication::setActiveWindow(m_pane.get());
    QVERIFY(QTest::qWaitForWindowActive(m_pane.get()));
    // The text typed is one of the list's entries.
    box()->setFocus();
    box()->lineEdit()->clear();
    QTest::keyClicks(box()->lineEdit(), page("/rub?rid=50"));
    QTest::keyClick(box()->lineEdit(), key == "Tab" ? Qt::Key_Tab : Qt::Key_Return);
    // Tab moves focus out of the box and starts no load.
    QVERIFY(key != "Tab" || !box()->hasFocus());
    if (key == "Enter")
        QTRY_COMPARE_WITH_TIMEOUT(m_loaded->count(), 1, 30000);
    // A page loaded beside the pane's, so as not to cut short whatever the pane began.
    WebBrowser beside;
    // Loading the fence in a separate browser leaves the pane's own navigation, if any, uncut.
    QSignalSpy besideLoaded(&beside, &WebBrowser::loadFinished);
    beside.show();
    beside.navigate(page("/fence.html"));
    QTRY_COMPARE_WITH_TIMEOUT(besideLoaded.count(), 1, 30000);
    QCOMPARE(asked(),
             key == "Tab" ? QStringList("/fence.html")
                          : QStringList({ "/rub?rid=50", "/fence.html" }));
    // Enter gives exactly one beforeNavigate and Tab gives none.
    QCOMPARE(m_begun->count(), key == "Tab" ? 0 : 1);
}

void tst_browserpane::addressWithoutScheme_data()
{
    QTest::addColumn<QString>("host");
    QTest::newRow("address") << "127.0.0.1";
    QTest::newRow("host name and port") << "localhost";
}

void tst_browserpane::addressWithoutScheme()
{
    QFETCH(QString, host);
    // The port is the text after the last colon of the server address.
    const QString port = m_server.address().section(':', -1);
    box()->setEditText(host + ':' + port + "/a.html");
    find("ToolButton1")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(m_loaded->count(), 1, 30000);
    QVERIFY(m_loaded->first().at(0).toBool());
    QCOMPARE(asked(), QStringList("/a.html"));
    QCOMPARE(box()->currentText(), "http://" + host + ':' + port + "/a.html");
}

void tst_browserpane::malformedAddressShowsTheErrorPage()
{
    // The space in the host makes the load fail with the error page rather than a message box; one
    // navigation still begins.
    box()->setEditText("http://exa mple.invalid/");
    find("ToolButton1")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(m_loaded->count(), 1, 30000);
    QVERIFY(!m_loaded->first().at(0).toBool());
    QCOMPARE(m_begun->count(), 1);
    QVERIFY(m_messages.isEmpty());
}

void tst_browserpane::newWindowOpensInThePane_data()
{
    QTest::addColumn<QString>("start");
    QTest::newRow("link with a target") << "/blank-target.html";
    QTest::newRow("script opening a window on a click") << "/window-open.html";
}

void tst_browserpane::newWindowOpensInThePane()
{
    // Both a target link and window.open must load in this pane, and asked() must hold exactly the
    // start page and the linked page.
    QFETCH(QString, start);
    m_pane->browser()->navigate(page(start));
    QTRY_COMPARE_WITH_TIMEOUT(m_loaded->count(), 1, 30000);
    clickThePageUntil([this] { return navigationBegun(); });
    QTRY_COMPARE_WITH_TIMEOUT(m_pane->browser()->url().toString(), page("/linked.html"), 30000);
    QCOMPARE(asked(), QStringList({ start, "/linked.html" }));
    QCOMPARE(box()->currentText(), page("/linked.html"));
}

void tst_browserpane::otherProgramsAreNeverStarted()
{
    m_handed.clear();
    // Whatever the page did before has run its course once the fence page is up.
    const auto settle = [this] {
        m_pane->browser()->navigate(page("/fence.html"));
        // The wait ends only when the fence is the current address, the last request and a
        // successful last load, so nothing left over from earlier can arrive later.
        QTRY_VERIFY_WITH_TIMEOUT(m_pane->browser()->url() == QUrl(page("/fence.html"))
                                         && !asked().isEmpty() && asked().last() == "/fence.html"
                                         && m_loaded->last().at(0).toBool(),
                                 30000);
    };
    m_pane->browser()->navigate(page("/other-program.html"));
    QTRY_COMPARE_WITH_TIMEOUT(m_loaded->count(), 1, 30000);
    // The click is repeated until a second load has ended.
    clickThePageUntil([this] { return m_loaded->count() >= 2; });
    QTRY_COMPARE_WITH_TIMEOUT(m_loaded->count(), 2, 30000);
    settle();
    m_pane->browser()->navigate(page("/other-program-script.html"));
    QTRY_VERIFY_WITH_TIMEOUT(asked().contains("/other-program-script.html"), 30000);
    settle();
    // Nor typed into the box.
    box()->setEditText("vxtest://typed");
    find("ToolButton1")->trigger();
    settle();
    // No route reached the "vxtest" handler: not a clicked link, not a script redirect, not a
    // typed address. None of them raised a message.
    QCOMPARE(m_handed, QStringList());
    QVERIFY(m_messages.isEmpty());
}

QTEST_MAIN(tst_browserpane)
#include "tst_browserpane.moc"

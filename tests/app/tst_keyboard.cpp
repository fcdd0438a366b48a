#include "BrowserPane.h"
#include "ImageForm.h"
#include "Memo.h"
#include "NickForm.h"
#include "VXEditor.h"
#include "WebBrowser.h"
#include "messages.h"
#include "pagetarget.h"
#include "testenv.h"
#include "testserver.h"
#include "xserver.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

// Where the keys go, on a real X server: the offscreen platform has no
// keyboard grabs, so it cannot show a popup that takes every key.
class tst_keyboard : public QObject
{
    Q_OBJECT
public:
    static void initMain()
    {
        TestEnv::isolate();
        TestEnv::startXServer();
    }

private slots:
    void init();
    void cleanup();
    void pageEditorHasTheKeysAtStart();
    void keysComeBackAfterTheFileDialogs_data();
    void keysComeBackAfterTheFileDialogs();
    void webViewsTakeNoKeysOnTheirOwn_data();
    void webViewsTakeNoKeysOnTheirOwn();
    void keysTypedAsThePreviewStartsArrive();
    void browserTabStaysInTheWindow();

private:
    // Xvfb runs without a window manager, so the test activates what a window manager would.
    static bool showActive(QWidget *w)
    {
        w->show();
        w->activateWindow();
        return QTest::qWaitForWindowActive(w);
    }

    static void type(QWindow *window, const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(window, c.toLatin1());
    }
    // The window may be made anew between two keys.
    static void type(QWidget *widget, const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(widget->windowHandle(), c.toLatin1());
    }

    QStringList m_messages;
    TestServer m_server;
};

void tst_keyboard::init()
{
    m_messages.clear();
    Messages::setHandler(
            [this](Messages::Icon, const QString &, const QString &text) { m_messages << text; });
}

void tst_keyboard::cleanup()
{
    Messages::setHandler({});
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

void tst_keyboard::pageEditorHasTheKeysAtStart()
{
    TForm1 w;
    QVERIFY(showActive(&w));
    QCOMPARE(QApplication::focusWidget(), w.pageEditor());
    type(w.windowHandle(), "hi");
    QCOMPARE(w.pageEditor()->text(), "hi");
}

void tst_keyboard::keysComeBackAfterTheFileDialogs_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Открыть") << "open1";
    QTest::newRow("Сохранить как") << "saveas1";
}

void tst_keyboard::keysComeBackAfterTheFileDialogs()
{
    QFETCH(QString, command);
    QTemporaryDir dir;
    QVERIFY(TestEnv::writeAll(dir.filePath("page.vx"), "page"));
    QVERIFY(TestEnv::writeAll(dir.filePath("pages.vx"), "pages"));
    TForm1 w;
    QVERIFY(showActive(&w));
    w.pageEditor()->setFocus();

    bool completed = false;
    TestEnv::whenModal([&](QWidget *modal) {
        auto dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        QVERIFY(showActive(dialog));
        auto edit = dialog->findChild<QLineEdit *>("fileNameEdit");
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        // Typed as a member types a path: the completion list opens on the way.
        type(dialog->windowHandle(), dir.path() + "/pa");
        QTRY_VERIFY(edit->completer()->popup()->isVisible());
        completed = true;
        type(dialog->windowHandle(), "ge.vx");
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
    });
    QAction *action = w.findChild<QAction *>(command);
    action->trigger();
    QVERIFY(completed);
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(w.CurrentFileName(), dir.filePath("page.vx"));

    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QCOMPARE(QApplication::focusWidget(), w.pageEditor());
    w.pageEditor()->moveCursor(QTextCursor::End);
    const QString before = w.pageEditor()->text();
    type(w.windowHandle(), "x");
    QCOMPARE(w.pageEditor()->text(), before + "x");
}

void tst_keyboard::webViewsTakeNoKeysOnTheirOwn_data()
{
    QTest::addColumn<QString>("view");
    QTest::newRow("image preview") << "image";
    QTest::newRow("nick preview") << "nick";
    QTest::newRow("browser pane") << "pane";
}

// The page area starts and loads while the member types on elsewhere: no key
// may end up in it until the member clicks into it.
void tst_keyboard::webViewsTakeNoKeysOnTheirOwn()
{
    QFETCH(QString, view);
    m_server.setPage("/origin/0000001234/origin.jpg", "", "image/jpeg");
    m_server.setPage("/origin/0000012345/origin.jpg", "", "image/jpeg");
    m_server.setPage("/page.html", "<html><body><input autofocus></body></html>");
    qputenv("VX_IMAGE_STORE", m_server.address().toLatin1());
    qputenv("VX_SITE_ADDRESS", m_server.address().toLatin1());
    TMemo page;
    std::unique_ptr<QWidget> window;
    QLineEdit *field = nullptr;
    WebBrowser *browser = nullptr;
    QString typed = "12345";
    if (view == "image") {
        auto dialog = new TImageF(into(&page));
        window.reset(dialog);
        field = TestEnv::child<QLineEdit>(dialog, "EditID");
        browser = TestEnv::child<WebBrowser>(dialog, "WebBrowser1");
    } else if (view == "nick") {
        auto dialog = new TNickF;
        window.reset(dialog);
        field = TestEnv::child<QLineEdit>(dialog, "Edit1");
        browser = TestEnv::child<WebBrowser>(dialog, "WebBrowser1");
        typed = "User12345";
    } else {
        auto main = new TForm1;
        window.reset(main);
        field = TestEnv::child<QComboBox>(main->browserPane(), "IEAddress1")->lineEdit();
        browser = main->browser();
        typed = m_server.address() + "/page.html";
    }
    QSignalSpy loaded(browser, &WebBrowser::loadFinished);
    QVERIFY(showActive(window.get()));
    const int loads = 0;
    if (view == "pane") {
        // The member clicks the browser tab, which starts the engine and the start-up load.
        auto tabs = TestEnv::child<QTabWidget>(window.get(), "PageControl1");
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
        QTRY_VERIFY_WITH_TIMEOUT(browser->engineStarted(), 30000);
        QTRY_VERIFY(window->isActiveWindow());
        // Whatever the start-up load did is over; the address typed next is what counts.
        browser->stop();
        field->clear();
    }
    // An address box takes the focus for its line.
    QWidget *focus = field->focusProxy() ? field->focusProxy() : field;
    field->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), focus);
    field->end(false);
    // Typed in one go: the engine starts on the way (the fourth digit of the picture's ID).
    type(window.get(), typed.mid(field->text().size()));
    if (view == "pane")
        QTest::keyClick(window->windowHandle(), Qt::Key_Return);
    if (view == "pane")
        QTRY_COMPARE_WITH_TIMEOUT(browser->url().toString(), typed, 30000);
    else
        QTRY_VERIFY_WITH_TIMEOUT(loaded.count() > loads, 30000);
    QCOMPARE(QApplication::focusWidget(), focus);
    type(window.get(), "6");
    QCOMPARE(field->text(), typed + "6");
}

// As a person types: the X server itself delivers each key to whichever
// window has the keyboard then, `pace` ms after the one before.
static void typeOnTheServer(const QString &digits, unsigned long pace)
{
    Display *display = XOpenDisplay(nullptr);
    QVERIFY(display);
    for (const QChar c : digits) {
        const KeyCode code = XKeysymToKeycode(display, XK_0 + (c.unicode() - '0'));
        XTestFakeKeyEvent(display, code, True, pace);
        XTestFakeKeyEvent(display, code, False, 0);
    }
    XFlush(display);
    XCloseDisplay(display);
}

// The picture preview's page area appears at the fourth digit, in a window
// that has the keyboard: the keys typed meanwhile all arrive, every time.
void tst_keyboard::keysTypedAsThePreviewStartsArrive()
{
    m_server.setPage("/origin/0000001234/origin.jpg", "", "image/jpeg");
    m_server.setPage("/origin/0000012345/origin.jpg", "", "image/jpeg");
    qputenv("VX_IMAGE_STORE", m_server.address().toLatin1());
    TMemo page;
    for (int run = 0; run < 10; ++run) {
        TImageF dialog(into(&page));
        QVERIFY(showActive(&dialog));
        auto field = TestEnv::child<QLineEdit>(&dialog, "EditID");
        field->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), field);
        typeOnTheServer("12345", 30);
        QTRY_COMPARE_WITH_TIMEOUT(field->text(), QString("12345"), 30000);
        QVERIFY(TestEnv::child<WebBrowser>(&dialog, "WebBrowser1")->engineStarted());
        QCOMPARE(QApplication::focusWidget(), field);
        dialog.close();
    }
}

namespace {

// The windows on the screen: the root's mapped children.
QList<Window> mappedTopLevels(Display *display)
{
    QList<Window> mapped;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return mapped;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes)
            && attributes.map_state == IsViewable)
            mapped << children[i];
    }
    XFree(children);
    return mapped;
}

// Whether `window` is `ancestor` or lies inside it on the X server.
bool within(Display *display, Window window, Window ancestor)
{
    for (Window w = window; w;) {
        if (w == ancestor)
            return true;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, w, &root, &parent, &children, &count))
            return false;
        XFree(children);
        w = parent == root ? 0 : parent;
    }
    return false;
}

} // namespace

// The browser tab's page area is part of the main window: no window of its own
// appears, and the editor has the keys again after a visit to the tab.
void tst_keyboard::browserTabStaysInTheWindow()
{
    m_server.setPage("/", "<html><body>front page</body></html>");
    qputenv("VX_SITE_ADDRESS", m_server.address().toLatin1());
    Display *display = XOpenDisplay(nullptr);
    QVERIFY(display);
    const auto closeDisplay = qScopeGuard([display] { XCloseDisplay(display); });
    TForm1 w;
    QVERIFY(showActive(&w));
    // The main window may be made anew for the page area: it is counted, not named.
    const QList<Window> before = mappedTopLevels(display);
    QVERIFY(before.contains(Window(w.winId())));

    auto tabs = TestEnv::child<QTabWidget>(&w, "PageControl1");
    QCOMPARE(tabs->currentWidget()->objectName(), "TabSheet2");
    QTest::keyClick(w.windowHandle(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(tabs->currentWidget()->objectName(), "TabSheet3");
    WebBrowser *browser = w.browser();
    QTRY_VERIFY_WITH_TIMEOUT(browser->engineStarted(), 30000);
    QSignalSpy loaded(browser, &WebBrowser::loadFinished);
    browser->navigate(m_server.address() + "/");
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 30000);

    QWidget *area = browser->pageArea();
    QVERIFY(area && area->isVisible());
    QWidget *native = area->internalWinId() ? area : area->nativeParentWidget();
    QVERIFY(native);
    QVERIFY(within(display, Window(native->winId()), Window(w.winId())));
    const QRect inWindow(area->mapTo(&w, QPoint()), area->size());
    QVERIFY(w.rect().contains(inWindow));
    XSync(display, False);
    const QList<Window> after = mappedTopLevels(display);
    QCOMPARE(after.size(), before.size());
    QVERIFY(after.contains(Window(w.winId())));
    QVERIFY(w.isActiveWindow());

    // Back in the editor, keys from the X server reach the page.
    QTest::keyClick(w.windowHandle(), Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(tabs->currentWidget()->objectName(), "TabSheet2");
    w.pageEditor()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w.pageEditor());
    typeOnTheServer("12345", 30);
    QTRY_COMPARE(w.pageEditor()->text(), "12345");
}

QTEST_MAIN(tst_keyboard)
#include "tst_keyboard.moc"

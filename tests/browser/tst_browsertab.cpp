#include "BrowserPane.h"
#include "HeaderControl.h"
#include "Memo.h"
#include "VXEditor.h"
#include "WebBrowser.h"
#include "messagelog.h"
#include "messages.h"
#include "settings.h"
#include "testenv.h"
#include "testserver.h"

#include <QAction>
#include <QComboBox>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest>

// Records the keys that reach a widget, modifier keys aside.
class KeysSeen : public QObject
{
public:
    QList<int> keys;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        const int key =
                event->type() == QEvent::KeyPress ? static_cast<QKeyEvent *>(event)->key() : 0;
        if (key && key != Qt::Key_Control)
            keys << key;
        return false;
    }
};

// The browser tab in the main window: the start-up load and the tab headers.
class tst_browsertab : public QObject
{
    Q_OBJECT
public:
    static void initMain() { TestEnv::isolate(); }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // Runs first: nothing before it may start the engine.
    void startUpLoadDroppedWithTheOptionOff();
    void startUpLoadKeptWithTheOptionOn();
    void tabHeadersHiddenAndShown();
    void ctrlEnterInTheAddressBoxGoesNowhere();
    void progressBarInSightAtTheStartWidth();
    void imagesTurnedOnWaitForTheNextPage();

private:
    template<typename T = QAction> static T *find(QWidget *w, const char *name)
    {
        return TestEnv::child<T>(w, name);
    }

    // What the server was asked for, apart from the page icons the engine fetches on its own.
    QStringList pagesAsked() const
    {
        QStringList paths = m_server.requests();
        paths.removeAll("/favicon.ico");
        return paths;
    }

    TestServer m_server;
    QStringList m_messages;
};

void tst_browsertab::initTestCase()
{
    m_server.setPage("/", "<html><body>front page</body></html>");
    m_server.setPage("/fence.html", "<html><body>fence</body></html>");
    m_server.setPage("/picture.html", "<html><body><img src='/picture.png'></body></html>");
    m_server.setPage("/other.html", "<html><body><img src='/other.png'></body></html>");
    qputenv("VX_SITE_ADDRESS", m_server.address().toLatin1());
}

void tst_browsertab::init()
{
    TestEnv::recordMessages(m_messages);
    m_server.clearRequests();
}

void tst_browsertab::cleanup()
{
    Messages::setHandler({});
    QVERIFY(m_messages.isEmpty());
}

void tst_browsertab::startUpLoadDroppedWithTheOptionOff()
{
    TForm1 w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The program has not even loaded the engine.
    QVERIFY(!WebBrowser::engineLoaded());
    QVERIFY(!w.browser()->engineStarted());
    QCOMPARE(find<QComboBox>(&w, "IEAddress1")->currentText(), m_server.address());
    QCOMPARE(find<HeaderControl>(&w, "StatusBar2")->sectionText(1), QString());

    // Shown later, the tab starts the engine but the dropped load stays dropped.
    QSignalSpy loaded(w.browser(), &WebBrowser::loadFinished);
    find<QTabWidget>(&w, "PageControl1")->setCurrentWidget(find<QWidget>(&w, "TabSheet3"));
    QVERIFY(w.browser()->engineStarted());
    w.browser()->navigate(m_server.address() + "/fence.html");
    QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 30000);
    QCOMPARE(pagesAsked(), QStringList("/fence.html"));
}

void tst_browsertab::startUpLoadKeptWithTheOptionOn()
{
    TForm1 w;
    w.browserPane()->setRefreshAtStartSource([] { return true; });
    QSignalSpy loaded(w.browser(), &WebBrowser::loadFinished);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 30000);
    QVERIFY(loaded.first().at(0).toBool());
    QCOMPARE(pagesAsked(), QStringList("/"));
    QCOMPARE(find<HeaderControl>(&w, "StatusBar2")->sectionText(1), m_server.address() + "/");
    // The editor page stays in front.
    QCOMPARE(find<QTabWidget>(&w, "PageControl1")->currentWidget()->objectName(), "TabSheet2");
}

void tst_browsertab::tabHeadersHiddenAndShown()
{
    TForm1 w;
    w.show();
    auto *pages = find<QTabWidget>(&w, "PageControl1");
    pages->setCurrentWidget(find<QWidget>(&w, "TabSheet3"));
    QAction *browser1 = find(&w, "browser1");

    browser1->trigger();
    QVERIFY(!browser1->isChecked());
    QVERIFY(!pages->tabBar()->isVisible());
    QCOMPARE(pages->currentWidget()->objectName(), "TabSheet2");
    // Nor do the page switching keys reach the hidden pages.
    w.pageEditor()->setFocus();
    for (const Qt::KeyboardModifiers modifiers :
         { Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier }) {
        QTest::keyClick(w.pageEditor(), Qt::Key_Tab, modifiers);
        QCOMPARE(pages->currentWidget()->objectName(), "TabSheet2");
    }

    browser1->trigger();
    QVERIFY(browser1->isChecked());
    QVERIFY(pages->tabBar()->isVisible());
    QCOMPARE(pages->tabBar()->count(), 3);
    QCOMPARE(pages->currentWidget()->objectName(), "TabSheet2");
    QTest::keyClick(w.pageEditor(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(pages->currentWidget()->objectName(), "TabSheet3");
}

void tst_browsertab::ctrlEnterInTheAddressBoxGoesNowhere()
{
    TForm1 w;
    w.show();
    find<QTabWidget>(&w, "PageControl1")->setCurrentWidget(find<QWidget>(&w, "TabSheet3"));
    auto *box = find<QComboBox>(&w, "IEAddress1");
    const QString page = m_server.address() + "/fence.html";
    box->setEditText(page);
    QSignalSpy begun(w.browser(), &WebBrowser::beforeNavigate);
    KeysSeen seen;
    box->installEventFilter(&seen);
    QTest::keyClick(box, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(seen.keys, QList<int>());
    QCOMPARE(box->currentText(), page);
    QCOMPARE(w.pageEditor()->toPlainText(), QString());
    // Plain Enter reaches the box and goes.
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(seen.keys, QList<int>({ Qt::Key_Return }));
    QTRY_COMPARE_WITH_TIMEOUT(begun.count(), 1, 30000);
    QCOMPARE(begun.first().at(0).toString(), page);
}

void tst_browsertab::progressBarInSightAtTheStartWidth()
{
    TForm1 w;
    const Settings::Values start;
    w.resize(start.width, start.height);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    find<QTabWidget>(&w, "PageControl1")->setCurrentWidget(find<QWidget>(&w, "TabSheet3"));
    auto *bar = find<QToolBar>(&w, "JvToolBar1");
    auto *progress = find<QProgressBar>(&w, "ProgressBar1");
    // On the toolbar itself, not in the menu behind its overflow arrow; the
    // buttons and the address box stay too.
    QTRY_VERIFY(progress->isVisible());
    QVERIFY(bar->rect().contains(progress->geometry()));
    QVERIFY(find<QWidget>(&w, "IEAddress1")->isVisible());
    for (const char *name : { "ToolButton19", "ToolButton6", "ToolButton1" })
        QVERIFY2(bar->widgetForAction(find(&w, name))->isVisible(), name);
    // With room to spare the box has its full width.
    w.resize(900, start.height);
    QTRY_COMPARE(find<QWidget>(&w, "IEAddress1")->width(), 303);
    QVERIFY(progress->isVisible());
}

// Turning images on leaves the page shown as it was loaded; the next page
// has its pictures.
void tst_browsertab::imagesTurnedOnWaitForTheNextPage()
{
    TForm1 w;
    w.show();
    find<QTabWidget>(&w, "PageControl1")->setCurrentWidget(find<QWidget>(&w, "TabSheet3"));
    WebBrowser *browser = w.browser();
    QSignalSpy loaded(browser, &WebBrowser::loadFinished);
    QTRY_VERIFY_WITH_TIMEOUT(browser->engineStarted(), 30000);
    browser->stop();
    browser->setImagesEnabled(false);
    browser->navigate(m_server.address() + "/picture.html");
    QTRY_VERIFY_WITH_TIMEOUT(browser->url().path() == "/picture.html" && !loaded.isEmpty()
                                     && m_server.requests().contains("/picture.html"),
                             30000);
    QTRY_VERIFY_WITH_TIMEOUT(loaded.last().at(0).toBool(), 30000);
    const int loads = loaded.count();

    browser->setImagesEnabled(true);
    // A script of the page's asks the server after the change: what the change
    // would have fetched is asked for before it.
    browser->runScript("fetch('/fence.html')");
    QTRY_VERIFY_WITH_TIMEOUT(m_server.requests().contains("/fence.html"), 30000);
    QVERIFY(!m_server.requests().contains("/picture.png"));
    QCOMPARE(loaded.count(), loads);

    browser->navigate(m_server.address() + "/other.html");
    QTRY_VERIFY_WITH_TIMEOUT(m_server.requests().contains("/other.png"), 30000);
}

QTEST_MAIN(tst_browsertab)
#include "tst_browsertab.moc"

#include "Memo.h"
#include "PreviewPane.h"
#include "VXEditor.h"
#include "WebBrowser.h"
#include "accelerators.h"
#include "grammar.h"
#include "messagelog.h"
#include "messages.h"
#include "pagearea.h"
#include "paths.h"
#include "preview.h"
#include "profile.h"
#include "shell.h"
#include "testenv.h"
#include "testserver.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QSplitter>
#include <QtTest>

class tst_previewpane : public QObject
{
    Q_OBJECT
public:
    static void initMain() { TestEnv::isolate(); }

private slots:
    void init();
    void cleanup();
    // Runs first: nothing before it may start the engine.
    void engineWaitsForTheFirstShowing();
    void followsTypingAfterAPause();
    void editorKeepsTheFocus();
    void linksOpenOutsideOnlyOnAClick_data();
    void linksOpenOutsideOnlyOnAClick();
    void doubleClickOpensOnce();
    void plainContextMenu();
    void rendersKeepNoHistory();
    void longPageShowsItsStart();
    void commandAndItsSettings();
    void readsThePageOncePerChange();

private:
    static QAction *previewCommand(TForm1 &w) { return TestEnv::child<QAction>(&w, "Preview1"); }
    static PreviewPane *pane(TForm1 &w) { return TestEnv::child<PreviewPane>(&w, "PreviewPane1"); }

    // Shows the window with the preview on and waits for its first page.
    static bool showWithPreview(TForm1 &w)
    {
        QSignalSpy loaded(pane(w)->browser(), &WebBrowser::loadFinished);
        w.show();
        if (!previewCommand(w)->isChecked())
            previewCommand(w)->trigger();
        return loaded.wait(30000) || loaded.count() > 0;
    }

    QStringList m_messages;
    QStringList m_opened;
};

void tst_previewpane::init()
{
    TestEnv::recordMessages(m_messages);
    m_opened.clear();
    Shell::setOpener([this](const QString &address) { m_opened << address; });
    QFile::remove(Paths::settingsFile());
}

void tst_previewpane::cleanup()
{
    Shell::setOpener({});
    Messages::setHandler({});
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
}

void tst_previewpane::engineWaitsForTheFirstShowing()
{
    TForm1 w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::keyClicks(w.pageEditor(), "^bolder^text");
    QVERIFY(!pane(w)->isVisible());
    QVERIFY(!pane(w)->renderPending());
    QVERIFY(!WebBrowser::engineLoaded());

    QSignalSpy rendered(pane(w), &PreviewPane::rendered);
    previewCommand(w)->trigger();
    QVERIFY(pane(w)->isVisible());
    QVERIFY(rendered.wait());
    QVERIFY(WebBrowser::engineLoaded());
    QVERIFY(pane(w)->html().contains("font-weight:bolder;\">text"));
}

void tst_previewpane::followsTypingAfterAPause()
{
    TForm1 w;
    QVERIFY(showWithPreview(w));
    QSignalSpy rendered(pane(w), &PreviewPane::rendered);
    w.pageEditor()->setFocus();
    QTest::keyClicks(w.pageEditor(), "abc");
    QTest::keyClick(w.pageEditor(), Qt::Key_Return);
    QTest::keyClicks(w.pageEditor(), "def");
    // Typing only restarts the timer; the page is rendered once, after it.
    QVERIFY(pane(w)->renderPending());
    QCOMPARE(rendered.count(), 0);
    QVERIFY(rendered.wait());
    QCOMPARE(rendered.count(), 1);
    // Lines join into the ready text, and the caret's place is marked.
    QVERIFY(pane(w)->html().contains("abcdef<span id=\"" + Preview::caretId()
                                     + "\"></span></div>"));
}

void tst_previewpane::editorKeepsTheFocus()
{
    TForm1 w;
    w.pageEditor()->setFocus();
    QVERIFY(showWithPreview(w));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_COMPARE(QApplication::focusWidget(), w.pageEditor());

    // Whatever inside the preview takes the focus hands it back.
    const auto inside = pane(w)->findChildren<QWidget *>();
    QVERIFY(!inside.isEmpty());
    for (QWidget *child : inside)
        child->setFocus(Qt::MouseFocusReason);
    QCOMPARE(QApplication::focusWidget(), w.pageEditor());
}

void tst_previewpane::linksOpenOutsideOnlyOnAClick_data()
{
    QTest::addColumn<int>("renders");
    QTest::newRow("the first document") << 0;
    // Past the documents one page of the engine shows before a fresh one takes over.
    QTest::newRow("on a fresh page") << 12;
}

void tst_previewpane::linksOpenOutsideOnlyOnAClick()
{
    QFETCH(int, renders);
    // A server that logs what the preview fetches.
    TestServer server;
    server.setPage("/page", "<html><body><form>a fake form</form></body></html>");
    TForm1 w;
    w.pageEditor()->setPlainText("^url^" + server.address()
                                 + "/page^site^^br^"
                                   "^url^mailto:a@example.org?attach=/etc/passwd&body=x^mail^^br^"
                                   "^url^mailto:a@example.org,b@example.org^two^");
    QVERIFY(showWithPreview(w));
    WebBrowser *browser = pane(w)->browser();
    QSignalSpy loaded(browser, &WebBrowser::loadFinished);
    for (int i = 1; i <= renders; ++i) {
        pane(w)->renderNow();
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), i, 30000);
    }
    const QUrl shown = browser->url();

    QWidget *input = pageInput(browser);
    QVERIFY(input);
    // Each link starts a line of the page: 4 px in, 18 px apart. A plain
    // click hands the link to the desktop.
    QVERIFY(clickUntil(input, QPoint(10, 13), [this] { return !m_opened.isEmpty(); }));
    QCOMPARE(m_opened, QStringList(server.address() + "/page"));
    // A middle click and a Ctrl+click would open it in a new window: nothing
    // happens; the two-address mail link gives nothing either.
    QTest::mouseClick(input, Qt::MiddleButton, {}, QPoint(10, 13));
    QTest::mouseClick(input, Qt::LeftButton, Qt::ControlModifier, QPoint(10, 13));
    QTest::mouseClick(input, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 13));
    QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(10, 49));
    // A mail link goes with its address alone, and it arrives after the others.
    QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(10, 31));
    QTRY_COMPARE(m_opened.size(), 2);
    QCOMPARE(m_opened[1], "mailto:a@example.org");
    // The preview itself went nowhere and fetched nothing.
    QCOMPARE(browser->url(), shown);
    QCOMPARE(server.requests(), QStringList());
}

// A double click on a link is one gesture: the link opens once.
void tst_previewpane::doubleClickOpensOnce()
{
    TForm1 w;
    w.pageEditor()->setPlainText("^url^http://example.org/a^a^^br^^url^http://example.org/b^b^");
    QVERIFY(showWithPreview(w));
    QWidget *input = pageInput(pane(w)->browser());
    QVERIFY(input);
    QVERIFY(clickUntil(input, QPoint(10, 31), [this] { return !m_opened.isEmpty(); }));
    m_opened.clear();
    // Two clicks in a row, as the X server sends a double click.
    QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(10, 13));
    QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(10, 13));
    // The other link, clicked after it, arrives after anything the double click gave.
    QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(10, 31));
    QTRY_VERIFY2(m_opened.contains("http://example.org/b"), qPrintable(m_opened.join(' ')));
    QCOMPARE(m_opened, QStringList({ "http://example.org/a", "http://example.org/b" }));
}

void tst_previewpane::plainContextMenu()
{
    TForm1 w;
    w.pageEditor()->setPlainText("^url^http://example.org^site^");
    QVERIFY(showWithPreview(w));
    WebBrowser *browser = pane(w)->browser();
    QWidget *input = pageInput(browser);
    QVERIFY(input);
    // On a link: copying its address, nothing that opens, saves or shows it.
    QTest::mouseClick(input, Qt::RightButton, {}, QPoint(10, 13));
    QMenu *menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
    QStringList items;
    for (QAction *a : menu->actions())
        items << a->text().remove('&');
    QCOMPARE(items.size(), 1);
    QVERIFY2(items[0].contains("Link", Qt::CaseInsensitive)
                     || items[0].contains("ссылк", Qt::CaseInsensitive),
             qPrintable(items[0]));
    menu->close();
}

void tst_previewpane::rendersKeepNoHistory()
{
    TForm1 w;
    QVERIFY(showWithPreview(w));
    WebBrowser *browser = pane(w)->browser();
    QSignalSpy loaded(browser, &WebBrowser::loadFinished);
    for (int i = 1; i <= 3; ++i) {
        w.pageEditor()->setPlainText(QString("page %1").arg(i));
        pane(w)->renderNow();
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), i, 30000);
    }
    // Each render replaces the last: no earlier document is kept.
    QVERIFY(!browser->goBack());
}

void tst_previewpane::longPageShowsItsStart()
{
    TForm1 w;
    QVERIFY(showWithPreview(w));
    const QString line = QString("Строка текста ").repeated(64) + "^br^";
    QString page;
    while (page.size() < 10 * 1024 * 1024)
        page += line + '\n';
    QSignalSpy loaded(pane(w)->browser(), &WebBrowser::loadFinished);
    w.pageEditor()->setPlainText(page);
    pane(w)->renderNow();
    QVERIFY(pane(w)->html().contains("Дальше страница не показана"));
    QVERIFY(pane(w)->html().size() < Preview::Options().htmlBudget + 64 * 1024);
    QVERIFY(loaded.wait(30000));
    QVERIFY(loaded.last().at(0).toBool());
}

void tst_previewpane::commandAndItsSettings()
{
    {
        TForm1 w;
        QAction *command = previewCommand(w);
        QMenu *menu = TestEnv::child<QMenu>(&w, "settings1");
        QCOMPARE(menu->actions().constLast(), command);
        QCOMPARE(Accelerators::plain(command->text()), "Просмотр страницы");
        QCOMPARE(command->shortcut(), QKeySequence(Qt::Key_F12));
        QVERIFY(command->isCheckable());
        QVERIFY(!command->isChecked());
        w.resize(900, 400);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!pane(w)->isVisible());

        // F12 reaches the command from the page editor.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.pageEditor()->setFocus();
        QTest::keyClick(w.pageEditor(), Qt::Key_F12);
        QVERIFY(command->isChecked());
        QVERIFY(pane(w)->isVisible());
        QCOMPARE(pane(w)->width(), PreviewPane::DefaultWidth);

        auto splitter = TestEnv::child<QSplitter>(&w, "PreviewSplitter");
        const QList<int> sizes = splitter->sizes();
        splitter->setSizes({ sizes[0] + sizes[1] - 333, 333 });
        QCOMPARE(pane(w)->width(), 333);
        w.FormDestroy();
    }
    const Profile::File ini(Paths::settingsFile());
    QCOMPARE(ini.document().readString("Settings", "Preview", ""), "1");
    QCOMPARE(ini.document().readString("Settings", "PreviewWidth", ""), "333");
    {
        TForm1 w;
        QVERIFY(previewCommand(w)->isChecked());
        QVERIFY(pane(w)->isVisibleTo(&w));
        w.resize(900, 400);
        w.show();
        w.FormShow();
        QCOMPARE(pane(w)->width(), 333);
        previewCommand(w)->trigger();
        QVERIFY(!pane(w)->isVisible());
        w.FormDestroy();
    }
    QCOMPARE(Profile::File(Paths::settingsFile()).document().readString("Settings", "Preview", ""),
             "0");
    QCOMPARE(Profile::File(Paths::settingsFile())
                     .document()
                     .readString("Settings", "PreviewWidth", ""),
             "333");
}

// The preview renders from the check's reading of the page: a typed key has
// the page read once, by the check; with the check off, the preview reads it.
void tst_previewpane::readsThePageOncePerChange()
{
    TForm1 w;
    QVERIFY(showWithPreview(w));
    // Spelling reads the lines it paints.
    auto spelling = TestEnv::child<QAction>(&w, "CheckSpelling1");
    if (spelling->isChecked())
        spelling->trigger();
    TMemo *page = w.pageEditor();
    page->setFocus();
    QTest::keyClicks(page, "ok ^bodl^ ");
    QSignalSpy rendered(pane(w), &PreviewPane::rendered);
    QVERIFY(rendered.wait());
    const quint64 before = Grammar::readCount();
    QTest::keyClick(page, Qt::Key_A);
    QVERIFY(rendered.wait());
    QCOMPARE(Grammar::readCount() - before, 1u);
    QVERIFY(pane(w)->html().contains("ok "));
    QVERIFY(pane(w)->html().contains("a<span id=\"" + Preview::caretId() + "\"></span>"));

    auto check = TestEnv::child<QAction>(&w, "CheckMarkup1");
    check->trigger();
    QVERIFY(!check->isChecked());
    const quint64 off = Grammar::readCount();
    QTest::keyClick(page, Qt::Key_B);
    QVERIFY(rendered.wait());
    QCOMPARE(Grammar::readCount() - off, 1u);
    QVERIFY(pane(w)->html().contains("ab<span id=\"" + Preview::caretId() + "\"></span>"));
}

QTEST_MAIN(tst_previewpane)
#include "tst_previewpane.moc"

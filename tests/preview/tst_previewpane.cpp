#include "Memo.h"
#include "accelerators.h"
#include "PreviewPane.h"
#include "VXEditor.h"
#include "WebBrowser.h"
#include "messagelog.h"
#include "messages.h"
#include "paths.h"
#include "preview.h"
#include "profile.h"
#include "shell.h"
#include "testenv.h"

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
    void linksOpenOutsideOnlyOnAClick();
    void longPageShowsItsStart();
    void commandAndItsSettings();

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
    QVERIFY(pane(w)->html().contains(
            "abcdef<span id=\"" + Preview::caretId() + "\"></span></div>"));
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

void tst_previewpane::linksOpenOutsideOnlyOnAClick()
{
    TForm1 w;
    w.pageEditor()->setPlainText("^url^http://example.org^site^^br^^url^mailto:a@example.org^mail^");
    QVERIFY(showWithPreview(w));
    WebBrowser *browser = pane(w)->browser();
    const QUrl shown = browser->url();
    QVERIFY(m_opened.isEmpty());

    // The engine takes the mouse in a widget of its own, the innermost.
    QWidget *input = browser;
    while (!input->findChildren<QWidget *>().isEmpty())
        input = input->findChildren<QWidget *>().constLast();
    QVERIFY(input != browser);
    // Each link starts a line of the page: 4 px in, 18 px apart.
    QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(10, 13));
    QTRY_COMPARE(m_opened, QStringList("http://example.org/"));
    QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(10, 31));
    QTRY_COMPARE(m_opened.size(), 2);
    QCOMPARE(m_opened[1], "mailto:a@example.org");
    // The preview itself went nowhere.
    QCOMPARE(browser->url(), shown);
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
    QCOMPARE(Profile::File(Paths::settingsFile()).document().readString("Settings", "Preview", ""), "0");
    QCOMPARE(Profile::File(Paths::settingsFile()).document().readString("Settings", "PreviewWidth", ""), "333");
}

QTEST_MAIN(tst_previewpane)
#include "tst_previewpane.moc"

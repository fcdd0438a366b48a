/*
 * Tests the main window's writing aids on a fresh form opened for each test. These are the
 * line-split command, the status-bar offer after a long paste, the page-length label, the
 * recent-pages menu with its list file, and the tag-hints setting. Several tests delete the form
 * and build a new TForm1 to see what a new window reads back from the list file or the settings
 * file. The split tests put text and a selection on the page, send the command, then check the
 * text, the caret and a single undo step.
 */
#include "Memo.h"
#include "TagCompleter.h"
#include "VXEditor.h"
#include "catalogue.h"
#include "mainwindow.h"
#include "messages.h"
#include "paths.h"
#include "profile.h"
#include "readytext.h"
#include "recentpages.h"
#include "testenv.h"

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QtTest>

// The main window's aids to writing: splitting a page from the site, the
// offer after a paste.
class tst_writing : public QObject, TestEnv::MainWindowFixture
{
    Q_OBJECT
public:
    // Only the environment is isolated; the tests here send key events straight to widgets and do
    // not need an X server.
    static void initMain() { TestEnv::isolate(); }

private slots:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }
    void splitCommand_data();
    void splitCommand();
    void splitLeavesAReadOnlyPage();
    void pasteOffersToSplitOnce();
    void lengthFollowsThePage();
    void recentPages();
    void recentListThatCannotBeWritten();
    void tagHintsKeptInTheSettings();

private:
    QStringList recentEntries();
    QString lengthShown() { return TestEnv::child<QLabel>(m_form, "LengthPanel")->text(); }
};

void tst_writing::splitCommand_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("caret");
    const QString line = "Один^br^Два^br^Три";
    // The caret keeps its place in the text: after "Дв" here.
    QTest::newRow("whole page") << line << 10 << 10 << "Один^br^\nДва^br^\nТри" << 11;
    // Position 13 is after "x\n" and "Один^br^Два". Only the caret's line is split, and the single
    // break before the caret gives 14.
    QTest::newRow("caret on an old line")
            << "x\n" + line << 13 << 13 << "x\nОдин^br^\nДва^br^\nТри" << 14;
    // The first line and its newline take 7 characters, so 7 to 18 selects "Один^br^Два". Only the
    // "^br^" inside the selection is split; the one in the first line and the one after the
    // selection stay. The caret ends at 18 + 1 = 19.
    QTest::newRow("selection only")
            << "a^br^b\n" + line << 7 << 7 + 11 << "a^br^b\nОдин^br^\nДва^br^Три" << 19;
    // The selection 0 to 13 covers both lines, so each gets a break, and the caret moves from 13
    // to 15.
    QTest::newRow("selection across lines")
            << "a^br^b\nc^br^d" << 0 << 13 << "a^br^\nb\nc^br^\nd" << 15;
    // "^hr^" is not a split point, so the text and the caret stay as they were and no undo step is
    // checked.
    QTest::newRow("nothing to split") << "a^hr^b" << 2 << 2 << "a^hr^b" << 2;
}

void tst_writing::splitCommand()
{
    QFETCH(QString, page);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(QString, result);
    QFETCH(int, caret);
    setPage(page, anchor, position);
    QTest::keyClick(m_page, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(m_page->text(), result);
    QCOMPARE(m_page->textCursor().position(), caret);
    QVERIFY(!m_page->textCursor().hasSelection());
    // Joining the page's lines with nothing between them must give the original text without its
    // newlines, so the split only adds line breaks and never changes other characters.
    QCOMPARE(QString(m_page->textLines().join(QString())), QString(page).remove(u'\n'));
    // One step back gives the page as it was.
    if (result != page) {
        // One undo restores the whole page, so the split is a single undo step however many breaks
        // it added.
        m_page->undo();
        QCOMPARE(m_page->text(), page);
    }
}

void tst_writing::splitLeavesAReadOnlyPage()
{
    setPage("a^br^b", 0, 0);
    action("readonly1")->trigger();
    QVERIFY(m_page->isReadOnly());
    // The split command does nothing on a read-only page.
    action("SplitLines1")->trigger();
    QCOMPARE(m_page->text(), "a^br^b");
}

void tst_writing::pasteOffersToSplitOnce()
{
    QStatusBar *bar = m_form->statusBar();
    const QString offer = Catalogue::text("SplitOffer");
    QGuiApplication::clipboard()->setText("short^br^line");
    m_page->paste();
    // A short paste gives no offer, so the status bar stays empty.
    QCOMPARE(bar->currentMessage(), QString());

    // This line is 604 characters long, with one "^br^" in the middle.
    const QString longLine = QString(300, u'x') + "^br^" + QString(300, u'y');
    QGuiApplication::clipboard()->setText(longLine);
    m_page->paste();
    QCOMPARE(bar->currentMessage(), offer);
    // It only offers: the page holds what was pasted.
    QCOMPARE(m_page->text(), "short^br^line" + longLine);

    // The same long line pasted again after the message is cleared gives no new offer, so the
    // offer is made only once in this window.
    bar->clearMessage();
    m_page->paste();
    QCOMPARE(bar->currentMessage(), QString());
}

void tst_writing::lengthFollowsThePage()
{
    // The label is expected to show the size of readyText of the page's lines, computed again each
    // time it is called.
    const auto expected = [this] {
        return Catalogue::text("PageLength").arg(readyText(m_page->textLines()).size());
    };
    QCOMPARE(lengthShown(), Catalogue::text("PageLength").arg(0));
    QTest::keyClicks(m_page, "ab^br^");
    QCOMPARE(lengthShown(), expected());
    QTest::keyClick(m_page, Qt::Key_Return);
    QTest::keyClick(m_page, Qt::Key_Return);
    m_page->insertPlainText("Жц");
    // A fixed 8 is checked here rather than expected(), so this point does not depend on readyText
    // alone.
    QCOMPARE(lengthShown(), Catalogue::text("PageLength").arg(8));
    QGuiApplication::clipboard()->setText("one\ntwo\n\nthree");
    m_page->paste();
    QCOMPARE(lengthShown(), expected());
    // A selection across lines taken out: its characters go, its breaks count nothing.
    setPage(m_page->text(), 1, 12);
    // Deleting characters 1 to 12 removes a selection that spans several lines, so the count drops
    // by its characters only.
    QTest::keyClick(m_page, Qt::Key_Delete);
    QCOMPARE(lengthShown(), expected());
    m_page->undo();
    QCOMPARE(lengthShown(), expected());
    action("SplitLines1")->trigger();
    QCOMPARE(lengthShown(), expected());
    m_page->setText("x\n\ny");
    // For "x\n\ny" only the two letters count; the blank line and the breaks add nothing.
    QCOMPARE(lengthShown(), Catalogue::text("PageLength").arg(2));
    // A new page resets the label to 0.
    action("new1")->trigger();
    QCOMPARE(lengthShown(), Catalogue::text("PageLength").arg(0));
}

// Emitting aboutToShow lets the menu build its entries as it would when opened. Only actions
// carrying the "recentPage" property are page entries, so other actions in the menu are skipped.
QStringList tst_writing::recentEntries()
{
    auto menu = TestEnv::child<QMenu>(m_form, "recent1");
    emit menu->aboutToShow();
    QStringList texts;
    for (QAction *a : menu->actions())
        if (a->property("recentPage").isValid())
            texts << QDir::fromNativeSeparators(a->text()); // backslashes on Windows
    return texts;
}

void tst_writing::recentPages()
{
    QFile::remove(RecentPages::listFile());
    QTemporaryDir dir;
    const QString a = dir.filePath("a.vx"), b = dir.filePath("b.vx"), c = dir.filePath("c.vx");
    for (const QString &path : { a, b })
        QVERIFY(TestEnv::writeAll(path, "page"));
    // The list file was removed, so the menu starts empty and the clear action is disabled.
    QCOMPARE(recentEntries(), QStringList());
    QVERIFY(!action("clearrecent1")->isEnabled());
    QVERIFY(m_form->openPage(a));
    QVERIFY(m_form->openPage(b));
    // The newest page comes first, and each entry is numbered with an accelerator prefix.
    QCOMPARE(recentEntries(), QStringList({ "&1 " + b, "&2 " + a }));
    // A page saved counts; the recovery copies do not.
    QVERIFY(m_form->savePage(c));
    // The copy is written into the program's temp folder. It opens normally but is not added to
    // the list.
    QDir().mkpath(Paths::tempFolder());
    const QString copy = Paths::tempFolder() + "/Без имени 2026-12-17 14-05-09.vx";
    QVERIFY(TestEnv::writeAll(copy, "copy"));
    QVERIFY(m_form->openPage(copy));
    QCOMPARE(recentEntries(), QStringList({ "&1 " + c, "&2 " + b, "&3 " + a }));

    // Kept from one run to the next.
    delete m_form;
    // A new window reads the list back from the file, so it shows the same three entries in the
    // same order.
    m_form = new TForm1;
    m_page = m_form->pageEditor();
    QCOMPARE(recentEntries(), QStringList({ "&1 " + c, "&2 " + b, "&3 " + a }));

    // Chosen, an entry opens its page and goes to the head.
    auto menu = TestEnv::child<QMenu>(m_form, "recent1");
    // This assumes the page entries come first in the menu, so index 2 is "&3 a".
    menu->actions().at(2)->trigger();
    QCOMPARE(m_form->CurrentFileName(), a);
    QCOMPARE(m_page->text(), "page");
    QCOMPARE(recentEntries(), QStringList({ "&1 " + a, "&2 " + c, "&3 " + b }));
    QVERIFY(m_messages.isEmpty());

    // A page that is gone is said to be missing and leaves the list.
    QVERIFY(QFile::remove(b));
    // The list is now a, c, b, so index 2 is the removed b. A message names it, the current page
    // stays a, and the list file is rewritten with the remaining paths one per line.
    menu->actions().at(2)->trigger();
    QCOMPARE(messageTexts(), QStringList{ Catalogue::text("RecentMissing").arg(b) });
    QCOMPARE(m_form->CurrentFileName(), a);
    QCOMPARE(recentEntries(), QStringList({ "&1 " + a, "&2 " + c }));
    QCOMPARE(TestEnv::readAll(RecentPages::listFile()), (a + '\n' + c + '\n').toUtf8());

    // Clearing leaves the list file in place but empty.
    action("clearrecent1")->trigger();
    QCOMPARE(recentEntries(), QStringList());
    QCOMPARE(TestEnv::readAll(RecentPages::listFile()), QByteArray());
    QFile::remove(copy);
}

void tst_writing::recentListThatCannotBeWritten()
{
    // A folder where the list would go: it cannot be read or written.
    QFile::remove(RecentPages::listFile());
    // A directory is created at the list file's path, and a new form starts with it in the way.
    QVERIFY(QDir().mkpath(RecentPages::listFile()));
    delete m_form;
    m_form = new TForm1;
    m_page = m_form->pageEditor();
    QTemporaryDir dir;
    const QString a = dir.filePath("a.vx");
    QVERIFY(TestEnv::writeAll(a, "page"));
    // Nothing said at start or when a page is opened the usual way.
    QVERIFY(m_form->openPage(a));
    // A failure to load or save the list stays silent at start and on an ordinary open, yet the
    // entry is still kept in the menu.
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(recentEntries(), QStringList({ "&1 " + a }));
    // Used, it says so.
    TestEnv::child<QMenu>(m_form, "recent1")->actions().at(0)->trigger();
    // Choosing an entry reports the unwritable list once, with its path in the message; clearing
    // the list reports it a second time.
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_messages[0].text.contains(RecentPages::listFile()));
    action("clearrecent1")->trigger();
    QCOMPARE(m_messages.size(), 2);
    // The directory is removed so the list path is free again.
    QVERIFY(QDir(RecentPages::listFile()).removeRecursively());
}

void tst_writing::tagHintsKeptInTheSettings()
{
    QAction *hints = action("TagHints1");
    QVERIFY(hints->isChecked());
    QVERIFY(m_form->tagCompleter()->isEnabled());
    hints->trigger();
    QVERIFY(!m_form->tagCompleter()->isEnabled());
    // FormDestroy writes the settings file, where hints switched off are stored as "0" under
    // Settings/TagHints.
    m_form->FormDestroy();
    QCOMPARE(Profile::File(Paths::settingsFile()).document().readString("Settings", "TagHints", ""),
             "0");
    delete m_form;
    m_form = new TForm1;
    // A new form reads that value back: the action starts unchecked and the completer disabled.
    QVERIFY(!action("TagHints1")->isChecked());
    QVERIFY(!m_form->tagCompleter()->isEnabled());
}

QTEST_MAIN(tst_writing)
#include "tst_writing.moc"

/*
 * Tests PageDocument over a TMemo editor: the name and modified signals it sends as pages are
 * opened, typed into, saved, saved as and replaced, the recent pages it records, and the recovery
 * copy left for unsaved text. It also checks how a page whose overlong lines were broken on
 * opening counts as modified, and how a language change renames only an untitled page. Each test
 * builds its own window, editor and page. init sends every message text into m_messages and
 * empties the temp folder, so recovery copies from earlier tests are not counted.
 */
#include "Memo.h"
#include "PageDocument.h"
#include "messages.h"
#include "pagefile.h"
#include "paths.h"
#include "recovery.h"
#include "split.h"
#include "testenv.h"

#include <QSignalSpy>
#include <QtTest>

class tst_pagedocument : public QObject
{
    Q_OBJECT
public:
    // QTEST_MAIN calls this before the application object exists, so every test in this binary
    // runs in the environment TestEnv::isolate prepares.
    static void initMain() { TestEnv::isolate(); }

private slots:
    void init();
    void cleanup();
    void nameAndModifiedFollowTheCommands();
    void brokenLinesAreUnsaved();
    void languageRenamesOnlyTheUntitled();

private:
    // Texts of the messages raised during a test, collected by the handler set in init; a test
    // expects it empty when nothing should have been reported.
    QStringList m_messages;
};

void tst_pagedocument::init()
{
    m_messages.clear();
    // Keeps only the text of each message, dropping icon and title.
    Messages::setHandler(
            [this](Messages::Icon, const QString &, const QString &text) { m_messages << text; });
    // Starts each test with an empty temp folder, because nameAndModifiedFollowTheCommands counts
    // the recovery copies found there.
    QDir(Paths::tempFolder()).removeRecursively();
}

void tst_pagedocument::cleanup()
{
    // Clears both hooks so that a handler capturing this, or a chooser capturing a test's locals
    // by reference, does not outlive the test.
    Messages::setHandler({});
    Messages::setChooser({});
}

// The window shows what the page says: its name and whether it differs from its file.
void tst_pagedocument::nameAndModifiedFollowTheCommands()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("page.vx"), other = dir.filePath("other.vx");
    QVERIFY(TestEnv::writeAll(path, "saved"));
    QWidget window;
    TMemo editor(&window);
    PageDocument page(&editor, &window);
    QSignalSpy names(&page, &PageDocument::nameChanged);
    QSignalSpy modified(&page, &PageDocument::modifiedChanged);
    // A new page has no file until it opens one.
    QVERIFY(page.isUntitled());

    // Opening emits nameChanged with the full path and puts that path at the head of the recent
    // pages.
    QVERIFY(page.open(path));
    QCOMPARE(names.takeFirst().at(0).toString(), path);
    QVERIFY(!page.isUntitled());
    QVERIFY(!page.isModified());
    QCOMPARE(page.recentPages().value(0), path);

    // Typing at the end makes the page modified and emits modifiedChanged(true) once.
    editor.moveCursor(QTextCursor::End);
    editor.insertPlainText(" and typed");
    QVERIFY(page.isModified());
    QCOMPARE(modified.takeFirst().at(0).toBool(), true);

    // Saving to its own file clears modified and writes the editor text as it stands: "saved"
    // followed by " and typed".
    QVERIFY(page.save(page.fileName()));
    QVERIFY(!page.isModified());
    QCOMPARE(modified.takeFirst().at(0).toBool(), false);
    QCOMPARE(TestEnv::readAll(path), QByteArray("saved and typed"));
    QVERIFY(names.isEmpty()); // a save keeps the name

    // Save As renames the page and puts the new path ahead of the old one in the recent list.
    QVERIFY(page.saveAs(other));
    QCOMPARE(names.takeFirst().at(0).toString(), other);
    QCOMPARE(page.recentPages().mid(0, 2), QStringList({ other, path }));

    // Typing before newPage leaves unsaved text: the new page clears the editor but keeps a
    // recovery copy of that text.
    editor.insertPlainText("!");
    page.newPage();
    QCOMPARE(names.takeFirst().at(0).toString(), PageFile::untitledName());
    QVERIFY(page.isUntitled());
    QVERIFY(!page.isModified());
    QVERIFY(editor.text().isEmpty());
    // The text left unsaved has its copy, which names its page.
    const QStringList copies = QDir(Paths::tempFolder()).entryList({ "*.vx" }, QDir::Files);
    // There is exactly one copy, because init emptied the folder; its note records other, the name
    // the page had when it was replaced.
    QCOMPARE(copies.size(), 1);
    QCOMPARE(RecoveryCopies::note(QDir(Paths::tempFolder()).filePath(copies[0])).page, other);
    // None of these commands reported anything through Messages.
    QVERIFY(m_messages.isEmpty());
}

// A page whose long lines were broken as it opened differs from its file.
void tst_pagedocument::brokenLinesAreUnsaved()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("long.vx");
    QByteArray line;
    // Repeats a word and a ^br^ until the single line is longer than Split::LongLine, so opening
    // the file raises the question about long lines.
    while (line.size() <= Split::LongLine)
        line += "word^br^ ";
    QVERIFY(TestEnv::writeAll(path, line));
    int asked = 0;
    // Answers with the first choice, and counts the calls so the test can show the question is
    // asked exactly once.
    Messages::setChooser([&](const QString &, const QStringList &) {
        ++asked;
        return 0; // at the line breaks
    });
    QWidget window;
    TMemo editor(&window);
    PageDocument page(&editor, &window);
    QVERIFY(page.open(path));
    QCOMPARE(asked, 1);
    // The editor now holds more than one block while the file still holds one line, so the page is
    // modified yet keeps its file name.
    QVERIFY(page.isModified());
    QVERIFY(editor.document()->blockCount() > 1);
    QCOMPARE(page.fileName(), path);
}

void tst_pagedocument::languageRenamesOnlyTheUntitled()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("page.vx");
    QVERIFY(TestEnv::writeAll(path, "saved"));
    QWidget window;
    TMemo editor(&window);
    PageDocument page(&editor, &window);
    QSignalSpy names(&page, &PageDocument::nameChanged);
    // On an untitled page, a language change emits nameChanged exactly once.
    page.languageChanged();
    QCOMPARE(names.size(), 1); // the untitled name, in the language now chosen
    QVERIFY(page.open(path));
    names.clear();
    // Once the page has a file, its path is its name, and a language change emits nothing.
    page.languageChanged();
    QVERIFY(names.isEmpty());
    QCOMPARE(page.fileName(), path);
}

QTEST_MAIN(tst_pagedocument)
#include "tst_pagedocument.moc"

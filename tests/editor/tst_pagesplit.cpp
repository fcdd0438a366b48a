#include "PageSplit.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QtTest>

// Breaking a page from the site into lines, on a bare editor: where the caret
// goes, what a selection limits, and the one offer after a paste.
class tst_pagesplit : public QObject
{
    Q_OBJECT
private slots:
    void wholePageKeepsTheCaretsPlace_data();
    void wholePageKeepsTheCaretsPlace();
    void selectionAlone();
    void nothingToBreak();
    void readOnlyPageStays();
    void offerOnceAfterAPaste();
};

void tst_pagesplit::wholePageKeepsTheCaretsPlace_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("split");
    QTest::addColumn<int>("caretAfter");
    QTest::newRow("at the start") << "a^br^b^br^c" << 0 << "a^br^\nb^br^\nc" << 0;
    QTest::newRow("after the first break") << "a^br^b^br^c" << 5 << "a^br^\nb^br^\nc" << 5;
    QTest::newRow("in the second line") << "a^br^b^br^c" << 6 << "a^br^\nb^br^\nc" << 7;
    QTest::newRow("at the end") << "a^br^b^br^c" << 11 << "a^br^\nb^br^\nc" << 13;
    // The caret counts in the ready text: the page's own line breaks are not in it.
    QTest::newRow("on a later line") << "x\na^br^b" << 8 << "x\na^br^\nb" << 9;
}

void tst_pagesplit::wholePageKeepsTheCaretsPlace()
{
    QFETCH(QString, page);
    QFETCH(int, caret);
    QFETCH(QString, split);
    QFETCH(int, caretAfter);
    QPlainTextEdit editor;
    editor.setPlainText(page);
    QTextCursor c = editor.textCursor();
    c.setPosition(caret);
    editor.setTextCursor(c);
    PageSplit splitter(&editor);
    QVERIFY(splitter.split());
    QCOMPARE(editor.toPlainText(), split);
    QCOMPARE(editor.textCursor().position(), caretAfter);
    // One step undoes it.
    editor.undo();
    QCOMPARE(editor.toPlainText(), page);
}

void tst_pagesplit::selectionAlone()
{
    QPlainTextEdit editor;
    editor.setPlainText("a^br^b|c^br^d");
    QTextCursor c = editor.textCursor();
    c.setPosition(7);
    c.setPosition(13, QTextCursor::KeepAnchor);
    editor.setTextCursor(c);
    PageSplit splitter(&editor);
    QVERIFY(splitter.split());
    QCOMPARE(editor.toPlainText(), "a^br^b|c^br^\nd");
}

void tst_pagesplit::nothingToBreak()
{
    QPlainTextEdit editor;
    editor.setPlainText("a^hr^b");
    PageSplit splitter(&editor);
    QVERIFY(!splitter.split());
    QCOMPARE(editor.toPlainText(), "a^hr^b");
    QVERIFY(!editor.document()->isUndoAvailable());
}

void tst_pagesplit::readOnlyPageStays()
{
    QPlainTextEdit editor;
    editor.setPlainText("a^br^b");
    editor.setReadOnly(true);
    PageSplit splitter(&editor);
    QVERIFY(!splitter.split());
    QCOMPARE(editor.toPlainText(), "a^br^b");
}

void tst_pagesplit::offerOnceAfterAPaste()
{
    QPlainTextEdit editor;
    editor.resize(200, 100);
    PageSplit splitter(&editor);
    const QString page = QString("word ").repeated(40) + "^br^" + QString("more ").repeated(40);
    QVERIFY(!splitter.offerAfterPaste("a^br^b")); // fits a row
    QVERIFY(!splitter.offerAfterPaste(QString("x").repeated(400))); // no break in it
    QVERIFY(splitter.offerAfterPaste(page));
    QVERIFY(!splitter.offerAfterPaste(page)); // once a run
}

QTEST_MAIN(tst_pagesplit)
#include "tst_pagesplit.moc"

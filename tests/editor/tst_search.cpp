#include "search.h"

#include <QTextDocument>
#include <QtTest>

class tst_search : public QObject
{
    Q_OBJECT
private slots:
    void findNext_data();
    void findNext();
    void replaceAllIsOneUndoStep();
};

void tst_search::findNext_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<int>("found"); // start, -1 for none
    QTest::newRow("forward from caret") << "ab ab ab" << 1 << "ab" << false << false << false << 3;
    QTest::newRow("case ignored") << "x AB" << 0 << "ab" << false << false << false << 2;
    QTest::newRow("case matched") << "x AB ab" << 0 << "ab" << true << false << false << 5;
    QTest::newRow("whole word") << "abc ab" << 0 << "ab" << false << true << false << 4;
    QTest::newRow("backward whole word") << "ab abc" << 6 << "ab" << false << true << true << 0;
    QTest::newRow("backward") << "ab ab ab" << 5 << "ab" << false << false << true << 3;
    QTest::newRow("no wrap at the end") << "ab cd" << 3 << "ab" << false << false << false << -1;
    QTest::newRow("empty search") << "ab" << 0 << "" << false << false << false << -1;
    QTest::newRow("cyrillic, case ignored") << "мой Ёжик" << 0 << "ёжик" << false << false << false << 4;
    QTest::newRow("across lines") << "a\nb tag" << 0 << "tag" << false << false << false << 4;
}

void tst_search::findNext()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(QString, what);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(bool, backward);
    QFETCH(int, found);
    QTextDocument doc(text);
    QTextCursor c(&doc);
    c.setPosition(from);
    const QTextCursor hit = Search::findNext(&doc, c, what, { matchCase, wholeWord, backward });
    QCOMPARE(hit.isNull() ? -1 : hit.selectionStart(), found);
    if (!hit.isNull()) {
        QCOMPARE(hit.selectedText().size(), what.size());
        QVERIFY(Search::selectionMatches(hit, what, { matchCase, wholeWord, backward }));
    }
}

void tst_search::replaceAllIsOneUndoStep()
{
    QTextDocument doc("ab ab\nab");
    QCOMPARE(Search::replaceAll(&doc, "ab", "abab", {}), 3);
    QCOMPARE(doc.toPlainText(), "abab abab\nabab");
    doc.undo();
    QCOMPARE(doc.toPlainText(), "ab ab\nab");
    QCOMPARE(Search::replaceAll(&doc, "zz", "y", {}), 0);
}

QTEST_MAIN(tst_search)
#include "tst_search.moc"

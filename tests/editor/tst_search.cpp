/*
 * Tests the search functions over a QTextDocument and the find and replace dialog built on them.
 * Table rows fix the start that findNext gives for each mix of options, and a seeded random run
 * checks it against a plain scan of every start. replaceAll rows check the count and the resulting
 * text, and a separate test checks that one undo reverts a whole replace. The dialog tests send
 * messages to Messages::setHandler so they are collected rather than shown. They also check where
 * placeAside puts the dialog and that captions follow the catalogue after a LanguageChange event.
 */
#include "FindReplaceDialog.h"
#include "catalogue.h"
#include "messages.h"
#include "search.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

namespace {

// The plain rule: every start in turn, compared in full.
int bruteForce(const QString &text, int from, const QString &what, Search::Options o)
{
    // Without matchCase the comparison ignores case, so "AB" matches "ab".
    const Qt::CaseSensitivity cs = o.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // A position outside the text counts as a word boundary, so a match at either end of the text
    // can still be a whole word.
    const auto word = [&](int i) {
        return i >= 0 && i < text.size() && text[i].isLetterOrNumber();
    };
    const int n = int(what.size());
    // Going backward, a match must end at or before the caret. For "ab ab ab" from 5 with "ab",
    // the scan starts at 3 and finds it there.
    const int first = o.backward ? from - n : from;
    // The scan stops at either edge and never wraps. For "ab cd" from 3, start 3 compares "cd",
    // then start 4 would end at 6, past the length of 5, so the result is -1.
    for (int at = first; at >= 0 && at + n <= text.size(); at += o.backward ? -1 : 1) {
        // A whole word needs a non-letter, non-digit or the text's edge on both sides.
        if (QStringView(text).mid(at, n).compare(what, cs) == 0
            && (!o.wholeWord || (!word(at - 1) && !word(at + n))))
            return at;
    }
    return -1;
}

} // namespace

class tst_search : public QObject
{
    Q_OBJECT
private slots:
    void findNext_data();
    void findNext();
    void findAgreesWithBruteForce();
    void replaceAll_data();
    void replaceAll();
    void replaceAllIsOneUndoStep();
    void dialogsFindAcrossLines();
    void placeAside_data();
    void placeAside();
    void dialogUncoversTheMatch();
    void dialogsSpeakTheInterfaceLanguage();
};

void tst_search::findNext_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<bool>("backward");
    // -1 stands for a null cursor.
    QTest::addColumn<int>("found"); // start, -1 for none
    QTest::newRow("forward from caret") << "ab ab ab" << 1 << "ab" << false << false << false << 3;
    QTest::newRow("case ignored") << "x AB" << 0 << "ab" << false << false << false << 2;
    QTest::newRow("case matched") << "x AB ab" << 0 << "ab" << true << false << false << 5;
    QTest::newRow("whole word") << "abc ab" << 0 << "ab" << false << true << false << 4;
    // From 6, the start at 3 is turned down because "abc" goes on past it, so 0 is the answer.
    QTest::newRow("backward whole word") << "ab abc" << 6 << "ab" << false << true << true << 0;
    QTest::newRow("backward") << "ab ab ab" << 5 << "ab" << false << false << true << 3;
    QTest::newRow("no wrap at the end") << "ab cd" << 3 << "ab" << false << false << false << -1;
    QTest::newRow("empty search") << "ab" << 0 << "" << false << false << false << -1;
    QTest::newRow("cyrillic, case ignored")
            << "мой Ёжик" << 0 << "ёжик" << false << false << false << 4;
    QTest::newRow("across lines") << "a\nb tag" << 0 << "tag" << false << false << false << 4;
    // The needle holds a line break, so the match spans two blocks of the document.
    QTest::newRow("text over two lines")
            << "x one\ntwo" << 0 << "one\ntwo" << false << false << false << 2;
    QTest::newRow("over lines, backward")
            << "one\ntwo one\ntwo" << 15 << "ONE\ntwo" << false << false << true << 8;
    QTest::newRow("over lines, whole word")
            << "none\ntwo one\ntwo" << 0 << "one\ntwo" << false << true << false << 9;
    // Starts 0, 1 and 2 lie inside "aaaa" and fail the whole-word test, so the first accepted
    // start is 5.
    QTest::newRow("whole word after overlapping misses")
            << "aaaa aa" << 0 << "aa" << false << true << false << 5;
    // The 40-letter needle fits 41 times inside the first 80-letter word, and each of those starts
    // is rejected. The accepted start is 81, just after the space.
    QTest::newRow("long whole word after overlapping misses")
            << QString(80, u'a') + " " + QString(40, u'a') << 0 << QString(40, u'A') << false
            << true << false << 81;
    // From the end at 121, every fit inside the 80-letter word is rejected, which leaves only 0.
    QTest::newRow("long whole word, backward") << QString(40, u'a') + " " + QString(80, u'a') << 121
                                               << QString(40, u'a') << false << true << true << 0;
    // With case matched, the upper-case first word never matches, so the hit is at 41.
    QTest::newRow("long, case matched") << QString(40, u'A') + " " + QString(40, u'a') << 0
                                        << QString(40, u'a') << true << false << false << 41;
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
    // The options go in the order matchCase, wholeWord, backward.
    const QTextCursor hit = Search::findNext(&doc, c, what, { matchCase, wholeWord, backward });
    QCOMPARE(hit.isNull() ? -1 : hit.selectionStart(), found);
    if (!hit.isNull()) {
        // The selection covers exactly the needle, including a line break inside it.
        QCOMPARE(hit.selectedText().size(), what.size());
        QVERIFY(Search::selectionMatches(hit, what, { matchCase, wholeWord, backward }));
    }
}

void tst_search::findAgreesWithBruteForce()
{
    // A short unit repeated, with a few slips: candidates overlap, and most are turned down.
    QRandomGenerator random(7);
    // Upper and lower case plus a space and '-' give the case and whole-word rules something to
    // accept or refuse.
    const QString letters = "aAb -";
    const auto letter = [&] { return letters[random.bounded(int(letters.size()))]; };
    for (int round = 0; round < 3000; ++round) {
        QString unit;
        for (int i = random.bounded(1, 5); i > 0; --i)
            unit += letter();
        const int length = random.bounded(1, 200);
        // The text is exactly length characters: unit "aA" with length 5 gives "aAaAa".
        QString text = unit.repeated(length).left(length);
        // Zero to three characters are overwritten, so the repeats are not perfect.
        for (int i = random.bounded(4); i > 0; --i)
            text[random.bounded(length)] = letter();
        // Needles of 33 to 40 characters occur only in texts longer than 40, half the time; all
        // others are 1 to 4 characters.
        const int n =
                length > 40 && random.bounded(2) ? random.bounded(33, 41) : random.bounded(1, 5);
        const int start = random.bounded(length);
        // The needle is taken from the text, though near the end mid returns fewer than n
        // characters.
        QString what = text.mid(start, n);
        // Upper-casing half the needles means that, with matchCase on, many have no match at all.
        if (random.bounded(2))
            what = what.toUpper();
        const Search::Options o{ bool(random.bounded(2)), bool(random.bounded(2)),
                                 bool(random.bounded(2)) };
        // The caret may sit anywhere from 0 up to and including the end.
        const int from = random.bounded(length + 1);
        QTextDocument doc(text);
        QTextCursor c(&doc);
        c.setPosition(from);
        const QTextCursor hit = Search::findNext(&doc, c, what, o);
        QCOMPARE(hit.isNull() ? -1 : hit.selectionStart(), bruteForce(text, from, what, o));
    }
}

void tst_search::replaceAll_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<QString>("expected");
    // The count is the number of replacements made.
    QTest::addColumn<int>("count");
    // The replacement contains the needle, so the 3 counted means inserted text is never searched
    // again.
    QTest::newRow("over lines") << "ab ab\nab"
                                << "ab"
                                << "abab" << false << "abab abab\nabab" << 3;
    QTest::newRow("text over two lines") << "one\ntwo one\ntwo!"
                                         << "one\ntwo"
                                         << "x" << false << "x x!" << 2;
    QTest::newRow("replacement breaks the line") << "a-a"
                                                 << "-"
                                                 << "\n"
                                                 << false << "a\na" << 1;
    QTest::newRow("whole words only") << "ab abc ab"
                                      << "ab"
                                      << "X" << true << "X abc X" << 2;
    // Each replacement is longer than what it replaces, so every later match shifts by one more
    // character over 2000 replacements.
    QTest::newRow("one long line") << QString("^a").repeated(2000) << "a"
                                   << "bc" << false << QString("^bc").repeated(2000) << 2000;
    QTest::newRow("none") << "ab"
                          << "zz"
                          << "y" << false << "ab" << 0;
}

void tst_search::replaceAll()
{
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(QString, replacement);
    QFETCH(bool, wholeWord);
    QFETCH(QString, expected);
    QFETCH(int, count);
    QTextDocument doc(text);
    QCOMPARE(Search::replaceAll(&doc, what, replacement, { false, wholeWord, false }), count);
    QCOMPARE(doc.toPlainText(), expected);
}

void tst_search::replaceAllIsOneUndoStep()
{
    QTextDocument doc("ab ab\nab");
    // Default options: case ignored, any part of a word, forward.
    QCOMPARE(Search::replaceAll(&doc, "ab", "abab", {}), 3);
    QCOMPARE(doc.toPlainText(), "abab abab\nabab");
    // A single undo reverts all three replacements.
    doc.undo();
    QCOMPARE(doc.toPlainText(), "ab ab\nab");
    QCOMPARE(Search::replaceAll(&doc, "zz", "y", {}), 0);
}

void tst_search::dialogsFindAcrossLines()
{
    QStringList messages;
    // Every message is collected here, so a "not found" report would show up in the check at the
    // end.
    Messages::setHandler(
            [&](Messages::Icon, const QString &, const QString &text) { messages << text; });
    QPlainTextEdit page;
    page.setPlainText("one\ntwo one\ntwo");
    FindReplaceDialog find(FindReplaceDialog::Mode::Find, &page);
    find.setFindText("one\ntwo");
    QVERIFY(find.findNext());
    QCOMPARE(page.textCursor().selectionStart(), 0);
    // The selection 0 to 7 counts the line break as one position.
    QCOMPARE(page.textCursor().selectionEnd(), 7);

    FindReplaceDialog replace(FindReplaceDialog::Mode::Replace, &page);
    replace.setFindText("one\ntwo");
    replace.setReplaceText("1");
    // The selection left by the first dialog is what gets replaced.
    replace.findChild<QPushButton *>("ReplaceButton")->click(); // replaces the one found
    QCOMPARE(page.toPlainText(), "1 one\ntwo");
    replace.findChild<QPushButton *>("ReplaceAllButton")->click();
    QCOMPARE(page.toPlainText(), "1 1");
    QCOMPARE(messages, QStringList());
    // The handler is cleared so later tests do not write into this test's list.
    Messages::setHandler({});
}

void tst_search::placeAside_data()
{
    const QRect screen(0, 0, 1000, 800);
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("match");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("to");
    QTest::newRow("nothing covered stays")
            << QRect(500, 500, 300, 150) << QRect(10, 10, 40, 16) << screen << QPoint(500, 500);
    // The expected points leave 8 pixels between the frame and the match: 120+16+8 = 144 below,
    // and 700-150-8 = 542 above.
    QTest::newRow("covered goes below")
            << QRect(100, 100, 300, 150) << QRect(150, 120, 40, 16) << screen << QPoint(100, 144);
    QTest::newRow("no room below goes above")
            << QRect(100, 600, 300, 150) << QRect(150, 700, 40, 16) << screen << QPoint(100, 542);
    // The frame would reach 1200, so it is pulled left to 1000-300 = 700 and still goes below.
    QTest::newRow("kept on the screen sideways")
            << QRect(900, 100, 300, 150) << QRect(950, 120, 40, 16) << screen << QPoint(700, 144);
}

void tst_search::placeAside()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, match);
    QFETCH(QRect, screen);
    QFETCH(QPoint, to);
    QCOMPARE(FindReplaceDialog::placeAside(frame, match, screen), to);
    const QRect moved(to, frame.size());
    // Besides the exact point, the moved frame must clear the match and stay on the screen.
    QVERIFY(!moved.intersects(match));
    QVERIFY(screen.contains(moved));
}

void tst_search::dialogUncoversTheMatch()
{
    QPlainTextEdit page;
    // The needle starts the sixth line.
    page.setPlainText(QString("line\n").repeated(5) + "needle");
    page.setGeometry(0, 0, 400, 300);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    FindReplaceDialog find(FindReplaceDialog::Mode::Find, &page);
    find.setFindText("needle");
    find.show();
    QVERIFY(QTest::qWaitForWindowExposed(&find));
    const QRect caret = page.cursorRect(QTextCursor(page.document()->lastBlock()));
    const QPoint onMatch = page.viewport()->mapToGlobal(caret.topLeft());
    // The dialog is put over the start of the needle before searching.
    find.move(onMatch - QPoint(10, 10));
    QVERIFY(find.findNext());
    QTextCursor start = page.textCursor();
    start.setPosition(start.selectionStart());
    // The match rectangle is taken from the selection's start and mapped to global coordinates,
    // the same space as the frame.
    const QRect match(page.viewport()->mapToGlobal(page.cursorRect(start).topLeft()),
                      page.cursorRect(start).size());
    QVERIFY(!find.frameGeometry().intersects(match));
}

// Every caption of the dialogs and their message come from the catalogue, and
// follow a language chosen while they exist.
void tst_search::dialogsSpeakTheInterfaceLanguage()
{
    QStringList said;
    Messages::setHandler([&](Messages::Icon, const QString &caption, const QString &text) {
        said << caption << text;
    });
    // The guard runs on every exit, including an early return from a failed comparison, so later
    // tests get the default catalogue and no handler.
    const auto restore = qScopeGuard([] {
        Catalogue::reset();
        Messages::setHandler({});
    });
    QPlainTextEdit page;
    FindReplaceDialog replace(FindReplaceDialog::Mode::Replace, &page);
    const auto shown = [&replace] {
        QStringList texts{ replace.windowTitle() };
        for (QLabel *label : replace.findChildren<QLabel *>())
            texts << label->text();
        for (QAbstractButton *button : replace.findChildren<QAbstractButton *>())
            texts << button->text();
        for (QGroupBox *box : replace.findChildren<QGroupBox *>())
            texts << box->title();
        texts.sort();
        return texts;
    };
    // One key for each caption the replace dialog shows.
    const char *const keys[] = { "ReplaceTitle",  "FindWhat",      "ReplaceWith",
                                 "FindWholeWord", "FindMatchCase", "FindDirection",
                                 "FindUp",        "FindDown",      "FindNextButton",
                                 "ReplaceButton", "FindCancel",    "ReplaceAllButton" };
    QStringList russian;
    for (const char *key : keys)
        russian << Catalogue::text(key);
    russian.sort();
    // Both lists are sorted, so the order of the children does not matter.
    QCOMPARE(shown(), russian);
    QVERIFY(russian.contains(QStringLiteral("С учётом регистра")));

    QStringList english;
    for (const char *key : keys) {
        Catalogue::set(key, QLatin1String("en ") + QLatin1String(key));
        english << QLatin1String("en ") + QLatin1String(key);
    }
    Catalogue::set("FindNotFound", "Search string '%1' not found");
    // Changing the catalogue alone is not enough; the dialog reads it again on this event.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&replace, &change);
    english.sort();
    QCOMPARE(shown(), english);
    replace.setFindText("absent");
    replace.replaceAll();
    // The first entry is the caption, which is the dialog's title under the new text, and the
    // second is the not-found text with %1 filled in.
    QCOMPARE(said, QStringList({ "en ReplaceTitle", "Search string 'absent' not found" }));
}

QTEST_MAIN(tst_search)
#include "tst_search.moc"

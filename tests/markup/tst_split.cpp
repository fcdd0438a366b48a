/*
 * Checks the page splitting helpers: atLineBreaks cuts lines after each line break tag,
 * worthOffering decides whether a pasted text is worth splitting, atBlanks wraps lines to a width,
 * and longestLine measures text. Each atLineBreaks case must leave readyText unchanged, so the
 * cuts may not change the text that comes out. randomPagesJoinBack repeats those checks on pages
 * built at random from markup fragments, and also checks that the cut is idempotent and that every
 * line break tag ends a line.
 */
#include "grammar.h"
#include "readytext.h"
#include "split.h"

#include <QRandomGenerator>
#include <QtTest>

class tst_split : public QObject
{
    Q_OBJECT
private slots:
    void atLineBreaks_data();
    void atLineBreaks();
    void randomPagesJoinBack();
    void worthOffering_data();
    void worthOffering();
    void atBlanks_data();
    void atBlanks();
    void longestLine();
};

void tst_split::atLineBreaks_data()
{
    // Pages and results with '\n' between their lines.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("lines");
    // A page from the site arrives as a single line, and each ^br^ closes its own line in the
    // result.
    QTest::newRow("one line from the site") << "Один^br^Два^br^Три"
                                            << "Один^br^\nДва^br^\nТри";
    QTest::newRow("tag at the very end") << "a^br^"
                                         << "a^br^";
    QTest::newRow("tag ending its line already") << "a^br^\nb"
                                                 << "a^br^\nb";
    // Line breaks already present in the page are kept, and only the text after a tag in the
    // middle of a line is moved to a new line.
    QTest::newRow("own breaks kept") << "a^br^b\nc"
                                     << "a^br^\nb\nc";
    QTest::newRow("blank lines kept") << "a\n\n^br^b\n"
                                      << "a\n\n^br^\nb\n";
    QTest::newRow("two tags together") << "a^br^^br^b"
                                       << "a^br^\n^br^\nb";
    QTest::newRow("upper case") << "a^BR^b"
                                << "a^BR^\nb";
    // The tag is still found when a line break falls inside it, and the cut goes after its closing
    // caret.
    QTest::newRow("tag across a line break") << "a^b\nr^c"
                                             << "a^b\nr^\nc";
    // Here "br" stands between the closing caret of the ^u:x^ tag and a later caret, so it is no
    // tag and no cut is made.
    QTest::newRow("closing caret of the tag before") << "^u:x^br^y"
                                                     << "^u:x^br^y";
    QTest::newRow("other tags untouched") << "^hr^a^left^b"
                                          << "^hr^a^left^b";
    QTest::newRow("empty page") << ""
                                << "";
    QTest::newRow("br without carets") << "br ^br"
                                       << "br ^br";
}

void tst_split::atLineBreaks()
{
    QFETCH(QString, page);
    QFETCH(QString, lines);
    // The page is cut at its own line breaks first, because atLineBreaks works on a list of lines.
    const QStringList in = page.split(u'\n');
    const QStringList out = Split::atLineBreaks(in);
    QCOMPARE(out.join(u'\n'), lines);
    // Whatever cuts are made, the text built from the lines must be the same as the text built
    // from the input.
    QCOMPARE(readyText(out), readyText(in));
}

void tst_split::randomPagesJoinBack()
{
    static const char *const pieces[] = { "^",     "br", "^br^", "^BR^",  "x", " ",
                                          "^url^", "\n", "Ж",    "^run:", ":", "^u:" };
    // A fixed seed makes every round reproducible, and a failure prints the page that caused it.
    QRandomGenerator random(24);
    for (int round = 0; round < 3000; ++round) {
        QString page;
        // bounded(0, 30) excludes its upper end, so pages hold 0 to 29 pieces, empty pages
        // included.
        const int count = random.bounded(0, 30);
        for (int i = 0; i < count; ++i)
            page += QString::fromUtf8(pieces[random.bounded(int(std::size(pieces)))]);
        const QStringList in = page.split(u'\n');
        const QStringList out = Split::atLineBreaks(in);
        const QString ready = readyText(in);
        QVERIFY2(readyText(out) == ready, qPrintable(page));
        QVERIFY2(Split::atLineBreaks(out) == out, qPrintable(page));
        // The lines given are only ever cut further.
        QVERIFY(out.size() >= in.size());
        // Every tag but one at the very end closes a line.
        QSet<qsizetype> ends;
        // The offsets add up line lengths with nothing counted between lines, and the last line's
        // end is included, so a tag at the very end of the text also matches.
        qsizetype at = 0;
        for (const QString &line : out)
            ends.insert(at += line.size());
        for (const Grammar::Tag &tag : Grammar::read(ready))
            if (tag.kind == Grammar::Kind::LineBreak)
                QVERIFY2(ends.contains(tag.whole.end()), qPrintable(page));
    }
}

void tst_split::worthOffering_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<bool>("offered");
    // The 100 characters exceed the width of 80 that is passed to worthOffering below.
    const QString longText(100, u'x');
    QTest::newRow("long line with a tag") << longText + "^br^" + longText << true;
    QTest::newRow("ending in a line break") << longText + "^br^\n" << true;
    QTest::newRow("short line") << "a^br^b" << false;
    QTest::newRow("no tag") << longText + "^hr^" << false;
    // The caret after the long text closes the ^u: tag, so the "br^" after it is no tag and
    // splitting is not offered.
    QTest::newRow("br that is no tag") << "^u:" + longText + "^br^" << false;
    // A paste that already spans two lines with text on both is not offered, but a trailing line
    // break alone, as in the row above, still is.
    QTest::newRow("two lines") << longText + "^br^\nb" << false;
}

void tst_split::worthOffering()
{
    QFETCH(QString, pasted);
    QFETCH(bool, offered);
    QCOMPARE(Split::worthOffering(pasted, 80), offered);
}

void tst_split::atBlanks_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("broken");
    QTest::newRow("short lines stay") << QStringList{ "abc", "" } << QStringList{ "abc", "" };
    // At width 5, "aa bb" is the first reach and its last blank is at index 2, so the cut goes
    // after it; "bb cc" is cut the same way, and "cc dd" then fits.
    QTest::newRow("after the last blank in reach")
            << QStringList{ "aa bb cc dd" } << QStringList{ "aa ", "bb ", "cc dd" };
    QTest::newRow("no blank: at the width")
            << QStringList{ "abcdefghijkl" } << QStringList{ "abcde", "fghij", "kl" };
    // A blank at the very start is not used as a break, so the line is cut at the width instead.
    QTest::newRow("a blank only at the start")
            << QStringList{ " abcdefgh" } << QStringList{ " abcd", "efgh" };
    QTest::newRow("each long line") << QStringList{ "123456", "x", "1 3456789" }
                                    << QStringList{ "12345", "6", "x", "1 ", "34567", "89" };
}

void tst_split::atBlanks()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, broken);
    const QStringList out = Split::atBlanks(lines, 5);
    QCOMPARE(out, broken);
    // Wrapping only cuts lines, so joining the output gives back the joined input, and no piece is
    // longer than the width.
    QCOMPARE(out.join(QString()), lines.join(QString()));
    for (const QString &line : out)
        QVERIFY(line.size() <= 5);
}

void tst_split::longestLine()
{
    // Empty text has a longest line of 0, and a trailing line break adds an empty line that does
    // not change the result.
    QCOMPARE(Split::longestLine(u""), 0);
    QCOMPARE(Split::longestLine(u"ab\nabcd\n"), 4);
    QCOMPARE(Split::longestLine(u"abc"), 3);
}

QTEST_GUILESS_MAIN(tst_split)
#include "tst_split.moc"

/*
 * Checks how the markup lexer splits a line into delimiter, keyword, number and word runs, using
 * the system code page to decide which characters are delimiters. The local picture helper draws
 * the runs of a whole line so that each row of runs_data can state its expected split as one
 * string. runsOfAStretch checks the ranged form of Markup::runs against runs of the whole line
 * filtered by overlap. The remaining slots check the building blocks one at a time: the delimiter
 * set, the keyword list, SplitRun on a view, and IsNumber.
 */
#include "codepage.h"
#include "markup.h"
#include "tags.h"

#include <QtTest>

using Markup::Run;
using Markup::RunKind;

// Writes the runs of a line as text: delimiters in [], keywords in {}, numbers in <>, words bare.
static QString picture(const QString &line)
{
    // The runs are drawn in the order they come, so the picture reproduces the line only when the
    // runs cover it end to end with no gaps or overlaps.
    QString out;
    for (const Run &r : Markup::runs(line)) {
        const QString s = line.mid(r.start, r.length);
        switch (r.kind) {
        case RunKind::Delimiters: out += '[' + s + ']'; break;
        case RunKind::Keyword: out += '{' + s + '}'; break;
        case RunKind::Number: out += '<' + s + '>'; break;
        case RunKind::Word: out += s; break;
        }
    }
    return out;
}

class tst_markup : public QObject
{
    Q_OBJECT
private slots:
    void delimitersAreThe30CodePageCharacters();
    void keywordList();
    void splitRun_data();
    void splitRun();
    void runs_data();
    void runs();
    void runsOfAStretch_data();
    void runsOfAStretch();
    void isNumber_data();
    void isNumber();
};

// Delimiters are checked byte by byte against the code page, so the test depends on SystemCodePage
// decoding exactly as the list below expects.
void tst_markup::delimitersAreThe30CodePageCharacters()
{
    // The bytes whose decoded character must be a delimiter; every other byte that decodes to a
    // single character must not be one.
    const QList<int> codes = { 32, 33, 34, 37, 39, 40, 41, 42,  43,  44,  45,  46,  47,  58,  59,
                               61, 63, 91, 92, 93, 94, 96, 123, 125, 161, 168, 170, 183, 186, 191 };
    // One known decoding is checked first, so a wrong code page fails here and not as a long run
    // of byte mismatches in the loop.
    QCOMPARE(SystemCodePage::decode("\xC0"), QStringLiteral("А"));
    for (int b = 0; b < 256; ++b) {
        const QString c = SystemCodePage::decode(QByteArray(1, char(b)));
        // Bytes that do not decode to exactly one character have no delimiter status to check.
        if (c.size() != 1)
            continue;
        // The failure message names the byte, so a mismatch points straight at the code that
        // differs.
        QVERIFY2(Markup::IsDelimiter(c[0]) == codes.contains(b), qPrintable(QString::number(b)));
    }
    // Characters are also tested directly: Ё counts as a delimiter and ё does not, while a tab and
    // a character outside the code page count as neither.
    QVERIFY(Markup::IsDelimiter(QChar(0x0401))); // Ё
    QVERIFY(!Markup::IsDelimiter(QChar(0x0451))); // ё
    QVERIFY(!Markup::IsDelimiter(u'\t'));
    QVERIFY(!Markup::IsDelimiter(QChar(0x4E2D))); // outside the code page
}

void tst_markup::keywordList()
{
    const QStringList &list = Tags::KeywordList();
    // The size of 37 counts repeated entries, because "left" and "right" each appear twice.
    QCOMPARE(list.size(), 37);
    QCOMPARE(list.first(), "br");
    QCOMPARE(list.last(), "overline");
    QCOMPARE(list.count("left"), 2);
    QCOMPARE(list.count("right"), 2);
    QVERIFY(list.contains("line-throught"));
}

void tst_markup::splitRun_data()
{
    QTest::addColumn<QString>("rest");
    QTest::addColumn<QString>("delims");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("left");
    // SplitRun takes the leading delimiters, then the following word, and leaves the rest in the
    // view: "^url^x" gives "^", then "url", with "^x" remaining.
    QTest::newRow("tag start") << "^url^x"
                               << "^"
                               << "url"
                               << "^x";
    QTest::newRow("word first") << "abc def"
                                << ""
                                << "abc"
                                << " def";
    QTest::newRow("delimiters only") << "^^^"
                                     << "^^^"
                                     << ""
                                     << "";
    QTest::newRow("empty") << ""
                           << ""
                           << ""
                           << "";
}

void tst_markup::splitRun()
{
    QFETCH(QString, rest);
    QFETCH(QString, delims);
    QFETCH(QString, word);
    QFETCH(QString, left);
    // r is both input and output and ends up holding what is left; d and w start empty and are
    // filled by the call.
    QStringView r = rest, d, w;
    Markup::SplitRun(r, d, w);
    QCOMPARE(d.toString(), delims);
    QCOMPARE(w.toString(), word);
    QCOMPARE(r.toString(), left);
}

void tst_markup::runs_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    QTest::newRow("link word") << "^url^"
                               << "[^]{url}[^]";
    QTest::newRow("case ignored") << "^URL^"
                                  << "[^]{URL}[^]";
    QTest::newRow("user link") << "^u:login^"
                               << "[^]{u}[:]login[^]";
    // An id written right after its letter stays one plain word and is not a keyword, so "r123" is
    // not split.
    QTest::newRow("id joined to word") << "^r123^"
                                       << "[^]r123[^]";
    QTest::newRow("number") << "123"
                            << "<123>";
    QTest::newRow("digits then letter") << "12a"
                                        << "12a";
    // The hyphen is a delimiter, so "line-throught" in a line becomes two words even though the
    // keyword list holds it whole.
    QTest::newRow("hyphen splits line-throught") << "^line-throught^"
                                                 << "[^]line[-]throught[^]";
    QTest::newRow("original-size format with id") << "^jpgo12345^"
                                                  << "[^]jpgo12345[^]";
    QTest::newRow("original-size format alone") << "jpgo"
                                                << "{jpgo}";
    QTest::newRow("delimiters only") << "^^^"
                                     << "[^^^]";
    QTest::newRow("empty line") << ""
                                << "";
    // Because Ё is a delimiter, a word that starts with it is cut into a delimiter run and a word.
    QTest::newRow("capital io is a delimiter") << "Ёлка"
                                               << "[Ё]лка";
    QTest::newRow("small io is a letter") << "ёлка"
                                          << "ёлка";
    QTest::newRow("tab is not a delimiter") << "a\tb"
                                            << "a\tb";
    QTest::newRow("underscore and at sign join words") << "a_b@c"
                                                       << "a_b@c";
    // Hex colour "FFFFFF" is a plain word because it holds letters, while "100" and "000000" are
    // all digits and so count as numbers.
    QTest::newRow("running line")
            << "^run:Scroll:FFFFFF:left:100:000000^Hi^"
            << "[^]{run}[:]{Scroll}[:]FFFFFF[:]{left}[:]<100>[:]<000000>[^]Hi[^]";
    QTest::newRow("trailing delimiters") << "br. "
                                         << "{br}[. ]";
}

void tst_markup::runs()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(picture(line), expected);
}

void tst_markup::runsOfAStretch_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("tags") << "^url^http://x.example^Home^ 12 ^br^";
    QTest::newRow("delimiters at both ends") << "^^a^^";
    QTest::newRow("one word") << "jpgo";
    QTest::newRow("capital io") << "Ёлка^Ёж";
}

// Every stretch of the line gets exactly the runs of the whole line that reach into it.
void tst_markup::runsOfAStretch()
{
    QFETCH(QString, line);
    const QList<Run> all = Markup::runs(line);
    // from runs up to line.size(), but the inner loop is then empty, so only stretches of one or
    // more characters are tested.
    for (qsizetype from = 0; from <= line.size(); ++from) {
        for (qsizetype to = from + 1; to <= line.size(); ++to) {
            QList<Run> expected;
            // The test uses half-open overlap: in "^^a^^" the stretch 2..3 holds only "a", and
            // 1..3 also takes the "^^" that starts at 0.
            for (const Run &r : all)
                if (r.start < to && r.start + r.length > from)
                    expected.append(r);
            QVERIFY2(Markup::runs(line, from, to) == expected,
                     qPrintable(QString("%1..%2").arg(from).arg(to)));
        }
    }
    // Bounds that lie outside the line are clamped to it, so the whole line's runs come back.
    QVERIFY(Markup::runs(line, -5, line.size() + 5) == all);
}

void tst_markup::isNumber_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("number");
    QTest::newRow("digits") << "0123456789" << true;
    // An empty word counts as a number, since it has no character that is not an ASCII digit.
    QTest::newRow("empty") << "" << true;
    QTest::newRow("arabic-indic digits are not") << QString(QChar(0x0661)) << false;
    QTest::newRow("sign") << "-1" << false;
}

void tst_markup::isNumber()
{
    QFETCH(QString, word);
    QFETCH(bool, number);
    QCOMPARE(Markup::IsNumber(word), number);
}

QTEST_GUILESS_MAIN(tst_markup)
#include "tst_markup.moc"

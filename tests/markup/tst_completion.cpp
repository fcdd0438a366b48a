/*
 * Checks the completion helpers against fixed tables. tagFor turns a typed tag word into the text
 * to insert and a caret offset inside that text. opensHead tells whether a caret character starts
 * a tag's head. canBeginWord tells whether typed text may still be the start of a tag word.
 * everyWordGivesOneWholeTag ties completion to the grammar by reading each inserted text back as a
 * single tag. Each data function fills rows that its namesake test fetches by column name.
 */
#include "completion.h"
#include "grammar.h"

#include <QtTest>

class tst_completion : public QObject
{
    Q_OBJECT
private slots:
    void tagFor_data();
    void tagFor();
    void everyWordGivesOneWholeTag();
    void opensHead_data();
    void opensHead();
    void canBeginWord_data();
    void canBeginWord();
};

void tst_completion::tagFor_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    // caret is an offset into text. For "^br^" it is 4, after the closing caret, because a line
    // break has nothing to fill in.
    QTest::newRow("line break") << "br"
                                << "^br^" << 4;
    // In "^url^^^" the caret 5 falls just after "^url^", which is where the address goes, before
    // the next caret.
    QTest::newRow("link: the address next") << "url"
                                            << "^url^^^" << 5;
    QTest::newRow("running line: its text next") << "run"
                                                 << "^run:Scroll:FFFFFF:Left:10:000000^^" << 34;
    // The running line's type word completes to a run tag of that type. The caret is 33 here
    // against 34 above because "Slide" is one letter shorter than "Scroll", so the gap between the
    // last two carets moves left by one.
    QTest::newRow("running line by its type") << "slide"
                                              << "^run:Slide:FFFFFF:Left:10:000000^^" << 33;
    QTest::newRow("user: the login next") << "u"
                                          << "^u:^" << 3;
    QTest::newRow("rubric: the ID next") << "r"
                                         << "^r^" << 2;
    QTest::newRow("article: the ID next") << "text"
                                          << "^text^" << 5;
    QTest::newRow("picture: the ID next") << "jpeg"
                                          << "^jpeg^^" << 5;
    // A trailing o stays in the head, so the caret still lands right after the five-character head
    // "^pngo".
    QTest::newRow("picture at its size") << "pngo"
                                         << "^pngo^^" << 5;
    QTest::newRow("format word") << "line-throught"
                                 << "^line-throught^" << 15;
    // The case of the typed word is dropped: BR gives the same lower-case tag as br.
    QTest::newRow("any case") << "BR"
                              << "^br^" << 4;
    // An unknown word gives empty text and caret 0. everyWordGivesOneWholeTag rules this out for
    // every word the grammar knows.
    QTest::newRow("unknown word") << "bodl"
                                  << "" << 0;
}

void tst_completion::tagFor()
{
    QFETCH(QString, word);
    QFETCH(QString, text);
    QFETCH(int, caret);
    const Completion::Insertion insertion = Completion::tagFor(word);
    QCOMPARE(insertion.text, text);
    QCOMPARE(insertion.caret, caret);
}

void tst_completion::everyWordGivesOneWholeTag()
{
    // The grammar reads each completion as one tag of the word offered.
    for (const QString &word : Grammar::tagWords()) {
        const Completion::Insertion insertion = Completion::tagFor(word);
        QVERIFY2(!insertion.text.isEmpty(), qPrintable(word));
        // The caret must fall inside the inserted text or at its end, never at offset 0.
        QVERIFY(insertion.caret > 0 && insertion.caret <= insertion.text.size());
        const QList<Grammar::Tag> tags = Grammar::read(insertion.text);
        QVERIFY2(tags.size() == 1, qPrintable(word));
        // The single tag must span the whole insertion, so no character of the completion is left
        // outside it.
        QCOMPARE(tags[0].whole.length, insertion.text.size());
        // These three type words complete to a run tag, so the grammar reads them back under run
        // and not as themselves.
        const bool runType = word == "scroll" || word == "slide" || word == "alternate";
        // The grammar keeps a picture's trailing o as a flag apart from its word, so it is added
        // back before comparing with words such as pngo.
        const QString read = tags[0].word + (tags[0].original ? "o" : "");
        QCOMPARE(read, runType ? QString("run") : word);
    }
}

void tst_completion::opensHead_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("opens");
    // The caret in question is the last character.
    QTest::newRow("start of the line") << "^" << true;
    QTest::newRow("after text") << "Привет ^" << true;
    QTest::newRow("after a whole tag") << "a^br^^" << true;
    // This caret closes the head "^bold", so it opens nothing.
    QTest::newRow("closing a head") << "^bold^" << false;
    QTest::newRow("closing a link's address") << "^url^http://x^" << false;
    QTest::newRow("closing a link's text") << "^url^http://x^text^" << false;
    QTest::newRow("after a whole link") << "^url^http://x^text^^" << true;
    QTest::newRow("closing a running line's text")
            << "^run:Scroll:FFFFFF:Left:10:000000^go^" << false;
    QTest::newRow("after a lone colour code") << "FFFFFF ^" << true;
}

void tst_completion::opensHead()
{
    QFETCH(QString, line);
    QFETCH(bool, opens);
    QCOMPARE(Completion::opensHead(line, line.size() - 1), opens);
    // Text after the caret does not change the answer.
    QCOMPARE(Completion::opensHead(line + "url^x^", line.size() - 1), opens);
}

void tst_completion::canBeginWord_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("can");
    QTest::newRow("nothing yet") << "" << true;
    QTest::newRow("letters") << "Ur" << true;
    QTest::newRow("hyphen") << "line-th" << true;
    // Only letters and hyphens keep a word possible. A blank, colon, caret, digit or Cyrillic
    // letter rules it out, while an empty string still can begin one.
    QTest::newRow("blank") << "ur " << false;
    QTest::newRow("colon") << "u:" << false;
    QTest::newRow("caret") << "br^" << false;
    QTest::newRow("digit") << "r1" << false;
    QTest::newRow("Cyrillic") << "бр" << false;
}

void tst_completion::canBeginWord()
{
    QFETCH(QString, typed);
    QFETCH(bool, can);
    QCOMPARE(Completion::canBeginWord(typed), can);
}

QTEST_GUILESS_MAIN(tst_completion)
#include "tst_completion.moc"

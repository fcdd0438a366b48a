/*
 * Tests the markup grammar by turning its output into short lines of text and comparing them with
 * expected lists. pictureOfTags renders each tag found by Grammar::read as its kind, word, o flag,
 * values and content. pictureOfProblems renders each finding of Grammar::problems as a name, the
 * marked text and an optional detail. The tables check tag reading and problem finding, and a page
 * built from the Tags writers must show no problem. nearestTagWord is checked on spelling slips,
 * and randomPages checks ordering and spelling invariants over many generated pages.
 */
#include "grammar.h"
#include "tags.h"
#include "words.h"

#include <QRandomGenerator>
#include <QtTest>

using Grammar::Kind;
using Grammar::Problem;

namespace {

// Maps each problem to the short name that starts an expected line. A value not named in the
// switch falls through to "?".
const char *name(Problem p)
{
    switch (p) {
    case Problem::UnclosedHead: return "unclosed head";
    case Problem::UnknownTag: return "unknown tag";
    case Problem::ContentUnclosed: return "text unclosed";
    case Problem::ContentRunsOver: return "runs over";
    case Problem::StrayCaret: return "stray caret";
    case Problem::RunValues: return "run values";
    case Problem::RunType: return "run type";
    case Problem::RunDirection: return "run direction";
    case Problem::RunDuration: return "run duration";
    case Problem::Color: return "colour";
    case Problem::LoneColor: return "lone colour";
    case Problem::LineFormat: return "line format";
    case Problem::NoId: return "no id";
    case Problem::IdNotNumber: return "id not number";
    case Problem::Width: return "width";
    case Problem::NoLogin: return "no login";
    case Problem::EmptyAddress: return "empty address";
    case Problem::BlankInAddress: return "blank in address";
    case Problem::AddressScheme: return "address scheme";
    }
    return "?";
}

// Each problem as "what: the marked text", with " -> detail" when it offers one.
QStringList pictureOfProblems(const QString &text)
{
    QStringList out;
    for (const Grammar::Finding &f : Grammar::problems(text)) {
        // The span indexes the checked text, so mid returns exactly the characters the finding
        // marks, e.g. "bodl" for that word in "^bodl^".
        QString line = QLatin1String(name(f.problem)) + QLatin1String(": ")
                + text.mid(f.span.start, f.span.length);
        // When a finding has a detail, it is appended after an arrow, e.g. "unknown tag: bodl ->
        // ^bold^".
        if (!f.detail.isEmpty())
            line += QLatin1String(" -> ") + f.detail;
        out.append(line);
    }
    return out;
}

// Maps each tag kind to the name that opens each line of pictureOfTags. A value not named in the
// switch falls through to "?".
const char *name(Kind k)
{
    switch (k) {
    case Kind::LineBreak: return "break";
    case Kind::Rule: return "rule";
    case Kind::UserLink: return "user";
    case Kind::RubricLink: return "rubric";
    case Kind::FileLink: return "file";
    case Kind::ArticleLink: return "article";
    case Kind::Alignment: return "align";
    case Kind::FontStyle: return "style";
    case Kind::ColorCode: return "colour";
    case Kind::Link: return "link";
    case Kind::Image: return "image";
    case Kind::ImageWithWidth: return "image+width";
    case Kind::ImageLink: return "image link";
    case Kind::RunningLine: return "run";
    case Kind::LineFormat: return "line format";
    case Kind::Unknown: return "unknown";
    }
    return "?";
}

// Each tag as "kind word (values) [content]".
QStringList pictureOfTags(const QString &text)
{
    QStringList out;
    for (const Grammar::Tag &t : Grammar::read(text)) {
        QString line = QLatin1String(name(t.kind));
        if (!t.word.isEmpty())
            line += u' ' + t.word;
        // The o flag is printed apart from the word, so "^jpgo12345^" shows as "image jpg o".
        if (t.original)
            line += QLatin1String(" o");
        QStringList values;
        for (const Grammar::Span &v : t.values)
            values.append(text.mid(v.start, v.length));
        // Values are joined with | inside parentheses, e.g. "(7|64)" for a picture's id and width.
        if (!values.isEmpty())
            line += QLatin1String(" (") + values.join(u'|') + u')';
        // Each content span gets its own brackets, so a zero-length span would print as "[]".
        for (const Grammar::Span &c : t.content)
            line += QLatin1String(" [") + text.mid(c.start, c.length) + u']';
        out.append(line);
    }
    return out;
}

} // namespace

class tst_grammar : public QObject
{
    Q_OBJECT
private slots:
    void tags_data();
    void tags();
    void problems_data();
    void problems();
    void everyTagTheProgramWritesIsClean();
    void nearestTagWord_data();
    void nearestTagWord();
    void randomPages();
};

void tst_grammar::tags_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("tags");
    // Tag words match in any case but print in lower case: "^HR^" reads as "rule hr".
    QTest::newRow("words") << "^br^^HR^^Left^^bold^^n^"
                           << QStringList{ "break br", "rule hr", "align left", "style bold",
                                           "style n" };
    // Site links carry their value after the word: the login after "u:", and the number straight
    // after r, f or text.
    QTest::newRow("site links") << "^u:vasya^^r12^^f7^^text311655^"
                                << QStringList{ "user u (vasya)", "rubric r (12)", "file f (7)",
                                                "article text (311655)" };
    QTest::newRow("link") << "a ^url^http://x.example^Дом^ b"
                          << QStringList{ "link url (http://x.example) [Дом]" };
    // In "^jpgo12345^", the o after jpg is the flag and 12345 is the id. A ":64" after the id
    // makes the picture an image with width, holding both as values.
    QTest::newRow("pictures") << "^jpgo12345^Закат^^png7:64^t^"
                              << QStringList{ "image jpg o (12345) [Закат]",
                                              "image+width png (7|64) [t]" };
    // A picture word as a link's text turns the pair into one image link, whose values are the
    // address and the picture id.
    QTest::newRow("picture that links")
            << "^url^http://x.example^gif42^title^"
            << QStringList{ "image link url (http://x.example|42) [title]" };
    QTest::newRow("running line") << "^run:Scroll:FFFFFF:left:100:000000^Привет^"
                                  << QStringList{
                                         "run run (Scroll|FFFFFF|left|100|000000) [Привет]"
                                     };
    // A line format has no closing caret, so "Hello" after it is plain text, not content. The #
    // marks are not part of the colour values.
    QTest::newRow("line format, text after it")
            << "^center:#white:#black^Hello" << QStringList{ "line format center (white|black)" };
    // Six hex characters standing alone form a colour tag with no word, values or content. The
    // next row shows that six decimal digits give no tag at all.
    QTest::newRow("colour code alone") << "red FF0000." << QStringList{ "colour" };
    QTest::newRow("six digits are a number") << "tel 123456" << QStringList{};
    // The caret after "a" closes the link's text, and what follows is read as one unknown tag.
    QTest::newRow("a text's caret ends it")
            << "^url^http://x^a^b^c" << QStringList{ "link url (http://x) [a]", "unknown" };
}

void tst_grammar::tags()
{
    QFETCH(QString, text);
    QFETCH(QStringList, tags);
    QCOMPARE(pictureOfTags(text), tags);
}

void tst_grammar::problems_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("problems");

    // Each expected line is what pictureOfProblems prints. Here the misspelt word gets its nearest
    // tag as detail. The link lacks the caret after its text, so it is marked from its head to the
    // end of the page.
    QTest::newRow("misspelt word and a link's lost caret")
            << "^bodl^Привет ^url^http://example.org^ссылка"
            << QStringList{ "unknown tag: bodl -> ^bold^",
                            "text unclosed: ^url^http://example.org^ссылка" };
    QTest::newRow("unknown word, nothing near") << "a^foo^b" << QStringList{ "unknown tag: foo" };
    // An empty head has no word to mark, so both of its carets are marked.
    QTest::newRow("empty head") << "a ^^ b" << QStringList{ "unknown tag: ^^" };
    // Although completion turns scroll into a run tag, scroll is no tag word on its own.
    QTest::newRow("keyword that is no tag") << "^scroll^" << QStringList{ "unknown tag: scroll" };
    // An unclosed head is marked only up to the blank ("^bolder"), not to the end of the page.
    QTest::newRow("head never closed")
            << "a ^bolder text" << QStringList{ "unclosed head: ^bolder" };
    QTest::newRow("address never closed")
            << "^url^http://x.exa" << QStringList{ "text unclosed: ^url^http://x.exa" };
    QTest::newRow("title never closed")
            << "^jpg12345^Sunset" << QStringList{ "text unclosed: ^jpg12345^Sunset" };
    // The link's text has no closing caret before the line break, so it takes the first caret of
    // ^br^. The detail names the tag it ran into.
    QTest::newRow("text takes the next tag's caret")
            << "^url^http://x^ссылка ^br^дальше"
            << QStringList{ "runs over: ^url^http://x^ссылка ^ -> ^br^" };
    // Once the text closes at "a^", the caret after "b" has no head to belong to.
    QTest::newRow("caret typed inside a link's text")
            << "^url^http://x^a^b^" << QStringList{ "stray caret: b^" };
    QTest::newRow("caret typed inside a login")
            << "^u:lo^gin^ end" << QStringList{ "stray caret: gin^" };
    // A run head needs five values after run. Four values, or none at all, gives one run values
    // finding over the head's text.
    QTest::newRow("running line, four values")
            << "^run:Scroll:FFFFFF:left:100^t^"
            << QStringList{ "run values: run:Scroll:FFFFFF:left:100" };
    QTest::newRow("running line, bare") << "^run^t^" << QStringList{ "run values: run" };
    // With five values present, each wrong one is a finding of its own, in value order: type,
    // direction, duration, then the second colour.
    QTest::newRow("running line, wrong words")
            << "^run:Roll:FFFFFF:up:ten:pitch^t^"
            << QStringList{ "run type: Roll", "run direction: up", "run duration: ten",
                            "colour: pitch" };
    // Three hex digits do not make a colour. The later colour-names row shows that names such as
    // Navy or white do pass.
    QTest::newRow("running line, short colour")
            << "^run:slide:FFF:Right:5:000000^t^" << QStringList{ "colour: FFF" };
    // A line format needs two colours after the alignment. With one colour, the whole head is
    // marked.
    QTest::newRow("line format, one colour")
            << "^left:#FF0000^x" << QStringList{ "line format: left:#FF0000" };
    QTest::newRow("line format, a word that is no colour")
            << "^left:#reddish:#000000^x" << QStringList{ "colour: reddish" };
    // A six-character code standing apart from other characters is flagged, all zeros included.
    // Joined to letters, as two rows below, it is no code.
    QTest::newRow("lone colour code") << "red FF0000 text" << QStringList{ "lone colour: FF0000" };
    QTest::newRow("black alone") << "000000" << QStringList{ "lone colour: 000000" };
    QTest::newRow("colour inside a word is no code") << "xFF0000 FF0000x" << QStringList{};
    QTest::newRow("picture without id") << "^jpg^t^" << QStringList{ "no id: jpg" };
    QTest::newRow("picture id with a letter")
            << "^jpg12a^t^" << QStringList{ "id not number: 12a" };
    QTest::newRow("width that is no number") << "^jpg1:wide^t^" << QStringList{ "width: wide" };
    // An empty width has no width text to mark, so the picture part "jpg1:" is marked instead.
    QTest::newRow("empty width") << "^jpg1:^t^" << QStringList{ "width: jpg1:" };
    // A rubric without id marks the whole tag with its carets, while a picture without id marks
    // only its word.
    QTest::newRow("rubric without id") << "^r^" << QStringList{ "no id: ^r^" };
    QTest::newRow("user without login") << "^u:^" << QStringList{ "no login: ^u:^" };
    QTest::newRow("empty address") << "^url^^t^" << QStringList{ "empty address: ^url^^" };
    QTest::newRow("blank in address")
            << "^url^http://a b^t^" << QStringList{ "blank in address: http://a b" };
    QTest::newRow("address without a scheme")
            << "^url^vextori.example/dnevnik^Дневник^"
            << QStringList{ "address scheme: vextori.example/dnevnik" };
    QTest::newRow("address from www") << "^url^www.vextori.example^сайт^"
                                      << QStringList{ "address scheme: www.vextori.example" };
    QTest::newRow("file transfer address") << "^url^ftp://files.example^файлы^"
                                           << QStringList{ "address scheme: ftp://files.example" };
    QTest::newRow("path on the site") << "^url^/vx?rid=32&id=60907^jpg1^t^"
                                      << QStringList{ "address scheme: /vx?rid=32&id=60907" };
    QTest::newRow("address without a host")
            << "^url^http:///etc^t^" << QStringList{ "address scheme: http:///etc" };
    QTest::newRow("scheme in capitals")
            << "^url^HTTPS://X.EXAMPLE^t^^url^MailTo:a@x^t^" << QStringList{};
    // Both problems of one address are reported, the blank before the scheme.
    QTest::newRow("blank and no scheme")
            << "^url^ftp://a b^t^"
            << QStringList{ "blank in address: ftp://a b", "address scheme: ftp://a b" };
    // Hex digits at the start are not enough: a value is only a colour if it is exactly six hex
    // digits or a colour name.
    QTest::newRow("running line, words that are no colour")
            << "^run:Scroll:FFdHiFstFFF:left:4:eeeeeeeurl^x^"
            << QStringList{ "colour: FFdHiFstFFF", "colour: eeeeeeeurl" };
    QTest::newRow("colour names") << "^run:Scroll:Navy:left:4:white^x^^left:#RED:#ffff00^t"
                                  << QStringList{};
    // The marked text keeps the blank ("hr "), but the suggestion is built from the word without
    // it.
    QTest::newRow("blank in a head is no part of its word")
            << "^hr ^" << QStringList{ "unknown tag: hr  -> ^hr^" };
    QTest::newRow("blank inside a word")
            << "^bo ld^" << QStringList{ "unknown tag: bo ld -> ^bold^" };
    // The detail shortens a long suggestion: the head keeps all 100 quotes in the marked text, but
    // the suggestion "^bold" keeps only 32 of them, then an ellipsis and the closing caret.
    QTest::newRow("long head quoted short")
            << "^bolt" + QString(100, u'"') + "^"
            << QStringList{ "unknown tag: bolt" + QString(100, u'"') + " -> ^bold"
                            + QString(32, u'"') + QChar(0x2026) + "^" };
    // The two literals are joined into one string, so the link's text is "twolines" and the tag
    // reads whole with no finding.
    QTest::newRow("tag across the joined lines") << "^url^http://x^two"
                                                    "lines^"
                                                 << QStringList{};
}

void tst_grammar::problems()
{
    QFETCH(QString, text);
    QFETCH(QStringList, problems);
    QCOMPARE(pictureOfProblems(text), problems);
}

void tst_grammar::everyTagTheProgramWritesIsClean()
{
    // Ordinary values, as the commands and the dialogs' first state write them.
    const QString page = Tags::br() + Tags::hr() + Tags::userLink("vasya") + Tags::rubricLink("12")
            + Tags::fileLink("7") + Tags::articleLink("311655") + Tags::left() + Tags::center()
            + Tags::right() + Tags::justify() + Tags::bolder() + Tags::italic() + Tags::underline()
            + Tags::lineThrought() + Tags::normal() + Tags::lighter() + Tags::bold()
            + Tags::overline() + Tags::blink() + Tags::noFormat()
            + Tags::link("http://x.example", "Дом") + Tags::link("mailto:a@x.example", "мне")
            + Tags::image("jpg", false, "12345", "Закат") + Tags::image("gif", true, "42", "")
            + Tags::imageWithWidth("png", false, "7", "64", "t")
            + Tags::imageLink("http://x.example", "jpeg", true, "9", "t")
            + Tags::runningLine("Scroll", "FFFFFF", "left", "100", "000000", "Привет")
            + Tags::runningLine("Alternate", "00FF00", "right", "5", "FF0000", "")
            + Tags::lineFormat("center", "white", "black", "Hello")
            + Tags::lineFormat(Tags::alignment(0), "FFFFFF", "black", "");
    // Any finding fails the comparison, and the actual list then shows which writer's text the
    // grammar rejects.
    QCOMPARE(pictureOfProblems(page), QStringList());
}

void tst_grammar::nearestTagWord_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("nearest");
    // Each misspelt word differs from a tag word by a swap, an extra letter, a spelling variant or
    // case. The answer is lower case.
    QTest::newRow("letters swapped") << "bodl"
                                     << "bold";
    QTest::newRow("one letter more") << "urll"
                                     << "url";
    QTest::newRow("British spelling") << "centre"
                                      << "center";
    QTest::newRow("upper case") << "ITALIK"
                                << "italic";
    QTest::newRow("short word, one slip") << "bt"
                                          << "br";
    // When no tag word is near, or the word is a single letter, the answer is an empty string.
    QTest::newRow("nothing near") << "zzzz"
                                  << "";
    QTest::newRow("one letter") << "x"
                                << "";
}

void tst_grammar::nearestTagWord()
{
    QFETCH(QString, word);
    QFETCH(QString, nearest);
    QCOMPARE(Grammar::nearestTagWord(word), nearest);
}

// Pages of random tags, pieces and stray carets: the reading covers the text
// in order, and spelling sees only plain text and the tags' content.
void tst_grammar::randomPages()
{
    // The caret is listed twice, so it is drawn twice as often as any other piece, giving more
    // heads and stray carets.
    const QStringList pieces = { "^",        "^",     ":",    "#",  " ",      "url",    "br",
                                 "run",      "jpg",   "12",   "o",  "FF0000", "Scroll", "left",
                                 "http://x", "слово", "word", "u:", "text",   "\t",     "white" };
    // A fixed seed makes every run build the same 3000 pages, and each failure prints its page, so
    // a failure can be reproduced.
    QRandomGenerator random(20261217);
    for (int round = 0; round < 3000; ++round) {
        QString page;
        // bounded(1, 30) gives 1 to 29 pieces, so a page is never empty.
        const int count = random.bounded(1, 30);
        for (int i = 0; i < count; ++i)
            page += pieces[random.bounded(int(pieces.size()))];
        const QList<Grammar::Tag> tags = Grammar::read(page);
        qsizetype end = 0;
        QList<Grammar::Span> markup; // heads and values: never a word to check
        for (const Grammar::Tag &t : tags) {
            // Tags must come in reading order and never overlap. Each starts at or after the
            // previous tag's end, stays inside the page and is not empty.
            QVERIFY2(t.whole.start >= end && t.whole.end() <= page.size() && t.whole.length > 0,
                     qPrintable(page));
            end = t.whole.end();
            // A colour code's head is not added to the markup list, so only its picture and values
            // count as markup here.
            if (t.kind != Kind::ColorCode)
                markup.append(t.head);
            markup.append(t.picture);
            for (const Grammar::Span &v : t.values)
                markup.append(v);
            for (const Grammar::Finding &f : t.findings)
                QVERIFY2(f.span.start >= 0 && f.span.end() <= page.size(), qPrintable(page));
        }
        // No word offered for spelling may overlap any head, picture or value span. Touching at an
        // edge is allowed, because a word starting exactly at a span's end passes.
        for (const Words::Word &w : Words::checkableWords(page)) {
            for (const Grammar::Span &m : markup)
                QVERIFY2(w.start >= m.end() || w.start + w.length <= m.start,
                         qPrintable(page + " word " + page.mid(w.start, w.length)));
        }
    }
}

QTEST_GUILESS_MAIN(tst_grammar)
#include "tst_grammar.moc"

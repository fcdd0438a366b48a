/*
 * Checks the HTML preview that Preview::render makes from a page of caret-delimited tags. Small
 * helpers build the markup expected for one line, a styled span, a slip mark, a picture and a
 * running line, and body() cuts the rendered document down to what lies inside <body>. Data-driven
 * slots compare whole bodies for tags, slips and escaping, and others check the security policy
 * header, size limits, caret placement and interface words. Seeded random pages check the renderer
 * against the Grammar checker and against a reading the caller passes in.
 */
#include "catalogue.h"
#include "grammar.h"
#include "preview.h"
#include "tags.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Shared by options() and picture(), so the src expected in a row is built from the same store the
// render used.
const QString Store = QStringLiteral("http://img.example");

// Options for most tests: defaults except the image store, without which picture tags could not
// resolve to an address.
Preview::Options options()
{
    Preview::Options o;
    o.imageStore = Store;
    return o;
}

// What the page renders to inside the body, without the note on a cut page.
QString body(const QString &html)
{
    // "<body>" is six characters long, so from lands on the first character after the tag. This
    // assumes the document has a body tag.
    const qsizetype from = html.indexOf(QLatin1String("<body>")) + 6;
    // When the page was cut, the body ends at the note rather than at </body>, so comparisons see
    // only the rendered text.
    qsizetype to = html.indexOf(QLatin1String("<p class=\"cut\">"));
    if (to < 0)
        to = html.lastIndexOf(QLatin1String("</body>"));
    return html.mid(from, to - from);
}

QString body(const QString &text, const Preview::Options &o)
{
    return body(Preview::render(text, o));
}

// An empty style leaves out the style attribute entirely: line("a") gives <div class="l">a</div>,
// while line("x", "text-align:left;") adds style="text-align:left;".
QString line(const QString &inner, const QString &style = QString())
{
    return QStringLiteral("<div class=\"l\"")
            + (style.isEmpty() ? QString() : QStringLiteral(" style=\"") + style + u'"') + u'>'
            + inner + QStringLiteral("</div>");
}

QString span(const QString &style, const QString &inner)
{
    return QStringLiteral("<span style=\"") + style + QStringLiteral("\">") + inner
            + QStringLiteral("</span>");
}

// The why text becomes the title of the mark, which is how each slip row checks the exact message
// as well as the stretch that was marked.
QString slip(const QString &why, const QString &inner)
{
    return QStringLiteral("<span class=\"slip\" title=\"") + why + QStringLiteral("\">") + inner
            + QStringLiteral("</span>");
}

// For the o variants the class becomes "pic orig". Extra is written just before the closing '>',
// so a width row passes " width=\"64\"".
QString picture(const QString &id, const QString &title, const QString &extra = QString(),
                bool original = false)
{
    return QStringLiteral("<img class=\"pic") + (original ? QStringLiteral(" orig") : QString())
            + QStringLiteral("\" src=\"") + Tags::imagePreviewAddress(Store, id)
            + QStringLiteral("\" alt=\"") + title + QStringLiteral("\" title=\"") + title + u'"'
            + extra + u'>';
}

// The outer span carries the box colours as inline style. The inner span carries the mode and
// direction classes, such as "scroll left", and the iteration count, which is "infinite" when the
// duration is not a number.
QString run(const QString &classes, const QString &count, const QString &box, const QString &text)
{
    return QStringLiteral("<span class=\"run\" style=\"") + box
            + QStringLiteral("\"><span class=\"") + classes
            + QStringLiteral("\" style=\"animation-iteration-count:") + count
            + QStringLiteral("\">") + text + QStringLiteral("</span></span>");
}

// One form of each word of the highlighter's keyword list, as a page uses it.
const QHash<QString, QString> &keywordForms()
{
    // Keys must cover every word of Tags::KeywordList(), or everyKeywordRendersAsMarkup_data
    // fails. Words such as scroll, slide and alternate are only valid inside a run tag, so their
    // forms are run tags. The form for n opens a style first so that n has something to end.
    static const QHash<QString, QString> forms = {
        { "br", "a^br^b" },
        { "u", "^u:vasya^" },
        { "r", "^r12^" },
        { "f", "^f12^" },
        { "url", "^url^http://x.example^x^" },
        { "run", "^run:Scroll:FFFFFF:left:100:000000^x^" },
        { "scroll", "^run:Scroll:FFFFFF:left:1:000000^x^" },
        { "slide", "^run:Slide:FFFFFF:left:1:000000^x^" },
        { "alternate", "^run:Alternate:FFFFFF:right:1:000000^x^" },
        { "left", "^left^x" },
        { "right", "^right^x" },
        { "jpg", "^jpg12345^x^" },
        { "jpeg", "^jpeg12345^x^" },
        { "gif", "^gif12345^x^" },
        { "png", "^png12345^x^" },
        { "jpgo", "^jpgo12345^x^" },
        { "jpego", "^jpego12345^x^" },
        { "gifo", "^gifo12345^x^" },
        { "pngo", "^pngo12345^x^" },
        { "hr", "a^hr^b" },
        { "center", "^center^x" },
        { "justify", "^justify^x" },
        { "n", "^bolder^a^n^b" },
        { "bold", "^bold^x" },
        { "italic", "^italic^x" },
        { "underline", "^underline^x" },
        { "serif", "^serif^x" },
        { "arial", "^arial^x" },
        { "text", "^text12^" },
        { "bolder", "^bolder^x" },
        { "lighter", "^lighter^x" },
        { "normal", "^normal^x" },
        { "line-throught", "^line-throught^x" },
        { "blink", "^blink^x" },
        { "overline", "^overline^x" },
    };
    return forms;
}

} // namespace

// QtTest runs each private slot as a test, and a slot named X_data supplies the rows that X
// fetches with QFETCH.
class tst_preview : public QObject
{
    Q_OBJECT
private slots:
    void cleanPagesShowNoCaret();
    void tags_data();
    void tags();
    void everyKeywordRendersAsMarkup_data();
    void everyKeywordRendersAsMarkup();
    void slips_data();
    void slips();
    void escaping_data();
    void escaping();
    void policy_data();
    void policy();
    void longPageShowsItsStart();
    void caretPlace();
    void wordsOfTheInterface();
    void marksWhereTheCheckFindsProblems();
    void longTitleStaysWithinTheBudget();
    void rendersFromAReadingAsFromTheText();
};

void tst_preview::tags_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("rendered");

    // An empty page must render an empty body, with no empty line div.
    QTest::newRow("plain text") << "Привет" << line("Привет");
    QTest::newRow("empty page") << ""
                                << "";
    // A trailing br makes no empty line and a leading hr makes no empty line, but two br in a row
    // do leave one empty line between a and b.
    QTest::newRow("br at the end adds no line") << "a^br^" << line("a");
    QTest::newRow("hr at the start adds no line") << "^hr^a"
                                                  << "<hr>" + line("a");
    QTest::newRow("br breaks the line") << "a^br^b" << line("a") + line("b");
    QTest::newRow("two br leave an empty line") << "a^br^^br^b" << line("a") + line("") + line("b");
    QTest::newRow("hr") << "a^hr^b" << line("a") + "<hr>" + line("b");
    QTest::newRow("tag words ignore case") << "a^BR^b" << line("a") + line("b");

    QTest::newRow("left") << "^left^x" << line("x", "text-align:left;");
    QTest::newRow("center") << "^center^x" << line("x", "text-align:center;");
    QTest::newRow("right") << "^right^x" << line("x", "text-align:right;");
    QTest::newRow("justify") << "^justify^x" << line("x", "text-align:justify;");
    // An alignment tag sets the style of its own line and of every later line until n. In the n
    // row, a and b stay together on one centred line, and only c after the next br is plain.
    QTest::newRow("alignment holds for the next lines")
            << "^center^a^br^b"
            << line("a", "text-align:center;") + line("b", "text-align:center;");
    QTest::newRow("alignment in mid-line starts a line")
            << "a^right^b" << line("a") + line("b", "text-align:right;");
    QTest::newRow("n ends the alignment from the next line")
            << "^center^a^n^b^br^c" << line("ab", "text-align:center;") + line("c");

    QTest::newRow("bolder") << "^bolder^x" << line(span("font-weight:bolder;", "x"));
    QTest::newRow("bold") << "^bold^x" << line(span("font-weight:bold;", "x"));
    QTest::newRow("lighter") << "^lighter^x" << line(span("font-weight:lighter;", "x"));
    // The normal row checks that normal resets both weight and style once italic has been set.
    QTest::newRow("normal") << "^italic^^normal^x"
                            << line(span("font-weight:normal;font-style:normal;", "x"));
    QTest::newRow("italic") << "^italic^x" << line(span("font-style:italic;", "x"));
    QTest::newRow("underline") << "^underline^x" << line(span("text-decoration:underline;", "x"));
    QTest::newRow("line-throught")
            << "^line-throught^x" << line(span("text-decoration:line-through;", "x"));
    QTest::newRow("overline") << "^overline^x" << line(span("text-decoration:overline;", "x"));
    QTest::newRow("blink") << "^blink^x" << line("<span class=\"blink\">x</span>");
    QTest::newRow("serif") << "^serif^x" << line(span("font-family:serif;", "x"));
    QTest::newRow("arial") << "^arial^x" << line(span("font-family:Arial,sans-serif;", "x"));
    // Decorations add up into one text-decoration value ("underline overline"), and the other
    // properties are written in a fixed order in one span.
    QTest::newRow("styles add up")
            << "^bolder^^italic^^underline^^overline^x"
            << line(span("font-weight:bolder;font-style:italic;text-decoration:underline overline;",
                         "x"));
    // After n, b is written without any span, so all the styles are closed, not only the last one.
    QTest::newRow("n ends every style")
            << "^bolder^^italic^a^n^b"
            << line(span("font-weight:bolder;font-style:italic;", "a") + "b");
    QTest::newRow("a style goes on past br")
            << "^bolder^a^br^b"
            << line(span("font-weight:bolder;", "a")) + line(span("font-weight:bolder;", "b"));

    QTest::newRow("web link") << "^url^http://example.org^ссылка^"
                              << line("<a href=\"http://example.org\">ссылка</a>");
    // The & in the address is written as &amp; inside href.
    QTest::newRow("https link") << "^url^https://x.example/a?b=1&c=2^t^"
                                << line("<a href=\"https://x.example/a?b=1&amp;c=2\">t</a>");
    QTest::newRow("mail link") << "^url^mailto:someone@x.example^Write^"
                               << line("<a href=\"mailto:someone@x.example\">Write</a>");
    QTest::newRow("member")
            << "^u:vasya^"
            << line("<span class=\"site\" title=\"Страница пользователя на сайте\">vasya</span>");
    QTest::newRow("rubric") << "^r12^"
                            << line("<span class=\"site\" title=\"рубрика 12\">рубрика 12</span>");
    QTest::newRow("file") << "^f7^" << line("<span class=\"site\" title=\"файл 7\">файл 7</span>");
    QTest::newRow("article")
            << "^text311655^"
            << line("<span class=\"site\" title=\"статья 311655\">статья 311655</span>");

    QTest::newRow("picture") << "^jpg12345^Sunset^" << line(picture("12345", "Sunset"));
    QTest::newRow("picture, original size")
            << "^pngo12345^Sunset^" << line(picture("12345", "Sunset", {}, true));
    QTest::newRow("picture with width")
            << "^gif12345:64^Sunset^" << line(picture("12345", "Sunset", " width=\"64\""));
    QTest::newRow("picture with width, original")
            << "^jpego12345:64^Sunset^" << line(picture("12345", "Sunset", " width=\"64\"", true));
    QTest::newRow("picture link") << "^url^http://l.example^jpgo12345^Sunset^"
                                  << line("<a href=\"http://l.example\">"
                                          + picture("12345", "Sunset", {}, true) + "</a>");
    // With an empty title, alt falls back to the tag's own head (jpg12345) and title stays empty.
    QTest::newRow("picture without title shows its head")
            << "^jpg12345^^"
            << line("<img class=\"pic\" src=\"" + Tags::imagePreviewAddress(Store, "12345")
                    + "\" alt=\"jpg12345\" title=\"\">");
    // The id 123 is too short for the store, so no img is written. The title text is shown in a
    // nopic span instead, with the head as its title.
    QTest::newRow("picture id the store cannot have")
            << "^jpg123^Sunset^" << line("<span class=\"nopic\" title=\"jpg123\">Sunset</span>");

    QTest::newRow("running line, untouched dialog")
            << "^run:Scroll:FFFFFF:left:100:000000^Hello^"
            << line(run("scroll left", "100", "background:#FFFFFF;color:#000000;", "Hello"));
    QTest::newRow("running line, alternate right")
            << "^run:Alternate:FFFF00:right:3:0000FF^t^"
            << line(run("alternate right", "3", "background:#FFFF00;color:#0000FF;", "t"));
    // The mode is matched without regard to case, so "slide" gives the slide class. A duration
    // that is not a number still renders the run, as an endless one, but wrapped in a slip.
    QTest::newRow("running line, slide, endless")
            << "^run:slide:FFFFFF:left:abc:000000^t^"
            << line(slip("Длительность бегущей строки не число",
                         run("slide left", "infinite", "background:#FFFFFF;color:#000000;", "t")));
    // A colour with a semicolon is dropped from the style, so only color is set, and the run is
    // wrapped in a slip that names the colour rule.
    QTest::newRow("running line, bad colour left out")
            << "^run:Scroll:red;x:left:1:FF0000^t^"
            << line(slip("Цвет не код HTML из шести шестнадцатеричных цифр и не имя цвета (white, "
                         "red...)",
                         run("scroll left", "1", "color:#FF0000;", "t")));

    // A line format without a closing text part applies to the current line only: after br, x is
    // plain again.
    QTest::newRow("line format, untouched dialog")
            << "^center:#white:#black^Hello^br^x"
            << line("Hello", "text-align:center;background:white;color:black;") + line("x");
    QTest::newRow("line format, chosen colours")
            << "^right:#FFFF00:#0000FF^a^bolder^b"
            << line("a" + span("font-weight:bolder;", "b"),
                    "text-align:right;background:#FFFF00;color:#0000FF;");
    QTest::newRow("line format in mid-line starts a line")
            << "a^left:#white:#black^b"
            << line("a") + line("b", "text-align:left;background:white;color:black;");

    // Mixes alignment, a style, n, br and a link the way a new member would type them, so the tags
    // must combine as in the single rows.
    QTest::newRow("the member's first try")
            << "^center^^bolder^Привет^n^^br^^url^http://example.org^ссылка^"
            << line(span("font-weight:bolder;", "Привет"), "text-align:center;")
                    + line("<a href=\"http://example.org\">ссылка</a>");
}

void tst_preview::tags()
{
    QFETCH(QString, page);
    QFETCH(QString, rendered);
    QCOMPARE(body(page, options()), rendered);
}

void tst_preview::everyKeywordRendersAsMarkup_data()
{
    QTest::addColumn<QString>("page");
    QSet<QString> seen;
    // Walks the highlighter's own list, so adding a keyword there without a matching form here
    // fails the data step instead of going untested.
    for (const QString &word : Tags::KeywordList()) {
        const QByteArray name = word.toUtf8();
        if (!keywordForms().contains(word))
            QFAIL(qPrintable("no form for the keyword " + word));
        // "left" and "right" stand twice in the list; one row each.
        if (seen.contains(word))
            continue;
        seen.insert(word);
        QTest::newRow(name.constData()) << keywordForms().value(word);
    }
}

void tst_preview::everyKeywordRendersAsMarkup()
{
    QFETCH(QString, page);
    const QString html = body(page, options());
    // A slip or a caret left in the output would mean the keyword's form was not taken as markup.
    QVERIFY2(!html.contains("slip"), qPrintable(html));
    QVERIFY2(!html.contains('^'), qPrintable(html));
}

void tst_preview::slips_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("rendered");
    const QString unclosed = "Нет закрывающего знака ^";
    const QString textUnclosed = "Не хватает знака ^ после текста: он идёт до конца страницы";
    QTest::newRow("unknown tag word")
            << "a^foo^b" << line("a" + slip("Неизвестный тег", "^foo^") + "b");
    // An empty tag, and a keyword that is only valid inside another tag, are both slipped as
    // unknown tags.
    QTest::newRow("empty tag") << "a^^b" << line("a" + slip("Неизвестный тег", "^^") + "b");
    QTest::newRow("keyword without its form")
            << "^scroll^" << line(slip("Неизвестный тег", "^scroll^"));
    // A six-hex-digit code standing alone as a word is flagged. The six-digit number row and the
    // colour-inside-a-word row show that all digits, or letters joined to the code, are not
    // flagged.
    QTest::newRow("lone colour code") << "red FF0000 text"
                                      << line("red "
                                              + slip("Код цвета вне тега: цвет ставится в тег "
                                                     "бегущей строки или формата строки",
                                                     "FF0000")
                                              + " text");
    QTest::newRow("black alone")
            << "000000"
            << line(slip(
                       "Код цвета вне тега: цвет ставится в тег бегущей строки или формата строки",
                       "000000"));
    QTest::newRow("six-digit number is a number") << "123456" << line("123456");
    QTest::newRow("colour inside a word") << "xFF0000" << line("xFF0000");
    // The slip covers the caret and the tag word up to the space. The text after it stays plain.
    QTest::newRow("missing closing caret")
            << "a ^bolder text" << line("a " + slip(unclosed, "^bolder") + " text");
    // When a link or picture lacks the caret after its text, the slip runs to the end of the page.
    QTest::newRow("link without its last caret")
            << "^url^http://x.example^text"
            << line(slip(textUnclosed, "^url^http://x.example^text"));
    QTest::newRow("picture without its title's caret")
            << "^jpg12345^Sunset" << line(slip(textUnclosed, "^jpg12345^Sunset"));
    // Addresses with the file or javascript scheme, without a host, with an empty host from the
    // untouched dialog, without a scheme or with ftp are all slipped whole. The tags rows show
    // that http, https and mailto pass.
    QTest::newRow("link to a local file")
            << "^url^file:///etc/passwd^t^"
            << line(slip("Адрес ссылки должен начинаться с http:// или https://",
                         "^url^file:///etc/passwd^t^"));
    QTest::newRow("address without a host")
            << "^url^http:///etc/passwd^t^"
            << line(slip("Адрес ссылки должен начинаться с http:// или https://",
                         "^url^http:///etc/passwd^t^"));
    QTest::newRow("script link") << "^url^javascript:alert(1)^t^"
                                 << line(slip(
                                            "Адрес ссылки должен начинаться с http:// или https://",
                                            "^url^javascript:alert(1)^t^"));
    QTest::newRow("untouched link dialog")
            << "^url^http://^^"
            << line(slip("Адрес ссылки должен начинаться с http:// или https://",
                         "^url^http://^^"));
    // The page text serves as both row name and input, and the expected slip wraps the whole page.
    for (const char *page : { "^url^vextori.example/dnevnik^Дневник^",
                              "^url^www.vextori.example^сайт^", "^url^ftp://files.example^файлы^" })
        QTest::newRow(page) << page
                            << line(slip("Адрес ссылки должен начинаться с http:// или https://",
                                         page));
    QTest::newRow("empty rubric id") << "^r^" << line(slip("Нет ID", "^r^"));
    QTest::newRow("empty login") << "^u:^" << line(slip("Нет логина", "^u:^"));
    QTest::newRow("picture without id") << "^jpg^t^" << line(slip("Нет ID", "^jpg^t^"));
    QTest::newRow("picture width not a number")
            << "^jpg12345:wide^t^" << line(slip("Ширина не число", "^jpg12345:wide^t^"));
    QTest::newRow("running line short of values")
            << "^run:Scroll:FFFFFF^t^"
            << line(slip("Бегущей строке нужны пять значений через двоеточие",
                         "^run:Scroll:FFFFFF^t^"));
}

void tst_preview::slips()
{
    QFETCH(QString, page);
    QFETCH(QString, rendered);
    QCOMPARE(body(page, options()), rendered);
}

void tst_preview::escaping_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("rendered");
    QTest::newRow("script") << "<script>alert(1)</script>"
                            << line("&lt;script&gt;alert(1)&lt;/script&gt;");
    // Raw HTML in the text is escaped as text, so no element or local address ever reaches the
    // document.
    QTest::newRow("local picture")
            << "<img src=file:///etc/passwd>" << line("&lt;img src=file:///etc/passwd&gt;");
    // Both kinds of quote are escaped, so text can also be placed safely inside attribute values.
    QTest::newRow("quotes and ampersand") << "a\"b'c&d" << line("a&quot;b&#39;c&amp;d");
    QTest::newRow("markup in link text")
            << "^url^http://x.example^<b onclick=x>^"
            << line("<a href=\"http://x.example\">&lt;b onclick=x&gt;</a>");
    // The quote in the address is written as &quot;, so the address cannot close href and add an
    // attribute.
    QTest::newRow("quote in link address")
            << "^url^http://x.example/\"onmouseover=\"x^t^"
            << line("<a href=\"http://x.example/&quot;onmouseover=&quot;x\">t</a>");
    QTest::newRow("markup in picture title")
            << "^jpg12345^\"><script>^"
            << line("<img class=\"pic\" src=\"" + Tags::imagePreviewAddress(Store, "12345")
                    + "\" alt=\"&quot;&gt;&lt;script&gt;\" title=\"&quot;&gt;&lt;script&gt;\">");
    // A line-format colour holding a semicolon is dropped, and an empty slip marks the spot. The
    // background is left out and only color stays in the line style.
    QTest::newRow("style through a line-format colour")
            << "^center:#red;x:#black^t"
            << line(slip("Цвет не код HTML из шести шестнадцатеричных цифр и не имя цвета (white, "
                         "red...)",
                         "") + "t",
                    "text-align:center;color:black;");
    QTest::newRow("markup in running text")
            << "^run:Scroll:FFFFFF:left:1:000000^</span><script>^"
            << line(run("scroll left", "1", "background:#FFFFFF;color:#000000;",
                        "&lt;/span&gt;&lt;script&gt;"));
    // A NUL character in the text comes out as U+FFFD.
    QTest::newRow("NUL") << QString("a") + QChar(0) + "b"
                         << line(QString("a") + QChar(0xFFFD) + "b");
}

void tst_preview::escaping()
{
    QFETCH(QString, page);
    QFETCH(QString, rendered);
    QCOMPARE(body(page, options()), rendered);
}

void tst_preview::policy_data()
{
    // Each row gives a store and the img-src directive it should produce. Only the scheme, host
    // and port of an http store are kept, as the port-and-path row shows. An empty store, a file
    // store, or one containing a semicolon gives 'none'.
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("images");
    QTest::newRow("store") << "http://img.example"
                           << "img-src http://img.example;";
    QTest::newRow("store with port and path") << "http://127.0.0.1:8080/pics"
                                              << "img-src http://127.0.0.1:8080;";
    QTest::newRow("no store") << ""
                              << "img-src 'none';";
    QTest::newRow("local folder as store") << "file:///home"
                                           << "img-src 'none';";
    QTest::newRow("store that breaks the policy") << "http://x.example; script-src *"
                                                  << "img-src 'none';";
}

void tst_preview::policy()
{
    QFETCH(QString, store);
    QFETCH(QString, images);
    Preview::Options o;
    o.imageStore = store;
    const QString html = Preview::render("^jpg12345^t^", o);
    static const QRegularExpression meta(
            "<meta http-equiv=\"Content-Security-Policy\" content=\"([^\"]*)\">");
    const auto m = meta.match(html);
    QVERIFY(m.hasMatch());
    // The policy must come before <body>, so it is in force before any content is parsed.
    QVERIFY(m.capturedStart() < html.indexOf("<body>"));
    QCOMPARE(m.captured(1),
             "default-src 'none'; " + images
                     + " style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'");
    // No picture is asked for where the policy would refuse it.
    QCOMPARE(html.contains("<img"), images != "img-src 'none';");
}

void tst_preview::longPageShowsItsStart()
{
    const QString note = "Дальше страница не показана";
    // "Строка текста " is 14 characters, so this repeats it 748982 times, about ten million
    // characters. The body must be exactly the first ShownChars characters on a single line.
    const QString page = QString("Строка текста ").repeated(10 * 1024 * 1024 / 14);
    const QString html = Preview::render(page, options());
    QVERIFY(html.contains(note));
    QCOMPARE(body(html), line(page.left(Preview::ShownChars)));

    // A cut through a tag is no slip.
    const QString tags = QString("^bolder^Строка^n^^br^").repeated(Preview::ShownChars / 21 + 1);
    QCOMPARE(tags[Preview::ShownChars - 1], QChar('^'));
    Preview::Options unbounded = options();
    // A budget of 2^30 characters takes the HTML limit out of play, so only the character cut
    // decides where the page stops.
    unbounded.htmlBudget = 1 << 30;
    QVERIFY(!body(Preview::render(tags, unbounded)).contains("slip"));

    // The caller may pass only the start of a longer page.
    Preview::Options o = options();
    // With moreFollows the caller's text is only a prefix. The note appears even for a short page,
    // and the partial tag ^bol at the end is not slipped.
    o.moreFollows = true;
    QVERIFY(Preview::render("a^bol", o).contains(note));
    QVERIFY(!body(Preview::render("a^bol", o)).contains("slip"));
    QVERIFY(!Preview::render("short", options()).contains(note));

    // Dense markup stops at the document's budget, not at the page's size.
    const QString dense = QString("^x^").repeated(Preview::ShownChars / 3);
    o = options();
    const QString denseHtml = Preview::render(dense, o);
    QVERIFY(denseHtml.contains(note));
    QVERIFY(denseHtml.size() < o.htmlBudget + 64 * 1024);

    // Text without tags and lone codes count against the budget too: the
    // engine shows nothing of a document past its limit.
    for (const QString &heavy : { QString(250'000, u'"'), QString("FF00AA ").repeated(40'000) }) {
        const QString heavyHtml = Preview::render(heavy, o);
        QVERIFY(heavyHtml.contains(note));
        QVERIFY2(heavyHtml.size() < o.htmlBudget + 64 * 1024,
                 qPrintable(QString::number(heavyHtml.size())));
    }
}

void tst_preview::caretPlace()
{
    // The caret is an index into the page text. Index 2 in "abcd" falls between b and c, and index
    // 4 is at the end. At 0, before a leading br, the mark sits alone on the first line. A
    // negative index writes no mark anywhere.
    const QString mark = "<span id=\"" + Preview::caretId() + "\"></span>";
    Preview::Options o = options();
    o.caret = 2;
    QCOMPARE(body("abcd", o), line("ab" + mark + "cd"));
    o.caret = 0;
    QCOMPARE(body("^br^x", o), line(mark) + line("x"));
    o.caret = 4;
    QCOMPARE(body("abcd", o), line("abcd" + mark));
    o.caret = -1;
    QVERIFY(!Preview::render("abcd", o).contains(Preview::caretId()));
}

void tst_preview::wordsOfTheInterface()
{
    // languageOf keeps the two-letter language of a locale such as uk_UA, and falls back to ru for
    // languages it does not handle and for an empty name.
    QCOMPARE(Preview::languageOf("en"), "en");
    QCOMPARE(Preview::languageOf("uk_UA"), "uk");
    QCOMPARE(Preview::languageOf("ru"), "ru");
    QCOMPARE(Preview::languageOf("de"), "ru");
    QCOMPARE(Preview::languageOf(""), "ru");
    // The words come from the interface's texts, as a language file gives them.
    Catalogue::set("PreviewRubric", "rubric");
    Catalogue::set("MarkupUnknownTag", "Unknown tag");
    Catalogue::set("PreviewNotShown", "The rest is not shown: the preview shows the first %1 KB.");
    Preview::Options o = options();
    o.language = "en";
    o.moreFollows = true;
    const QString html = Preview::render("^r5^ ^foo^", o);
    // Reset runs before any check, so a failing check cannot leave the test texts in the catalogue
    // for later slots.
    Catalogue::reset();
    QVERIFY(html.contains("<html lang=\"en\">"));
    QVERIFY(html.contains(">rubric 5<"));
    QVERIFY(html.contains("title=\"Unknown tag\""));
    // The %1 in the catalogue text is filled with ShownChars counted in KiB.
    QVERIFY(html.contains("the first " + QString::number(Preview::ShownChars / 1024) + " KB."));
}

// Random pages of the tags the program writes, with random values and text
// around them: whatever the grammar calls clean shows no caret of markup.
void tst_preview::cleanPagesShowNoCaret()
{
    // A fixed seed makes every run try the same pages, so a failure can be repeated.
    QRandomGenerator random(1217);
    const auto pick = [&random](const QStringList &from) {
        return from[random.bounded(int(from.size()))];
    };
    const QStringList words = {
        "Привет",           "word", "",  " ", "12",  "a:b",  "FF0000", "white",
        "http://x.example", "left", "^", "#", "<b>", "&amp;"
    };
    int clean = 0;
    for (int round = 0; round < 2000; ++round) {
        QString page;
        for (int i = random.bounded(1, 8); i > 0; --i) {
            const QString v = pick(words), w = pick(words);
            // Eight cases, and the default builds an image link. bounded(2) picks an original or a
            // preview picture. Values can hold a caret or a colon, so some pages come out unclean
            // and are skipped below.
            switch (random.bounded(8)) {
            case 0: page += v; break;
            case 1:
                page += Tags::link(pick({ "http://x.example", "https://y.example/a?b=c",
                                          "mailto:a@x.example" }),
                                   v);
                break;
            case 2:
                page += Tags::image(pick({ "jpg", "gif", "png", "jpeg" }), random.bounded(2),
                                    "12345", v);
                break;
            case 3:
                page += Tags::runningLine("Scroll", "FFFFFF", pick({ "left", "right" }), "3",
                                          "000000", v);
                break;
            case 4:
                page += Tags::lineFormat(Tags::alignment(random.bounded(4)), "white", "000000", v);
                break;
            case 5:
                page += pick(
                        { Tags::br(), Tags::hr(), Tags::bold(), Tags::noFormat(), Tags::center() });
                break;
            case 6: page += Tags::userLink(w) + Tags::rubricLink("7"); break;
            default: page += Tags::imageLink("http://x.example", "png", false, "42", w); break;
            }
        }
        // Only pages the grammar reports no problems for are held to the property.
        if (!Grammar::problems(page).isEmpty())
            continue;
        ++clean;
        const QString shown = body(page, options());
        QVERIFY2(!shown.contains(u'^'), qPrintable(page + "\n" + shown));
        QVERIFY2(!shown.contains("slip"), qPrintable(page + "\n" + shown));
    }
    // The property is only tried on the clean pages, so this makes sure enough of them were made
    // for the test to mean something.
    QVERIFY(clean > 200); // the property was tried on enough pages
}

// Random pages of tag-ish pieces: the preview marks a stretch of the text if
// and only if the grammar finds a problem there, and the document holds one
// mark for each stretch it reports.
void tst_preview::marksWhereTheCheckFindsProblems()
{
    const QStringList pieces = {
        "^",       "^",        "^",        ":",         "#",       " ",      "url",      "br",
        "hr",      "hr ",      "run",      "jpg",       "12",      "o",      "FF0000",   "Scroll",
        "left",    "http://x", "https://", "www.x",     "ftp://f", "/vx?id", "mailto:a", "слово",
        "u:",      "text",     "white",    "navy",      "bodl",    "4",      "r",        "center:",
        "#FFFFFF", ":#black",  "\t",       "eeeeeeurl", "HTTP://X"
    };
    // The seed is fixed so that a failing page can be reproduced. Each round joins 1 to 23 random
    // pieces, some repeated so that carets are common.
    QRandomGenerator random(20261218);
    for (int round = 0; round < 4000; ++round) {
        QString page;
        const int count = random.bounded(1, 24);
        for (int i = 0; i < count; ++i)
            page += pieces[random.bounded(int(pieces.size()))];
        QList<Grammar::Span> marks;
        Preview::Options o = options();
        // The renderer adds to marks each stretch it wrapped in a slip.
        o.marks = &marks;
        const QString html = body(page, o);
        const QList<Grammar::Finding> found = Grammar::problems(page);
        // Spans are taken as half-open. {2,3}, ending at 5, meets {4,1}, since 2 < 5 and 4 < 5,
        // but not {5,1}, since 5 < 5 fails.
        const auto meet = [](Grammar::Span a, Grammar::Span b) {
            return a.start < b.end() && b.start < a.end();
        };
        // Every problem the grammar finds must overlap some mark, and every mark must overlap some
        // problem, so neither side reports a stretch the other misses.
        for (const Grammar::Finding &f : found)
            QVERIFY2(std::any_of(marks.begin(), marks.end(),
                                 [&](Grammar::Span m) { return meet(m, f.span); }),
                     qPrintable("not marked: " + page.mid(f.span.start, f.span.length) + " in "
                                + page));
        for (const Grammar::Span &m : marks)
            QVERIFY2(std::any_of(found.begin(), found.end(),
                                 [&](const Grammar::Finding &f) { return meet(m, f.span); }),
                     qPrintable("marked without a problem: " + page.mid(m.start, m.length) + " in "
                                + page));
        // The count of slip elements in the HTML must equal the number of marks reported, so no
        // mark is missing from either.
        QCOMPARE(html.count(QLatin1String("class=\"slip\"")), marks.size());
    }
}

// Tags a reading of the page left give the document reading the page itself
// would, without reading it again; a text cut short is read afresh.
void tst_preview::rendersFromAReadingAsFromTheText()
{
    const QStringList pieces = { "^",   "^",    ":",       " ",       "url",      "br",
                                 "run", "jpg",  "12",      "FF0000",  "http://x", "слово",
                                 "u:",  "bodl", "center:", "#FFFFFF", "<&>" };
    QRandomGenerator random(1812);
    for (int round = 0; round < 2000; ++round) {
        QString page;
        const int count = random.bounded(1, 24);
        for (int i = 0; i < count; ++i)
            page += pieces[random.bounded(int(pieces.size()))];
        Preview::Options o = options();
        // The caret is drawn from 0 to the page length inclusive, so the end position is tested
        // too.
        o.caret = random.bounded(int(page.size()) + 1);
        const QString expected = Preview::render(page, o);
        const QList<Grammar::Tag> tags = Grammar::read(page);
        o.tags = &tags;
        // readCount lets the test see that passing tags made the render skip reading the page
        // again.
        const quint64 before = Grammar::readCount();
        QCOMPARE(Preview::render(page, o), expected);
        QCOMPARE(Grammar::readCount(), before);
    }
    // Tags read over the whole page would not end where the shown part is cut.
    Preview::Options o = options();
    o.moreFollows = true;
    const QString page = "a ^url^http://x^";
    // These tags come from a longer text, so they do not match the shown page. The render must
    // give the same result as without them, and read the page once more, as the count rising by
    // exactly one shows.
    const QList<Grammar::Tag> whole = Grammar::read(page + "text^");
    const QString expected = Preview::render(page, o);
    o.tags = &whole;
    const quint64 before = Grammar::readCount();
    QCOMPARE(Preview::render(page, o), expected);
    QCOMPARE(Grammar::readCount(), before + 1);
}

// A head of a quarter million quotes: its message quotes a little of it, and
// the document stays within the size the engine takes.
void tst_preview::longTitleStaysWithinTheBudget()
{
    // bolt is not a tag word, so the whole head of 256000 quotes is one unknown tag. Its slip
    // title must quote only part of it.
    const QString page = "^bolt" + QString(250 * 1024, u'"') + "^ после";
    const Preview::Options o = options();
    const QString html = Preview::render(page, o);
    static const QRegularExpression title("title=\"([^\"]*)\"");
    for (auto it = title.globalMatch(html); it.hasNext();)
        QVERIFY(it.next().capturedLength(1) < 1024);
    QVERIFY(html.size() < o.htmlBudget + 64 * 1024);
    QVERIFY(html.contains("Дальше страница не показана"));
}

// No application object is created, since the preview tests need neither windows nor an event
// loop.
QTEST_APPLESS_MAIN(tst_preview)
#include "tst_preview.moc"

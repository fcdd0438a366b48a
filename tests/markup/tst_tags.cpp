/*
 * Checks the builders that turn dialog values into markup tags by comparing each built string with
 * the exact expected text. One data-driven slot covers links, images, running lines, line formats
 * and alignment names. A second slot checks imagePreviewAddress, which pads an id to ten
 * characters, escapes it as a single path part and puts it between a fixed base and file name.
 */
#include "tags.h"

#include <QtTest>

class tst_tags : public QObject
{
    Q_OBJECT
private slots:
    void tags_data();
    void tags();
    void imagePreviewAddress_data();
    void imagePreviewAddress();
};

void tst_tags::tags_data()
{
    QTest::addColumn<QString>("built");
    QTest::addColumn<QString>("expected");
    QTest::newRow("user link") << Tags::userLink("vasya") << "^u:vasya^";
    // An empty article id is not rejected; the result is a tag with nothing after its word.
    QTest::newRow("empty article id") << Tags::articleLink("") << "^text^";
    QTest::newRow("link") << Tags::link("mailto:someone", "Write") << "^url^mailto:someone^Write^";
    // Values are inserted as they are, so an untouched link dialog still gives a full tag with an
    // empty text part.
    QTest::newRow("untouched link dialog") << Tags::link("http://", "") << "^url^http://^^";
    // A caret inside the text is not escaped, so the tag gets an extra part.
    QTest::newRow("caret in link text kept")
            << Tags::link("http://x.example", "a^b") << "^url^http://x.example^a^b^";
    QTest::newRow("image") << Tags::image("jpg", false, "12345", "Sunset") << "^jpg12345^Sunset^";
    // Original size adds an "o" after the format and before the id.
    QTest::newRow("image, original size")
            << Tags::image("png", true, "12345", "Sunset") << "^pngo12345^Sunset^";
    QTest::newRow("image, no title") << Tags::image("jpg", false, "7", "") << "^jpg7^^";
    QTest::newRow("format typed by hand") << Tags::image("bmp", false, "1", "t") << "^bmp1^t^";
    QTest::newRow("image with width") << Tags::imageWithWidth("jpg", false, "12345", "64", "Sunset")
                                      << "^jpg12345:64^Sunset^";
    QTest::newRow("image with width, original")
            << Tags::imageWithWidth("jpg", true, "12345", "64", "Sunset")
            << "^jpgo12345:64^Sunset^";
    // An empty width still adds the colon.
    QTest::newRow("image with empty width")
            << Tags::imageWithWidth("jpg", false, "1", "", "t") << "^jpg1:^t^";
    QTest::newRow("image link") << Tags::imageLink("http://l.example", "jpg", true, "12345",
                                                   "Sunset")
                                << "^url^http://l.example^jpgo12345^Sunset^";
    QTest::newRow("running line, untouched")
            << Tags::runningLine("Scroll", "FFFFFF", "left", "100", "000000", "Hello")
            << "^run:Scroll:FFFFFF:left:100:000000^Hello^";
    QTest::newRow("running line, chosen")
            << Tags::runningLine("Alternate", "FFFF00", "right", "100", "0000FF", "t")
            << "^run:Alternate:FFFF00:right:100:0000FF^t^";
    QTest::newRow("running line, empty text")
            << Tags::runningLine("Slide", "1", "2", "3", "4", "") << "^run:Slide:1:2:3:4^^";
    // Line format puts '#' before each colour and leaves the text after the closing caret with no
    // caret of its own, so when there is no text the tag simply ends.
    QTest::newRow("line format, untouched") << Tags::lineFormat("center", "white", "black", "Hello")
                                            << "^center:#white:#black^Hello";
    QTest::newRow("line format, no text")
            << Tags::lineFormat("right", "FFFF00", "0000FF", "") << "^right:#FFFF00:#0000FF^";
    // 0, 2 and 3 map to names, and -1, meaning nothing was chosen, falls back to "center".
    QTest::newRow("alignment 0") << Tags::alignment(0) << "left";
    QTest::newRow("alignment 2") << Tags::alignment(2) << "right";
    QTest::newRow("alignment 3") << Tags::alignment(3) << "justify";
    QTest::newRow("no alignment chosen") << Tags::alignment(-1) << "center";
}

void tst_tags::tags()
{
    QFETCH(QString, built);
    QFETCH(QString, expected);
    QCOMPARE(built, expected);
}

void tst_tags::imagePreviewAddress_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("address");
    // Only ids of 4 to 10 characters give an address; any other length gives an empty string.
    QTest::newRow("3 characters") << "123"
                                  << "";
    QTest::newRow("4 characters") << "1234"
                                  << "S/origin/0000001234/origin.jpg";
    QTest::newRow("5 characters") << "12345"
                                  << "S/origin/0000012345/origin.jpg";
    QTest::newRow("10 characters") << "1234567890"
                                   << "S/origin/1234567890/origin.jpg";
    QTest::newRow("11 characters") << "12345678901"
                                   << "";
    // The padding counts characters and not digits: "ab c" has four, so six zeros are added before
    // the space is escaped as %20.
    QTest::newRow("letters padded like digits") << "ab c"
                                                << "S/origin/000000ab%20c/origin.jpg";
    // At ten characters no padding is added, and the slashes are escaped as %2F, so the id stays
    // one path part and cannot climb into other folders.
    QTest::newRow("folders stay in the part") << "../../../x"
                                              << "S/origin/..%2F..%2F..%2Fx/origin.jpg";
    // "?", "#" and "&" are escaped as well, so they cannot start a query or fragment.
    QTest::newRow("query and fragment stay in the part") << "a?b#c&d"
                                                         << "S/origin/000a%3Fb%23c%26d/origin.jpg";
}

void tst_tags::imagePreviewAddress()
{
    QFETCH(QString, id);
    QFETCH(QString, address);
    QCOMPARE(Tags::imagePreviewAddress("S", id), address);
}

QTEST_GUILESS_MAIN(tst_tags)
#include "tst_tags.moc"

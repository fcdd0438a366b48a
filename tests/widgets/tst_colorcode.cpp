/*
 * Checks ColorCode::html, which gives six upper-case hex digits in red, green, blue order with
 * alpha dropped. The default colour comes out black, no colour comes out white, and a system
 * colour is read from the current palette. It also checks fromHtml, which accepts exactly six hex
 * digits of either case and gives an empty optional for anything else.
 */
#include "colorcode.h"

#include <QGuiApplication>
#include <QtTest>

// Registers ColorValue with the meta-type system so it can be a data column for QFETCH.
Q_DECLARE_METATYPE(ColorValue)

class tst_colorcode : public QObject
{
    Q_OBJECT
private slots:
    void html_data();
    void html();
    void systemColorTakesItsCurrentRgb();
    void fromHtml_data();
    void fromHtml();
};

void tst_colorcode::html_data()
{
    QTest::addColumn<ColorValue>("color");
    QTest::addColumn<QString>("code");
    QTest::newRow("pure red, red first") << ColorValue(QColor(255, 0, 0)) << "FF0000";
    QTest::newRow("blue last") << ColorValue(QColor(0, 0, 255)) << "0000FF";
    QTest::newRow("zero padded, upper case") << ColorValue(QColor(10, 11, 172)) << "0A0BAC";
    QTest::newRow("default colour") << ColorValue::defaultColor() << "000000";
    QTest::newRow("no colour") << ColorValue::none() << "FFFFFF";
    QTest::newRow("alpha dropped") << ColorValue(QColor(1, 2, 3, 4)) << "010203";
}

void tst_colorcode::html()
{
    QFETCH(ColorValue, color);
    QFETCH(QString, code);
    QCOMPARE(ColorCode::html(color), code);
}

void tst_colorcode::systemColorTakesItsCurrentRgb()
{
    // The value is taken before the palette changes. Each html call then reads the palette afresh,
    // so the two results follow the two palettes.
    const ColorValue window = ColorValue::system(QPalette::Window);
    QPalette p = QGuiApplication::palette();
    p.setColor(QPalette::Window, QColor(0x12, 0x34, 0x56));
    QGuiApplication::setPalette(p);
    QCOMPARE(ColorCode::html(window), "123456");
    p.setColor(QPalette::Window, QColor(0xAB, 0xCD, 0xEF));
    QGuiApplication::setPalette(p);
    QCOMPARE(ColorCode::html(window), "ABCDEF");
}

void tst_colorcode::fromHtml_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QColor>("color"); // invalid: rejected
    QTest::newRow("upper case") << "FF8000" << QColor(255, 128, 0);
    QTest::newRow("lower case") << "0a0bac" << QColor(10, 11, 172);
    QTest::newRow("too short") << "FF00" << QColor();
    QTest::newRow("too long") << "FF00000" << QColor();
    QTest::newRow("not hex") << "GG0000" << QColor();
    // These three rows have the right length of six, so they are rejected for their characters
    // alone.
    QTest::newRow("sign") << "+F0000" << QColor();
    QTest::newRow("blank") << " F0000" << QColor();
    QTest::newRow("hash") << "#FF000" << QColor();
}

void tst_colorcode::fromHtml()
{
    QFETCH(QString, code);
    QFETCH(QColor, color);
    const auto parsed = ColorCode::fromHtml(code);
    // A rejected row expects an empty optional; an accepted row must also give the exact colour.
    QCOMPARE(parsed.has_value(), color.isValid());
    if (parsed)
        QCOMPARE(*parsed, color);
}

QTEST_MAIN(tst_colorcode)
#include "tst_colorcode.moc"

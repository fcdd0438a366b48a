/*
 * Checks EditorFont. withFixedFallback keeps a font's family and adds the system fixed-pitch
 * family as a fallback. asShown gives the face the desktop actually draws, named with that
 * family's own style name, or the drawn family when the requested one is missing. sameFace
 * compares family, size, weight, slant, underline and strike-out, but ignores the style name.
 * Tests that depend on a particular installed family skip when it is absent.
 */
#include "editorfont.h"
#include "fontsetup.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QtTest>

class tst_editorfont : public QObject
{
    Q_OBJECT
private slots:
    void fixedFaceStandsIn();
    void shownWithTheFamilysOwnStyle_data();
    void shownWithTheFamilysOwnStyle();
    void missingFamilyShownAsDrawn();
    void sameFace_data();
    void sameFace();
};

// The name is kept, and where the desktop lacks it the fixed-pitch face draws.
void tst_editorfont::fixedFaceStandsIn()
{
    // The system fixed font's family is mapped to an installed family's name; when there is none,
    // the test is skipped.
    const QString fixed = FontSetup::installedFamily(
            QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    if (!QFontDatabase::hasFamily(fixed))
        QSKIP("the platform names no installed fixed-pitch family");
    const QFont font = EditorFont::withFixedFallback(QFont("Lucida Console", 10));
    QCOMPARE(font.family(), "Lucida Console");
    // The requested family comes first and the fixed-pitch fallback second.
    QCOMPARE(font.families(), QStringList({ "Lucida Console", fixed }));
    // Only when the requested family is missing does QFontInfo report the fallback as the face
    // drawn.
    if (QFontDatabase::hasFamily("Lucida Console"))
        QSKIP("Lucida Console is installed: nothing stands in for it");
    QCOMPARE(QFontInfo(font).family(), fixed);
}

void tst_editorfont::shownWithTheFamilysOwnStyle_data()
{
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("style");
    // Its upright face is listed after a slanted one on some desktops.
    QTest::newRow("regular") << int(QFont::Normal) << false << "Book";
    QTest::newRow("bold") << int(QFont::Bold) << false << "Bold";
    // This family's slanted face is oblique, so asking for italic shows the oblique style name.
    QTest::newRow("italic: the oblique face") << int(QFont::Normal) << true << "Oblique";
    QTest::newRow("bold italic") << int(QFont::Bold) << true << "Bold Oblique";
}

void tst_editorfont::shownWithTheFamilysOwnStyle()
{
    QFETCH(int, weight);
    QFETCH(bool, italic);
    QFETCH(QString, style);
    const QString family = "DejaVu Sans Mono";
    if (!QFontDatabase::hasFamily(family))
        QSKIP("DejaVu Sans Mono is not installed");
    QFont font(family, 10, weight, italic);
    QCOMPARE(EditorFont::asShown(font).styleName(), style);
}

void tst_editorfont::missingFamilyShownAsDrawn()
{
    const QFont font("No Such Family Here", 12);
    const QFont shown = EditorFont::asShown(font);
    // The shown family is an installed one, the same family QFontInfo reports for the font with
    // its fallback added, and the point size is kept.
    QVERIFY(QFontDatabase::hasFamily(shown.family()));
    QCOMPARE(shown.family(), QFontInfo(EditorFont::withFixedFallback(font)).family());
    QCOMPARE(shown.pointSize(), 12);
}

void tst_editorfont::sameFace_data()
{
    QTest::addColumn<QFont>("other");
    QTest::addColumn<bool>("same");
    const QFont base("DejaVu Sans Mono", 10);
    QTest::newRow("itself") << base << true;
    QFont styled = base;
    styled.setStyleName("Book");
    // Setting only the style name, here to the regular face's name, still counts as the same face.
    QTest::newRow("a style name alone") << styled << true;
    QTest::newRow("another family") << QFont("DejaVu Serif", 10) << false;
    QTest::newRow("another size") << QFont("DejaVu Sans Mono", 11) << false;
    QFont f = base;
    f.setBold(true);
    QTest::newRow("bold") << f << false;
    // f is reset from base before each change, so every row differs from base in one property
    // only.
    f = base;
    f.setStyle(QFont::StyleOblique);
    QTest::newRow("oblique") << f << false;
    f = base;
    f.setUnderline(true);
    QTest::newRow("underlined") << f << false;
    f = base;
    f.setStrikeOut(true);
    QTest::newRow("struck out") << f << false;
}

void tst_editorfont::sameFace()
{
    QFETCH(QFont, other);
    QFETCH(bool, same);
    // Every row is compared against the same family and size as base.
    QCOMPARE(EditorFont::sameFace(QFont("DejaVu Sans Mono", 10), other), same);
}

QTEST_MAIN(tst_editorfont)
#include "tst_editorfont.moc"

/*
 * Tests Settings: reading its values from a Profile document of INI sections, writing them back,
 * and fitting a stored window rectangle to the screens. read is lenient: section and key names
 * match in any case, integers may be hex with 0x or $, and a value that is no number keeps the
 * default. write puts every key it owns in a fixed order with CR LF endings, keeps other keys and
 * sections, and leaves the old file whole when it fails. fitToScreens chooses the screen the
 * window starts on, or else the one it covers most, then moves and shrinks the window into that
 * screen's area.
 */
#include "profile.h"
#include "settings.h"
#include "testenv.h"
#include "tmpfs.h"

#include <QTemporaryDir>
#include <QtTest>

// Lets QTest carry Settings::Values in a data column.
Q_DECLARE_METATYPE(Settings::Values)

class tst_settings : public QObject
{
    Q_OBJECT
private slots:
    void read_data();
    void read();
    void writeEveryKeyInOrder();
    void writeKeepsOthersKeys();
    void writeStopsWhereItFails();
    void writeOnAFullDiskKeepsTheFile();
    void fitToScreens_data();
    void fitToScreens();
    void unplacedWindowTakesThePrimarysSize();
};

void tst_settings::read_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<Settings::Values>("expected");
    // Default-constructed values are what read gives for every key it does not find.
    const Settings::Values defaults;
    QTest::newRow("no file") << "" << defaults;

    Settings::Values size14;
    size14.size = 14;
    QTest::newRow("only Settings with Size 14") << "[Settings]\nSize=14\n" << size14;

    Settings::Values width500;
    width500.width = 500;
    // 0x1F4 reads as 500.
    QTest::newRow("hex width") << "[Position]\nWidth=0x1F4\n" << width500;
    // A value that is no number keeps the default and raises no error.
    QTest::newRow("width not a number") << "[Position]\nWidth=abc\n" << defaults;

    Settings::Values emptyFont;
    // An empty Font= gives an empty font name instead of the default one.
    emptyFont.font.clear();
    QTest::newRow("empty font keeps the editor's") << "[Settings]\nFont=\n" << emptyFont;

    Settings::Values flags;
    flags.readOnly = true;
    flags.statusBar = false;
    flags.wordWrap = false;
    flags.browser = false;
    flags.left = -20;
    Settings::Values preview;
    preview.preview = true;
    preview.previewWidth = 400;
    QTest::newRow("preview on") << "[Settings]\nPreview=1\nPreviewWidth=400\n" << preview;
    Settings::Values noHints;
    noHints.tagHints = false;
    QTest::newRow("tag hints off") << "[Settings]\nTagHints=0\n" << noHints;

    // Section and key names match in any case; READ_ONLY=5 reads as true, 0x0 and $0 read as zero,
    // and Left may be negative; a Left with no Top leaves placed false.
    QTest::newRow("flags and off-screen left") << "[settings]\nREAD_ONLY=5\nStatusBar=0\nWordWrap="
                                                  "0x0\nBrowser=$0\n[Position]\nLeft=-20\n"
                                               << flags;

    Settings::Values english;
    english.spelling = false;
    english.dictionaries = "en_US";
    QTest::newRow("spelling off, English only") << "[Spelling]\nCheck=0\nDictionaries=en_US\n"
                                                << english;

    Settings::Values placed;
    placed.left = 10;
    placed.top = 20;
    placed.placed = true;
    // Left and Top both present mark the window as placed.
    QTest::newRow("a stored place") << "[Position]\nLeft=10\nTop=20\n" << placed;

    Settings::Values unchecked;
    unchecked.markupCheck = false;
    QTest::newRow("markup check off") << "[Settings]\nCheckMarkup=0\n" << unchecked;
}

void tst_settings::read()
{
    QFETCH(QString, ini);
    QFETCH(Settings::Values, expected);
    // Each field is compared on its own, so a failure names the field that differs.
    const Settings::Values v = Settings::read(Profile::Document(ini));
    QCOMPARE(v.left, expected.left);
    QCOMPARE(v.width, expected.width);
    QCOMPARE(v.top, expected.top);
    QCOMPARE(v.height, expected.height);
    QCOMPARE(v.readOnly, expected.readOnly);
    QCOMPARE(v.statusBar, expected.statusBar);
    QCOMPARE(v.wordWrap, expected.wordWrap);
    QCOMPARE(v.browser, expected.browser);
    QCOMPARE(v.font, expected.font);
    QCOMPARE(v.size, expected.size);
    QCOMPARE(v.spelling, expected.spelling);
    QCOMPARE(v.dictionaries, expected.dictionaries);
    QCOMPARE(v.placed, expected.placed);
    QCOMPARE(v.preview, expected.preview);
    QCOMPARE(v.previewWidth, expected.previewWidth);
    QCOMPARE(v.markupCheck, expected.markupCheck);
    QCOMPARE(v.tagHints, expected.tagHints);
}

void tst_settings::writeEveryKeyInOrder()
{
    QTemporaryDir dir;
    Profile::File ini(dir.filePath("Settings.ini"));
    Settings::Values v;
    v.font = "DejaVu Sans Mono";
    v.size = 12;
    v.preview = true;
    v.previewWidth = 300;
    v.tagHints = false;
    QVERIFY(Settings::write(ini, v));
    // Every key is written, defaults included, in this fixed order with CR LF; the Position values
    // are the defaults of Values().
    QCOMPARE(TestEnv::readAll(ini.path()),
             QByteArray("[Position]\r\nLeft=371\r\nWidth=535\r\nTop=328\r\nHeight=368\r\n"
                        "[Settings]\r\nRead_Only=0\r\nStatusBar=1\r\nWordWrap=1\r\nBrowser=1\r\n"
                        "Font=DejaVu Sans "
                        "Mono\r\nSize=12\r\nPreview=1\r\nPreviewWidth=300\r\nCheckMarkup="
                        "1\r\nTagHints=0\r\n"
                        "[Spelling]\r\nCheck=1\r\nDictionaries=ru_RU,uk_UA,en_US\r\n"));
}

void tst_settings::writeKeepsOthersKeys()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Settings.ini");
    // Theme and the whole [Mine] section are not keys that Settings owns, so write must carry them
    // over; Size is one of its keys and is overwritten with the default 10.
    QVERIFY(TestEnv::writeAll(path, "[Settings]\r\nTheme=dark\r\nSize=99\r\n[Mine]\r\nx=1\r\n"));
    Profile::File ini(path);
    QVERIFY(Settings::write(ini, Settings::Values()));
    const Profile::Document doc(QString::fromLatin1(TestEnv::readAll(path)));
    QCOMPARE(doc.readString("Settings", "Theme", ""), "dark");
    QCOMPARE(doc.readString("Mine", "x", ""), "1");
    QCOMPARE(doc.readInteger("Settings", "Size", 0), 10);
}

void tst_settings::writeStopsWhereItFails()
{
    QTemporaryDir dir;
    // The folder named missing does not exist, so the write fails.
    Profile::File ini(dir.filePath("missing/Settings.ini"));
    QVERIFY(!Settings::write(ini, Settings::Values()));
    // writeError gives the message for the path that a write failed on.
    QCOMPARE(Settings::writeError(ini.path()), "Unable to write to " + ini.path());
}

void tst_settings::writeOnAFullDiskKeepsTheFile()
{
    // A 128 KiB tmpfs of the test's own, so filling it touches nothing else; without one the test
    // fails instead of skipping.
    TestEnv::Tmpfs disk(128 * 1024);
    if (!disk.error().isEmpty())
        QFAIL(qPrintable("a full disk needs a tmpfs of the test's own: " + disk.error()));
    Profile::File ini(disk.filePath("Settings.ini"));
    QVERIFY(Settings::write(ini, Settings::Values()));
    const QByteArray written = TestEnv::readAll(ini.path());
    QVERIFY(disk.fill(0));
    Settings::Values changed;
    changed.left = 10;
    // On the full disk the changed write fails, and the file still holds exactly the bytes written
    // before.
    QVERIFY(!Settings::write(ini, changed));
    QCOMPARE(TestEnv::readAll(ini.path()), written);
}

void tst_settings::fitToScreens_data()
{
    // Stored as left, top, width, height: values a QRect could not hold.
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QRect>("fitted");
    const QList<QRect> one{ QRect(0, 0, 1920, 1080) };
    const QList<QRect> twoSideBySide{ QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024) };
    // Extremes of int, so that sums such as left + width fall outside int.
    const int max = INT_MAX, min = INT_MIN;
    QTest::newRow("fits as it is")
            << QList{ 371, 328, 535, 368 } << one << QRect(371, 328, 535, 368);
    // 1070 by 736 is too large for a 640 by 512 screen: the width becomes 640, the height 512 - 30
    // = 482, and the window moves to 0, 0.
    QTest::newRow("saved at scale 1, started at scale 2")
            << QList{ 744, 670, 1070, 736 } << QList{ QRect(0, 0, 640, 512) }
            << QRect(0, 0, 640, 512 - 30);
    // The right edge 1500 + 800 passes 1920, so left becomes 1920 - 800 = 1120; the bottom 900 +
    // 600 + 30 passes 1080, so top becomes 1080 - 600 - 30 = 450.
    QTest::newRow("half off the bottom right, moved")
            << QList{ 1500, 900, 800, 600 } << one << QRect(1120, 1080 - 600 - 30, 800, 600);
    QTest::newRow("off the left, moved")
            << QList{ -100, 20, 500, 300 } << one << QRect(0, 20, 500, 300);
    // The screen's area starts at y 28, below a panel, so a top of 0 moves down to 28.
    QTest::newRow("below a panel at the top")
            << QList{ 100, 0, 500, 300 } << QList{ QRect(0, 28, 1920, 1052) }
            << QRect(100, 28, 500, 300);
    QTest::newRow("absurd size") << QList{ 0, 0, max, max } << one << QRect(0, 0, 1920, 1080 - 30);
    // A left of INT_MAX comes back to 1920 - 500 = 1420, and a top of INT_MIN to 0.
    QTest::newRow("absurd place") << QList{ max, min, 500, 300 } << one << QRect(1420, 0, 500, 300);
    // A zero or negative size becomes 1 by 1.
    QTest::newRow("no size") << QList{ 10, 10, 0, min } << one << QRect(10, 10, 1, 1);
    // A screen at negative x is a valid place, so a window on it is not moved.
    QTest::newRow("on a second screen to the left, stays")
            << QList{ -1500, 100, 800, 600 }
            << QList{ QRect(0, 0, 1920, 1080), QRect(-1920, 0, 1920, 1080) }
            << QRect(-1500, 100, 800, 600);
    // It starts at x 1800 on the first screen, so it is pulled onto that screen at 1920 - 800 =
    // 1120.
    QTest::newRow("across two screens, onto the one it starts on")
            << QList{ 1800, 100, 800, 600 } << twoSideBySide << QRect(1120, 100, 800, 600);
    // On the second screen the width is cut to 1280 at left 1920, and top becomes 1024 - 900 - 30
    // = 94.
    QTest::newRow("starts on the second, larger than it")
            << QList{ 2000, 500, 1500, 900 } << twoSideBySide
            << QRect(1920, 1024 - 900 - 30, 1280, 900);
    // Its top left corner at y -200 lies on no screen; across x 1700 to 2500 it covers 580 of the
    // second screen and 220 of the first, so it moves to the second at 1920, 0.
    QTest::newRow("starts on none, onto the one it covers most")
            << QList{ 1700, -200, 800, 600 } << twoSideBySide << QRect(1920, 0, 800, 600);
}

void tst_settings::fitToScreens()
{
    QFETCH(QList<int>, stored);
    QFETCH(QList<QRect>, screens);
    QFETCH(QRect, fitted);
    Settings::Values v;
    v.left = stored[0];
    v.top = stored[1];
    v.width = stored[2];
    v.height = stored[3];
    // placed is set so that fitToScreens may move the window as well as resize it.
    v.placed = true;
    const Settings::Values f = Settings::fitToScreens(v, screens, QMargins(0, 30, 0, 0));
    QCOMPARE(QRect(f.left, f.top, f.width, f.height), fitted);
}

void tst_settings::unplacedWindowTakesThePrimarysSize()
{
    Settings::Values v;
    v.width = 3000;
    v.height = 400;
    const Settings::Values f = Settings::fitToScreens(
            v, { QRect(0, 0, 1280, 1024), QRect(1280, 0, 3840, 2160) }, QMargins(0, 30, 0, 0));
    QCOMPARE(QSize(f.width, f.height), QSize(1280, 400));
    QCOMPARE(QPoint(f.left, f.top), QPoint(v.left, v.top)); // the window manager places it
    QVERIFY(!f.placed);
}

QTEST_GUILESS_MAIN(tst_settings)
#include "tst_settings.moc"

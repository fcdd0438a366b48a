/*
 * Tests FontSetup through the font database and QFontInfo, which report the family actually drawn.
 * installedFamily must return a family the database holds that draws exactly as the requested
 * family would, and keep the requested name when that family is installed and public. After a
 * FontSetup built for a family has gone out of scope, installedFamily still gives an installed
 * family for it. nameTheDesktopFont must swap the application font's family for the one it draws
 * in, leaving size and italic as they were.
 */
#include "fontsetup.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QtTest>

// A family named outright must draw exactly as the family asked for would.
class tst_fontsetup : public QObject
{
    Q_OBJECT
private slots:
    void standInDrawsAsTheFamilyAskedFor_data();
    void standInDrawsAsTheFamilyAskedFor();
    void workedOutOnTheSecondThread();
    void desktopFontNamedByItsFamily_data();
    void desktopFontNamedByItsFamily();
};

void tst_fontsetup::standInDrawsAsTheFamilyAskedFor_data()
{
    QTest::addColumn<QString>("family");
    QTest::newRow("installed") << QFontInfo(QGuiApplication::font()).family();
    QTest::newRow("the forms' family") << "Tahoma";
    QTest::newRow("the editor's family") << "Lucida Console";
    QTest::newRow("an alias") << "monospace";
    // A family that exists nowhere must still map to an installed family, the one the matcher
    // falls back to.
    QTest::newRow("no such family") << "No Such Family 4711";
}

void tst_fontsetup::standInDrawsAsTheFamilyAskedFor()
{
    QFETCH(QString, family);
    const QString standIn = FontSetup::installedFamily(family);
    QVERIFY2(QFontDatabase::hasFamily(standIn), qPrintable(standIn));
    QCOMPARE(QFontInfo(QFont(standIn, 8)).family(), QFontInfo(QFont(family, 8)).family());
    if (QFontDatabase::hasFamily(family) && !QFontDatabase::isPrivateFamily(family))
        QCOMPARE(standIn.toCaseFolded(), family.toCaseFolded());
}

void tst_fontsetup::workedOutOnTheSecondThread()
{
    const QString family = QStringLiteral("Another Missing Family");
    {
        // The braces end the object's life at once; the check below needs its work kept after
        // that.
        const FontSetup setup({ family });
    }
    QVERIFY(QFontDatabase::hasFamily(FontSetup::installedFamily(family)));
}

void tst_fontsetup::desktopFontNamedByItsFamily_data()
{
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<bool>("renamed");
    QTest::newRow("alias") << "Sans Serif" << true;
    // This row gives the family the alias resolves to, which is already a real family, so its name
    // must stay.
    QTest::newRow("installed family") << QFontInfo(QFont("Sans Serif")).family() << false;
}

void tst_fontsetup::desktopFontNamedByItsFamily()
{
    QFETCH(QString, desktop);
    QFETCH(bool, renamed);
    const QFont before = QGuiApplication::font();
    QFont font(desktop, 13);
    font.setItalic(true);
    QGuiApplication::setFont(font);
    const QString drawnIn = QFontInfo(font).family();
    FontSetup::nameTheDesktopFont();
    const QFont after = QGuiApplication::font();
    // The old font is restored before the checks, since a failing QCOMPARE returns and would leave
    // the altered font behind.
    QGuiApplication::setFont(before);
    QCOMPARE(after.family() != desktop, renamed);
    QCOMPARE(after.family(), drawnIn);
    // Only the name changes.
    QCOMPARE(after.pointSize(), 13);
    QVERIFY(after.italic());
}

QTEST_MAIN(tst_fontsetup)
#include "tst_fontsetup.moc"

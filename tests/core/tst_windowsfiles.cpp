/*
 * Checks the program's file layer on every system. It covers how Windows error codes map to
 * Catalogue reason texts, which names Windows treats as devices, and how FileName::windowsSafe
 * makes a name fit. It also runs FileIO's atomic write and size-limited read against real files in
 * a temporary folder. FileIO::writeAtomic gives a result that tests false on success and a failure
 * carrying a Step and a reason text otherwise. FileIO::readRegular leaves its bytes argument
 * untouched whenever it reports a reason.
 */
#include "catalogue.h"
#include "fileio.h"
#include "filename.h"
#include "systemreason.h"

#include <QtTest>

// What Windows' names and error codes mean to the program, checked on every
// system; and the file steps every system shares, so they run there too.
class tst_windowsfiles : public QObject
{
    Q_OBJECT
private slots:
    void errorCodesReadAsTheirKin_data();
    void errorCodesReadAsTheirKin();
    void deviceNames_data();
    void deviceNames();
    void namesMadeFit_data();
    void namesMadeFit();
    void writeReplacesTheFileWhole();
    void whatIsNoFileIsRefused();
    void devicesAreNeverWritten();
};

// Each code is compared with the Catalogue text for its kind of error. A code with no kind gets
// the ReasonOther text with the code filled in, 9999 here.
void tst_windowsfiles::errorCodesReadAsTheirKin_data()
{
    QTest::addColumn<quint32>("code");
    QTest::addColumn<QString>("reason");
    const auto text = [](const char *key) { return Catalogue::text(key); };
    QTest::newRow("disk full") << 112u << text("ReasonNoSpace");
    QTest::newRow("disk full, on a handle") << 39u << text("ReasonNoSpace");
    QTest::newRow("no file") << 2u << text("ReasonNoEntry");
    QTest::newRow("no folder") << 3u << text("ReasonNoEntry");
    QTest::newRow("denied") << 5u << text("ReasonNoAccess");
    QTest::newRow("open in another program") << 32u << text("ReasonBusy");
    QTest::newRow("write-protected") << 19u << text("ReasonReadOnly");
    QTest::newRow("name too long") << 206u << text("ReasonNameTooLong");
    QTest::newRow("unknown") << 9999u << text("ReasonOther").arg(9999);
}

void tst_windowsfiles::errorCodesReadAsTheirKin()
{
    QFETCH(quint32, code);
    QFETCH(QString, reason);
    QCOMPARE(SystemReason::fromWindows(code), reason);
}

// A name is a device when its part before the extension, with trailing blanks dropped and case
// ignored, is a device word. COM and LPT need a port digit, and a superscript digit counts.
void tst_windowsfiles::deviceNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("device");
    QTest::newRow("CON") << "CON" << true;
    QTest::newRow("with an extension") << "nul.txt" << true;
    QTest::newRow("blank before the dot") << "Aux .vx" << true;
    QTest::newRow("port") << "com1" << true;
    QTest::newRow("printer port") << "LPT9.log" << true;
    QTest::newRow("superscript port") << "COM\u00B9" << true;
    QTest::newRow("console input") << "conin$" << true;
    // Neither 0 nor a two-digit number makes COM a device: the port has to be one digit from 1 to
    // 9.
    QTest::newRow("port 0") << "COM0" << false;
    QTest::newRow("port 10") << "COM10" << false;
    QTest::newRow("longer word") << "console.vx" << false;
    // A device word counts only as the base name; as an extension, or as part of a longer word, it
    // does not.
    QTest::newRow("device as extension") << "page.con" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_windowsfiles::deviceNames()
{
    QFETCH(QString, name);
    QFETCH(bool, device);
    QCOMPARE(FileName::isWindowsDevice(name), device);
}

// Rows map a name to what windowsSafe must return.
void tst_windowsfiles::namesMadeFit_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fit");
    QTest::newRow("fit already") << "Мои страницы 1"
                                 << "Мои страницы 1";
    // Each of the nine characters Windows refuses in names becomes an underscore, one for one.
    QTest::newRow("refused characters") << "a<b>c:d\"e/f\\g|h?i*j"
                                        << "a_b_c_d_e_f_g_h_i_j";
    QTest::newRow("control characters") << "line\nend\t"
                                        << "line_end_";
    QTest::newRow("trailing dots and blanks") << "end. . "
                                              << "end";
    // A name trimmed down to nothing becomes a single underscore.
    QTest::newRow("dots only") << "..."
                               << "_";
    QTest::newRow("device") << "con.txt"
                            << "_con.txt";
    // Trimming comes before the device check. "NUL. " loses its dot and blank, becomes the device
    // name NUL, and so gets an underscore in front.
    QTest::newRow("device once cut") << "NUL. "
                                     << "_NUL";
}

void tst_windowsfiles::namesMadeFit()
{
    QFETCH(QString, name);
    QFETCH(QString, fit);
    QCOMPARE(FileName::windowsSafe(name), fit);
}

// For each Place, 3 MiB are written, then five bytes to the same path. Reading back exactly
// "short" shows the second write replaced the file whole rather than overwriting its start. The
// listing, hidden files included, shows no temporary file was left, and removing the file lets the
// next Place start afresh.
void tst_windowsfiles::writeReplacesTheFileWhole()
{
    QTemporaryDir dir;
    for (const FileIO::Place place :
         { FileIO::Place::User, FileIO::Place::Own, FileIO::Place::OwnPrivate }) {
        const QString path = dir.filePath("страница.vx");
        QVERIFY(!FileIO::writeAtomic(path, QByteArray(3 * 1024 * 1024, 'a'), place));
        QVERIFY(!FileIO::writeAtomic(path, "short", place));
        QByteArray bytes;
        QVERIFY(!FileIO::readRegular(path, 1024, bytes));
        QCOMPARE(bytes, QByteArray("short"));
        QVERIFY(FileIO::exists(path));
        // Nothing of the steps is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{ "страница.vx" });
        QVERIFY(QFile::remove(path));
    }
}

void tst_windowsfiles::whatIsNoFileIsRefused()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("folder");
    QVERIFY(QDir().mkdir(folder));
    const auto failure = FileIO::writeAtomic(folder, "x");
    QVERIFY(failure);
    // The failure is found at the Create step, before any bytes are written.
    QCOMPARE(failure->step, FileIO::Failure::Step::Create);
    QCOMPARE(failure->reason, Catalogue::text("ReasonIsFolder"));
    QByteArray bytes = "kept";
    QCOMPARE(FileIO::readRegular(folder, 1024, bytes), Catalogue::text("ReasonIsFolder"));
    QCOMPARE(bytes, QByteArray("kept"));
    // Too large, and missing: the bytes are not touched either.
    const QString big = dir.filePath("big");
    QVERIFY(!FileIO::writeAtomic(big, QByteArray(2 * 1024 * 1024 + 1, 'b')));
    // A file of 2 MiB and one byte, read with a 2 MiB limit, is refused with ReasonTooLarge filled
    // with 3 and 2.
    QCOMPARE(FileIO::readRegular(big, 2 * 1024 * 1024, bytes),
             Catalogue::text("ReasonTooLarge").arg(3).arg(2));
    QCOMPARE(FileIO::readRegular(dir.filePath("none"), 1024, bytes),
             Catalogue::text("ReasonNoEntry"));
    QCOMPARE(bytes, QByteArray("kept"));
    QVERIFY(!FileIO::exists(dir.filePath("none")));
}

// On Windows "nul" in any folder is the null device: a save there would
// report success and keep nothing.
void tst_windowsfiles::devicesAreNeverWritten()
{
#ifndef Q_OS_WIN
    QSKIP("devices have names of their own only on Windows");
#else
    QTemporaryDir dir;
    // Names with and without an extension, in either case, are refused for writing and for reading
    // with ReasonNotRegular.
    for (const char *name : { "nul", "CON.vx", "com1.txt" }) {
        const auto failure = FileIO::writeAtomic(dir.filePath(name), "x");
        QVERIFY2(failure, name);
        QCOMPARE(failure->reason, Catalogue::text("ReasonNotRegular"));
        QByteArray bytes;
        QCOMPARE(FileIO::readRegular(dir.filePath(name), 1024, bytes),
                 Catalogue::text("ReasonNotRegular"));
    }
#endif
}

QTEST_GUILESS_MAIN(tst_windowsfiles)
#include "tst_windowsfiles.moc"

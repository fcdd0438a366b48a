/*
 * Tests PageFile, the page's form on disk. fromBytes turns every kind of line break into LF and
 * picks the encoding by byte-order mark, then by UTF-8 validity, and otherwise uses code page
 * 1251; toBytes writes CR LF and 1251. load and save build on the file checks, and their messages
 * begin with a catalogue frame naming the file. A save that cannot be done, because of an
 * unstorable character, a special file, a full disk or a missing folder, leaves the disk as it
 * was.
 */
#include "catalogue.h"
#include "cp1251.h"
#include "pagefile.h"
#include "testenv.h"
#include "tmpfs.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>

class tst_pagefile : public QObject
{
    Q_OBJECT
private slots:
    void fromBytes_data();
    void fromBytes();
    void toBytes_data();
    void toBytes();
    void everyByteButBreaksRoundTrips();
    void loadErrors_data();
    void loadErrors();
    void unstorableTextIsNotWritten();
    void failedSaveLeavesOldFileWhole();
    void saveRefusesSpecialFiles_data();
    void saveRefusesSpecialFiles();
    void saveOnAFullDisk();
};

namespace {
QByteArray cp1251(const QString &text)
{
    return QStringEncoder("windows-1251")(text); // ICU, independent of our table
}
} // namespace

void tst_pagefile::fromBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // CR LF together is one break.
    QTest::newRow("CR LF") << QByteArray("a\r\nb") << "a\nb";
    QTest::newRow("LF only") << QByteArray("a\nb\n") << "a\nb\n";
    // A lone CR counts as a break.
    QTest::newRow("lone CR") << QByteArray("a\rb") << "a\nb";
    // A CR, then a CR LF pair, makes two breaks.
    QTest::newRow("CR CR LF is two breaks") << QByteArray("a\r\r\nb") << "a\n\nb";
    // LF followed by CR is not a pair, so it makes two breaks.
    QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << "a\n\nb";
    QTest::newRow("no breaks") << QByteArray("abc") << "abc";
    QTest::newRow("cyrillic") << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2 \xB8") << "Привет ё";
    // The explicit length keeps the NUL, which a plain C string would end at.
    QTest::newRow("NUL kept") << QByteArray("a\0b", 3) << QString("a") + QChar(0) + "b";
    const QString russian = "Съешь же ещё этих мягких французских булок, да выпей чаю.\nЁЖ №5 «ок»";
    QTest::newRow("real 1251 Russian stays 1251") << cp1251(russian) << russian;
    QTest::newRow("UTF-8 from another editor")
            << QString("Привет\r\nмир").toUtf8() << "Привет\nмир";
    // Each ж is two UTF-8 bytes, so the content is about 80 KB and the validity check has to go in
    // chunks.
    const QString longUtf8(40001, u'ж'); // 80 KB: the check goes in chunks
    QTest::newRow("long UTF-8") << ("a" + longUtf8).toUtf8() << "a" + longUtf8;
    // The last byte starts a sequence that never ends, so the whole content is not UTF-8 and is
    // read as 1251.
    QTest::newRow("UTF-8 broken at the end is 1251")
            << longUtf8.toUtf8() + "\xC3" << Cp1251::decode(longUtf8.toUtf8() + "\xC3");
    // The UTF-8 byte-order mark is dropped; text such as ^br^ is kept unchanged.
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF") + QString("Ёж ^br^").toUtf8()
                                << "Ёж ^br^";
    // With a UTF-16 byte-order mark the content is decoded as UTF-16, and its CR LF still becomes
    // LF.
    QTest::newRow("UTF-16LE mark") << QByteArray(QStringEncoder(
            QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)(QString("Ёж\r\nb")))
                                   << "Ёж\nb";
    QTest::newRow("UTF-16BE mark") << QByteArray(QStringEncoder(
            QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom)(QString("Ёж")))
                                   << "Ёж";
}

void tst_pagefile::fromBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(PageFile::fromBytes(bytes), text);
}

void tst_pagefile::toBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("two lines") << "a\nb" << QByteArray("a\r\nb");
    QTest::newRow("final break kept") << "a\n" << QByteArray("a\r\n");
    // An empty page writes no bytes.
    QTest::newRow("empty page") << "" << QByteArray();
    QTest::newRow("cyrillic") << "Ёлка" << QByteArray("\xA8\xEB\xEA\xE0");
}

void tst_pagefile::toBytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(PageFile::toBytes(text), bytes);
}

void tst_pagefile::everyByteButBreaksRoundTrips()
{
    QByteArray bytes;
    // Every byte but CR and LF, twice over. A lone CR or LF would come back as CR LF and spoil the
    // round trip.
    for (int round = 0; round < 2; ++round)
        for (int b = 0; b < 256; ++b)
            if (b != '\r' && b != '\n')
                bytes += char(b);
    // The one CR LF turns into LF on load and back into CR LF on save.
    bytes += "\r\nlast";
    QTemporaryDir dir;
    const QString path = dir.filePath("all.vx");
    QVERIFY(TestEnv::writeAll(path, bytes));
    QString text;
    QCOMPARE(PageFile::load(path, text), std::nullopt);
    QCOMPARE(PageFile::save(path, text), std::nullopt);
    // Load and save together give back the file byte for byte, so 1251 is kept even for bytes that
    // could look like UTF-8.
    QCOMPARE(TestEnv::readAll(path), bytes);
}

void tst_pagefile::loadErrors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing.vx" << Catalogue::text("ReasonNoEntry");
    QTest::newRow("folder") << "folder" << Catalogue::text("ReasonIsFolder");
    // One byte past MaxFileSize, with the numbers as the message prints them.
    QTest::newRow("too large") << "huge.vx" << Catalogue::text("ReasonTooLarge").arg(65).arg(64);
    QTest::newRow("FIFO") << "fifo" << Catalogue::text("ReasonNotRegular");
    QTest::newRow("/dev/zero") << "/dev/zero" << Catalogue::text("ReasonNotRegular");
}

void tst_pagefile::loadErrors()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("folder");
    QFile huge(dir.filePath("huge.vx"));
    // Growing the file to one byte past the limit needs no content written.
    QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(PageFile::MaxFileSize + 1));
    huge.close();
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600), 0);

    const QString path = QDir::isAbsolutePath(name) ? name : dir.filePath(name);
    QString text = "kept";
    const auto error = PageFile::load(path, text);
    QVERIFY(error);
    // The error starts with the FileNotOpened frame for this path; the empty second argument
    // leaves only the part before the reason.
    QVERIFY2(error->startsWith(Catalogue::text("FileNotOpened").arg(path, QString())),
             qPrintable(*error));
    QVERIFY2(error->contains(reason), qPrintable(*error));
    // A failed load leaves the caller's text untouched.
    QCOMPARE(text, "kept");
}

void tst_pagefile::unstorableTextIsNotWritten()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.vx");
    const auto error = PageFile::save(path, "first\nsecond 中 here");
    QVERIFY(error);
    QVERIFY2(error->contains(Catalogue::text("CharacterNotStorable").arg("中", "4e2d", "2")),
             qPrintable(*error));
    // Nothing is written, not even an empty file.
    QVERIFY(!QFileInfo::exists(path));
}

void tst_pagefile::failedSaveLeavesOldFileWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.vx");
    QVERIFY(TestEnv::writeAll(path, "old"));
    // The emoji has no 1251 byte, so the save fails and the old content stays.
    QVERIFY(PageFile::save(path, "new 😀"));
    QCOMPARE(TestEnv::readAll(path), QByteArray("old"));

    const auto error = PageFile::save(dir.filePath("no/such/dir/p.vx"), "x");
    QVERIFY(error);
    // Only the text of FileNotCreated up to its first double quote is compared.
    QVERIFY2(error->startsWith(Catalogue::text("FileNotCreated").section(u'"', 0, 0)),
             qPrintable(*error));
}

void tst_pagefile::saveRefusesSpecialFiles_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("FIFO") << int(S_IFIFO);
    QTest::newRow("device node") << int(S_IFCHR);
}

void tst_pagefile::saveRefusesSpecialFiles()
{
    QFETCH(int, type);
    QTemporaryDir dir;
    const QString path = dir.filePath("special.vx");
    const QByteArray native = QFile::encodeName(path);
    // The device numbers matter only for the character device; the FIFO row uses the same call.
    QVERIFY2(::mknod(native.constData(), mode_t(type) | 0600, makedev(1, 3)) == 0,
             std::strerror(errno));
    const auto error = PageFile::save(path, "page");
    QVERIFY(error);
    QVERIFY2(error->startsWith(Catalogue::text("FileNotCreated").arg(path, QString())),
             qPrintable(*error));
    struct stat st;
    QCOMPARE(::lstat(native.constData(), &st), 0);
    // The special node still has its own type, so the save did not replace it.
    QCOMPARE(int(st.st_mode & S_IFMT), type);
}

void tst_pagefile::saveOnAFullDisk()
{
    // A 256 KB tmpfs of the test's own.
    TestEnv::Tmpfs disk(256 * 1024);
    if (!disk.error().isEmpty())
        QFAIL(qPrintable("a full disk needs a tmpfs of the test's own: " + disk.error()));
    const QString path = disk.filePath("page.vx");
    const QByteArray old(5000, 'o');
    QVERIFY(TestEnv::writeAll(path, old));
    // No free bytes are left at all.
    QVERIFY(disk.fill(0));
    // 3000 characters make 3000 bytes in 1251, small enough to stay in the save's buffer until
    // commit.
    const auto error = PageFile::save(path, QString(3000, u'н'));
    QVERIFY(error);
    QVERIFY2(error->startsWith(Catalogue::text("FileNotWritten").arg(path, QString())),
             qPrintable(*error));
    // The 5000-byte old file survives whole.
    QCOMPARE(TestEnv::readAll(path), old);
}

QTEST_GUILESS_MAIN(tst_pagefile)
#include "tst_pagefile.moc"

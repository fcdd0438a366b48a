/*
 * Tests PageFile's conversion between file bytes and editor text, and its loading and saving on
 * disk. Reading turns each CR LF, lone CR or lone LF into one line break and maps each byte to one
 * character; writing does the reverse and always writes breaks as CR LF. Every byte value other
 * than CR and LF survives a load followed by a save. A failed load reports why and leaves the
 * caller's text as it was. Save refuses text it cannot store and names the first such character,
 * and a failed save leaves any old file unchanged.
 */
#include "pagefile.h"
#include "testenv.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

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
};

void tst_pagefile::fromBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // Each of the three break forms becomes a single \n, and a trailing LF stays as a trailing
    // break.
    QTest::newRow("CR LF") << QByteArray("a\r\nb") << "a\nb";
    QTest::newRow("LF only") << QByteArray("a\nb\n") << "a\nb\n";
    QTest::newRow("lone CR") << QByteArray("a\rb") << "a\nb";
    // Only a CR directly followed by LF merges into one break, so CR CR LF and LF CR each give
    // two.
    QTest::newRow("CR CR LF is two breaks") << QByteArray("a\r\r\nb") << "a\n\nb";
    QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << "a\n\nb";
    QTest::newRow("no breaks") << QByteArray("abc") << "abc";
    QTest::newRow("cyrillic") << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2 \xB8") << "Привет ё";
    // The NUL byte needs the explicit length, otherwise the literal would end at it; it comes
    // through as QChar(0).
    QTest::newRow("NUL kept") << QByteArray("a\0b", 3) << QString("a") + QChar(0) + "b";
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
    // The final line break is written as well.
    QTest::newRow("final break kept") << "a\n" << QByteArray("a\r\n");
    // Empty text writes no bytes at all, not a lone CR LF.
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
    // Every byte value except CR and LF, twice over, then a single CR LF; the round trip can only
    // give back the same bytes if the mapping sends each of these values to a different character
    // and back.
    QByteArray bytes;
    for (int round = 0; round < 2; ++round)
        for (int b = 0; b < 256; ++b)
            if (b != '\r' && b != '\n')
                bytes += char(b);
    bytes += "\r\nlast";
    QTemporaryDir dir;
    const QString path = dir.filePath("all.vx");
    QVERIFY(TestEnv::writeAll(path, bytes));
    QString text;
    QCOMPARE(PageFile::load(path, text), std::nullopt);
    QCOMPARE(PageFile::save(path, text), std::nullopt);
    QCOMPARE(TestEnv::readAll(path), bytes);
}

void tst_pagefile::loadErrors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing.vx" << "No such file";
    QTest::newRow("folder") << "folder" << "It is a folder.";
    QTest::newRow("too large") << "huge.vx" << "pages of up to 64 MB";
}

void tst_pagefile::loadErrors()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    // Each row creates both the folder and the oversized file, then looks up only its own name;
    // missing.vx is never created.
    QDir(dir.path()).mkdir("folder");
    QFile huge(dir.filePath("huge.vx"));
    // resize sets the length to one byte past PageFile::MaxFileSize without writing any data.
    QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(PageFile::MaxFileSize + 1));
    huge.close();

    const QString path = dir.filePath(name);
    QString text = "kept";
    const auto error = PageFile::load(path, text);
    QVERIFY(error);
    // Every load error opens with the same sentence quoting the path, followed by the reason for
    // that row.
    QVERIFY2(error->startsWith("Cannot open file \"" + path + "\". "), qPrintable(*error));
    QVERIFY2(error->contains(reason), qPrintable(*error));
    // A failed load leaves the out-parameter untouched.
    QCOMPARE(text, "kept");
}

void tst_pagefile::unstorableTextIsNotWritten()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.vx");
    const auto error = PageFile::save(path, "first\nsecond 中 here");
    QVERIFY(error);
    QVERIFY2(error->contains("\"中\" (U+4e2d) on line 2"), qPrintable(*error));
    // When any character cannot be stored, nothing is written, not even an empty file.
    QVERIFY(!QFileInfo::exists(path));
}

void tst_pagefile::failedSaveLeavesOldFileWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.vx");
    QVERIFY(TestEnv::writeAll(path, "old"));
    // The emoji cannot be stored, so the save fails and p.vx keeps "old".
    QVERIFY(PageFile::save(path, "new 😀"));
    QCOMPARE(TestEnv::readAll(path), QByteArray("old"));

    // A path below folders that do not exist fails when the file is created, and the error opens
    // with a different sentence.
    const auto error = PageFile::save(dir.filePath("no/such/dir/p.vx"), "x");
    QVERIFY(error);
    QVERIFY2(error->startsWith("Cannot create file \""), qPrintable(*error));
}

QTEST_GUILESS_MAIN(tst_pagefile)
#include "tst_pagefile.moc"

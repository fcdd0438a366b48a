/*
 * Checks the INI-style profile reader and writer against text in memory and real files as other
 * editors leave them. Profile::parseInteger turns text into an optional int. Profile::Document
 * parses text and answers readString, readInteger and readBool, falling back to the caller's
 * default when a section or key is absent. Profile::writeString returns new text with one key set.
 * Profile::File reads a file from disk, exposes its Document, and rewrites one key at a time while
 * keeping the encoding, line ends and the other lines. Most slots are data-driven: each row of a
 * _data slot runs its paired slot once.
 */
#include "profile.h"
#include "testenv.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

class tst_profile : public QObject
{
    Q_OBJECT
private slots:
    void parseInteger_data();
    void parseInteger();
    void readString_data();
    void readString();
    void readInteger_data();
    void readInteger();
    void writeString_data();
    void writeString();
    void fileCases_data();
    void fileCases();
    void fileWritesOneKeyAndKeepsTheRest();
    void fileRefusesWhatItCannotWrite();
    void binaryGarbageReadsAsDefaults();
};

// An empty optional in the value column means the text must be refused. Digits may be decimal, or
// hex after 0x, 0X or $. Trailing text, an empty string or a prefix without digits all make the
// whole text invalid.
void tst_profile::parseInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<int>>("value");
    QTest::newRow("decimal") << "500" << std::optional<int>(500);
    QTest::newRow("negative") << "-12" << std::optional<int>(-12);
    QTest::newRow("0x hex") << "0x1F4" << std::optional<int>(500);
    QTest::newRow("0X hex") << "0X1f4" << std::optional<int>(500);
    QTest::newRow("dollar hex") << "$1F4" << std::optional<int>(500);
    // Hex is taken as the bit pattern of a 32-bit int, so all 32 bits set reads back as -1 rather
    // than being refused.
    QTest::newRow("hex fills 32 bits") << "$FFFFFFFF" << std::optional<int>(-1);
    QTest::newRow("letters") << "abc" << std::optional<int>();
    QTest::newRow("trailing garbage") << "12px" << std::optional<int>();
    QTest::newRow("empty") << "" << std::optional<int>();
    // A prefix with no digits after it is refused rather than read as zero.
    QTest::newRow("bare prefix") << "0x" << std::optional<int>();
    // Decimal does not wrap as hex does. INT_MAX is 2147483647, so one more is refused.
    QTest::newRow("too large") << "2147483648" << std::optional<int>();
    // The magnitude 2147483648 is refused on its own in the row above but accepted after a minus
    // sign, so the allowed range is the signed one.
    QTest::newRow("smallest") << "-2147483648" << std::optional<int>(INT_MIN);
    // $80000000 is already INT_MIN as 32 bits, and negating it wraps back to INT_MIN, so the
    // result matches the decimal row above.
    QTest::newRow("smallest in hex") << "-$80000000" << std::optional<int>(INT_MIN);
    // The sign is applied after the hex bits are read: 0xFFFFFFFF is -1, and negating -1 gives 1.
    QTest::newRow("negated hex wraps") << "-0xFFFFFFFF" << std::optional<int>(1);
    // Five thousand nines must come back empty rather than as some wrapped value, so overflow has
    // to be noticed however long the run of digits is.
    QTest::newRow("huge digit run") << QString(5000, u'9') << std::optional<int>();
}

// QCOMPARE compares whole optionals, so both presence and value must match.
void tst_profile::parseInteger()
{
    QFETCH(QString, text);
    QFETCH(std::optional<int>, value);
    QCOMPARE(Profile::parseInteger(text), value);
}

// Section and key names match regardless of case and with blanks trimmed. The value is trimmed of
// blanks, then one enclosing pair of double or single quotes is removed, keeping the blanks inside
// the quotes.
void tst_profile::readString_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("def");
    QTest::addColumn<QString>("expected");
    // Shared by the first four rows: CR LF line ends and a Cyrillic value, which must come back
    // unchanged.
    const QString ini = "[General]\r\nFile=Файл\r\n";
    QTest::newRow("plain") << ini << "General"
                           << "File"
                           << "x"
                           << "Файл";
    QTest::newRow("names ignore case") << ini << "GENERAL"
                                       << "file"
                                       << "x"
                                       << "Файл";
    QTest::newRow("missing key gives default") << ini << "General"
                                               << "Edit"
                                               << "d"
                                               << "d";
    QTest::newRow("missing section gives default") << ini << "Tab"
                                                   << "File"
                                                   << "d"
                                                   << "d";
    // With an empty document the default is returned, but trailing blanks are dropped from it too
    // while the leading one stays.
    QTest::newRow("default loses trailing blanks") << ""
                                                   << "Tab"
                                                   << "Editor"
                                                   << " Редактор "
                                                   << " Редактор";
    QTest::newRow("blanks around names and value") << "  [ Tab ]\n  Editor  =  x y \t\n"
                                                   << "tab"
                                                   << "editor"
                                                   << ""
                                                   << "x y";
    QTest::newRow("double quotes keep their blanks") << "[s]\nk=\"  a  \"\n"
                                                     << "s"
                                                     << "k"
                                                     << ""
                                                     << "  a  ";
    QTest::newRow("single quotes keep their blanks") << "[s]\nk=' a '\n"
                                                     << "s"
                                                     << "k"
                                                     << ""
                                                     << " a ";
    QTest::newRow("single quotes") << "[s]\nk='b'\n"
                                   << "s"
                                   << "k"
                                   << ""
                                   << "b";
    QTest::newRow("unmatched quote stays") << "[s]\nk=\"b\n"
                                           << "s"
                                           << "k"
                                           << ""
                                           << "\"b";
    // Only the outermost pair of quotes goes, so the inner pair around b is kept in the result.
    QTest::newRow("only one pair removed") << "[s]\nk=\"\"b\"\"\n"
                                           << "s"
                                           << "k"
                                           << ""
                                           << "\"b\"";
    // Values longer than 2047 characters are cut: 3000 a's come back as 2047.
    QTest::newRow("value cut at 2047") << "[s]\nk=" + QString(3000, u'a') + "\n"
                                       << "s"
                                       << "k"
                                       << "" << QString(2047, u'a');
    // The cut comes before trimming. The value of 2046 a's, two blanks and b is 2049 characters.
    // The cut to 2047 leaves 2046 a's and one blank, and dropping that trailing blank leaves 2046
    // a's.
    QTest::newRow("cut then trailing blanks dropped") << "[s]\nk=" + QString(2046, u'a') + "  b\n"
                                                      << "s"
                                                      << "k"
                                                      << "" << QString(2046, u'a');
    // A key that is present with nothing after '=' yields an empty string, not the default.
    QTest::newRow("empty value is not the default") << "[s]\nk=\n"
                                                    << "s"
                                                    << "k"
                                                    << "d"
                                                    << "";
    // When a section or key appears twice, the first one found is the one read. Keys differing
    // only in case count as the same key, as the next row shows.
    QTest::newRow("first section wins") << "[s]\nk=1\n[s]\nk=2\n"
                                        << "s"
                                        << "k"
                                        << ""
                                        << "1";
    QTest::newRow("first key wins") << "[s]\nk=1\nK=2\n"
                                    << "s"
                                    << "k"
                                    << ""
                                    << "1";
    QTest::newRow("equals sign in value") << "[s]\nk=a=b\n"
                                          << "s"
                                          << "k"
                                          << ""
                                          << "a=b";
    // Lines before the first section header belong to no section and are never matched.
    QTest::newRow("key before any section ignored") << "k=1\n[s]\n"
                                                    << "s"
                                                    << "k"
                                                    << "d"
                                                    << "d";
    QTest::newRow("CR LF line ends") << "[s]\r\nk=1\r\n"
                                     << "s"
                                     << "k"
                                     << ""
                                     << "1";
}

void tst_profile::readString()
{
    QFETCH(QString, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, def);
    QFETCH(QString, expected);
    // Each row parses its content into a fresh Document, so rows share no state.
    QCOMPARE(Profile::Document(content).readString(section, key, def), expected);
}

// Each value is stored under Position/Width and read back with the default 535. Quotes and
// surrounding blanks are removed before the number is parsed. Empty text, or text that is not a
// number, yields the default.
void tst_profile::readInteger_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("hex width") << "0x1F4" << 500;
    QTest::newRow("not a number") << "abc" << 535;
    QTest::newRow("quoted number") << "\"600\"" << 600;
    QTest::newRow("blanks around") << "  42  " << 42;
    QTest::newRow("empty") << "" << 535;
}

void tst_profile::readInteger()
{
    QFETCH(QString, value);
    QFETCH(int, expected);
    const Profile::Document doc("[Position]\nWidth=" + value + "\n");
    QCOMPARE(doc.readInteger("Position", "Width", 535), expected);
    // readBool must give true exactly where the expected integer is nonzero. Every expected value
    // here is nonzero, so each row checks for true.
    QCOMPARE(doc.readBool("Position", "Width", true), expected != 0);
}

// Rows give the text before, the key to set, and the exact text after. Lines the writer adds end
// in CR LF, while untouched lines keep their own endings. A new key goes after the last line of
// its section, ahead of any blank line, and a new section goes at the very end.
void tst_profile::writeString_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("after");
    QTest::newRow("new file") << ""
                              << "Position"
                              << "Left"
                              << "371"
                              << "[Position]\r\nLeft=371\r\n";
    QTest::newRow("new key appended to its section")
            << "[Position]\r\nLeft=1\r\n\r\n[Other]\r\nx=y\r\n"
            << "position"
            << "Top"
            << "2"
            << "[Position]\r\nLeft=1\r\nTop=2\r\n\r\n[Other]\r\nx=y\r\n";
    // The replaced line is written anew as key=value, using the caller's spelling of the key and
    // no blanks. The section header keeps its own spelling, as in the row above, where lowercase
    // position matched [Position].
    QTest::newRow("existing key replaced, case ignored") << "[Position]\r\n  LEFT = 1\r\nTop=2\r\n"
                                                         << "Position"
                                                         << "Left"
                                                         << "5"
                                                         << "[Position]\r\nLeft=5\r\nTop=2\r\n";
    QTest::newRow("new section at the end") << "[A]\r\nx=1\r\n"
                                            << "B"
                                            << "k"
                                            << "v"
                                            << "[A]\r\nx=1\r\n[B]\r\nk=v\r\n";
    // The missing final line break is added first, so the new section header starts a line of its
    // own.
    QTest::newRow("file without final break") << "[A]\r\nx=1"
                                              << "B"
                                              << "k"
                                              << "v"
                                              << "[A]\r\nx=1\r\n[B]\r\nk=v\r\n";
    // LF-only lines and a comment line are kept byte for byte; only the added line ends in CR LF.
    QTest::newRow("others' lines and comments kept")
            << "; mine\n[A]\nfoo=bar\n[Settings]\nZoom=3\n"
            << "Settings"
            << "Font"
            << "Arial"
            << "; mine\n[A]\nfoo=bar\n[Settings]\nZoom=3\nFont=Arial\r\n";
}

void tst_profile::writeString()
{
    QFETCH(QString, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, after);
    const QString written = Profile::writeString(before, section, key, value);
    QCOMPARE(written, after);
    // Reading back what was written, with '?' as the default, proves the new text parses and holds
    // the value.
    QCOMPARE(Profile::Document(written).readString(section, key, "?"), value);
}

namespace {
// Encodes text in the given UTF-16 byte order with a byte-order mark in front, as such a file
// holds it on disk.
QByteArray utf16(const QString &text, QStringConverter::Encoding encoding)
{
    return QStringEncoder(encoding, QStringConverter::Flag::WriteBom)(text);
}
} // namespace

// Settings and language files as other editors leave them: read, then one key written back.
void tst_profile::fileCases_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("write"); // into Position/Left; null: no write
    QTest::addColumn<QByteArray>("after");
    const QString ini = "[Position]\r\nLeft=5\r\nTop=6\r\n";
    const QString written = "[Position]\r\nLeft=7\r\nTop=6\r\n";
    // The UTF-8 mark must not become part of the first section header, and is written back in
    // front of the rewritten text.
    QTest::newRow("UTF-8 mark before the first section")
            << "\xEF\xBB\xBF" + ini.toUtf8() << "Position"
            << "Top"
            << "6"
            << "7"
            << "\xEF\xBB\xBF" + written.toUtf8();
    // UTF-16 files with a mark in either byte order are read as text and written back in the same
    // byte order, mark included.
    QTest::newRow("UTF-16LE mark") << utf16(ini, QStringConverter::Utf16LE) << "Position"
                                   << "Top"
                                   << "6"
                                   << "7" << utf16(written, QStringConverter::Utf16LE);
    QTest::newRow("UTF-16BE mark") << utf16(ini, QStringConverter::Utf16BE) << "Position"
                                   << "Top"
                                   << "6"
                                   << "7" << utf16(written, QStringConverter::Utf16BE);
    QTest::newRow("UTF-8 Cyrillic, no mark")
            << QString("[Settings]\r\nTheme=Синий\r\n").toUtf8() << "Settings"
            << "Theme"
            << "Синий"
            << "7" << QString("[Settings]\r\nTheme=Синий\r\n[Position]\r\nLeft=7\r\n").toUtf8();
    // The Theme line's bytes are read as the single-byte text in the read column and written back
    // unchanged; only the new section is added after them.
    QTest::newRow("code page 1251 stays 1251")
            << QByteArray("[Settings]\r\nTheme=\xD1\xE8\xED\xE8\xE9\r\n") << "Settings"
            << "Theme"
            << "Синий"
            << "7"
            << QByteArray("[Settings]\r\nTheme=\xD1\xE8\xED\xE8\xE9\r\n[Position]\r\nLeft=7\r\n");
    // CR CR LF counts as one line end, and the rewritten Left line keeps the file's own CR CR LF.
    QTest::newRow("CR CR LF line ends")
            << QByteArray("[Position]\r\r\nLeft=5\r\r\nTop=6\r\r\n") << "Position"
            << "Top"
            << "6"
            << "7" << QByteArray("[Position]\r\r\nLeft=7\r\r\nTop=6\r\r\n");
    // A lone CR also ends a line, so Settings/Size is still found after Left is rewritten. The
    // file had no final break and gets none added.
    QTest::newRow("lone CR line ends, later keys kept")
            << QByteArray("[Position]\rLeft=5\rTop=6\r[Settings]\rSize=9") << "Settings"
            << "Size"
            << "9"
            << "7" << QByteArray("[Position]\rLeft=7\rTop=6\r[Settings]\rSize=9");
    // The added Left line gets the writer's CR LF, although the lines before it end in a lone CR.
    QTest::newRow("new key after lone CR lines")
            << QByteArray("[Position]\rTop=6\r") << "Position"
            << "Top"
            << "6"
            << "7" << QByteArray("[Position]\rTop=6\rLeft=7\r\n");
    // A null write column makes fileCases stop after the read check. Tab, vertical tab and form
    // feed are trimmed around names and the value like blanks.
    QTest::newRow("tab, VT and FF are blanks")
            << QByteArray("[\tPosition\v]\r\n\t\vLeft\f= \t5\v\f\r\n") << "Position"
            << "Left"
            << "5" << QString() << QByteArray();
    // The 0x1A byte after the value is trimmed like a trailing blank.
    QTest::newRow("end-of-file mark is a blank")
            << QByteArray("[Position]\r\nLeft=5\x1A") << "Position"
            << "Left"
            << "5" << QString() << QByteArray();
    QTest::newRow("quotes keep the blanks inside")
            << QByteArray("[Settings]\r\nFont=\"Lucida Console \"\r\n") << "Settings"
            << "Font"
            << "Lucida Console " << QString() << QByteArray();
}

// Writes the raw bytes of before, reads one key through Profile::File, then, unless write is null,
// sets Position/Left and compares the file's bytes with after. The temporary folder and its file
// go away when dir leaves scope.
void tst_profile::fileCases()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, read);
    QFETCH(QString, write);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString path = dir.filePath("x.ini");
    QVERIFY(TestEnv::writeAll(path, before));
    Profile::File ini(path);
    // "default" comes back only when the key is not found, which no row expects.
    QCOMPARE(ini.document().readString(section, key, "default"), read);
    if (write.isNull())
        return;
    QVERIFY(ini.writeString("Position", "Left", write));
    QCOMPARE(TestEnv::readAll(path), after);
    // A fresh File re-reads the key from disk, so a rewrite that damaged other lines or the
    // encoding fails here.
    QCOMPARE(Profile::File(path).document().readString(section, key, "default"), read);
}

// Two writes go through one File object. The second must build on the first, since Font and the
// new Position section both end up in the file, and the single-byte Theme bytes stay as they were.
void tst_profile::fileWritesOneKeyAndKeepsTheRest()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("x.ini");
    QVERIFY(TestEnv::writeAll(path, "[Settings]\r\nTheme=\xD1\xE8\xED\xE8\xE9\r\n"));
    Profile::File ini(path);
    QVERIFY(ini.writeString("Settings", "Font", "Arial"));
    QVERIFY(ini.writeInteger("Position", "Left", -3));
    QCOMPARE(TestEnv::readAll(path),
             QByteArray("[Settings]\r\nTheme=\xD1\xE8\xED\xE8\xE9\r\nFont=Arial\r\n[Position]"
                        "\r\nLeft=-3\r\n"));
    // Lower-case names on a fresh File show that matching ignores case, and that the single-byte
    // value still reads back after two rewrites.
    QCOMPARE(Profile::File(path).document().readString("settings", "theme", ""), "Синий");
}

// writeString reports failure for a path inside a folder that does not exist, and for a path that
// is itself a folder; afterwards the folder must still be a folder.
void tst_profile::fileRefusesWhatItCannotWrite()
{
    QTemporaryDir dir;
    Profile::File missingFolder(dir.filePath("no/such/folder/x.ini"));
    QVERIFY(!missingFolder.writeString("A", "b", "c"));

    Profile::File folder(dir.path());
    QVERIFY(!folder.writeString("A", "b", "c"));
    QVERIFY(QFileInfo(dir.path()).isDir());
}

// 7919 is odd, so multiplying by it maps byte values one to one modulo 256. Every run of 256 bytes
// therefore holds each value 0 to 255 once, brackets, '=' and line breaks included. Reading 100000
// such bytes must still return both defaults.
void tst_profile::binaryGarbageReadsAsDefaults()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("x.ini");
    QByteArray garbage;
    for (int i = 0; i < 100000; ++i)
        garbage += char((i * 7919) % 256);
    QVERIFY(TestEnv::writeAll(path, garbage));
    const Profile::File ini(path);
    QCOMPARE(ini.document().readInteger("Position", "Left", 371), 371);
    QCOMPARE(ini.document().readString("Settings", "Font", "Lucida Console"), "Lucida Console");
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, as nothing here needs widgets.
QTEST_GUILESS_MAIN(tst_profile)
#include "tst_profile.moc"

/*
 * Checks the program's code page 1251 table against the system's converter and itself: each byte
 * the system assigns must decode and encode the same way, all 256 bytes must survive decode and
 * encode, and firstUnencodable must report the first character 1251 cannot hold.
 */
#include "codepage.h"
#include "cp1251.h"

#include <QtTest>

class tst_cp1251 : public QObject
{
    Q_OBJECT
private slots:
    void everyByteAgreesWithTheSystem();
    void everyByteRoundTrips();
    void firstUnencodable_data();
    void firstUnencodable();
};

void tst_cp1251::everyByteAgreesWithTheSystem()
{
    // Proves the system converter works before the loop relies on it.
    QCOMPARE(SystemCodePage::decode("\xC0"), QStringLiteral("А"));
    for (int b = 0; b < 256; ++b) {
        const QByteArray one(1, char(b)); // "byte" is a type of the Windows headers
        const QString expected = SystemCodePage::decode(one);
        // Bytes the system decodes to U+FFFD are left out, since they have no character to
        // compare.
        if (expected == QString(QChar::ReplacementCharacter))
            continue; // unassigned in the code page
        QCOMPARE(Cp1251::decode(one), expected);
        QCOMPARE(Cp1251::encode(expected), SystemCodePage::encode(expected));
    }
}

void tst_cp1251::everyByteRoundTrips()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QString text = Cp1251::decode(all);
    QVERIFY(!Cp1251::firstUnencodable(text));
    QCOMPARE(Cp1251::encode(text), all);
}

void tst_cp1251::firstUnencodable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("position");
    QTest::addColumn<QString>("character");
    QTest::newRow("latin and cyrillic") << "abc Ёлка №" << qsizetype(-1) << "";
    QTest::newRow("chinese") << "ab中c" << qsizetype(2) << "中";
    // The emoji is a surrogate pair: its position counts UTF-16 units, and the reported character
    // holds both halves.
    QTest::newRow("emoji stays one character") << "a😀" << qsizetype(1) << "😀";
    QTest::newRow("line separator")
            << QString("a") + QChar(0x2028) << qsizetype(1) << QString(QChar(0x2028));
}

void tst_cp1251::firstUnencodable()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, position);
    QFETCH(QString, character);
    const auto bad = Cp1251::firstUnencodable(text);
    // An empty result stands for -1 and an empty character in the rows.
    QCOMPARE(bad ? bad->position : qsizetype(-1), position);
    QCOMPARE(bad ? bad->character : QString(), character);
}

QTEST_GUILESS_MAIN(tst_cp1251)
#include "tst_cp1251.moc"

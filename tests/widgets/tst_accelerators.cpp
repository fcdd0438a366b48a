#include "accelerators.h"

#include <QtTest>

class tst_accelerators : public QObject
{
    Q_OBJECT
private slots:
    void assign_data();
    void assign();
    void plainUndoesAssign_data();
    void plainUndoesAssign();
};

void tst_accelerators::assign_data()
{
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("marked");
    QTest::newRow("first letters free")
            << QStringList({ "Файл", "Правка", "Вставка" }) << QStringList({ "&Файл", "&Правка", "&Вставка" });
    QTest::newRow("a word's first letter next")
            << QStringList({ "Save", "Save as..." }) << QStringList({ "&Save", "Save &as..." });
    QTest::newRow("then any letter")
            << QStringList({ "Copy", "Cut", "Clear" }) << QStringList({ "&Copy", "C&ut", "C&lear" });
    QTest::newRow("no second choice takes a first letter")
            << QStringList({ "Open page", "Paste" }) << QStringList({ "&Open page", "&Paste" });
    QTest::newRow("case does not count")
            << QStringList({ "find", "Font" }) << QStringList({ "&find", "F&ont" });
    QTest::newRow("an ampersand shown as it is")
            << QStringList({ "Save & exit", "&& more" }) << QStringList({ "&Save && exit", "&&&& &more" });
    QTest::newRow("letters and digits only")
            << QStringList({ "...", "1:1", "(Bold)" }) << QStringList({ "...", "&1:1", "(&Bold)" });
    QTest::newRow("none left") << QStringList({ "ab", "ba", "a" }) << QStringList({ "&ab", "&ba", "a" });
    QTest::newRow("one moves over so the last has a letter")
            << QStringList({ "ab", "ac", "a" }) << QStringList({ "a&b", "a&c", "&a" });
    QTest::newRow("empty stays empty") << QStringList({ "", "Edit" }) << QStringList({ "", "&Edit" });
}

void tst_accelerators::assign()
{
    QFETCH(QStringList, captions);
    QFETCH(QStringList, marked);
    QCOMPARE(Accelerators::assign(captions), marked);
}

void tst_accelerators::plainUndoesAssign_data()
{
    QTest::addColumn<QString>("caption");
    QTest::newRow("plain") << "Вставка";
    QTest::newRow("ampersands") << "R&D && more &";
    QTest::newRow("empty") << "";
    QTest::newRow("no letter") << "& -";
}

void tst_accelerators::plainUndoesAssign()
{
    QFETCH(QString, caption);
    for (const QString &marked : Accelerators::assign({ caption, "x" + caption }))
        QVERIFY(marked.isEmpty() || Accelerators::plain(marked) == caption
                || Accelerators::plain(marked) == "x" + caption);
    QCOMPARE(Accelerators::plain(Accelerators::escaped(caption)), caption);
    QCOMPARE(Accelerators::plain(Accelerators::assign({ caption }).first()), caption);
}

QTEST_GUILESS_MAIN(tst_accelerators)
#include "tst_accelerators.moc"

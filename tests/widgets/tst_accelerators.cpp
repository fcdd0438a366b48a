/*
 * Checks Accelerators. assign puts an ampersand mark on one letter or digit in each caption of a
 * list, never using a letter given as taken. plain strips the marks back off, and escaped doubles
 * literal ampersands. altLetters collects the letters bound to plain Alt shortcuts in a window,
 * and assign on a menu bar marks both titles and menu items. The data rows spell out the order of
 * choice: a caption's first letter, then the first letter of a later word, then any letter, with
 * case ignored and no mark used twice in one list.
 */
#include "accelerators.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

class tst_accelerators : public QObject
{
    Q_OBJECT
private slots:
    void assign_data();
    void assign();
    void plainUndoesAssign_data();
    void plainUndoesAssign();
    void barTitlesLeaveAltShortcuts();
};

void tst_accelerators::assign_data()
{
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("marked");
    QTest::addColumn<QString>("taken");
    // Non-Latin letters are marked the same way as Latin ones.
    QTest::newRow("first letters free")
            << QStringList({ "Файл", "Правка", "Вставка" })
            << QStringList({ "&Файл", "&Правка", "&Вставка" }) << QString();
    QTest::newRow("a word's first letter next")
            << QStringList({ "Save", "Save as..." }) << QStringList({ "&Save", "Save &as..." })
            << QString();
    // Copy takes C. Cut has no second word, so it takes its next letter, u, and Clear likewise
    // takes l.
    QTest::newRow("then any letter") << QStringList({ "Copy", "Cut", "Clear" })
                                     << QStringList({ "&Copy", "C&ut", "C&lear" }) << QString();
    // Open page keeps its own O rather than moving to the P of its second word, which leaves P
    // free for Paste.
    QTest::newRow("no second choice takes a first letter")
            << QStringList({ "Open page", "Paste" }) << QStringList({ "&Open page", "&Paste" })
            << QString();
    QTest::newRow("case does not count")
            << QStringList({ "find", "Font" }) << QStringList({ "&find", "F&ont" }) << QString();
    // Literal ampersands are doubled, so && becomes &&&& and the mark goes on the m of more.
    QTest::newRow("an ampersand shown as it is")
            << QStringList({ "Save & exit", "&& more" })
            << QStringList({ "&Save && exit", "&&&& &more" }) << QString();
    // A caption without letters or digits stays unmarked, a digit can be marked, and punctuation
    // is skipped.
    QTest::newRow("letters and digits only")
            << QStringList({ "...", "1:1", "(Bold)" }) << QStringList({ "...", "&1:1", "(&Bold)" })
            << QString();
    // ab takes a and ba takes b; nothing is left for a, so it stays plain.
    QTest::newRow("none left") << QStringList({ "ab", "ba", "a" })
                               << QStringList({ "&ab", "&ba", "a" }) << QString();
    // Here the earlier captions move to their second letters so the last one still gets a, which
    // shows assignment is not simply first come, first served.
    QTest::newRow("one moves over so the last has a letter")
            << QStringList({ "ab", "ac", "a" }) << QStringList({ "a&b", "a&c", "&a" }) << QString();
    QTest::newRow("empty stays empty")
            << QStringList({ "", "Edit" }) << QStringList({ "", "&Edit" }) << QString();
    // With f taken, File and Format skip their first letters, and Edit keeps E.
    QTest::newRow("a shortcut's letter is never taken")
            << QStringList({ "File", "Edit", "Format" })
            << QStringList({ "F&ile", "&Edit", "F&ormat" }) << "f";
    // With b taken, ab is not moved off a to leave room for b, so b stays plain.
    QTest::newRow("no caption moves onto a shortcut's letter")
            << QStringList({ "ab", "b" }) << QStringList({ "&ab", "b" }) << "b";
}

void tst_accelerators::assign()
{
    QFETCH(QStringList, captions);
    QFETCH(QStringList, marked);
    QFETCH(QString, taken);
    QSet<QChar> letters;
    for (const QChar c : taken)
        letters.insert(c);
    QCOMPARE(Accelerators::assign(captions, letters), marked);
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
    // Each caption is assigned alongside an x-prefixed copy; every result must be empty or strip
    // back to one of the two captions.
    for (const QString &marked : Accelerators::assign({ caption, "x" + caption }))
        QVERIFY(marked.isEmpty() || Accelerators::plain(marked) == caption
                || Accelerators::plain(marked) == "x" + caption);
    // escaped and plain round-trip, and so do a single caption's marks.
    QCOMPARE(Accelerators::plain(Accelerators::escaped(caption)), caption);
    QCOMPARE(Accelerators::plain(Accelerators::assign({ caption }).first()), caption);
}

// Alt and a letter runs a command's shortcut, so the menu bar's titles leave
// those letters alone; inside an open menu a letter alone chooses, and any goes.
void tst_accelerators::barTitlesLeaveAltShortcuts()
{
    QMainWindow window;
    QMenu *file = window.menuBar()->addMenu("File");
    QMenu *edit = window.menuBar()->addMenu("Edit");
    QAction *find = edit->addAction("Find...");
    find->setShortcut(QKeySequence("Alt+F"));
    QAction *replace = edit->addAction("Replace...");
    replace->setShortcuts({ QKeySequence("Ctrl+H"), QKeySequence("Alt+R") });
    edit->addAction("Font...")->setShortcut(QKeySequence("Ctrl+Alt+O"));
    file->addAction("Recent");
    // Alt+F and the second shortcut Alt+R count, as lower-case letters. Ctrl+H and Ctrl+Alt+O do
    // not.
    QCOMPARE(Accelerators::altLetters(&window), QSet<QChar>({ u'f', u'r' }));
    Accelerators::assign(window.menuBar());
    // Titles avoid the Alt letters, so File takes i. Items inside menus may use them: Find gets F,
    // Replace gets R, and Recent gets R.
    QCOMPARE(file->menuAction()->text(), "F&ile");
    QCOMPARE(edit->menuAction()->text(), "&Edit");
    QCOMPARE(find->text(), "&Find...");
    QCOMPARE(replace->text(), "&Replace...");
    QCOMPARE(file->actions().first()->text(), "&Recent");
}

QTEST_MAIN(tst_accelerators)
#include "tst_accelerators.moc"

/*
 * Tests RecentPages, the list of the ten pages opened last and the file that stores it. withFirst
 * puts a name at the head, removes its earlier entry and drops the oldest when an eleventh
 * arrives. write and read store one UTF-8 line per name, with an optional tab-separated place
 * after it, and fromBytes accepts CR LF endings, blank lines and repeated names from files written
 * elsewhere. change rereads the file, applies an edit, writes the result back and hands it to the
 * caller, so two instances keep each other's pages. A folder or a link where the file should be is
 * reported and never written through.
 */
#include "fileio.h"
#include "filename.h"
#include "recentpages.h"
#include "testenv.h"

#include <QTemporaryDir>
#include <QtTest>

class tst_recentpages : public QObject
{
    Q_OBJECT
private slots:
    void withFirst_data();
    void withFirst();
    void fileRoundTrip_data();
    void fileRoundTrip();
    void readsWhatOthersWrote_data();
    void readsWhatOthersWrote();
    void unreadableFile();
    void placesRoundTrip();
    void instancesMergeTheirPages();
    void linkIsNotWrittenThrough();
    void caption_data();
    void caption();
};

void tst_recentpages::withFirst_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("after");
    QStringList ten;
    // Ten names fill the list, so one more name pushes /p/9.vx out.
    for (int i = 0; i < 10; ++i)
        ten << QString("/p/%1.vx").arg(i);
    QTest::newRow("into an empty list") << QStringList() << "/a.vx" << QStringList{ "/a.vx" };
    QTest::newRow("newest first") << QStringList{ "/a.vx" } << "/b.vx"
                                  << QStringList{ "/b.vx", "/a.vx" };
    // A name already in the list is moved to the head, not duplicated.
    QTest::newRow("again moves to the head") << QStringList{ "/a.vx", "/b.vx", "/c.vx" } << "/c.vx"
                                             << QStringList{ "/c.vx", "/a.vx", "/b.vx" };
    QTest::newRow("the eleventh drops the oldest")
            << ten << "/new.vx" << (QStringList{ "/new.vx" } + ten.mid(0, 9));
    // A name holding a line break cannot be stored one per line, so it is ignored, as is the empty
    // name; the list comes back unchanged.
    QTest::newRow("line break in the name")
            << QStringList{ "/a.vx" } << "/x\ny.vx" << QStringList{ "/a.vx" };
    QTest::newRow("empty name") << QStringList{ "/a.vx" } << "" << QStringList{ "/a.vx" };
}

void tst_recentpages::withFirst()
{
    QFETCH(QStringList, before);
    QFETCH(QString, name);
    QFETCH(QStringList, after);
    QCOMPARE(RecentPages::withFirst(before, name), after);
}

void tst_recentpages::fileRoundTrip_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::newRow("empty") << QStringList();
    QTest::newRow("Cyrillic and blanks")
            << QStringList{ "/home/я/Мои страницы/a b.vx", "/tmp/x.vx" };
    // Made under another code page: no valid UTF-8, as the command line gives it.
    QTest::newRow("not UTF-8") << QStringList{ FileName::decode("/tmp/\xcf\xf0\xe8\xe2\xe5\xf2.vx"),
                                               FileName::decode("/tmp/a\xff\xfe.vx") };
    // A tab inside a name must survive, even though a tab also separates a stored place from its
    // name.
    QTest::newRow("tab and ampersand") << QStringList{ "/tmp/a\tb&c.vx" };
}

void tst_recentpages::fileRoundTrip()
{
    QFETCH(QStringList, names);
    QTemporaryDir dir;
    const QString path = dir.filePath("RecentPages.txt");
    QCOMPARE(RecentPages::write(path, names), std::nullopt);
    // back starts non-empty to show that read replaces the list instead of appending to it.
    QStringList back{ "stale" };
    QCOMPARE(RecentPages::read(path, back), std::nullopt);
    QCOMPARE(back, names);
    // UTF-8, one name a line, the odd bytes as they are in the name.
    QByteArray expected;
    for (const QString &n : names)
        expected += FileName::encode(n) + '\n';
    QCOMPARE(TestEnv::readAll(path), expected);
}

void tst_recentpages::readsWhatOthersWrote_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("names");
    // Reading accepts CR LF endings and a last line with no line end.
    QTest::newRow("CR LF, no last line end")
            << QByteArray("/a.vx\r\n/b.vx") << QStringList{ "/a.vx", "/b.vx" };
    // Blank lines are skipped, and a repeated name keeps only its first position.
    QTest::newRow("blank lines and repeats")
            << QByteArray("\n/a.vx\n\n/a.vx\n/b.vx\n") << QStringList{ "/a.vx", "/b.vx" };
    QByteArray many;
    QStringList first;
    for (int i = 0; i < 30; ++i) {
        many += QByteArray("/p") + QByteArray::number(i) + '\n';
        if (i < 10)
            first << QString("/p%1").arg(i);
    }
    // Of thirty lines, only the first ten are kept, in file order.
    QTest::newRow("more than ten") << many << first;
}

void tst_recentpages::readsWhatOthersWrote()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, names);
    QCOMPARE(RecentPages::fromBytes(bytes), names);
}

void tst_recentpages::unreadableFile()
{
    QTemporaryDir dir;
    QStringList names{ "stale" };
    // Absent: an empty list, nothing wrong.
    QCOMPARE(RecentPages::read(dir.filePath("none.txt"), names), std::nullopt);
    QVERIFY(names.isEmpty());
    // A folder in its place: an empty list and the reason.
    QVERIFY(QDir(dir.path()).mkdir("list"));
    names = QStringList{ "stale" };
    QVERIFY(RecentPages::read(dir.filePath("list"), names).has_value());
    QVERIFY(names.isEmpty());
    // Writing where a folder stands fails, and the folder stays in place.
    QVERIFY(RecentPages::write(dir.filePath("list"), { "/a.vx" }).has_value());
    QVERIFY(QFileInfo(dir.filePath("list")).isDir());
}

void tst_recentpages::placesRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("RecentPages.txt");
    // A name of its own may end as a place does.
    const QStringList names{ "/a.vx", "/b\t1\t2", "/c.vx", "/d\t1\t2" };
    const RecentPages::Places places{ { "/a.vx", { 120, 7 } }, { "/b\t1\t2", { 5, 0 } } };
    QCOMPARE(RecentPages::write(path, names, places), std::nullopt);
    // A name without a place is written bare, unless the name itself ends in what reads as two
    // tab-separated numbers: /d\t1\t2 then gets \t0\t0, so that reading strips only that last pair
    // and recovers the whole name.
    QCOMPARE(TestEnv::readAll(path), "/a.vx\t120\t7\n/b\t1\t2\t5\t0\n/c.vx\n/d\t1\t2\t0\t0\n");
    QStringList back;
    RecentPages::Places placesBack;
    QCOMPARE(RecentPages::read(path, back, &placesBack), std::nullopt);
    QCOMPARE(back, names);
    QCOMPARE(placesBack.value("/a.vx"), places.value("/a.vx"));
    QCOMPARE(placesBack.value("/b\t1\t2"), places.value("/b\t1\t2"));
    // A bare line gives no entry in places.
    QVERIFY(!placesBack.contains("/c.vx"));
}

// Two running instances each change the list the file holds, never their own old copy of it.
void tst_recentpages::instancesMergeTheirPages()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("RecentPages.txt");
    QStringList a, b;
    RecentPages::Places aPlaces, bPlaces;
    // Each instance passes its own list and places to change, and both are overwritten with what
    // the file holds after the edit.
    const auto open = [&](QStringList &names, RecentPages::Places &places, const QString &page) {
        return RecentPages::change(
                path,
                [page](QStringList &n, RecentPages::Places &) {
                    n = RecentPages::withFirst(n, page);
                },
                names, places);
    };
    QCOMPARE(open(a, aPlaces, "/p1.vx"), std::nullopt);
    QCOMPARE(open(b, bPlaces, "/p2.vx"), std::nullopt);
    // a opened only p1 and p3, yet its list now also holds b's p2, because change read the file
    // that b had written.
    QCOMPARE(open(a, aPlaces, "/p3.vx"), std::nullopt);
    const QStringList expected{ "/p3.vx", "/p2.vx", "/p1.vx" };
    QCOMPARE(a, expected);
    QStringList inFile;
    QCOMPARE(RecentPages::read(path, inFile), std::nullopt);
    QCOMPARE(inFile, expected);
}

// A link in the list's place is refused, as the settings file refuses it; the file behind stays.
void tst_recentpages::linkIsNotWrittenThrough()
{
#ifdef Q_OS_WIN
    QSKIP("a link made here is a shortcut file on Windows, which the system does not follow");
#endif
    QTemporaryDir dir;
    // Twenty lines in the link's target, compared byte for byte after each attempt, so any write
    // through the link would show.
    QByteArray twenty;
    for (int i = 0; i < 20; ++i)
        twenty += "/other/line " + QByteArray::number(i) + '\n';
    const QString behind = dir.filePath("notes.txt");
    QVERIFY(TestEnv::writeAll(behind, twenty));
    const QString path = dir.filePath("RecentPages.txt");
    // RecentPages.txt is made a symbolic link to notes.txt, so change must return a reason.
    QVERIFY(QFile::link(behind, path));
    QStringList names;
    RecentPages::Places places;
    const auto reason = RecentPages::change(
            path,
            [](QStringList &n, RecentPages::Places &) { n = RecentPages::withFirst(n, "/p.vx"); },
            names, places);
    QVERIFY(reason.has_value());
    QCOMPARE(TestEnv::readAll(behind), twenty);
    // The link itself is not replaced by a regular file either.
    QVERIFY(QFileInfo(path).isSymLink());
    // A plain write refuses the link too.
    QVERIFY(RecentPages::write(path, { "/p.vx" }).has_value());
    QCOMPARE(TestEnv::readAll(behind), twenty);
}

void tst_recentpages::caption_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    // The number is counted from 1, with & before its last digit as the accelerator: the first
    // nine give &1 to &9, and the tenth gives 1&0.
    QTest::newRow("first") << 0 << "/a.vx"
                           << "&1 /a.vx";
    QTest::newRow("ninth") << 8 << "/a.vx"
                           << "&9 /a.vx";
    QTest::newRow("tenth") << 9 << "/a.vx"
                           << "1&0 /a.vx";
    // A & in the name is doubled so that the menu shows it instead of taking it as an accelerator.
    QTest::newRow("ampersand shown") << 0 << "/R&D.vx"
                                     << "&1 /R&&D.vx";
    // A name byte with no character is shown as U+FFFD in the caption.
    QTest::newRow("odd byte") << 0 << FileName::decode("/\xff.vx") << "&1 /\uFFFD.vx";
    // A 104-character name is cut in the middle: its first 39 and last 39 characters are kept
    // around a single …, 79 characters after the number.
    QTest::newRow("long name") << 0 << "/" + QString(100, u'a') + ".vx"
                               << "&1 /" + QString(38, u'a') + u'\u2026' + QString(36, u'a')
                    + ".vx";
}

void tst_recentpages::caption()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    // Expected captions are written with /, then converted to the platform's separators.
    QCOMPARE(RecentPages::caption(index, name), QDir::toNativeSeparators(caption));
}

QTEST_GUILESS_MAIN(tst_recentpages)
#include "tst_recentpages.moc"

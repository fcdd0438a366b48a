/*
 * Tests FileIO's reading and atomic writing against the real file system. Reading refuses anything
 * but a regular file under the size limit. Writing refuses FIFOs, device nodes, folders and, in
 * the program's own places, symbolic links, and leaves them as they were. A full or read-only disk
 * or a cancelled write leaves the old file whole with nothing stray beside it. FileName keeps
 * every byte of a name; new folders and private files get owner-only modes; failure reasons come
 * from the catalogue. POSIX helpers make special files and list names as raw bytes, and full or
 * read-only disks come from a tmpfs the test mounts, failing where none can be had.
 */
#include "catalogue.h"
#include "fileio.h"
#include "filename.h"
#include "testenv.h"
#include "tmpfs.h"

#include <QtTest>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

Q_DECLARE_METATYPE(FileIO::Failure::Step)

class tst_fileio : public QObject
{
    Q_OBJECT
private slots:
    void readTakesRegularFilesOnly_data();
    void readTakesRegularFilesOnly();
    void writeRefusesWhatIsNotAFile_data();
    void writeRefusesWhatIsNotAFile();
    void writeOnAFullDisk_data();
    void writeOnAFullDisk();
    void writeOnAReadOnlyDisk();
    void stoppedWriteLeavesTheFile_data();
    void stoppedWriteLeavesTheFile();
    void namesKeepEveryByte_data();
    void namesKeepEveryByte();
    void nameThatIsNoUtf8OpensAndSaves();
    void linkInTheFilesPlace_data();
    void linkInTheFilesPlace();
    void ownFilesAndFoldersUnderAnOpenUmask();
    void reasonsInTheInterfaceLanguage();
};

// Lets Place be a column type in linkInTheFilesPlace_data.
Q_DECLARE_METATYPE(FileIO::Place)

namespace {

mode_t typeOf(const QString &path)
{
    struct stat st;
    // lstat reports a symbolic link itself, not its target; a missing path gives 0.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

// Special files made in a temporary folder; a device node there is /dev/null's twin.
bool make(const QString &path, const QString &kind)
{
    const QByteArray p = QFile::encodeName(path);
    if (kind == "fifo")
        return ::mkfifo(p.constData(), 0600) == 0;
    if (kind == "device")
        return ::mknod(p.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    if (kind == "folder")
        return QDir().mkdir(path);
    // Any other kind makes a regular file with the kind string as its content, so the "text" row
    // reads back "text" and the size row writes 101 x's.
    return TestEnv::writeAll(path, kind.toLatin1());
}

// The names in a folder as bytes: the toolkit's listing leaves out names that are no UTF-8.
QList<QByteArray> rawEntries(const QString &folder)
{
    QList<QByteArray> names;
    if (DIR *dir = ::opendir(QFile::encodeName(folder).constData())) {
        while (const dirent *entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names << name;
        }
        ::closedir(dir);
    }
    return names;
}

} // namespace

void tst_fileio::readTakesRegularFilesOnly_data()
{
    QTest::addColumn<QString>("path"); // in the temporary folder, unless absolute
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // empty: read
    QTest::newRow("regular file") << "f"
                                  << "text"
                                  << "";
    // An empty kind makes nothing, so the path does not exist.
    QTest::newRow("missing") << "none"
                             << "" << Catalogue::text("ReasonNoEntry");
    QTest::newRow("folder") << "d"
                            << "folder" << Catalogue::text("ReasonIsFolder");
    // Opening a FIFO for reading with no writer blocks, so this row passes only if readRegular
    // refuses it without waiting on it.
    QTest::newRow("FIFO without a writer") << "p"
                                           << "fifo" << Catalogue::text("ReasonNotRegular");
    // Absolute paths are used as they stand and nothing is made.
    QTest::newRow("/dev/zero") << "/dev/zero"
                               << "" << Catalogue::text("ReasonNotRegular");
    // 101 bytes against the limit of 100 passed to readRegular below.
    QTest::newRow("larger than allowed")
            << "big" << QString(101, 'x') << Catalogue::text("ReasonTooLarge").arg(1).arg(0);
}

void tst_fileio::readTakesRegularFilesOnly()
{
    QFETCH(QString, path);
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    if (!QDir::isAbsolutePath(path)) {
        path = dir.filePath(path);
        if (!kind.isEmpty())
            QVERIFY(make(path, kind));
    }
    // Preset so a failed read can be shown to leave the output untouched.
    QByteArray bytes = "kept";
    const auto failure = FileIO::readRegular(path, 100, bytes);
    if (reason.isEmpty()) {
        QCOMPARE(failure, std::nullopt);
        // A file that reads gives back exactly what make wrote, its kind string.
        QCOMPARE(bytes, kind.toLatin1());
    } else {
        QVERIFY(failure);
        // The failure text may frame the reason, so only containment is checked.
        QVERIFY2(failure->contains(reason), qPrintable(*failure));
        QCOMPARE(bytes, "kept");
    }
}

void tst_fileio::writeRefusesWhatIsNotAFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << "fifo" << Catalogue::text("ReasonNotRegular");
    QTest::newRow("device node") << "device" << Catalogue::text("ReasonNotRegular");
    QTest::newRow("folder") << "folder" << Catalogue::text("ReasonIsFolder");
}

void tst_fileio::writeRefusesWhatIsNotAFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("target");
    QVERIFY2(make(path, kind), std::strerror(errno));
    // Recorded so the check below proves the node was not replaced by a regular file.
    const mode_t before = typeOf(path);
    const auto failure = FileIO::writeAtomic(path, "page");
    QVERIFY(failure);
    // The refusal comes when the new file would be made, before any bytes are written.
    QCOMPARE(failure->step, FileIO::Failure::Step::Create);
    QVERIFY2(failure->reason.contains(reason), qPrintable(failure->reason));
    QCOMPARE(typeOf(path), before);
    // Hidden and system entries are listed too, so a leftover temporary file of any kind would
    // show up.
    QCOMPARE(QDir(dir.path())
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                | QDir::System),
             QStringList("target"));
}

void tst_fileio::writeOnAFullDisk_data()
{
    QTest::addColumn<qint64>("free");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("fits");
    // Under 16 KB a write stays in QSaveFile's buffer until commit(), which
    // then reports success without the bytes.
    QTest::newRow("small page, no room") << qint64(0) << 5000 << false;
    // 15000 bytes stays under the 16 KB buffer, so only the commit can find that 8192 free bytes
    // are too few.
    QTest::newRow("15 KB page, 8 KB free") << qint64(8192) << 15000 << false;
    QTest::newRow("large page, 8 KB free") << qint64(8192) << 100000 << false;
    // 65536 free bytes take the whole 15000-byte page.
    QTest::newRow("room enough") << qint64(65536) << 15000 << true;
}

void tst_fileio::writeOnAFullDisk()
{
    QFETCH(qint64, free);
    QFETCH(int, size);
    QFETCH(bool, fits);
    // A 512 KB tmpfs of the test's own, so filling it does not fill the real disk.
    TestEnv::Tmpfs disk(512 * 1024);
    if (!disk.error().isEmpty())
        QFAIL(qPrintable("a full disk needs a tmpfs of the test's own: " + disk.error()));
    const QString path = disk.filePath("page.vx");
    const QByteArray old(5000, 'o');
    QVERIFY(TestEnv::writeAll(path, old));
    // Fills the disk until exactly free bytes remain, and the next line checks it.
    QVERIFY(disk.fill(free));
    QCOMPARE(disk.freeBytes(), free);

    const QByteArray page(size, 'n');
    const auto failure = FileIO::writeAtomic(path, page);
    QCOMPARE(!failure, fits);
    // On failure the 5000 bytes of old content are still there, not a truncated new page.
    QCOMPARE(TestEnv::readAll(path), fits ? page : old);
    if (failure) {
        QCOMPARE(failure->step, FileIO::Failure::Step::Write);
        // Said plainly, in the member's language, by both ways of writing.
        QCOMPARE(failure->reason, Catalogue::text("ReasonNoSpace"));
        // The program's own place writes by its own steps, and must name the same reason.
        const auto own = FileIO::writeAtomic(path, page, FileIO::Place::Own);
        QVERIFY(own);
        QCOMPARE(own->reason, Catalogue::text("ReasonNoSpace"));
    }
    // Only the filler and the page remain, so neither way of writing left a temporary file.
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({ "filler", "page.vx" }));
}

void tst_fileio::stoppedWriteLeavesTheFile_data()
{
    QTest::addColumn<int>("place");
    // The place goes through the row as an int and is cast back when the write is made.
    QTest::newRow("the member's") << int(FileIO::Place::User);
    QTest::newRow("the program's own") << int(FileIO::Place::Own);
}

// A save the member cancels leaves the old file whole and nothing beside it.
void tst_fileio::stoppedWriteLeavesTheFile()
{
    QFETCH(int, place);
    QTemporaryDir dir;
    const QString path = dir.filePath("page.vx");
    QVERIFY(TestEnv::writeAll(path, "old"));
    // The stop flag is already set, so the write is asked to stop at its first check.
    const std::atomic<bool> stop = true;
    const auto failure =
            FileIO::writeAtomic(path, QByteArray(3 << 20, 'n'), FileIO::Place(place), &stop);
    QVERIFY(failure);
    QCOMPARE(TestEnv::readAll(path), QByteArray("old"));
    // The cancelled write left no temporary file beside the page.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{ "page.vx" });
}

void tst_fileio::writeOnAReadOnlyDisk()
{
    // 64 KB is enough for the one small file before the remount.
    TestEnv::Tmpfs disk(64 * 1024);
    if (!disk.error().isEmpty())
        QFAIL(qPrintable("a read-only disk needs a tmpfs of the test's own: " + disk.error()));
    const QString path = disk.filePath("page.vx");
    QVERIFY(TestEnv::writeAll(path, "old"));
    QVERIFY(disk.remountReadOnly());
    const auto failure = FileIO::writeAtomic(path, "new");
    QVERIFY(failure);
    // Making the new file fails, so the step is Create and the old content stays.
    QCOMPARE(failure->step, FileIO::Failure::Step::Create);
    QCOMPARE(TestEnv::readAll(path), QByteArray("old"));
}

void tst_fileio::namesKeepEveryByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // plain marks rows whose bytes are valid UTF-8.
    QTest::addColumn<bool>("plain");
    QTest::newRow("ASCII") << QByteArray("page.vx") << true;
    QTest::newRow("Cyrillic UTF-8") << QByteArray("страница.vx") << true;
    QTest::newRow("beyond the BMP") << QByteArray("\xF0\x9F\x98\x80.vx") << true;
    QTest::newRow("code page 1251") << QByteArray("\xF1\xF2\xF0.vx") << false;
    QTest::newRow("a lone continuation byte") << QByteArray("a\x80"
                                                            "b")
                                              << false;
    QTest::newRow("cut short") << QByteArray("a\xD0") << false;
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << false;
    QTest::newRow("an encoded surrogate") << QByteArray("\xED\xB2\x80") << false;
    QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
    // Each byte from 0x80 to 0xFF alone, so none of them form valid UTF-8.
    QTest::newRow("every high byte") << [] {
        QByteArray all;
        for (int b = 0x80; b <= 0xFF; ++b)
            all += char(b);
        return all;
    }() << false;
}

void tst_fileio::namesKeepEveryByte()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, plain);
    const QString name = FileName::decode(bytes);
    // Every row, valid or not, must encode back to exactly the bytes it came from.
    QCOMPARE(FileName::encode(name), bytes);
    QCOMPARE(FileName::isPlain(name), plain);
    if (plain) // the toolkit's own reading of a valid name
        QCOMPARE(name, QFile::decodeName(bytes));
}

// A name that is no UTF-8, as the command line or the file dialog gives it:
// it reads, saves in place and leaves no other file.
void tst_fileio::nameThatIsNoUtf8OpensAndSaves()
{
    QTemporaryDir dir;
    // The name's bytes are not valid UTF-8, so the toolkit cannot read it back as it is.
    const QByteArray raw = QFile::encodeName(dir.path()) + "/\xF1\xF2\xF0\xE0\xED\xE8\xF6\xE0.vx";
    // O_EXCL makes sure the file is new, and 0640 is checked again after the save.
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0640);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "old", 3), ssize_t(3));
    ::close(fd);

    // The toolkit's own reading of the name, each invalid byte a U+FFFD, is no file.
    QByteArray bytes;
    // QFile::decodeName replaces the invalid bytes, and the resulting name matches no file, so the
    // read fails.
    QVERIFY(FileIO::readRegular(QFile::decodeName(raw), 1024, bytes).has_value());

    const QString path = FileName::decode(raw);
    QCOMPARE(FileIO::readRegular(path, 1024, bytes), std::nullopt);
    QCOMPARE(bytes, "old");
    // A regular file is no special node.
    QCOMPARE(FileIO::specialNode(path), std::nullopt);
    QCOMPARE(FileIO::writeAtomic(path, "new").has_value(), false);
    QCOMPARE(FileIO::readRegular(path, 1024, bytes), std::nullopt);
    QCOMPARE(bytes, "new");
    // The save replaced the file under its raw name; no second file appeared under another
    // spelling.
    QCOMPARE(rawEntries(dir.path()), QList<QByteArray>({ raw.mid(raw.lastIndexOf('/') + 1) }));
    struct stat st;
    QCOMPARE(::stat(raw.constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0640u); // the file keeps its permissions
}

void tst_fileio::linkInTheFilesPlace_data()
{
    QTest::addColumn<FileIO::Place>("place");
    QTest::addColumn<bool>("followed");
    // A write where the member chose follows the link and changes the target.
    QTest::newRow("where the member chose") << FileIO::Place::User << true;
    // The program's own places refuse a link where the file should be.
    QTest::newRow("the program's own folder") << FileIO::Place::Own << false;
    QTest::newRow("the program's own, private") << FileIO::Place::OwnPrivate << false;
}

// Someone puts a link to another file of the user's where the program writes.
void tst_fileio::linkInTheFilesPlace()
{
    QFETCH(FileIO::Place, place);
    QFETCH(bool, followed);
    QTemporaryDir dir;
    const QString other = dir.filePath("precious.txt");
    const QString path = dir.filePath("vxnick.tmp");
    QVERIFY(TestEnv::writeAll(other, "the user's own"));
    // The link sits where the program writes, pointing at another file of the user's.
    QVERIFY(QFile::link(other, path));
    const auto failure = FileIO::writeAtomic(path, "written", place);
    QCOMPARE(!failure, followed);
    QCOMPARE(TestEnv::readAll(other), QString(followed ? "written" : "the user's own"));
    // Refused before anything was made: the link stays, and nothing stray beside it.
    QCOMPARE(typeOf(path), mode_t(S_IFLNK));
    // Exactly two entries, the target and the link, so no temporary file was left either way.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden).size(), 2);
    if (!followed) {
        QCOMPARE(failure->step, FileIO::Failure::Step::Create);
        QVERIFY(!failure->reason.isEmpty());
    }
}

void tst_fileio::ownFilesAndFoldersUnderAnOpenUmask()
{
    // A known umask of 022 makes the expected modes fixed; the old mask is put back at the end.
    const mode_t mask = ::umask(022);
    QTemporaryDir dir;
    const auto modeOf = [](const QString &path) {
        struct stat st;
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    // Every folder it makes on the way is the user's alone; one there already keeps its mode.
    QVERIFY(FileIO::makeOwnFolder(dir.filePath("a/b/c")));
    // Each folder made on the way is 0700, though the umask alone would give 0755.
    QCOMPARE(modeOf(dir.filePath("a")), 0700);
    QCOMPARE(modeOf(dir.filePath("a/b/c")), 0700);
    QVERIFY(QDir().mkdir(dir.filePath("open")));
    // Made by the toolkit under umask 022, the folder starts as 0755.
    QCOMPARE(modeOf(dir.filePath("open")), 0755);
    QVERIFY(FileIO::makeOwnFolder(dir.filePath("open")));
    QCOMPARE(modeOf(dir.filePath("open")), 0755);
    // The second argument makes an existing folder owner-only too.
    QVERIFY(FileIO::makeOwnFolder(dir.filePath("open"), true));
    QCOMPARE(modeOf(dir.filePath("open")), 0700);

    // A private file is 0600, new or replacing an open one; the others keep the umask's mode.
    const QString page = dir.filePath("page.vx");
    // A write that succeeds returns no failure.
    QVERIFY(!FileIO::writeAtomic(page, "text"));
    // The member's file gets the umask's mode, 0666 masked by 022.
    QCOMPARE(modeOf(page), 0644);
    QVERIFY(!FileIO::writeAtomic(page, "text", FileIO::Place::OwnPrivate));
    // A private write over an existing 0644 file leaves it 0600.
    QCOMPARE(modeOf(page), 0600);
    const QString copy = dir.filePath("copy.vx");
    QVERIFY(!FileIO::writeAtomic(copy, "text", FileIO::Place::OwnPrivate));
    QCOMPARE(modeOf(copy), 0600);
    ::umask(mask);
}

// The system's reason and the frame around it speak the interface language,
// whatever the toolkit or the desktop's locale would say.
void tst_fileio::reasonsInTheInterfaceLanguage()
{
    QTemporaryDir dir;
    // Puts the catalogue back to its built-in texts even when a check fails, so later tests see
    // the defaults.
    const auto english = qScopeGuard([] { Catalogue::reset(); });
    Catalogue::set("ReasonNoEntry", "No such file or folder.");
    Catalogue::set("ReasonIsFolder", "It is a folder.");
    Catalogue::set("ReasonTooLarge", "The file is %1 MB; files of up to %2 MB can be opened.");
    // The member's files go through the toolkit's saving, the program's own through raw steps.
    for (const FileIO::Place place : { FileIO::Place::User, FileIO::Place::Own }) {
        // The parent folder does not exist, so both ways of writing fail the same way.
        const auto failure = FileIO::writeAtomic(dir.filePath("missing/page.vx"), "page", place);
        QVERIFY(failure);
        QCOMPARE(failure->reason, "No such file or folder.");
    }
    QByteArray bytes;
    // The failure is compared whole, so a missing file is reported with the reason alone.
    QCOMPARE(FileIO::readRegular(dir.filePath("missing.vx"), 100, bytes),
             "No such file or folder.");
    QCOMPARE(FileIO::readRegular(dir.path(), 100, bytes), "It is a folder.");
    // 3 MiB against a limit of 1 MiB gives the numbers 3 and 1 in the message.
    QVERIFY(TestEnv::writeAll(dir.filePath("big.vx"), QByteArray(3 * 1024 * 1024, 'x')));
    QCOMPARE(FileIO::readRegular(dir.filePath("big.vx"), 1024 * 1024, bytes),
             "The file is 3 MB; files of up to 1 MB can be opened.");
    // Back in Russian, the same failure says it in Russian.
    Catalogue::reset();
    QCOMPARE(FileIO::readRegular(dir.filePath("missing.vx"), 100, bytes),
             Catalogue::text("ReasonNoEntry"));
    // The default catalogue text is Russian, so the failure above was said in Russian.
    QVERIFY(Catalogue::text("ReasonNoEntry").contains(QStringLiteral("файла")));
}

QTEST_GUILESS_MAIN(tst_fileio)
#include "tst_fileio.moc"

// Every file the program writes and reads, against the faults of real file
// systems: a full disk, a read-only disk, special files, a folder in the way,
// a vanished folder or file, no access, and a disk that fills in the middle of
// a large save. Each write either succeeds or gives a message naming the file,
// leaves the old file (or node) as it was and leaves no stray file behind;
// each read gives a message (or, for the settings, the defaults) and leaves
// the page as it was. Nothing may hang.
#include "OptionsStore.h"
#include "PasswordVault.h"
#include "SecretBox.h"
#include "catalogue.h"
#include "fakekeyring.h"
#include "language.h"
#include "pagefile.h"
#include "previewfile.h"
#include "profile.h"
#include "recentpages.h"
#include "recovery.h"
#include "settings.h"
#include "testenv.h"
#include "tmpfs.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <thread>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

enum class Target {
    Page,
    Settings,
    NickPreview,
    OptionsStore,
    OptionsKey,
    RecoveryCopy,
    Language,
    RecentPages
};
enum class Fault {
    FullDisk,
    ReadOnlyDisk,
    Fifo,
    Device,
    Folder,
    Vanished,
    NoAccess,
    FillsMidSave,
    Garbage,
    Link // a symbolic link in the place of a file of the program's own
};

const char *targetName(Target t)
{
    switch (t) {
    case Target::Page: return "page";
    case Target::Settings: return "settings";
    case Target::NickPreview: return "nick preview";
    case Target::OptionsStore: return "options store";
    case Target::OptionsKey: return "options key";
    case Target::RecoveryCopy: return "recovery copy";
    case Target::Language: return "language";
    case Target::RecentPages: return "recent pages";
    }
    return "";
}

const char *faultName(Fault f)
{
    switch (f) {
    case Fault::FullDisk: return "full disk";
    case Fault::ReadOnlyDisk: return "read-only disk";
    case Fault::Fifo: return "FIFO";
    case Fault::Device: return "device";
    case Fault::Folder: return "folder";
    case Fault::Vanished: return "vanished";
    case Fault::NoAccess: return "no access";
    case Fault::FillsMidSave: return "disk fills during a 10 MB save";
    case Fault::Garbage: return "garbage";
    case Fault::Link: return "symbolic link";
    }
    return "";
}

QString fileName(Target t)
{
    switch (t) {
    case Target::Page: return QStringLiteral("page.vx");
    case Target::Settings: return QStringLiteral("Settings.ini");
    case Target::NickPreview: return QStringLiteral("vxnick.tmp");
    case Target::OptionsStore: return QStringLiteral("Options.conf");
    case Target::OptionsKey: return QStringLiteral("options.key");
    case Target::RecoveryCopy: return QStringLiteral("Temp");
    case Target::Language: return QStringLiteral("English.lng");
    case Target::RecentPages: return QStringLiteral("RecentPages.txt");
    }
    return {};
}

QByteArray oldContent(Target t)
{
    switch (t) {
    case Target::Page: return QByteArray("old page ^br^\r\n").repeated(350);
    case Target::Settings:
        return "[Position]\r\nLeft=10\r\nWidth=600\r\nTop=20\r\nHeight=400\r\n"
               "[Settings]\r\nRead_Only=1\r\nFont=Arial\r\nSize=12\r\n";
    case Target::NickPreview: return "<html><body>old nick</body></html>";
    case Target::OptionsStore: return "[Program]\nL=old login\nImages=1\n";
    case Target::OptionsKey: return QByteArray(32, '\x5a');
    case Target::RecoveryCopy: return {};
    case Target::Language: return "[Options]\r\nAccount=Personal page\r\n";
    case Target::RecentPages: return "/home/m/old.vx\n";
    }
    return {};
}

// Writes the target's file as the program does; the message, or nothing.
std::optional<QString> writeTarget(Target t, const QString &path, qsizetype size)
{
    switch (t) {
    case Target::Page: {
        QString text;
        const QString line = QStringLiteral("^url^http://x.example^новая страница^ 12345\n");
        text.reserve(size + line.size());
        while (text.size() < size)
            text += line;
        return PageFile::save(path, text);
    }
    case Target::Settings: {
        Profile::File ini(path);
        if (Settings::write(ini, Settings::Values()))
            return std::nullopt;
        return Settings::writeError(path);
    }
    case Target::RecentPages: {
        // As the main window says it when the member clears or uses the list.
        // Each change merges, under a lock, with what the file holds.
        QStringList names;
        RecentPages::Places places;
        for (int i = 0; i < RecentPages::Limit; ++i) {
            const QString page = QStringLiteral("/home/m/страница %1.vx").arg(i);
            const auto put = [page](QStringList &n, RecentPages::Places &p) {
                n = RecentPages::withFirst(n, page);
                p.insert(page, { 100, 3 });
            };
            if (auto reason = RecentPages::change(path, put, names, places))
                return Catalogue::text("RecentNotWritten").arg(path, *reason);
        }
        return std::nullopt;
    }
    case Target::NickPreview:
        return PreviewFile::write(
                path, QByteArray("<html><body>new nick</body></html>").repeated(size / 34 + 1));
    case Target::OptionsStore: {
        // As the options window does when it closes; the password is sealed.
        FakeKeyring keyring;
        keyring.answers = false;
        OptionsStore store(&keyring);
        store.writeText(QStringLiteral("Program/L"), QStringLiteral("new login"));
        store.writePassword(QStringLiteral("Program/P"), QStringLiteral("new password"));
        const QString message = store.close();
        return message.isEmpty() ? std::nullopt : std::optional<QString>(message);
    }
    default: break;
    }
    return QStringLiteral("unknown target");
}

// Root reads and writes past permission bits; these drop that override for
// the calling thread only, so "no access" means what it means for a user.
void dropAccessOverride()
{
    __user_cap_header_struct header{ _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0)
        return;
    data[0].effective &=
            ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
    syscall(SYS_capset, &header, data);
}

// Runs fn on a thread of its own and waits a bounded time; nothing on a hang.
// A call that blocks on a FIFO is freed by opening the FIFO's other end; one
// stuck for good is left behind, so the row fails as a hang instead of the
// whole run waiting for CTest's kill.
template<typename T>
std::optional<T> runGuarded(std::function<T()> fn, bool noAccess, const QString &fifo)
{
    std::packaged_task<T()> task([fn, noAccess] {
        if (noAccess)
            dropAccessOverride();
        return fn();
    });
    auto result = task.get_future();
    std::thread worker(std::move(task));
    const auto ready = [&result](int seconds) {
        return result.wait_for(std::chrono::seconds(seconds)) == std::future_status::ready;
    };
    const bool finished = ready(10);
    if (!finished && !fifo.isEmpty()) {
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    if (finished || ready(5))
        worker.join();
    else
        worker.detach();
    if (!finished)
        return std::nullopt;
    return result.get();
}

// Fills the file system that holds dir to the last byte.
void fill(const QString &dir)
{
    const int fd = ::open(QFile::encodeName(dir + QStringLiteral("/filler")).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    const QByteArray block(4096, 'x');
    while (::write(fd, block.constData(), block.size()) > 0) { }
    while (::write(fd, block.constData(), 1) > 0) { }
    ::close(fd);
}

// A read that grows without bound must fail on its own, not take the machine
// with it: the address space is capped for as long as this lives. The
// sanitizers keep their own cap and need their reservations, so it stays off there.
class MemoryCap
{
public:
    MemoryCap()
    {
#if !defined(__SANITIZE_ADDRESS__)
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly) || ::getrlimit(RLIMIT_AS, &m_old) != 0)
            return;
        const rlim_t used =
                statm.readAll().split(' ').value(0).toULongLong() * ::sysconf(_SC_PAGESIZE);
        rlimit capped = m_old;
        capped.rlim_cur = used + (rlim_t(2) << 30);
        m_active = ::setrlimit(RLIMIT_AS, &capped) == 0;
#endif
    }
    ~MemoryCap()
    {
        if (m_active)
            ::setrlimit(RLIMIT_AS, &m_old);
    }

private:
    rlimit m_old{};
    bool m_active = false;
};

// Bytes that are no INI text and no key.
QByteArray garbage(qsizetype size)
{
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7919 + 13) % 251);
    return bytes;
}

// Points the configuration folder, where the options store lives, at dir for as long as this lives.
class ConfigHome
{
public:
    explicit ConfigHome(const QString &dir) : m_old(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir));
    }
    ~ConfigHome() { qputenv("XDG_CONFIG_HOME", m_old); }

private:
    QByteArray m_old;
};

mode_t nodeType(const QString &path)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

Q_DECLARE_METATYPE(Target)
Q_DECLARE_METATYPE(Fault)

class tst_faults : public QObject
{
    Q_OBJECT
public:
    static void initMain() { TestEnv::isolate(); }
private slots:
    void initTestCase();
    void write_data();
    void write();
    void read_data();
    void read();
    void recovery_data();
    void recovery();
};

void tst_faults::initTestCase()
{
    if (::geteuid() != 0)
        QFAIL("the fault table mounts small file systems and makes device nodes: run it as root");
}

void tst_faults::write_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<bool>("succeeds");
    for (Target t : { Target::Page, Target::Settings, Target::NickPreview, Target::OptionsStore,
                      Target::RecentPages }) {
        for (Fault f : { Fault::FullDisk, Fault::ReadOnlyDisk, Fault::Fifo, Fault::Device,
                         Fault::Folder, Fault::Vanished, Fault::NoAccess, Fault::FillsMidSave }) {
            // Only pages grow to megabytes.
            if (f == Fault::FillsMidSave && t != Target::Page)
                continue;
            // The preview lives in the cache folder and the options store in the
            // configuration folder: each is made again when it is gone.
            const bool succeeds =
                    f == Fault::Vanished && (t == Target::NickPreview || t == Target::OptionsStore);
            QTest::addRow("%s / %s", targetName(t), faultName(f)) << t << f << succeeds;
        }
    }
    // The files beside the settings are never written through a link someone put there.
    for (Target t : { Target::Settings, Target::RecentPages })
        QTest::addRow("%s / %s", targetName(t), faultName(Fault::Link))
                << t << Fault::Link << false;
}

void tst_faults::write()
{
    QFETCH(Target, target);
    QFETCH(Fault, fault);
    QFETCH(bool, succeeds);

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // The disk faults happen on a small disk of the test's own.
    std::optional<TestEnv::Tmpfs> disk;
    if (fault == Fault::FullDisk || fault == Fault::ReadOnlyDisk || fault == Fault::FillsMidSave) {
        disk.emplace(fault == Fault::FillsMidSave ? 4 << 20 : 256 << 10);
        if (!disk->error().isEmpty())
            QFAIL(qPrintable(disk->error()));
    }
    const QString root = disk ? disk->path() : tmp.path();
    // The options store keeps its file in a folder of its own name under the configuration root.
    QString dir = root
            + (target == Target::OptionsStore ? QStringLiteral("/VX DodiRaderi")
                                              : QStringLiteral("/files"));
    QDir().mkpath(dir);
    std::optional<ConfigHome> home;
    if (target == Target::OptionsStore) {
        home.emplace(root);
        FakeKeyring keyring;
        QCOMPARE(OptionsStore(&keyring).fileName(), dir + QStringLiteral("/Options.conf"));
    }
    const QString path = dir + u'/' + fileName(target);
    const QByteArray old = oldContent(target);
    QString fifo;

    switch (fault) {
    case Fault::FullDisk:
        QVERIFY(TestEnv::writeAll(path, old));
        fill(dir);
        break;
    case Fault::ReadOnlyDisk:
        QVERIFY(TestEnv::writeAll(path, old));
        QVERIFY2(disk->remountReadOnly(), std::strerror(errno));
        break;
    case Fault::Fifo:
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        fifo = path;
        break;
    case Fault::Device:
        QCOMPARE(::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
        break;
    case Fault::Folder:
        QVERIFY(QDir().mkpath(path));
        QVERIFY(TestEnv::writeAll(path + QStringLiteral("/inside"), old));
        break;
    case Fault::Vanished: QVERIFY(QDir(dir).removeRecursively()); break;
    case Fault::NoAccess:
        QVERIFY(TestEnv::writeAll(path, old));
        QVERIFY(QFile::setPermissions(path,
                                      QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QVERIFY(QFile::setPermissions(dir,
                                      QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                              | QFile::ExeGroup | QFile::ReadOther
                                              | QFile::ExeOther));
        break;
    case Fault::FillsMidSave: QVERIFY(TestEnv::writeAll(path, old)); break;
    case Fault::Garbage: QFAIL("garbage is a fault of reads only");
    case Fault::Link:
        QVERIFY(TestEnv::writeAll(dir + QStringLiteral("/behind"), old));
        QVERIFY(QFile::link(dir + QStringLiteral("/behind"), path));
        break;
    }
    const mode_t typeBefore = nodeType(path);
    const QStringList before = entries(dir);

    const qsizetype size = fault == Fault::FillsMidSave ? 10 << 20 : 3000;
    const auto outcome = runGuarded<std::optional<QString>>(
            [=] { return writeTarget(target, path, size); }, fault == Fault::NoAccess, fifo);

    // Everything wrong with the outcome, in one verdict.
    QStringList wrong;
    if (!outcome) {
        wrong << QStringLiteral("the write hung");
    } else if (succeeds) {
        if (*outcome)
            wrong << QStringLiteral("failed: ") + **outcome;
        if (!QFileInfo(path).isFile())
            wrong << QStringLiteral("nothing written");
    } else {
        const std::optional<QString> &message = *outcome;
        if (!message)
            wrong << QStringLiteral("a failed write was reported as success");
        else if (!message->contains(fileName(target)))
            wrong << QStringLiteral("the message does not name the file: ") + *message;
        // What stood there before is still there, whole and of the same kind.
        if (nodeType(path) != typeBefore)
            wrong << QStringLiteral("the file was replaced by another kind of node");
        else if (typeBefore == S_IFREG && TestEnv::readAll(path) != old)
            wrong << QStringLiteral("the old file was changed");
        if (fault == Fault::Link && TestEnv::readAll(dir + QStringLiteral("/behind")) != old)
            wrong << QStringLiteral("the file behind the link was changed");
        if (fault == Fault::Folder && TestEnv::readAll(path + QStringLiteral("/inside")) != old)
            wrong << QStringLiteral("the folder's content was changed");
        if (fault == Fault::Vanished && QFileInfo::exists(dir))
            wrong << QStringLiteral("the vanished folder was made again");
        if (entries(dir) != before)
            wrong << QStringLiteral("stray files: ") + entries(dir).join(u' ');
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
}

void tst_faults::read_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<Fault>("fault");
    for (Target t : { Target::Page, Target::Settings, Target::OptionsStore, Target::OptionsKey,
                      Target::Language, Target::RecentPages }) {
        for (Fault f : { Fault::Fifo, Fault::Device, Fault::Folder, Fault::Vanished,
                         Fault::NoAccess, Fault::Garbage }) {
            // Any bytes are a page, and a settings or language file of garbage is an empty one.
            if (f == Fault::Garbage
                && (t == Target::Page || t == Target::Settings || t == Target::Language))
                continue;
            QTest::addRow("%s / %s", targetName(t), faultName(f)) << t << f;
        }
    }
}

void tst_faults::read()
{
    QFETCH(Target, target);
    QFETCH(Fault, fault);

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QString path = tmp.filePath(fileName(target));
    std::optional<ConfigHome> home;
    if (target == Target::OptionsStore) {
        home.emplace(tmp.path());
        path = tmp.filePath(QStringLiteral("VX DodiRaderi/Options.conf"));
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    }
    // A password sealed under the key that the fault then takes away.
    QByteArray sealed;
    if (target == Target::OptionsKey) {
        const auto r = SecretBox(path).seal("the password");
        QVERIFY2(r.bytes, qPrintable(r.error));
        sealed = *r.bytes;
        QVERIFY(QFile::remove(path));
    }
    QString fifo;
    switch (fault) {
    case Fault::Fifo:
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        fifo = path;
        break;
    case Fault::Device: // an endless source, as /dev/zero
        QCOMPARE(::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 5)), 0);
        break;
    case Fault::Folder: QVERIFY(QDir().mkpath(path)); break;
    case Fault::Vanished: break;
    case Fault::NoAccess:
        QVERIFY(TestEnv::writeAll(path, oldContent(target)));
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        break;
    case Fault::Garbage:
        // For the key: the right size, but not the key the password was sealed with.
        QVERIFY(TestEnv::writeAll(
                path, target == Target::OptionsKey ? oldContent(target) : garbage(5000)));
        // A key open to others is never used; this one is the user's alone, just not the right one.
        if (target == Target::OptionsKey)
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        break;
    default: QFAIL("not a read fault");
    }
    const QByteArray contentBefore =
            nodeType(path) == S_IFREG ? TestEnv::readAll(path) : QByteArray();

    MemoryCap cap;
    QStringList wrong;
    if (target == Target::Page) {
        const QString unchanged = QStringLiteral("the page as it was");
        const auto outcome = runGuarded<std::pair<std::optional<QString>, QString>>(
                [=] {
                    QString text = unchanged;
                    auto message = PageFile::load(path, text);
                    return std::make_pair(message, text);
                },
                fault == Fault::NoAccess, fifo);
        if (!outcome)
            wrong << QStringLiteral("the read hung");
        else if (!outcome->first)
            wrong << QStringLiteral("a failed read was reported as success");
        else if (!outcome->first->contains(fileName(target)))
            wrong << QStringLiteral("the message does not name the file: ") + *outcome->first;
        if (outcome && outcome->second != unchanged)
            wrong << QStringLiteral("the page was changed");
    } else if (target == Target::OptionsStore) {
        // A store that cannot be read reads as an empty one, and what is set
        // when the window closes is either kept or reported.
        struct Outcome
        {
            std::optional<QString> login;
            QString password;
            QString error;
            QString message;
            std::optional<QString> readBack;
        };
        const auto outcome = runGuarded<Outcome>(
                [=] {
                    Outcome o;
                    FakeKeyring keyring;
                    keyring.answers = false;
                    try {
                        OptionsStore store(&keyring);
                        o.login = store.readText(QStringLiteral("Program/L"));
                        const auto opened = store.readPassword(QStringLiteral("Program/P"));
                        o.password = opened.password;
                        store.close();
                        store.writeText(QStringLiteral("Program/L"), QStringLiteral("new login"));
                        o.message = store.close();
                        o.readBack = store.readText(QStringLiteral("Program/L"));
                        store.close();
                    } catch (const std::exception &e) {
                        o.error = QString::fromUtf8(e.what());
                    }
                    return o;
                },
                fault == Fault::NoAccess, fifo);
        if (!outcome) {
            wrong << QStringLiteral("the read hung");
        } else {
            if (!outcome->error.isEmpty())
                wrong << QStringLiteral("an exception: ") + outcome->error;
            if (outcome->login || !outcome->password.isEmpty())
                wrong << QStringLiteral("values were read from a store that cannot be read");
            if (outcome->message.isEmpty() && outcome->readBack != QStringLiteral("new login"))
                wrong << QStringLiteral("a lost write was reported as success");
            if (!outcome->message.isEmpty() && !outcome->message.contains(fileName(target)))
                wrong << QStringLiteral("the message does not name the file: ") + outcome->message;
            // Garbage is replaced by a whole store: nothing failed, nothing is reported.
            if (fault == Fault::Garbage && !outcome->message.isEmpty())
                wrong << QStringLiteral("a store written whole was reported as failed: ")
                                + outcome->message;
        }
    } else if (target == Target::OptionsKey) {
        // The password comes back empty, with a message saying so.
        const auto outcome = runGuarded<PasswordVault::Opened>(
                [=] {
                    FakeKeyring keyring;
                    keyring.answers = false;
                    SecretBox box(path);
                    return PasswordVault(keyring, box, QStringLiteral("key")).open(sealed, true);
                },
                fault == Fault::NoAccess, fifo);
        if (!outcome)
            wrong << QStringLiteral("the read hung");
        else if (!outcome->password.isEmpty())
            wrong << QStringLiteral("a password was read: ") + outcome->password;
        else if (outcome->error.isEmpty())
            wrong << QStringLiteral("an empty password without a message");
    } else if (target == Target::RecentPages) {
        // An empty list and the reason, said only when the member uses the list;
        // garbage is at most a list of odd names.
        const auto outcome = runGuarded<std::pair<std::optional<QString>, QStringList>>(
                [=] {
                    QStringList names{ QStringLiteral("stale") };
                    auto reason = RecentPages::read(path, names);
                    return std::make_pair(reason, names);
                },
                fault == Fault::NoAccess, fifo);
        const bool readable = fault == Fault::Vanished || fault == Fault::Garbage;
        if (!outcome)
            wrong << QStringLiteral("the read hung");
        else if (readable && outcome->first)
            wrong << QStringLiteral("a readable list reported: ") + *outcome->first;
        else if (!readable && (!outcome->first || !outcome->second.isEmpty()))
            wrong << QStringLiteral("an unreadable list gave names or no reason");
        else if (outcome->second.size() > RecentPages::Limit
                 || outcome->second.contains(QStringLiteral("stale")))
            wrong << QStringLiteral("the list is not what the file holds");
    } else if (target == Target::Language) {
        // A language file that cannot be read gives every text its default.
        const auto outcome = runGuarded<QList<Language::Assignment>>(
                [=] { return Language::texts(Profile::File(path).document()); },
                fault == Fault::NoAccess, fifo);
        if (!outcome)
            wrong << QStringLiteral("the read hung");
        else if (*outcome != Language::texts(Profile::Document()))
            wrong << QStringLiteral("the texts are not the defaults");
    } else {
        // A settings file that cannot be read reads as an empty one: every key its default.
        const auto outcome = runGuarded<Settings::Values>(
                [=] { return Settings::read(Profile::File(path).document()); },
                fault == Fault::NoAccess, fifo);
        const Settings::Values d;
        if (!outcome)
            wrong << QStringLiteral("the read hung");
        else if (outcome->width != d.width || outcome->font != d.font || outcome->size != d.size)
            wrong << QStringLiteral("the settings are not the defaults");
    }
    const mode_t type = fault == Fault::Fifo ? S_IFIFO
            : fault == Fault::Device         ? S_IFCHR
            : fault == Fault::Folder         ? S_IFDIR
            : fault == Fault::Vanished       ? 0
                                             : S_IFREG;
    // Only the options store may write: in place of a file it could not read, or where there was
    // none.
    const bool mayWrite =
            target == Target::OptionsStore && (fault == Fault::Vanished || fault == Fault::Garbage);
    if (!mayWrite && nodeType(path) != type)
        wrong << QStringLiteral("the file was changed");
    else if (!mayWrite && type == S_IFREG && TestEnv::readAll(path) != contentBefore)
        wrong << QStringLiteral("the file's content was changed");
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
}

void tst_faults::recovery_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<bool>("succeeds");
    for (Fault f : { Fault::FullDisk, Fault::ReadOnlyDisk, Fault::Fifo, Fault::Device,
                     Fault::Folder, Fault::Vanished, Fault::NoAccess }) {
        // The folder is made again when it is gone.
        QTest::addRow("%s / %s", targetName(Target::RecoveryCopy), faultName(f))
                << f << (f == Fault::Vanished);
    }
}

// The copy of a changed page is written once, then the fault strikes and the
// page changes twice more: one message for both failed copies, and the copy
// already written (or what took its place) stays as it was.
void tst_faults::recovery()
{
    QFETCH(Fault, fault);
    QFETCH(bool, succeeds);

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    std::optional<TestEnv::Tmpfs> disk;
    if (fault == Fault::FullDisk || fault == Fault::ReadOnlyDisk) {
        disk.emplace(256 << 10);
        if (!disk->error().isEmpty())
            QFAIL(qPrintable(disk->error()));
    }
    const QString dir = (disk ? disk->path() : tmp.path()) + u'/' + fileName(Target::RecoveryCopy);
    QDir().mkpath(dir);

    QString text = QStringLiteral("первая правка ^br^");
    RecoveryCopies copies(dir, [&text] { return text; });
    RecoveryCopies::Limits limits;
    limits.reserve = 0; // the disk's own limits, not the program's margin
    copies.setLimits(limits);
    QStringList messages;
    // Direct: the later copies are written on the guarded thread.
    connect(
            &copies, &RecoveryCopies::failed, this,
            [&messages](const QString &m) { messages << m; }, Qt::DirectConnection);
    copies.begin(QString(), QStringLiteral("page.vx"));
    copies.flush();
    const QString first = copies.currentCopy();
    QVERIFY2(!first.isEmpty() && messages.isEmpty(), qPrintable(messages.join(u' ')));
    const QByteArray firstBytes = TestEnv::readAll(first);

    QString fifo;
    switch (fault) {
    case Fault::FullDisk: fill(dir); break;
    case Fault::ReadOnlyDisk: QVERIFY2(disk->remountReadOnly(), std::strerror(errno)); break;
    case Fault::Fifo:
        QVERIFY(QFile::remove(first));
        QCOMPARE(::mkfifo(QFile::encodeName(first).constData(), 0644), 0);
        fifo = first;
        break;
    case Fault::Device:
        QVERIFY(QFile::remove(first));
        QCOMPARE(::mknod(QFile::encodeName(first).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
        break;
    case Fault::Folder:
        QVERIFY(QFile::remove(first));
        QVERIFY(QDir().mkpath(first));
        break;
    case Fault::Vanished: QVERIFY(QDir(dir).removeRecursively()); break;
    case Fault::NoAccess:
        QVERIFY(QFile::setPermissions(first,
                                      QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QVERIFY(QFile::setPermissions(dir,
                                      QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                              | QFile::ExeGroup | QFile::ReadOther
                                              | QFile::ExeOther));
        break;
    default: QFAIL("not a fault of the recovery folder");
    }
    const mode_t typeBefore = nodeType(first);
    const QStringList before = entries(dir);

    const auto outcome = runGuarded<bool>(
            [&] {
                text = QStringLiteral("вторая правка");
                copies.flush();
                text = QStringLiteral("третья правка");
                copies.flush();
                return true;
            },
            fault == Fault::NoAccess, fifo);

    QStringList wrong;
    if (!outcome) {
        wrong << QStringLiteral("the copy hung");
    } else if (succeeds) {
        if (!messages.isEmpty())
            wrong << QStringLiteral("failed: ") + messages.join(u' ');
        if (copies.currentCopy().isEmpty() || !QFileInfo(copies.currentCopy()).isFile())
            wrong << QStringLiteral("no copy written");
    } else {
        if (messages.size() != 1)
            wrong << QStringLiteral("%1 messages for one failing folder").arg(messages.size());
        else if (!messages.first().contains(dir))
            wrong << QStringLiteral("the message does not name the folder: ") + messages.first();
        if (nodeType(first) != typeBefore)
            wrong << QStringLiteral("the copy was replaced by another kind of node");
        else if (typeBefore == S_IFREG && TestEnv::readAll(first) != firstBytes)
            wrong << QStringLiteral("the copy already written was changed");
        if (entries(dir) != before)
            wrong << QStringLiteral("stray files: ") + entries(dir).join(u' ');
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
}

QTEST_GUILESS_MAIN(tst_faults)
#include "tst_faults.moc"

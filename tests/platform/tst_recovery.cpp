#include "filename.h"
#include "recovery.h"
#include "recoveryclaim.h"
#include "testenv.h"

#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QtTest>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

class tst_recovery : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void copyFollowsOnceChangesStop();
    void copyFollowsSteadyTyping();
    void noteNamesThePageAndHowItStayed();
    void longPageNameStillGetsACopy();
    void copyNameFitsEveryDisk_data();
    void copyNameFitsEveryDisk();
    void copyLifecycle_data();
    void copyLifecycle();
    void copiesStayWithinBounds_data();
    void copiesStayWithinBounds();
    void failureIsReportedOnce();
    void copiesAreTheUsersAlone();
    void copyWrittenWhileTheInterfaceRuns();
    void copiesOfRunningInstancesAreNotOffered();
    void lockOfAnEndedInstanceIsCleared();
    void discardUsesTheTrashOrAsks_data();
    void discardUsesTheTrashOrAsks();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_text;
    std::unique_ptr<RecoveryCopies> m_copies;

    // Every file in the folder but the copies' notes.
    QStringList files() const
    {
        const QStringList all =
                QDir(m_copies->folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        QStringList shown;
        for (const QString &f : all) {
            // A note without its copy is a stray file.
            if (!f.endsWith(".vx.page") || !all.contains(f.mid(1, f.size() - 6)))
                shown << f;
        }
        return shown;
    }
};

void tst_recovery::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_text.clear();
    m_copies = std::make_unique<RecoveryCopies>(m_dir->filePath("Temp"), [this] { return m_text; });
    RecoveryCopies::Limits limits;
    limits.delayMs = 20;
    limits.reserve = 0;
    m_copies->setLimits(limits);
    m_copies->begin("", "Без имени.vx");
}

void tst_recovery::copyFollowsOnceChangesStop()
{
    QVERIFY(!m_copies->isPending()); // nothing wakes up while nothing changes
    m_text = "Привет\nмир 😀";
    m_copies->changed();
    QVERIFY(m_copies->isPending());
    QVERIFY(m_copies->currentCopy().isEmpty());
    QTRY_VERIFY(!m_copies->currentCopy().isEmpty());
    QVERIFY(!m_copies->isPending());
    QVERIFY(QFileInfo(m_copies->currentCopy()).fileName().startsWith("Без имени "));
    // Every character kept, in a form the page reader opens as it was.
    QCOMPARE(TestEnv::readAll(m_copies->currentCopy()),
             "\xEF\xBB\xBF" + QString("Привет\r\nмир 😀").toUtf8());
}

// Typing that never pauses for the delay still gets copies, each within the longest wait.
void tst_recovery::copyFollowsSteadyTyping()
{
    RecoveryCopies::Limits limits;
    // The delay far beyond the test's waits, so only the longest wait can bring a copy.
    limits.delayMs = 60000;
    limits.maxWaitMs = 500;
    limits.reserve = 0;
    m_copies->setLimits(limits);
    QTimer keys;
    keys.setInterval(50); // a key each 50 ms: the delay never runs out
    connect(&keys, &QTimer::timeout, this, [this] {
        m_text += u'я';
        m_copies->changed();
    });
    keys.start();
    QTRY_VERIFY_WITH_TIMEOUT(!m_copies->currentCopy().isEmpty(), 5000);
    QVERIFY(keys.isActive());
    // And again: the next copy holds what was typed since.
    const QByteArray first = TestEnv::readAll(m_copies->currentCopy());
    QTRY_VERIFY_WITH_TIMEOUT(TestEnv::readAll(m_copies->currentCopy()).size() > first.size(), 5000);
    keys.stop();
}

// The copy's name says little; its note gives the page back whole.
void tst_recovery::noteNamesThePageAndHowItStayed()
{
    using State = RecoveryCopies::State;
    const QString page = "/home/m/Мои страницы/dnev\nnik.vx"; // a line end is a name's too
    m_copies->begin("saved", page);
    m_text = "typed";
    m_copies->flush();
    const QString copy = m_copies->currentCopy();
    QVERIFY(!copy.isEmpty());
    QCOMPARE(RecoveryCopies::note(copy).page, page);
    QCOMPARE(RecoveryCopies::note(copy).state, State::Open); // what a crash leaves
    m_copies->begin("", "Без имени.vx"); // "Создать страницу"
    QCOMPARE(RecoveryCopies::note(copy).state, State::Left);
    m_text = "new page";
    m_copies->end();
    const QString second = m_copies->currentCopy();
    QVERIFY(second != copy);
    QCOMPARE(RecoveryCopies::note(second).page, "Без имени.vx");
    QCOMPARE(RecoveryCopies::note(second).state, State::Ended);
    QCOMPARE(files().size(), 2);
    // Saved, the copy goes with its note.
    m_copies->saved("new page", "/home/m/new.vx");
    QCOMPARE(files(), QStringList{ QFileInfo(copy).fileName() });
    QVERIFY(QFileInfo::exists(RecoveryCopies::notePath(copy)));
    QVERIFY(!QFileInfo::exists(RecoveryCopies::notePath(second)));
    // A copy from before the notes names its page by its own name.
    QCOMPARE(RecoveryCopies::note(m_dir->filePath("Temp/стр 2026-12-17 14-05-09 (2).vx")).page,
             "стр.vx");
}

// A file name holds 255 bytes: 120 Cyrillic letters and the time do not fit.
void tst_recovery::longPageNameStillGetsACopy()
{
    QSignalSpy failed(m_copies.get(), &RecoveryCopies::failed);
    const QString page = "/home/m/" + QString(125, u'ж') + "😀.vx";
    m_copies->begin("", page);
    m_text = "typed";
    m_copies->flush();
    m_copies->begin("", page); // a second copy of the same page, in the same second
    m_text = "typed again";
    m_copies->flush();
    QCOMPARE(failed.size(), 0);
    QCOMPARE(files().size(), 2);
    for (const QString &f : files()) {
        QVERIFY(f.startsWith(QString(100, u'ж')));
        QVERIFY(QFile::encodeName(f).size() <= 255);
        QCOMPARE(RecoveryCopies::note(m_dir->filePath("Temp/" + f)).page, page);
    }
    QCOMPARE(TestEnv::readAll(m_copies->currentCopy()), QByteArray("\xEF\xBB\xBFtyped again"));
}

void tst_recovery::copyNameFitsEveryDisk_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("refused characters") << "/home/m/a<b>c:d\"e\\f|g?h*i.vx";
    QTest::newRow("control characters") << "/home/m/dnev\nnik\t.vx";
    QTest::newRow("trailing dot") << "/home/m/page..vx";
    QTest::newRow("device") << "/home/m/con.vx";
}

// The folder of copies may lie on a disk that takes Windows names only, or on Windows.
void tst_recovery::copyNameFitsEveryDisk()
{
    QFETCH(QString, page);
    QSignalSpy failed(m_copies.get(), &RecoveryCopies::failed);
    m_copies->begin("", page);
    m_text = "typed";
    m_copies->flush();
    QCOMPARE(failed.size(), 0);
    const QString copy = m_copies->currentCopy();
    QVERIFY(!copy.isEmpty());
    const QString name = QFileInfo(copy).fileName();
    for (const QChar c : name)
        QVERIFY2(c.unicode() >= 0x20 && !QStringLiteral("<>:\"/\\|?*").contains(c),
                 qPrintable(name));
    QCOMPARE(FileName::windowsSafe(name), name);
    QVERIFY(!FileName::isWindowsDevice(name));
    // The note still names the page whole.
    QCOMPARE(RecoveryCopies::note(copy).page, page);
}

void tst_recovery::copyLifecycle_data()
{
    QTest::addColumn<QString>("step"); // after a change and a copy of it
    QTest::addColumn<int>("copiesLeft");
    QTest::addColumn<int>("afterNextChange");
    QTest::newRow("page replaced: its copy stays") << "begin" << 1 << 2;
    QTest::newRow("text saved: its copy goes") << "saved" << 0 << 1;
    QTest::newRow("text changed back: its copy goes") << "revert" << 0 << 1;
    QTest::newRow("more changes: the same copy") << "change" << 1 << 1;
}

void tst_recovery::copyLifecycle()
{
    QFETCH(QString, step);
    QFETCH(int, copiesLeft);
    QFETCH(int, afterNextChange);
    m_copies->begin("old", "page.vx");
    m_text = "typed";
    m_copies->flush();
    QVERIFY(QFileInfo::exists(m_copies->currentCopy()));

    if (step == "begin") {
        m_text = "other page";
        m_copies->begin(m_text, "other.vx");
    } else if (step == "saved") {
        m_copies->saved(m_text, "page.vx");
    } else if (step == "revert") {
        m_text = "old";
        m_copies->flush();
    } else {
        m_text = "typed more";
        m_copies->flush();
    }
    QCOMPARE(files().size(), copiesLeft);
    QVERIFY(!m_copies->isPending());

    m_text += "!";
    m_copies->flush();
    QCOMPARE(files().size(), afterNextChange);
    QCOMPARE(TestEnv::readAll(m_copies->currentCopy()), "\xEF\xBB\xBF" + m_text.toUtf8());
}

void tst_recovery::copiesStayWithinBounds_data()
{
    QTest::addColumn<int>("copies");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<int>("kept");
    QTest::newRow("the newest few") << 3 << qint64(1 << 20) << 10 << 3;
    QTest::newRow("within the size") << 10 << qint64(2500) << 1000 << 2;
    QTest::newRow("one too large for the bound") << 10 << qint64(500) << 1000 << 0;
}

void tst_recovery::copiesStayWithinBounds()
{
    QFETCH(int, copies);
    QFETCH(qint64, bytes);
    QFETCH(int, pageSize);
    QFETCH(int, kept);
    RecoveryCopies::Limits limits;
    limits.copies = copies;
    limits.bytes = bytes;
    limits.reserve = 0;
    m_copies->setLimits(limits);
    QStringList written;
    for (int i = 0; i < 6; ++i) {
        m_copies->begin("", QString("page%1.vx").arg(i));
        m_text = QString(pageSize - 3, QChar('a' + i));
        m_copies->flush();
        if (!m_copies->currentCopy().isEmpty())
            written.prepend(QFileInfo(m_copies->currentCopy()).fileName());
        // Copies are told apart by their times, as a user would see them.
        QFile copy(m_copies->currentCopy());
        if (copy.open(QIODevice::ReadOnly))
            copy.setFileTime(QDateTime::currentDateTime().addSecs(i - 10),
                             QFileDevice::FileModificationTime);
    }
    QCOMPARE(files().size(), kept);
    for (int i = 0; i < kept; ++i)
        QVERIFY2(files().contains(written.at(i)), qPrintable(written.at(i)));
}

void tst_recovery::failureIsReportedOnce()
{
    QVERIFY(TestEnv::writeAll(m_copies->folder(), "a file where the folder belongs"));
    QSignalSpy failed(m_copies.get(), &RecoveryCopies::failed);
    m_text = "typed";
    m_copies->flush();
    m_text = "typed more";
    m_copies->flush();
    QCOMPARE(failed.size(), 1);
    QVERIFY(failed.at(0).at(0).toString().contains(m_copies->folder()));

    QVERIFY(QFile::remove(m_copies->folder()));
    m_copies->flush();
    QVERIFY(!m_copies->currentCopy().isEmpty());
    // Once a copy has been written, a new failure speaks again.
    QVERIFY(QDir(m_copies->folder()).removeRecursively());
    QVERIFY(TestEnv::writeAll(m_copies->folder(), "again"));
    m_text = "typed again";
    m_copies->flush();
    QCOMPARE(failed.size(), 2);
}

// A page from a file only its owner reads must not become readable through its copy.
void tst_recovery::copiesAreTheUsersAlone()
{
#ifdef Q_OS_WIN
    QSKIP("a folder under the user's profile is the user's alone already");
#else
    const mode_t mask = ::umask(022);
    const auto modeOf = [](const QString &path) {
        struct stat st;
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    // A folder left open by an earlier version is closed too.
    QVERIFY(QDir().mkpath(m_copies->folder()));
    QCOMPARE(modeOf(m_copies->folder()), 0755);
    m_text = "secret";
    m_copies->flush();
    ::umask(mask);
    QVERIFY(!m_copies->currentCopy().isEmpty());
    QCOMPARE(modeOf(m_copies->currentCopy()), 0600);
    QCOMPARE(modeOf(m_copies->folder()), 0700);
#endif
}

// The disk stands still while the copy is written: the interface does not.
void tst_recovery::copyWrittenWhileTheInterfaceRuns()
{
    QSemaphore disk;
    const auto unstick = qScopeGuard([&disk] { disk.release(100); });
    m_copies->setBeforeWrite([&disk] { disk.acquire(); });
    m_text = "typed";
    m_copies->changed();
    QTRY_VERIFY(!m_copies->isPending());
    // The copy is on its way; events, keys and paints go on meanwhile.
    bool ran = false;
    QTimer::singleShot(0, this, [&ran] { ran = true; });
    QTRY_VERIFY(ran);
    QVERIFY(m_copies->currentCopy().isEmpty());
    m_text = "typed on";
    m_copies->changed();
    QTRY_VERIFY(!m_copies->isPending());
    disk.release(2);
    // The copies come in order: the last snapshot is what the file holds.
    QTRY_VERIFY(!m_copies->currentCopy().isEmpty());
    QTRY_COMPARE(TestEnv::readAll(m_copies->currentCopy()), QByteArray("\xEF\xBB\xBFtyped on"));
    QCOMPARE(files().size(), 1);
}

// A copy in the folder, written at `time`.
static QString copyAt(const QString &folder, const QString &name, const QDateTime &time)
{
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write("\xEF\xBB\xBFtext") < 0 || !f.flush())
        return {};
    f.setFileTime(time, QFileDevice::FileModificationTime);
    return path;
}

void tst_recovery::copiesOfRunningInstancesAreNotOffered()
{
    const QString folder = m_dir->filePath("Claims");
    const QDateTime now = QDateTime::currentDateTime();
    const QString older = copyAt(folder, "a 1.vx", now.addSecs(-3600));
    const QString newer = copyAt(folder, "b 2.vx", now.addSecs(-60));
    {
        RecoveryClaim alone(folder);
        // No other instance runs: every copy was left behind, the newest first.
        QCOMPARE(alone.orphanedCopies(), QStringList({ newer, older }));
    }
    // Another instance started and still runs: what was written since may be
    // its own. (Its lock is not touched: on Windows the holder alone writes it.)
    RecoveryClaim running(folder);
    const QString lock = QDir(folder)
                                 .entryInfoList({ ".instance-*.lock" }, QDir::Files | QDir::Hidden)
                                 .value(0)
                                 .absoluteFilePath();
    QVERIFY(!lock.isEmpty());
    const QString itsOwn = copyAt(folder, "c 3.vx", QFileInfo(lock).lastModified().addSecs(60));
    RecoveryClaim starting(folder);
    QCOMPARE(starting.orphanedCopies(), QStringList({ newer, older }));
    QVERIFY(QFileInfo::exists(itsOwn));
    QVERIFY(QFileInfo::exists(lock)); // a live instance's lock stays
}

void tst_recovery::lockOfAnEndedInstanceIsCleared()
{
    const QString folder = m_dir->filePath("Ended");
    const QString copy = copyAt(folder, "a.vx", QDateTime::currentDateTime());
    // A lock naming a process that has ended, as a crash or kill -9 leaves it.
    QProcess ended;
    ended.start(QCoreApplication::applicationFilePath(), { "-functions" }); // lists, and ends
    QVERIFY(ended.waitForStarted());
    const qint64 pid = ended.processId();
    QVERIFY(ended.waitForFinished());
    const QString stale = QDir(folder).filePath(".instance-1-1.lock");
    {
        QLockFile lock(stale);
        QVERIFY(lock.tryLock(0));
        QFile f(stale);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray content = f.readAll();
        f.close();
        content = QByteArray::number(pid) + content.mid(content.indexOf('\n'));
        lock.unlock();
        QVERIFY(TestEnv::writeAll(stale, content));
    }
    QFile(stale).setFileTime(QDateTime::currentDateTime().addSecs(-7200),
                             QFileDevice::FileModificationTime);
    RecoveryClaim claim(folder);
    QCOMPARE(claim.orphanedCopies(), QStringList({ copy }));
    QVERIFY(!QFileInfo::exists(stale));
}

void tst_recovery::discardUsesTheTrashOrAsks_data()
{
    QTest::addColumn<bool>("trashWorks");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<int>("asked"); // with how many
    QTest::addColumn<bool>("gone");
    QTest::newRow("into the trash, nothing asked") << true << false << 0 << true;
    QTest::newRow("no trash, deletion confirmed") << false << true << 2 << true;
    QTest::newRow("no trash, deletion refused") << false << false << 2 << false;
}

void tst_recovery::discardUsesTheTrashOrAsks()
{
    QFETCH(bool, trashWorks);
    QFETCH(bool, confirmed);
    QFETCH(int, asked);
    QFETCH(bool, gone);
    const QString folder = m_dir->filePath("Discard");
    const QStringList copies{ copyAt(folder, "a.vx", QDateTime::currentDateTime()),
                              copyAt(folder, "b.vx", QDateTime::currentDateTime()) };
    QStringList trashed;
    int askedWith = 0;
    const QStringList failed = RecoveryClaim::discard(
            copies,
            [&](int count) {
                askedWith = count;
                return confirmed;
            },
            [&](const QString &path) {
                if (!trashWorks)
                    return false;
                trashed << path;
                return QFile::remove(path);
            });
    QCOMPARE(failed, QStringList());
    QCOMPARE(askedWith, asked);
    QCOMPARE(trashed, trashWorks ? copies : QStringList());
    for (const QString &copy : copies)
        QCOMPARE(QFileInfo::exists(copy), !gone);
}

QTEST_GUILESS_MAIN(tst_recovery)
#include "tst_recovery.moc"

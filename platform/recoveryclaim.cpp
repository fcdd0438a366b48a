#include "recoveryclaim.h"

#include "fileio.h"
#include "recovery.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <optional>

namespace {

const QString LockPattern = QStringLiteral(".instance-*.lock");

} // namespace

RecoveryClaim::RecoveryClaim(const QString &folder) : m_folder(folder)
{
    // The folders above are the program's own too, the user's alone.
    FileIO::makeOwnFolder(folder, true);
    // The time in the name tells apart two claims of one process (and a
    // process number the system has given again).
    const QString name = QStringLiteral(".instance-%1-%2.lock")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(QDateTime::currentMSecsSinceEpoch());
    m_lock = std::make_unique<QLockFile>(QDir(folder).filePath(name));
    // Without a lock of its own this instance still runs; another may then
    // offer its copies, which it keeps writing anew: nothing is lost.
    m_lock->tryLock(0);
}

RecoveryClaim::~RecoveryClaim() = default;

QStringList RecoveryClaim::orphanedCopies() const
{
    const QDir folder(m_folder);
    std::optional<QDateTime> earliest;
    for (const QFileInfo &lock :
         folder.entryInfoList({ LockPattern }, QDir::Files | QDir::Hidden)) {
        if (m_lock->isLocked()
            && lock.absoluteFilePath() == QFileInfo(m_lock->fileName()).absoluteFilePath())
            continue;
        QLockFile other(lock.absoluteFilePath());
        if (other.tryLock(0)) {
            other.unlock(); // its instance ended: the lock goes with it
            continue;
        }
        if (other.error() != QLockFile::LockFailedError)
            continue;
        const QDateTime started = lock.lastModified();
        if (!earliest || started < *earliest)
            earliest = started;
    }
    QStringList copies;
    for (const QFileInfo &copy :
         folder.entryInfoList({ QStringLiteral("*.vx") }, QDir::Files | QDir::Hidden, QDir::Time)) {
        if (!earliest || copy.lastModified() < *earliest)
            copies << copy.absoluteFilePath();
    }
    return copies;
}

QStringList RecoveryClaim::discard(const QStringList &copies,
                                   const std::function<bool(int)> &confirm, const Trash &trash)
{
    QStringList left;
    for (const QString &copy : copies) {
        if (!(trash ? trash(copy) : QFile::moveToTrash(copy)))
            left << copy;
        else
            QFile::remove(RecoveryCopies::notePath(copy));
    }
    // No trash on this desktop, or none on the copies' disk: they are gone
    // for good once removed, so the user says so first.
    if (left.isEmpty() || !confirm(int(left.size())))
        return {};
    QStringList failed;
    for (const QString &copy : std::as_const(left)) {
        if (!QFile::remove(copy) && QFileInfo::exists(copy))
            failed << copy;
        else
            QFile::remove(RecoveryCopies::notePath(copy));
    }
    return failed;
}

/*
 * Holds a lock file beside a path, polling every 10 ms until another instance releases it or
 * waitMs runs out, and taking over locks older than 10 seconds as stale.
 */
#include "fileio.h"

#include <QDeadlineTimer>
#include <QLockFile>
#include <QThread>

namespace FileIO {

Lock::Lock(const QString &path, int waitMs)
    : m_lock(std::make_unique<QLockFile>(path + QStringLiteral(".lock")))
{
    m_lock->setStaleLockTime(10000);
    const QDeadlineTimer deadline(waitMs);
    // tryLock(0) returns at once, so the deadline is checked between tries.
    while (!m_lock->tryLock(0)) {
        // Only another instance's hold is worth waiting for.
        if (m_lock->error() != QLockFile::LockFailedError)
            return;
        if (deadline.hasExpired()) {
            m_busy = true;
            return;
        }
        QThread::msleep(10);
    }
}

Lock::~Lock() = default;

bool Lock::held() const
{
    return m_lock->isLocked();
}

} // namespace FileIO

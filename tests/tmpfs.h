#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace TestEnv {

// A small tmpfs of the test's own, to make a full or a read-only disk for
// real. Mounted in a private mount namespace, so nothing outside the test sees
// it and it goes with the test even after a crash. The tests run as root;
// where a mount cannot be made, error() says why and the test fails.
class Tmpfs
{
public:
    explicit Tmpfs(qint64 bytes)
    {
        static const int unshared = ::unshare(CLONE_NEWNS) == 0
                        && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
                ? 0
                : errno;
        if (unshared) {
            m_error = QStringLiteral("no private mount namespace: %1").arg(std::strerror(unshared));
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(bytes);
        if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0,
                    options.constData())
            != 0) {
            m_error = QStringLiteral("mount -t tmpfs: %1").arg(std::strerror(errno));
            return;
        }
        m_mounted = true;
    }

    ~Tmpfs()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }

    QString error() const { return m_error; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    qint64 freeBytes() const
    {
        struct statvfs st;
        return ::statvfs(QFile::encodeName(path()).constData(), &st) == 0
                ? qint64(st.f_bavail) * qint64(st.f_frsize)
                : -1;
    }

    // Fills the disk with a file of its own until only `leaveFree` bytes
    // (rounded down to whole pages) are left.
    bool fill(qint64 leaveFree)
    {
        const int fd = ::open(QFile::encodeName(filePath("filler")).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return false;
        const QByteArray page(4096, 'f');
        qint64 size = 0;
        for (ssize_t n; (n = ::write(fd, page.constData(), page.size())) > 0;)
            size += n;
        const bool ok = errno == ENOSPC && ::ftruncate(fd, qMax<qint64>(0, size - leaveFree)) == 0;
        ::close(fd);
        return ok;
    }

    bool remountReadOnly()
    {
        return ::mount(nullptr, QFile::encodeName(path()).constData(), nullptr,
                       MS_REMOUNT | MS_RDONLY, nullptr)
                == 0;
    }

private:
    QTemporaryDir m_dir;
    QString m_error;
    bool m_mounted = false;
};

} // namespace TestEnv

#include "fileio.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString notRegular(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("It is a folder.");
    return QStringLiteral("It is not a regular file but a FIFO, a device or a socket.");
}

QString tooLarge(qint64 size, qint64 maxSize)
{
    constexpr qint64 MB = 1024 * 1024;
    return QStringLiteral("The file is %1 MB; files of up to %2 MB can be opened.")
            .arg((size + MB - 1) / MB)
            .arg(maxSize / MB);
}

} // namespace

namespace FileIO {

std::optional<Failure> writeAtomic(const QString &path, const QByteArray &bytes)
{
    // QSaveFile would put a regular file in place of a FIFO or a device node.
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return Failure { Failure::Step::Create, notRegular(st.st_mode) };

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Failure { Failure::Step::Create, file.errorString() };
    // commit() does not report a failed flush of its last buffer, so flush and
    // sync here and give up before the old file is replaced.
    bool ok = file.write(bytes) == bytes.size() && file.flush();
    QString reason = file.errorString();
    if (ok && ::fsync(file.handle()) != 0 && errno != EINVAL && errno != EROFS) {
        ok = false;
        reason = systemError(errno);
    }
    if (!ok) {
        file.cancelWriting();
        return Failure { Failure::Step::Write, reason };
    }
    if (!file.commit())
        return Failure { Failure::Step::Write, file.errorString() };
    return std::nullopt;
}

std::optional<QString> readRegular(const QString &path, qint64 maxSize, QByteArray &bytes)
{
    // Non-blocking, so opening a FIFO with no writer returns at once.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return systemError(errno);
    const auto fail = [fd](const QString &reason) {
        ::close(fd);
        return std::optional<QString>(reason);
    };
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return fail(systemError(errno));
    if (!S_ISREG(st.st_mode))
        return fail(notRegular(st.st_mode));
    if (st.st_size > maxSize)
        return fail(tooLarge(st.st_size, maxSize));

    // The file may grow while it is read; never hold more than maxSize.
    QByteArray out;
    out.reserve(qsizetype(st.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(systemError(errno));
        if (n == 0)
            break;
        if (out.size() + n > maxSize)
            return fail(tooLarge(out.size() + n, maxSize));
        out.append(chunk, n);
    }
    ::close(fd);
    bytes = std::move(out);
    return std::nullopt;
}

} // namespace FileIO

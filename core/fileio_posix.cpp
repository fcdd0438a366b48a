#include "fileio.h"
#include "fileio_p.h"

#include "catalogue.h"
#include "filename.h"
#include "systemreason.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace FileIO::Detail;

namespace {

QString systemError(int error)
{
    return SystemReason::fromErrno(error);
}

QString notRegular(mode_t mode)
{
    return Catalogue::text(S_ISDIR(mode) ? "ReasonIsFolder" : "ReasonNotRegular");
}

// The steps QSaveFile takes, for a name it cannot spell: a temporary file
// beside the target, written and synced, then renamed over it.
// The temporary file is renamed over the last component of path, so a
// symbolic link there is replaced, never followed.
std::optional<FileIO::Failure> writeAtomicRaw(const QByteArray &path, const QByteArray &bytes,
                                              bool ownerOnly, const std::atomic<bool> *stop)
{
    using FileIO::Failure;
    const qsizetype slash = path.lastIndexOf('/');
    QByteArray temp = (slash < 0 ? QByteArray(".") : path.left(slash)) + "/.vx-save-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return Failure{ Failure::Step::Create, systemError(errno) };
    struct stat st;
    mode_t mode;
    if (ownerOnly) {
        mode = 0600;
    } else if (::stat(path.constData(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    const auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temp.constData());
        return Failure{ Failure::Step::Write, systemError(error) };
    };
    if (::fchmod(fd, mode) != 0)
        return fail(errno);
    qsizetype done = 0;
    while (done < bytes.size()) {
        if (stopped(stop)) {
            ::close(fd);
            ::unlink(temp.constData());
            return Failure{ Failure::Step::Write, stoppedReason() };
        }
        const ssize_t n =
                ::write(fd, bytes.constData() + done, size_t(std::min(Chunk, bytes.size() - done)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(errno);
        done += n;
    }
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        return fail(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        return Failure{ Failure::Step::Write, systemError(error) };
    }
    if (stopped(stop)) {
        ::unlink(temp.constData());
        return Failure{ Failure::Step::Write, stoppedReason() };
    }
    if (::rename(temp.constData(), path.constData()) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        return Failure{ Failure::Step::Write, systemError(error) };
    }
    return std::nullopt;
}

} // namespace

namespace FileIO {

std::optional<QString> specialNode(const QString &path)
{
    struct stat st;
    if (::stat(FileName::encode(path).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return notRegular(st.st_mode);
    return std::nullopt;
}

std::optional<Failure> writeAtomic(const QString &path, const QByteArray &bytes, Place place,
                                   const std::atomic<bool> *stop)
{
    if (place != Place::User) {
        // Another file of the user's must not be overwritten through a link
        // someone put in the program's folder.
        struct stat st;
        if (::lstat(FileName::encode(path).constData(), &st) == 0 && S_ISLNK(st.st_mode))
            return Failure{ Failure::Step::Create, Catalogue::text("FileIsLink") };
    }
    // QSaveFile would put a regular file in place of a FIFO or a device node.
    if (const auto reason = specialNode(path))
        return Failure{ Failure::Step::Create, *reason };

    // QSaveFile writes through a link in the file's place; the raw steps replace it.
    if (!FileName::isPlain(path) || place != Place::User)
        return writeAtomicRaw(FileName::encode(path), bytes, place == Place::OwnPrivate, stop);

    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return Failure{ Failure::Step::Create, systemError(errno ? errno : EIO) };
    // commit() does not report a failed flush of its last buffer, so flush and
    // sync here and give up before the old file is replaced.
    errno = 0;
    bool ok = true;
    for (qsizetype done = 0; ok && done < bytes.size(); done += Chunk) {
        if (stopped(stop)) {
            file.cancelWriting();
            return Failure{ Failure::Step::Write, stoppedReason() };
        }
        const qsizetype n = std::min(Chunk, bytes.size() - done);
        ok = file.write(bytes.constData() + done, n) == n;
    }
    ok = ok && file.flush();
    // The toolkit's words for a full disk are "Unknown error"; the system's are kept.
    QString reason = systemError(errno ? errno : EIO);
    if (ok && ::fsync(file.handle()) != 0 && errno != EINVAL && errno != EROFS) {
        ok = false;
        reason = systemError(errno);
    }
    if (!ok) {
        file.cancelWriting();
        return Failure{ Failure::Step::Write, reason };
    }
    if (stopped(stop)) {
        file.cancelWriting();
        return Failure{ Failure::Step::Write, stoppedReason() };
    }
    errno = 0;
    if (!file.commit())
        return Failure{ Failure::Step::Write, systemError(errno ? errno : EIO) };
    return std::nullopt;
}

bool makeOwnFolder(const QString &path, bool tighten)
{
    const QByteArray target = FileName::encode(QDir::cleanPath(QDir(path).absolutePath()));
    // Each missing folder from the top down, made 0700 whatever the umask.
    for (qsizetype slash = target.indexOf('/', 1);; slash = target.indexOf('/', slash + 1)) {
        const QByteArray folder = slash < 0 ? target : target.left(slash);
        if (::mkdir(folder.constData(), 0700) == 0)
            ::chmod(folder.constData(), 0700);
        if (slash < 0)
            break;
    }
    struct stat st;
    if (::stat(target.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    if (tighten && (st.st_mode & 077) && st.st_uid == ::geteuid())
        ::chmod(target.constData(), st.st_mode & 07700);
    return true;
}

std::optional<QString> readRegular(const QString &path, qint64 maxSize, QByteArray &bytes)
{
    // Non-blocking, so opening a FIFO with no writer returns at once.
    const int fd = ::open(FileName::encode(path).constData(),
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

bool exists(const QString &path)
{
    struct stat st;
    return ::stat(FileName::encode(path).constData(), &st) == 0;
}

} // namespace FileIO

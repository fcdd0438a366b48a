#include "fileio.h"
#include "fileio_p.h"

#include "catalogue.h"
#include "filename.h"
#include "systemreason.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <string>

#include <windows.h>

// The reason table spells these codes out as numbers.
static_assert(ERROR_FILE_NOT_FOUND == 2 && ERROR_PATH_NOT_FOUND == 3 && ERROR_ACCESS_DENIED == 5);
static_assert(ERROR_HANDLE_DISK_FULL == 39 && ERROR_DISK_FULL == 112);
static_assert(ERROR_WRITE_PROTECT == 19 && ERROR_SHARING_VIOLATION == 32
              && ERROR_LOCK_VIOLATION == 33);
static_assert(ERROR_DIRECTORY == 267 && ERROR_FILENAME_EXCED_RANGE == 206
              && ERROR_CANT_RESOLVE_FILENAME == 1921);
static_assert(ERROR_TOO_MANY_OPEN_FILES == 4 && ERROR_IO_DEVICE == 1117
              && ERROR_USER_MAPPED_FILE == 1224);

using namespace FileIO::Detail;

namespace {

QString systemError(DWORD error)
{
    return SystemReason::fromWindows(quint32(error));
}

QString lastError()
{
    return systemError(::GetLastError());
}

// The full name the system calls take: a name past the old 260-character
// bound is spelled in the form that has none.
std::wstring nativeName(const QString &path)
{
    QString full = QDir::toNativeSeparators(QDir::cleanPath(QDir(path).absolutePath()));
    if (full.size() >= MAX_PATH - 12) {
        if (full.startsWith(QLatin1String("\\\\")))
            full = QStringLiteral("\\\\?\\UNC\\") + full.mid(2);
        else
            full.prepend(QStringLiteral("\\\\?\\"));
    }
    return full.toStdWString();
}

// A symbolic link or a junction: another place stands behind the name. Other
// reparse points (files kept in the cloud, deduplicated ones) are files.
bool isLink(const std::wstring &name)
{
    // The search below would take these for wildcards; no file is named so.
    const size_t prefix = name.rfind(L"\\\\?\\", 0) == 0 ? 4 : 0;
    if (name.find_first_of(L"*?", prefix) != std::wstring::npos)
        return false;
    WIN32_FIND_DATAW data;
    const HANDLE found = ::FindFirstFileW(name.c_str(), &data);
    if (found == INVALID_HANDLE_VALUE)
        return false;
    ::FindClose(found);
    return (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
            && (data.dwReserved0 == IO_REPARSE_TAG_SYMLINK
                || data.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT);
}

struct Handle
{
    HANDLE h = INVALID_HANDLE_VALUE;
    ~Handle()
    {
        if (h != INVALID_HANDLE_VALUE)
            ::CloseHandle(h);
    }
    bool close()
    {
        const bool ok = ::CloseHandle(h) != 0;
        h = INVALID_HANDLE_VALUE;
        return ok;
    }
};

// A temporary file beside the target, written and flushed to the disk, then
// put in the target's place in one step: the old file stays whole until then.
std::optional<FileIO::Failure> writeReplacing(const QString &path, const QByteArray &bytes,
                                              const std::atomic<bool> *stop)
{
    using FileIO::Failure;
    const std::wstring target = nativeName(path);
    const QString folder = QFileInfo(QDir::cleanPath(QDir(path).absolutePath())).path();
    std::wstring temp;
    Handle file;
    for (int attempt = 0; attempt < 16 && file.h == INVALID_HANDLE_VALUE; ++attempt) {
        temp = nativeName(folder + QStringLiteral("/.vx-save-")
                          + QString::number(QRandomGenerator::system()->generate(), 16));
        file.h = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file.h == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (file.h == INVALID_HANDLE_VALUE)
        return Failure{ Failure::Step::Create, lastError() };
    const auto fail = [&](const QString &reason) {
        if (file.h != INVALID_HANDLE_VALUE)
            file.close();
        ::DeleteFileW(temp.c_str());
        return Failure{ Failure::Step::Write, reason };
    };
    for (qsizetype done = 0; done < bytes.size();) {
        if (stopped(stop))
            return fail(stoppedReason());
        const DWORD n = DWORD(std::min(Chunk, bytes.size() - done));
        DWORD written = 0;
        if (!::WriteFile(file.h, bytes.constData() + done, n, &written, nullptr))
            return fail(lastError());
        done += written;
    }
    if (!::FlushFileBuffers(file.h))
        return fail(lastError());
    if (!file.close())
        return fail(lastError());
    if (stopped(stop))
        return fail(stoppedReason());
    // Over a file that is there, its attributes and permissions are kept;
    // where the disk cannot do that (some network shares), a plain move.
    if (::GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES
        && ::ReplaceFileW(target.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                          nullptr, nullptr))
        return std::nullopt;
    if (!::MoveFileExW(temp.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return fail(lastError());
    return std::nullopt;
}

} // namespace

namespace FileIO {

std::optional<QString> specialNode(const QString &path)
{
    if (FileName::isWindowsDevice(QFileInfo(path).fileName()))
        return Catalogue::text("ReasonNotRegular");
    const DWORD attributes = ::GetFileAttributesW(nativeName(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return Catalogue::text("ReasonIsFolder");
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DEVICE))
        return Catalogue::text("ReasonNotRegular");
    return std::nullopt;
}

std::optional<Failure> writeAtomic(const QString &path, const QByteArray &bytes, Place place,
                                   const std::atomic<bool> *stop)
{
    // Another file of the user's must not be overwritten through a link
    // someone put in the program's folder; where the member chose, a link
    // leads to the file it names, which is replaced in its own folder.
    QString where = path;
    if (isLink(nativeName(path))) {
        if (place != Place::User)
            return Failure{ Failure::Step::Create, Catalogue::text("FileIsLink") };
        where = QFileInfo(path).symLinkTarget();
        if (where.isEmpty())
            where = path;
    }
    if (const auto reason = specialNode(where))
        return Failure{ Failure::Step::Create, *reason };
    // A folder under the user's profile is the user's alone already: the
    // private files need nothing more.
    return writeReplacing(where, bytes, stop);
}

bool makeOwnFolder(const QString &path, bool)
{
    // Folders under the user's profile inherit permissions for the user alone.
    QDir().mkpath(path);
    return QFileInfo(path).isDir();
}

std::optional<QString> readRegular(const QString &path, qint64 maxSize, QByteArray &bytes)
{
    if (const auto reason = specialNode(path))
        return reason;
    Handle file;
    file.h = ::CreateFileW(nativeName(path).c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file.h == INVALID_HANDLE_VALUE)
        return lastError();
    // A pipe or a console has no place on a disk.
    if (::GetFileType(file.h) != FILE_TYPE_DISK)
        return Catalogue::text("ReasonNotRegular");
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(file.h, &size))
        return lastError();
    if (size.QuadPart > maxSize)
        return tooLarge(size.QuadPart, maxSize);

    // The file may grow while it is read; never hold more than maxSize.
    QByteArray out;
    out.reserve(qsizetype(size.QuadPart));
    char chunk[65536];
    for (;;) {
        DWORD n = 0;
        if (!::ReadFile(file.h, chunk, sizeof chunk, &n, nullptr))
            return lastError();
        if (n == 0)
            break;
        if (out.size() + qint64(n) > maxSize)
            return tooLarge(out.size() + qint64(n), maxSize);
        out.append(chunk, qsizetype(n));
    }
    bytes = std::move(out);
    return std::nullopt;
}

bool exists(const QString &path)
{
    // Through a link, to what it names.
    Handle file;
    file.h = ::CreateFileW(nativeName(path).c_str(), 0,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file.h != INVALID_HANDLE_VALUE)
        return true;
    // A file open for another program alone is there all the same.
    return ::GetLastError() == ERROR_SHARING_VIOLATION;
}

} // namespace FileIO

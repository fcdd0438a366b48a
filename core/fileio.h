#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

class QLockFile;

// Every file the program reads whole or writes goes through here, but the
// password's key: the secret box checks its owner and mode on the descriptor it
// reads and creates it readable by the user alone. Reads take regular files
// only, so a FIFO cannot hang the program and /dev/zero cannot eat its memory;
// writes replace the file atomically or leave it as it was. On Windows the
// same holds for its devices ("CON", "NUL") and pipes, its symbolic links and
// junctions; a folder under the user's profile is the user's alone already.
namespace FileIO {

struct Failure
{
    enum class Step { Create, Write };
    Step step; // Create: nothing was written; Write: the old file is still whole
    QString reason; // the system's words, for the user
};

// Where a file is written, and for whom.
enum class Place {
    User, // where the member chose: a symbolic link there leads to the file it names
    Own, // the program's own folders: a symbolic link in the file's place is refused
    OwnPrivate, // the same, and the file is readable by the user alone (0600)
};

// Replaces the file at path with bytes. A FIFO, a device or a folder at path is
// refused; on a full disk or any other failure the old file stays whole. Once
// `stop` is set (from another thread) the write gives up, as a failure, unless
// the file is already replaced.
std::optional<Failure> writeAtomic(const QString &path, const QByteArray &bytes,
                                   Place place = Place::User,
                                   const std::atomic<bool> *stop = nullptr);

// Creates a folder of the program's own, and any missing folder above it,
// readable by the user alone (0700) whatever the umask; a folder that exists
// keeps its mode unless `tighten`. False when it is not a folder afterwards.
bool makeOwnFolder(const QString &path, bool tighten = false);

// Why the node at path cannot be read or written as a file (a FIFO, a device,
// a folder); nothing when it is a regular file or absent.
std::optional<QString> specialNode(const QString &path);

// Reads a whole regular file of at most maxSize bytes; anything else gives the reason.
std::optional<QString> readRegular(const QString &path, qint64 maxSize, QByteArray &bytes);

// Whether anything is at path (following links); every byte of the name counts.
bool exists(const QString &path);

// Holds `path`.lock while it lives, so running instances that merge their
// changes into one file take turns. Another instance's hold is waited for up
// to waitMs; a lock that cannot be made at all (a folder in its place, a disk
// that takes no writes) is not waited for. A lock left by a process that died
// is taken over.
class Lock
{
public:
    Lock(const QString &path, int waitMs);
    ~Lock();
    Lock(const Lock &) = delete;
    Lock &operator=(const Lock &) = delete;
    bool held() const;
    bool busy() const { return m_busy; } // another instance held it all along

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_busy = false;
};

} // namespace FileIO

#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLockFile;

// One running instance's hold on the recovery folder, a lock file of its own
// there for as long as it runs: the copies written while another instance
// holds the folder may be that instance's own, still in use, and are never
// offered as left behind.
class RecoveryClaim
{
public:
    explicit RecoveryClaim(const QString &folder);
    ~RecoveryClaim();

    RecoveryClaim(const RecoveryClaim &) = delete;
    RecoveryClaim &operator=(const RecoveryClaim &) = delete;

    // The copies no running instance can own, the newest first: every copy
    // while no other instance runs, else those written before the earliest of
    // them started. Locks left by instances that ended are cleared away.
    QStringList orphanedCopies() const;

    // Moves the copies to the desktop's trash; those it cannot take are
    // deleted once `confirm` (given how many) agrees. Returns those that
    // should have gone and are still there.
    using Trash = std::function<bool(const QString &path)>;
    static QStringList discard(const QStringList &copies, const std::function<bool(int)> &confirm,
                               const Trash &trash = {});

private:
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
};

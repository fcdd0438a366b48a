#include "recovery.h"

#include "encoding.h"
#include "fileio.h"
#include "filename.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

RecoveryCopies::RecoveryCopies(const QString &folder, std::function<QString()> currentText,
                               QObject *parent)
    : QObject(parent), m_folder(folder), m_currentText(std::move(currentText))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(m_limits.delayMs);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryCopies::writeLater);
    m_writer.setMaxThreadCount(1);
    m_writer.setExpiryTimeout(-1);
}

RecoveryCopies::~RecoveryCopies()
{
    m_writer.waitForDone();
}

void RecoveryCopies::setLimits(const Limits &limits)
{
    m_limits = limits;
    m_timer.setInterval(limits.delayMs);
}

void RecoveryCopies::changed()
{
    m_timer.start();
}

void RecoveryCopies::flush()
{
    m_timer.stop();
    m_writer.waitForDone();
    const QString text = m_currentText();
    if (text == m_baseline)
        removeCurrent();
    else
        write(text);
}

void RecoveryCopies::writeLater()
{
    // The snapshot is taken here; the encoding and the disk are the writer's.
    const QString text = m_currentText();
    if (text == m_baseline) {
        removeCurrent();
        return;
    }
    if (m_target.isEmpty())
        m_target = newCopyPath();
    const QString path = m_target;
    const QString folder = m_folder;
    const Limits limits = m_limits;
    const std::function<void()> hook = m_beforeWrite;
    m_writer.start([this, text, path, folder, limits, hook] {
        if (hook)
            hook();
        const std::optional<QString> failure = writeCopy(text, path, folder, limits);
        // Dropped with the object if it is gone by then.
        QMetaObject::invokeMethod(
                this, [this, path, failure] { written(path, failure); }, Qt::QueuedConnection);
    });
}

void RecoveryCopies::begin(const QString &text, const QString &name)
{
    m_timer.stop();
    m_baseline = text;
    m_name = name;
    m_copy.clear();
    m_target.clear();
}

void RecoveryCopies::saved(const QString &text, const QString &name)
{
    m_timer.stop();
    m_baseline = text;
    m_name = name;
    removeCurrent();
}

std::optional<QString> RecoveryCopies::writeCopy(const QString &text, const QString &path,
                                                 const QString &folder, const Limits &limits)
{
    QString crlf = text;
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    const QByteArray bytes = Encoding::encode(crlf, Encoding::Kind::Utf8Bom);
    if (bytes.size() > limits.bytes)
        return QStringLiteral("The page is too large for a recovery copy in \"%1\".").arg(folder);
    // Copies of the member's unsaved text: for the member's eyes only.
    FileIO::makeOwnFolder(folder, true);
    const QStorageInfo storage(folder);
    if (storage.isValid() && storage.bytesAvailable() < bytes.size() + limits.reserve)
        return QStringLiteral("Too little free space for a recovery copy in \"%1\".").arg(folder);
    if (const auto failure = FileIO::writeAtomic(path, bytes, FileIO::Place::OwnPrivate))
        return QStringLiteral("Cannot write the recovery copy \"%1\". %2")
                .arg(path, failure->reason);
    prune(folder, path, limits);
    return std::nullopt;
}

void RecoveryCopies::write(const QString &text)
{
    if (m_target.isEmpty())
        m_target = newCopyPath();
    written(m_target, writeCopy(text, m_target, m_folder, m_limits));
}

void RecoveryCopies::written(const QString &path, const std::optional<QString> &failure)
{
    if (failure) {
        fail(*failure);
        return;
    }
    // A copy of a text since replaced or saved is not this page's.
    if (path != m_target)
        return;
    m_copy = path;
    m_failing = false;
}

void RecoveryCopies::removeCurrent()
{
    // After the copy being written, or it would come back.
    m_writer.waitForDone();
    if (!m_target.isEmpty())
        QFile::remove(m_target);
    m_copy.clear();
    m_target.clear();
}

void RecoveryCopies::prune(const QString &folder, const QString &ownPath, const Limits &limits)
{
    // The page's own copy always stays; the others, the newest first, while they fit.
    const QFileInfo own(ownPath);
    int kept = 1;
    qint64 bytes = own.size();
    const QFileInfoList copies = QDir(folder).entryInfoList({ QStringLiteral("*.vx") },
                                                            QDir::Files | QDir::Hidden, QDir::Time);
    for (const QFileInfo &copy : copies) {
        if (copy == own)
            continue;
        if (kept < limits.copies && bytes + copy.size() <= limits.bytes) {
            ++kept;
            bytes += copy.size();
        } else {
            QFile::remove(copy.absoluteFilePath());
        }
    }
}

QString RecoveryCopies::newCopyPath() const
{
    const QString stamp =
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh-mm-ss"));
    // The page's own name may hold bytes that are no UTF-8; the copy's name
    // shows them as the toolkit does, so the copy can be listed and removed.
    const QString page = QString::fromUtf8(FileName::encode(QFileInfo(m_name).completeBaseName()));
    const QString base = QDir(m_folder).filePath(page + u' ' + stamp);
    QString path = base + QStringLiteral(".vx");
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = base + QStringLiteral(" (%1).vx").arg(n);
    return path;
}

void RecoveryCopies::fail(const QString &message)
{
    if (m_failing)
        return;
    m_failing = true;
    emit failed(message);
}

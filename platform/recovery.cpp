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
    connect(&m_timer, &QTimer::timeout, this, &RecoveryCopies::flush);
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
    const QString text = m_currentText();
    if (text == m_baseline)
        removeCurrent();
    else
        write(text);
}

void RecoveryCopies::begin(const QString &text, const QString &name)
{
    m_timer.stop();
    m_baseline = text;
    m_name = name;
    m_copy.clear();
}

void RecoveryCopies::saved(const QString &text, const QString &name)
{
    m_timer.stop();
    m_baseline = text;
    m_name = name;
    removeCurrent();
}

void RecoveryCopies::write(const QString &text)
{
    QString crlf = text;
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    const QByteArray bytes = Encoding::encode(crlf, Encoding::Kind::Utf8Bom);
    if (bytes.size() > m_limits.bytes) {
        fail(QStringLiteral("The page is too large for a recovery copy in \"%1\".").arg(m_folder));
        return;
    }
    // Copies of the member's unsaved text: for the member's eyes only.
    FileIO::makeOwnFolder(m_folder, true);
    const QStorageInfo storage(m_folder);
    if (storage.isValid() && storage.bytesAvailable() < bytes.size() + m_limits.reserve) {
        fail(QStringLiteral("Too little free space for a recovery copy in \"%1\".").arg(m_folder));
        return;
    }
    const QString path = m_copy.isEmpty() ? newCopyPath() : m_copy;
    if (const auto failure = FileIO::writeAtomic(path, bytes, FileIO::Place::OwnPrivate)) {
        fail(QStringLiteral("Cannot write the recovery copy \"%1\". %2")
                     .arg(path, failure->reason));
        return;
    }
    m_copy = path;
    m_failing = false;
    prune();
}

void RecoveryCopies::removeCurrent()
{
    if (!m_copy.isEmpty())
        QFile::remove(m_copy);
    m_copy.clear();
}

void RecoveryCopies::prune()
{
    // The page's own copy always stays; the others, the newest first, while they fit.
    const QFileInfo own(m_copy);
    int kept = 1;
    qint64 bytes = own.size();
    const QFileInfoList copies = QDir(m_folder).entryInfoList(
            { QStringLiteral("*.vx") }, QDir::Files | QDir::Hidden, QDir::Time);
    for (const QFileInfo &copy : copies) {
        if (copy == own)
            continue;
        if (kept < m_limits.copies && bytes + copy.size() <= m_limits.bytes) {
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

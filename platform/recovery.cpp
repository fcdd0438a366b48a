#include "recovery.h"

#include "encoding.h"
#include "fileio.h"
#include "filename.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

RecoveryCopies::RecoveryCopies(const QString &folder, std::function<QString()> currentText,
                               QObject *parent)
    : QObject(parent), m_folder(folder), m_currentText(std::move(currentText))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(m_limits.delayMs);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryCopies::writeLater);
    m_maxWait.setSingleShot(true);
    m_maxWait.setInterval(m_limits.maxWaitMs);
    connect(&m_maxWait, &QTimer::timeout, this, &RecoveryCopies::writeLater);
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
    m_maxWait.setInterval(limits.maxWaitMs);
}

void RecoveryCopies::changed()
{
    m_timer.start();
    if (!m_maxWait.isActive())
        m_maxWait.start();
}

void RecoveryCopies::stopTimers()
{
    m_timer.stop();
    m_maxWait.stop();
}

void RecoveryCopies::flush()
{
    stopTimers();
    m_writer.waitForDone();
    const QString text = m_currentText();
    if (text == m_baseline)
        removeCurrent();
    else
        write(text);
}

void RecoveryCopies::end()
{
    flush();
    markCurrent(State::Ended);
}

void RecoveryCopies::markCurrent(State state)
{
    // A copy written on the thread may not have said so yet.
    const QString copy = m_copy.isEmpty() ? m_target : m_copy;
    if (!copy.isEmpty() && QFileInfo::exists(copy))
        writeNote(copy, Note{ m_name, state });
}

void RecoveryCopies::writeLater()
{
    stopTimers();
    // The snapshot is taken here; the encoding and the disk are the writer's.
    const QString text = m_currentText();
    if (text == m_baseline) {
        removeCurrent();
        return;
    }
    if (m_target.isEmpty())
        m_target = newCopyPath();
    const QString path = m_target;
    const QString page = m_name;
    const QString folder = m_folder;
    const Limits limits = m_limits;
    const std::function<void()> hook = m_beforeWrite;
    m_writer.start([this, text, path, page, folder, limits, hook] {
        if (hook)
            hook();
        const std::optional<QString> failure = writeCopy(text, path, page, folder, limits);
        // Dropped with the object if it is gone by then.
        QMetaObject::invokeMethod(
                this, [this, path, failure] { written(path, failure); }, Qt::QueuedConnection);
    });
}

void RecoveryCopies::begin(const QString &text, const QString &name)
{
    stopTimers();
    // The copy of the text replaced stays, as one the member chose to leave.
    m_writer.waitForDone();
    markCurrent(State::Left);
    m_baseline = text;
    m_name = name;
    m_copy.clear();
    m_target.clear();
}

void RecoveryCopies::saved(const QString &text, const QString &name)
{
    stopTimers();
    m_baseline = text;
    m_name = name;
    removeCurrent();
}

std::optional<QString> RecoveryCopies::writeCopy(const QString &text, const QString &path,
                                                 const QString &page, const QString &folder,
                                                 const Limits &limits)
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
    // The note first: a copy never stands without the name of its page.
    if (!writeNote(path, Note{ page, State::Open }))
        return QStringLiteral("Cannot write the recovery copy \"%1\".").arg(notePath(path));
    if (const auto failure = FileIO::writeAtomic(path, bytes, FileIO::Place::OwnPrivate)) {
        // A note stays with whatever is in the copy's place.
        if (!FileIO::exists(path) && !QFileInfo(path).isSymLink())
            QFile::remove(notePath(path));
        return QStringLiteral("Cannot write the recovery copy \"%1\". %2")
                .arg(path, failure->reason);
    }
    prune(folder, path, limits);
    return std::nullopt;
}

void RecoveryCopies::write(const QString &text)
{
    if (m_target.isEmpty())
        m_target = newCopyPath();
    written(m_target, writeCopy(text, m_target, m_name, m_folder, m_limits));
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
        remove(m_target);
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
            remove(copy.absoluteFilePath());
        }
    }
    // Notes whose copy went another way.
    const QFileInfoList notes = QDir(folder).entryInfoList({ QStringLiteral(".*.vx.page") },
                                                           QDir::Files | QDir::Hidden);
    for (const QFileInfo &n : notes) {
        const QString name = n.fileName();
        if (!QFileInfo::exists(QDir(folder).filePath(name.mid(1, name.size() - 6))))
            QFile::remove(n.absoluteFilePath());
    }
}

QString RecoveryCopies::notePath(const QString &copy)
{
    const QFileInfo info(copy);
    return info.dir().filePath(u'.' + info.fileName() + QStringLiteral(".page"));
}

bool RecoveryCopies::writeNote(const QString &copy, const Note &note)
{
    const char *state = note.state == State::Left ? "left"
            : note.state == State::Ended          ? "ended"
                                                  : "open";
    // The state first: the rest is the name, whatever bytes it holds.
    const QByteArray bytes = state + ('\n' + FileName::encode(note.page));
    return !FileIO::writeAtomic(notePath(copy), bytes, FileIO::Place::OwnPrivate);
}

RecoveryCopies::Note RecoveryCopies::note(const QString &copy)
{
    Note n;
    QByteArray bytes;
    if (!FileIO::readRegular(notePath(copy), 64 * 1024, bytes)) {
        const qsizetype end = bytes.indexOf('\n');
        const QByteArray state = bytes.left(end);
        n.page = end < 0 ? QString() : FileName::decode(bytes.mid(end + 1));
        n.state = state == "left" ? State::Left : state == "ended" ? State::Ended : State::Open;
    }
    if (n.page.isEmpty()) {
        // "page 2026-12-17 14-05-09 (2).vx" was a copy of "page.vx".
        static const QRegularExpression stamp(
                QStringLiteral(" \\d{4}-\\d\\d-\\d\\d \\d\\d-\\d\\d-\\d\\d( \\(\\d+\\))?\\.vx$"));
        n.page = QFileInfo(copy).fileName();
        if (n.page.contains(stamp))
            n.page.remove(stamp).append(QStringLiteral(".vx"));
    }
    return n;
}

void RecoveryCopies::remove(const QString &copy)
{
    QFile::remove(copy);
    QFile::remove(notePath(copy));
}

QString RecoveryCopies::newCopyPath() const
{
    const QString stamp =
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh-mm-ss"));
    // The page's own name may hold bytes that are no UTF-8; the copy's name
    // shows them as the toolkit does, so the copy can be listed and removed.
    // Its characters that Windows (or a disk of its kind) refuses are put aside.
    QString page = FileName::windowsSafe(
            QString::fromUtf8(FileName::encode(QFileInfo(m_name).completeBaseName())));
    // A file name holds 255 bytes; the copy's adds the time, a number, the
    // note's a dot and ".page". The note keeps the page's whole name.
    constexpr qsizetype Room = 255 - 1 - qsizetype(sizeof(" 2026-12-17 14-05-09 (99).vx.page") - 1);
    if (page.toUtf8().size() > Room) {
        const QString more(QChar(0x2026));
        while (!page.isEmpty() && (page + more).toUtf8().size() > Room)
            page.chop(page.size() > 1 && page.back().isLowSurrogate() ? 2 : 1);
        page += more;
    }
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

#include "recentpages.h"

#include "fileio.h"
#include "filename.h"
#include "paths.h"

#include <QDir>
#include <QFileInfo>

namespace RecentPages {

namespace {
constexpr qint64 MaxListSize = 1024 * 1024; // ten names of any sane length fit many times
constexpr int LongestCaption = 80;
} // namespace

QString listFile()
{
    return QFileInfo(Paths::settingsFile()).dir().filePath(QStringLiteral("RecentPages.txt"));
}

QStringList fromBytes(const QByteArray &bytes)
{
    QStringList names;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QString name = FileName::decode(line);
        if (!names.contains(name))
            names.append(name);
        if (names.size() == Limit)
            break;
    }
    return names;
}

QByteArray toBytes(const QStringList &names)
{
    QByteArray bytes;
    for (const QString &name : names)
        bytes += FileName::encode(name) + '\n';
    return bytes;
}

QStringList withFirst(QStringList names, const QString &name)
{
    if (name.isEmpty() || name.contains(u'\n') || name.contains(u'\r'))
        return names;
    names.removeAll(name);
    names.prepend(name);
    while (names.size() > Limit)
        names.removeLast();
    return names;
}

std::optional<QString> read(const QString &path, QStringList &names)
{
    names.clear();
    if (!FileIO::exists(path))
        return std::nullopt;
    QByteArray bytes;
    if (auto reason = FileIO::readRegular(path, MaxListSize, bytes))
        return reason;
    names = fromBytes(bytes);
    return std::nullopt;
}

std::optional<QString> write(const QString &path, const QStringList &names)
{
    if (auto failure = FileIO::writeAtomic(path, toBytes(names)))
        return failure->reason;
    return std::nullopt;
}

QString caption(int index, const QString &name)
{
    // Bytes that are not UTF-8 show as replacement characters, not as boxes.
    QString shown = QString::fromUtf8(FileName::encode(name));
    if (shown.size() > LongestCaption) {
        const int half = (LongestCaption - 1) / 2;
        shown = shown.left(half) + QChar(0x2026) + shown.right(half);
    }
    shown.replace(u'&', QStringLiteral("&&"));
    const QString number = index < 9 ? QStringLiteral("&%1").arg(index + 1) : QStringLiteral("1&0");
    return number + u' ' + shown;
}

} // namespace RecentPages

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

namespace {

// The place at the end of a line, "\t12\t3", taken off it; a name of its own
// may hold tabs, so only two numbers at the very end count.
std::optional<Place> takePlace(QByteArray &line)
{
    const qsizetype second = line.lastIndexOf('\t');
    if (second <= 0)
        return std::nullopt;
    const qsizetype first = line.lastIndexOf('\t', second - 1);
    if (first <= 0)
        return std::nullopt;
    bool okCaret = false, okTop = false;
    const int caret = line.mid(first + 1, second - first - 1).toInt(&okCaret);
    const int top = line.mid(second + 1).toInt(&okTop);
    if (!okCaret || !okTop || caret < 0 || top < 0)
        return std::nullopt;
    line.truncate(first);
    return Place{ caret, top };
}

} // namespace

QStringList fromBytes(const QByteArray &bytes, Places *places)
{
    QStringList names;
    if (places)
        places->clear();
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const std::optional<Place> place = takePlace(line);
        if (line.isEmpty())
            continue;
        const QString name = FileName::decode(line);
        if (names.contains(name))
            continue;
        names.append(name);
        if (places && place)
            places->insert(name, *place);
        if (names.size() == Limit)
            break;
    }
    return names;
}

QByteArray toBytes(const QStringList &names, const Places &places)
{
    QByteArray bytes;
    for (const QString &name : names) {
        bytes += FileName::encode(name);
        const auto place = places.constFind(name);
        // A name that itself ends like a place gets one, so it reads back whole.
        QByteArray probe = FileName::encode(name);
        if (place != places.cend() || takePlace(probe)) {
            const Place p = place != places.cend() ? *place : Place();
            bytes += '\t' + QByteArray::number(p.caret) + '\t' + QByteArray::number(p.top);
        }
        bytes += '\n';
    }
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

std::optional<QString> read(const QString &path, QStringList &names, Places *places)
{
    names.clear();
    if (places)
        places->clear();
    if (!FileIO::exists(path))
        return std::nullopt;
    QByteArray bytes;
    if (auto reason = FileIO::readRegular(path, MaxListSize, bytes))
        return reason;
    names = fromBytes(bytes, places);
    return std::nullopt;
}

std::optional<QString> write(const QString &path, const QStringList &names, const Places &places)
{
    if (auto failure = FileIO::writeAtomic(path, toBytes(names, places), FileIO::Place::Own))
        return failure->reason;
    return std::nullopt;
}

std::optional<QString> change(const QString &path, const Edit &edit, QStringList &names,
                              Places &places)
{
    // A short wait: the list is small and another instance holds it for a moment only.
    // Without the lock the change is still made to what the file holds.
    const FileIO::Lock lock(path, 2000);
    QStringList inFile;
    Places placesInFile;
    if (auto reason = read(path, inFile, &placesInFile)) {
        edit(names, places);
        return reason;
    }
    // No list yet (or one the member removed): this instance's is the one there is.
    if (!FileIO::exists(path)) {
        inFile = names;
        placesInFile = places;
    }
    edit(inFile, placesInFile);
    // Places only for the pages listed.
    for (auto it = placesInFile.begin(); it != placesInFile.end();)
        it = inFile.contains(it.key()) ? std::next(it) : placesInFile.erase(it);
    names = inFile;
    places = placesInFile;
    return write(path, names, places);
}

QString caption(int index, const QString &name)
{
    // Bytes that are not UTF-8 show as replacement characters, not as boxes.
    // Folders as the system writes them (backslashes on Windows).
    QString shown = QDir::toNativeSeparators(QString::fromUtf8(FileName::encode(name)));
    if (shown.size() > LongestCaption) {
        const int half = (LongestCaption - 1) / 2;
        shown = shown.left(half) + QChar(0x2026) + shown.right(half);
    }
    shown.replace(u'&', QStringLiteral("&&"));
    const QString number = index < 9 ? QStringLiteral("&%1").arg(index + 1) : QStringLiteral("1&0");
    return number + u' ' + shown;
}

} // namespace RecentPages

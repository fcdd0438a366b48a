/*
 * Finds Hunspell dictionary files and reads what their affix files say. `folders` builds the
 * search list, unless tests have replaced it through `setFolders`. That list holds the per-user
 * data folders, then the folder beside the program, then the system folders off Windows. `find`
 * takes the first folder that holds both files of a name. `hunspellPath` turns a file name into
 * bytes Hunspell can open. `readAffix` and `codecName` get the encoding and alphabets from an
 * affix file's text.
 */
#include "dictionaries.h"

#include "catalogue.h"
#include "paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringDecoder>

#ifdef Q_OS_WIN
#include <string>

#include <windows.h>
#endif

namespace Dictionaries {

namespace {
QStringList &testFolders()
{
    // A function-local static shared by `folders` and `setFolders`; while it is empty, the
    // desktop's folders are used.
    static QStringList folders;
    return folders;
}
} // namespace

QStringList defaultNames()
{
    return { QStringLiteral("ru_RU"), QStringLiteral("uk_UA"), QStringLiteral("en_US") };
}

QString packages()
{
#ifdef Q_OS_WIN
    // On Windows the hint lists the dictionary names, for example "ru_RU, uk_UA, en_US".
    return defaultNames().join(QStringLiteral(", ")); // files, not packages, there
#else
    return QStringLiteral("hunspell-ru, hunspell-uk, hunspell-en-us");
#endif
}

QString missingHint()
{
#ifdef Q_OS_WIN
    return Catalogue::text("SpellingNoDictionariesFolder")
            .arg(QDir::toNativeSeparators(besideProgram()));
#else
    return Catalogue::text("SpellingNoDictionaries").arg(packages());
#endif
}

QString besideProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/dictionaries");
}

QByteArray hunspellPath(const QString &file)
{
#ifdef Q_OS_WIN
    // Hunspell built with MinGW opens a name in the ANSI code page only. A
    // name that page cannot spell goes by its short alias, which is ASCII.
    const QByteArray ansi = QFile::encodeName(file);
    // If decoding the encoded bytes gives back the same name, the code page can spell every
    // character, so those bytes are used as they are.
    if (QFile::decodeName(ansi) == file)
        return ansi;
    const std::wstring full =
            QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()).toStdWString();
    // A buffer of `MAX_PATH` wide characters for the short alias.
    std::wstring alias(MAX_PATH, L'\0');
    const DWORD n = ::GetShortPathNameW(full.c_str(), alias.data(), DWORD(alias.size()));
    // `GetShortPathNameW` returns 0 on failure and a count no smaller than the buffer when the
    // buffer is too small; either way the code-page bytes are returned instead.
    if (n == 0 || n >= alias.size())
        return ansi;
    alias.resize(n);
    // The short alias is ASCII, so the local 8-bit encoding keeps it intact.
    return QString::fromStdWString(alias).toLocal8Bit();
#else
    return QFile::encodeName(file);
#endif
}

QString userWordsFile()
{
    // The user word list lives in the same folder as the settings file.
    return QFileInfo(Paths::settingsFile()).dir().filePath(QStringLiteral("UserWords.txt"));
}

QStringList folders()
{
    // A list set by tests replaces the whole search, including the program's own folder.
    if (!testFolders().isEmpty())
        return testFolders();
    QStringList out;
    for (const QString &data :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        out << data + QStringLiteral("/hunspell");
    // Shipped with the program (on Windows), then the system's.
    out << besideProgram();
#ifndef Q_OS_WIN
    out << QStringLiteral("/usr/share/hunspell") << QStringLiteral("/usr/share/myspell/dicts");
#endif
    // The same folder can come from more than one source; `removeDuplicates` keeps its first place
    // in the order.
    out.removeDuplicates();
    return out;
}

void setFolders(const QStringList &folders)
{
    testFolders() = folders;
}

std::optional<Files> find(const QString &name)
{
    // A name is a file name, never a path.
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.startsWith(u'.'))
        return std::nullopt;
    for (const QString &folder : folders()) {
        const Files f{ folder + u'/' + name + QStringLiteral(".aff"),
                       folder + u'/' + name + QStringLiteral(".dic") };
        // A folder holding only one of the two files is passed over for the next one.
        if (QFileInfo(f.aff).isFile() && QFileInfo(f.dic).isFile())
            return f;
    }
    return std::nullopt;
}

QByteArray codecName(const QByteArray &set)
{
    const QByteArray s = set.toLower();
    // The SET value is compared in lower case; any other value is returned unchanged for
    // `QStringDecoder` to try.
    if (s == "microsoft-cp1251")
        return "windows-1251";
    if (s == "iso8859-1")
        return "ISO-8859-1";
    return set;
}

Affix readAffix(const QByteArray &aff)
{
    Affix a;
    QByteArray tryLine;
    // Each line is trimmed, which also drops a carriage return, so files with CRLF line ends read
    // the same.
    for (const QByteArray &raw : aff.split('\n')) {
        const QByteArray line = raw.trimmed();
        // A space or a tab may follow the keyword. A later SET or TRY line overrides an earlier
        // one.
        if (line.startsWith("SET ") || line.startsWith("SET\t"))
            a.encoding = line.mid(4).trimmed();
        else if (line.startsWith("TRY ") || line.startsWith("TRY\t"))
            tryLine = line.mid(4).trimmed();
    }
    QStringDecoder decode(codecName(a.encoding).constData());
    // If Qt knows no codec by that name, the TRY bytes are read as Latin-1, and Cyrillic letters
    // in them then go undetected.
    const QString letters =
            decode.isValid() ? decode.decode(tryLine) : QString::fromLatin1(tryLine);
    a.io = letters.contains(u'ё');
    // An alphabet counts when any TRY letter is in its script; a TRY line mixing both sets both
    // flags.
    for (QChar c : letters) {
        if (c.script() == QChar::Script_Cyrillic)
            a.cyrillic = true;
        else if (c.script() == QChar::Script_Latin)
            a.latin = true;
    }
    return a;
}

} // namespace Dictionaries

#include "paths.h"

#include "fileio.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <shlobj.h>
#endif

namespace {
QString &languageFolderOverride()
{
    static QString folder;
    return folder;
}
} // namespace

namespace Paths {

QString systemFolder()
{
#ifdef Q_OS_WIN
    // The user's application data folder (roaming), where a program keeps
    // its settings without a right to the system's own folders: as the
    // session names it (so a test can give each run its own), else as the
    // shell knows it.
    const QString named = qEnvironmentVariable("APPDATA");
    if (!named.isEmpty() && QDir::isAbsolutePath(named))
        return QDir::fromNativeSeparators(named);
    PWSTR known = nullptr;
    QString folder;
    if (::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DONT_VERIFY, nullptr, &known)
        == S_OK)
        folder = QDir::fromNativeSeparators(QString::fromWCharArray(known));
    ::CoTaskMemFree(known);
    if (!folder.isEmpty())
        return folder;
#endif
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString productFolder()
{
    return systemFolder() + QStringLiteral("/Derrow SoftWare/Programs/Vextori Dodi Raderi");
}

QString settingsFile()
{
    return productFolder() + QStringLiteral("/Settings/Settings.ini");
}

QString tempFolder()
{
    return productFolder() + QStringLiteral("/Temp");
}

void ensureSettingsFolders()
{
    // A fresh account may not have its configuration folder yet: it is made
    // with the rest, the user's alone.
    const QString base = systemFolder();
    const QString chain[] = {
        base + QStringLiteral("/Derrow SoftWare"),
        base + QStringLiteral("/Derrow SoftWare/Programs"),
        productFolder(),
        productFolder() + QStringLiteral("/Settings"),
        tempFolder(),
    };
    // Made by the program, they are the user's alone; the recovery copies'
    // folder is, whoever made it.
    for (const QString &folder : chain)
        FileIO::makeOwnFolder(folder, folder == tempFolder());
}

QString languageFolder()
{
    if (!languageFolderOverride().isEmpty())
        return languageFolderOverride();
    const QString bin = QCoreApplication::applicationDirPath();
    const QString beside = bin + QStringLiteral("/Language");
#ifdef Q_OS_WIN
    return beside; // installed beside the executable too
#else
    const QString installed =
            QDir::cleanPath(bin + QStringLiteral("/../share/vextori-dodi-raderi/Language"));
    return QFileInfo(beside).isDir() || !QFileInfo(installed).isDir() ? beside : installed;
#endif
}

void setLanguageFolder(const QString &folder)
{
    languageFolderOverride() = folder;
}

std::optional<QStringList> visibleFiles(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isReadable())
        return std::nullopt;
    // Without QDir::Hidden and QDir::System, hidden files, sockets and devices stay out.
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
}

} // namespace Paths

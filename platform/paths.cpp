#include "paths.h"

#include <QDir>
#include <QStandardPaths>

namespace Paths {

QString systemFolder()
{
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
    // A fresh account may not have its configuration folder yet.
    const QString base = systemFolder();
    QDir().mkpath(base);
    const QString chain[] = {
        base + QStringLiteral("/Derrow SoftWare"),
        base + QStringLiteral("/Derrow SoftWare/Programs"),
        productFolder(),
        productFolder() + QStringLiteral("/Settings"),
        tempFolder(),
    };
    for (const QString &folder : chain)
        QDir().mkdir(folder);
}

} // namespace Paths

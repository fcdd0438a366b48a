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

void ensureSettingsFolders()
{
    const QString base = systemFolder();
    const QString chain[] = {
        base + QStringLiteral("/Derrow SoftWare"),
        base + QStringLiteral("/Derrow SoftWare/Programs"),
        productFolder(),
        productFolder() + QStringLiteral("/Settings"),
        productFolder() + QStringLiteral("/Temp"),
    };
    for (const QString &folder : chain)
        QDir().mkdir(folder);
}

} // namespace Paths

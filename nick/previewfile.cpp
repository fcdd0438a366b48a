#include "previewfile.h"

#include "fileio.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace PreviewFile {

QString path()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
            + QStringLiteral("/vxnick.tmp");
}

std::optional<QString> write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    const auto failure = FileIO::writeAtomic(path, bytes, FileIO::Place::Own);
    if (!failure)
        return std::nullopt;
    const QString pattern = failure->step == FileIO::Failure::Step::Create
            ? QStringLiteral("Cannot create file \"%1\". %2")
            : QStringLiteral("Stream write error: \"%1\". %2");
    return pattern.arg(path, failure->reason);
}

} // namespace PreviewFile

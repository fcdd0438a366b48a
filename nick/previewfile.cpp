/*
 * Writes the nick preview page into the user's cache folder, creating the folder first, and turns
 * a failed whole-file write into a catalogue message that names the path and the reason.
 */
#include "previewfile.h"

#include "catalogue.h"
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
    // A failure to create the file and a failure at any later step get different messages.
    return Catalogue::text(failure->step == FileIO::Failure::Step::Create ? "FileNotCreated"
                                                                          : "FileNotWritten")
            .arg(path, failure->reason);
}

} // namespace PreviewFile

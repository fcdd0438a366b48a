#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Where the nick preview page is written for the preview browser to load.
namespace PreviewFile {

// vxnick.tmp in the user's cache folder.
QString path();

// Replaces the file whole or not at all; returns the message to show on failure.
std::optional<QString> write(const QString &path, const QByteArray &bytes);

} // namespace PreviewFile

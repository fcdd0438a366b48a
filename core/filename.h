#pragma once

#include <QByteArray>
#include <QString>

// File names are bytes, and not every name is valid UTF-8 (a name made under
// another code page, a file from an old archive). The toolkit's own
// conversion turns each invalid byte into U+FFFD and can no longer find the
// file; these keep every byte: valid UTF-8 decodes as usual, any other byte b
// becomes the lone surrogate U+DC00 + b, and back.
namespace FileName {

QString decode(const QByteArray &bytes);
QByteArray encode(const QString &name);

// Whether the toolkit's own file functions can use the name as it stands.
bool isPlain(const QString &name);

// Whether Windows takes `name` (one component, no folder) for a device of its
// own ("CON", "nul.txt", "COM1"): writing there would reach the device.
bool isWindowsDevice(const QString &name);

// `name` (one component) made fit for a Windows folder: the characters it
// refuses become '_', trailing dots and blanks go, a device name gets a '_'.
QString windowsSafe(const QString &name);

} // namespace FileName

#pragma once

#include "languagefile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Interface language files on the program's windows: the list a folder holds,
// and a file's texts put in place.
namespace Language {

// The language list for a folder; nothing when the folder cannot be read.
std::optional<QStringList> list(const QString &folder);

// Puts each text on its target among the application's windows; targets
// that do not exist are passed over.
void apply(const QList<Assignment> &texts);

// The assignments whose window or object does not exist.
QList<Assignment> missingTargets(const QList<Assignment> &texts);

// Reads the file and applies it, the toolkit's own texts included; a file that
// cannot be read gives every default.
void applyFile(const QString &path);

} // namespace Language

#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Where the program keeps its files. The per-user configuration folder plays
// the part of the system folder the settings tree has always lived under; on
// Windows it is the user's application data folder.
namespace Paths {

QString systemFolder();
QString productFolder(); // .../Derrow SoftWare/Programs/Vextori Dodi Raderi
QString settingsFile();
QString tempFolder(); // beside Settings; holds the recovery copies of unsaved pages

// Creates the configuration folder with its parents, then the settings tree
// one level at a time; a folder that exists or cannot be made is passed over.
void ensureSettingsFolders();

// The interface language files: "Language" beside the executable (the build
// tree, and an installed program on Windows), else the shared data folder of
// an installed program.
QString languageFolder();
// Tests point it at a folder of their own; empty brings back the real one.
void setLanguageFolder(const QString &folder);

// Names of the plain, visible files directly in a folder; nothing when the
// folder cannot be read.
std::optional<QStringList> visibleFiles(const QString &folder);

} // namespace Paths

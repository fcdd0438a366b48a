#pragma once

#include <QString>

// Where the program keeps its files. The per-user configuration folder plays
// the part of the system folder the settings tree has always lived under.
namespace Paths {

QString systemFolder();
QString productFolder(); // .../Derrow SoftWare/Programs/Vextori Dodi Raderi
QString settingsFile();
QString tempFolder(); // beside Settings; holds the recovery copies of unsaved pages

// Creates the configuration folder with its parents, then the settings tree
// one level at a time; a folder that exists or cannot be made is passed over.
void ensureSettingsFolders();

} // namespace Paths

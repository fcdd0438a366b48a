#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The pages last opened or saved, newest first, kept from one run to the next
// in a file of their own beside the settings file: UTF-8, one name a line.
// The settings file is in code page 1251 and cannot hold every name.
namespace RecentPages {

constexpr int Limit = 10;

QString listFile(); // RecentPages.txt beside Settings.ini

// The names of a list file's bytes; a name that is not valid UTF-8 keeps its
// bytes as the command line's names do. Blank lines and repeats are passed over.
QStringList fromBytes(const QByteArray &bytes);
QByteArray toBytes(const QStringList &names);

// The list with name at its head, once, and at most Limit long. A name that
// holds a line break cannot be kept in the file and leaves the list as it was.
QStringList withFirst(QStringList names, const QString &name);

// Each gives the reason it failed for the member, or nothing. A file that does
// not exist reads as an empty list.
std::optional<QString> read(const QString &path, QStringList &names);
std::optional<QString> write(const QString &path, const QStringList &names);

// A menu entry's caption: "&1 name" for the first; an ampersand of the name
// shows as itself, a long name loses its middle.
QString caption(int index, const QString &name);

} // namespace RecentPages

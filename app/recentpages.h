#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The pages last opened or saved, newest first, kept from one run to the next
// in a file of their own beside the settings file: UTF-8, one name a line,
// followed by where the page was left (a tab, the caret, a tab, the first line
// shown) once it is known. The settings file is in code page 1251 and cannot
// hold every name.
namespace RecentPages {

constexpr int Limit = 10;

// Where a page was left: the caret's position and the first line in view.
struct Place
{
    int caret = 0;
    int top = 0;
    bool operator==(const Place &o) const { return caret == o.caret && top == o.top; }
};
using Places = QHash<QString, Place>;

QString listFile(); // RecentPages.txt beside Settings.ini

// The names of a list file's bytes; a name that is not valid UTF-8 keeps its
// bytes as the command line's names do. Blank lines and repeats are passed over.
QStringList fromBytes(const QByteArray &bytes, Places *places = nullptr);
QByteArray toBytes(const QStringList &names, const Places &places = {});

// The list with name at its head, once, and at most Limit long. A name that
// holds a line break cannot be kept in the file and leaves the list as it was.
QStringList withFirst(QStringList names, const QString &name);

// Each gives the reason it failed for the member, or nothing. A file that does
// not exist reads as an empty list. A symbolic link in the file's place is
// never written through.
std::optional<QString> read(const QString &path, QStringList &names, Places *places = nullptr);
std::optional<QString> write(const QString &path, const QStringList &names,
                             const Places &places = {});

// Makes one change (a page put first, one taken out, the list cleared) to the
// list the file holds now, under a lock, so that another running instance's
// pages are kept; names and places become the list written (where there is
// no file yet, the change is made to names and places). A file that
// cannot be read is not written over: the change is made to names and places
// as they were, and the reason given.
using Edit = std::function<void(QStringList &names, Places &places)>;
std::optional<QString> change(const QString &path, const Edit &edit, QStringList &names,
                              Places &places);

// A menu entry's caption: "&1 name" for the first; an ampersand of the name
// shows as itself, a long name loses its middle.
QString caption(int index, const QString &name);

} // namespace RecentPages

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace Profile {
class Document;
}

// Interface language files as text: every caption and hint that a language
// file may replace, where it comes from, and how a file is found.
namespace Language {

// What of a target a value replaces.
enum class Property {
    WindowTitle, // the window itself
    Text, // a label, button, check box or menu command
    Title, // a group box or a menu of the menu bar
    TabText, // the caption of a page's tab
    ToolTip, // the hint of a tool button
    ItemText, // one entry of a list
    Message, // a text shown from code: the object names its catalogue key
};

// One read of a language file. Windows and objects are named by objectName.
struct Key
{
    const char *section;
    const char *key;
    const char *window;
    const char *object; // empty for the window itself
    Property property;
    int index; // the list entry, for ItemText
    const char *def; // what a missing key gives, UTF-8
};

// Every read, in the order it happens.
const std::vector<Key> &keys();

// The reads for what the program adds to the described windows, after all
// the others; a missing key brings back the built-in text.
const std::vector<Key> &addedKeys();

// A text bound for one target.
struct Assignment
{
    QString window;
    QString object;
    Property property = Property::Text;
    int index = 0;
    QString text;

    friend bool operator==(const Assignment &a, const Assignment &b)
    {
        return a.window == b.window && a.object == b.object && a.property == b.property
                && a.index == b.index && a.text == b.text;
    }
};

// Everything a file sets, in order: one assignment per read, each even when
// empty, then the copies that give the image dialogs' shared labels and the
// editor's tool buttons the texts just read, then the additions' captions and
// the texts shown from code ([Texts]).
QList<Assignment> texts(const Profile::Document &file);

// The locale of the file's texts, for the toolkit's own dialogs: its
// [Language] Locale=, else Russian, the language of the built-in texts.
QString locale(const Profile::Document &file);

// The file the list's text names: a file directly in the folder, named by its
// plain file name. An empty or half-typed name, or one with a folder part,
// names nothing.
std::optional<QString> filePath(const QString &folder, const QString &listText);

// The shipped language file for a desktop language ("uk_UA", "en_GB", ...):
// Ukrainian, English, and Russian for any other.
QString shippedFileFor(const QString &localeName);

// The entries of the language list from a folder's file names: the ".lng"
// files in any letter case, sorted without regard to case.
QStringList listing(const QStringList &fileNames);

} // namespace Language

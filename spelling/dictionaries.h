#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The Hunspell dictionaries of the desktop: where they are, and what their
// affix files say about them.
namespace Dictionaries {

// Russian, Ukrainian and US English, the languages members write in.
QStringList defaultNames();
// The Debian packages that give them, for a member who has none (on Windows
// the dictionaries' names).
QString packages();

// What the member is told where none of them is installed.
QString missingHint();

// The folder "dictionaries" beside the executable, where a program that
// brings its own dictionaries (the Windows one) keeps them.
QString besideProgram();

// A dictionary file's name as Hunspell opens it (on Windows, in the ANSI code
// page, or the file's short alias where that page cannot spell it).
QByteArray hunspellPath(const QString &file);

// The member's own words: a UTF-8 file beside the settings file, one word a line.
QString userWordsFile();

// The folders looked in, the user's own first; tests point them elsewhere
// (an empty list brings back the desktop's).
QStringList folders();
void setFolders(const QStringList &folders);

struct Files
{
    QString aff;
    QString dic;
};
// The first folder that holds both files of the named dictionary.
std::optional<Files> find(const QString &name);

struct Affix
{
    QByteArray encoding = "ISO8859-1"; // Hunspell's default
    bool cyrillic = false; // which alphabets its words are in
    bool latin = false;
    bool io = false; // whether "ё" is among its letters
};
// From the SET and TRY lines of an affix file's text.
Affix readAffix(const QByteArray &aff);

// The codec name Qt knows for a SET value ("microsoft-cp1251" is windows-1251).
QByteArray codecName(const QByteArray &set);

} // namespace Dictionaries

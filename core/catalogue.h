#pragma once

#include <QString>

#include <vector>

// Texts the program shows from code rather than from a form: each has a key,
// under which a language file's [Texts] section may replace it, and its
// built-in Russian text. Forms' own captions go through the language table.
namespace Catalogue {

struct Entry
{
    const char *key;
    const char *builtIn; // UTF-8
};

// Every such text, in the order a language file lists them.
const std::vector<Entry> &entries();

// The text under key in the interface language; the built-in one until a
// language file replaced it. A key that is not in entries() is a slip of the
// program's own and gives the key itself.
QString text(const char *key);

// Puts a language file's text in place of the built-in one; an empty key or
// one not in entries() changes nothing.
void set(const QString &key, const QString &text);

// Every text back to its built-in form.
void reset();

} // namespace Catalogue

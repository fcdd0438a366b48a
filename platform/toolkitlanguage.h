#pragma once

#include <QString>

// The language the toolkit's own texts speak: the file, colour and font dialogs,
// input boxes, standard buttons, and the web engine's own pages.
namespace ToolkitLanguage {

// Loads the toolkit's translations for a locale ("ru", "uk_UA"); English, or a
// locale the toolkit has no translation for, leaves its texts as they are written.
// Open dialogs follow at once. The web engine takes the locale when it first starts.
void use(const QString &locale);

// The locale last passed to use(), empty before.
QString current();

} // namespace ToolkitLanguage

#pragma once

#include <QString>
#include <QStringList>

class QMenuBar;

// Keyboard accelerators (Alt and a letter) for captions that come without
// them, as language files give them: each caption of a menu gets its own
// letter where one is free, the first letter of the caption first, then the
// first letters of its other words, then any letter or digit.
namespace Accelerators {

// A caption as the toolkit takes it: every '&' of the text doubled, so none
// underlines the letter after it.
QString escaped(const QString &caption);

// The caption a toolkit text shows: its accelerator mark gone, '&&' one '&'.
QString plain(const QString &text);

// The captions of one menu, plain, in their order: each as the toolkit takes
// it, with an accelerator unique in the list where a letter is left for it.
// An empty caption stays empty.
QStringList assign(const QStringList &captions);

// The menu bar's titles, and the commands of each of its menus and their
// submenus, given accelerators in place of the ones they had.
void assign(QMenuBar *bar);

} // namespace Accelerators

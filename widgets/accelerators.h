#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

class QMenuBar;
class QWidget;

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
// An empty caption stays empty. No caption takes a letter of `taken` (lower case).
QStringList assign(const QStringList &captions, const QSet<QChar> &taken = {});

// The letters of the window's Alt-and-a-letter shortcuts, lower case: Alt and
// such a letter runs the shortcut, so no title of the menu bar may take it.
QSet<QChar> altLetters(const QWidget *window);

// The menu bar's titles, and the commands of each of its menus and their
// submenus, given accelerators in place of the ones they had.
void assign(QMenuBar *bar);

} // namespace Accelerators

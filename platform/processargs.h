#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>

// The program's own command line, and the terminal it answers on.
namespace ProcessArgs {

// The arguments as the system gave them, program name first, with every
// character of a file name kept: on Windows from the wide command line (argv
// there is narrowed to the ANSI code page, which lacks most of Unicode).
QStringList arguments(int argc, char **argv);

// Writes text where the program's output goes. A Windows window program has
// no console of its own: it writes to the one it was started from, if any.
void print(FILE *stream, const QString &text);

} // namespace ProcessArgs

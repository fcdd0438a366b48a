#pragma once

#include <QString>
#include <QStringList>

// The program's command line: `vextori-dodi-raderi [FILE]`, plus --help and
// --version, which answer on the terminal before any window or display is needed.
namespace CommandLine {

enum class Action { Run, Help, Version, Fail };

struct Request
{
    Action action = Action::Run;
    QString file; // absolute path of the page to open; empty for none
    QString error; // what was wrong with the arguments, for Fail
};

// The arguments as the application object would see them, program name first.
QStringList arguments(int argc, char **argv);

// Qt's own options (-style, -platform, ...) are let through, since the
// application object takes them from the same arguments afterwards.
Request parse(const QStringList &arguments);

QString versionText();

// Prints the help, the version or the error and returns the exit code.
int answer(const Request &request, int &argc, char **argv);

} // namespace CommandLine

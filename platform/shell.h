#pragma once

#include <QString>

#include <functional>

// Hands an address (a web page, a "mailto:") to the user's own programs.
namespace Shell {

// False when no program took the address; the user is told so then, in a
// message naming `shown` (the address itself when empty), to copy it from.
bool open(const QString &address, const QString &shown = {});
// The same without a word: for a caller that has its own way on.
bool tryOpen(const QString &address);

// Tests record addresses here instead of starting programs; empty restores the desktop.
void setOpener(std::function<void(const QString &)> opener);
// The same, for tests that also decide whether the open succeeds.
void setAnsweringOpener(std::function<bool(const QString &)> opener);

} // namespace Shell

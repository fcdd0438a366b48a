#pragma once

#include <QString>

// The system's words for a failed file operation, in the catalogue's terms so
// they follow the member's language. One table for each system's codes; both
// give the same words for the same trouble.
namespace SystemReason {

#ifndef Q_OS_WIN
QString fromErrno(int error);
#endif

// A Windows error code (GetLastError). Pure, so it is checked on every system.
QString fromWindows(quint32 code);

} // namespace SystemReason

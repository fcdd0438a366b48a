/*
 * Gets the program's command line and writes text to its standard streams. On Windows it reads the
 * wide command line and, when the process has no output handle, attaches to the parent's console.
 * Elsewhere it decodes each argv entry with FileName::decode and writes in the local 8-bit
 * encoding.
 */
#include "processargs.h"

#include "filename.h"

#ifdef Q_OS_WIN
#include <shellapi.h>
#include <windows.h>
#endif

namespace ProcessArgs {

#ifdef Q_OS_WIN

QStringList arguments(int, char **)
{
    QStringList list;
    int count = 0;
    // argc and argv are ignored here. If the command line cannot be split, the result is an empty
    // list.
    LPWSTR *wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide)
        return list;
    for (int i = 0; i < count; ++i)
        list << QString::fromWCharArray(wide[i]);
    // The array from CommandLineToArgvW must be freed with LocalFree.
    LocalFree(wide);
    return list;
}

void print(FILE *stream, const QString &text)
{
    HANDLE out = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    bool own = false;
    if (out == nullptr || out == INVALID_HANDLE_VALUE) {
        // With no standard handle, the parent's console is borrowed, and the CONOUT$ handle opened
        // for it is closed again below.
        if (!AttachConsole(ATTACH_PARENT_PROCESS))
            return; // started from Explorer: nobody would read it
        out = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                          nullptr);
        if (out == INVALID_HANDLE_VALUE)
            return;
        own = true;
    }
    DWORD written = 0;
    DWORD mode = 0;
    // GetConsoleMode succeeds only on a console, which takes UTF-16 text directly. A pipe or file
    // gets UTF-8 bytes instead.
    if (GetConsoleMode(out, &mode)) {
        WriteConsoleW(out, reinterpret_cast<const wchar_t *>(text.utf16()), DWORD(text.size()),
                      &written, nullptr);
    } else {
        const QByteArray bytes = text.toUtf8();
        WriteFile(out, bytes.constData(), DWORD(bytes.size()), &written, nullptr);
    }
    if (own)
        CloseHandle(out);
}

#else

QStringList arguments(int argc, char **argv)
{
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list << FileName::decode(argv[i]); // every byte of a file name kept
    return list;
}

void print(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    // Flushed so the text appears at once even when the stream is buffered.
    std::fflush(stream);
}

#endif

} // namespace ProcessArgs

#pragma once

#include <QByteArray>
#include <QString>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QStringDecoder>
#include <QStringEncoder>
#endif

// Code page 1251 as the system knows it, to check the program's own table
// against: ICU's converter on Linux, the system's own on Windows (a toolkit
// built without ICU has no converter for it).
namespace SystemCodePage {

// A byte the code page leaves unassigned decodes to U+FFFD.
inline QString decode(const QByteArray &bytes)
{
#ifdef Q_OS_WIN
    std::wstring wide(size_t(bytes.size()) * 2 + 1, L'\0');
    const int n = MultiByteToWideChar(1251, MB_ERR_INVALID_CHARS, bytes.constData(),
                                      int(bytes.size()), wide.data(), int(wide.size()));
    if (n <= 0)
        return bytes.isEmpty() ? QString() : QString(QChar::ReplacementCharacter);
    return QString::fromWCharArray(wide.data(), n);
#else
    QStringDecoder decoder("windows-1251");
    return decoder.isValid() ? decoder.decode(bytes) : QString();
#endif
}

inline QByteArray encode(const QString &text)
{
#ifdef Q_OS_WIN
    const std::wstring wide = text.toStdWString();
    QByteArray bytes(int(wide.size()) * 2 + 1, '\0');
    const int n = WideCharToMultiByte(1251, WC_NO_BEST_FIT_CHARS, wide.data(), int(wide.size()),
                                      bytes.data(), int(bytes.size()), nullptr, nullptr);
    bytes.resize(qMax(n, 0));
    return bytes;
#else
    QStringEncoder encoder("windows-1251");
    return encoder.isValid() ? QByteArray(encoder.encode(text)) : QByteArray();
#endif
}

} // namespace SystemCodePage

#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <optional>

// A page file holds the page text in code page 1251 with CR LF between lines,
// and nothing else.
namespace PageFile {

QString untitledName(); // "Без имени.vx"
QString filter();
QString defaultSuffix();

// A page larger than this is not opened: the editor could not hold it usefully.
constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

// Code page 1251 unless a byte order mark or valid UTF-8 with non-ASCII text
// says otherwise; every CR LF, lone CR and lone LF becomes one line break ('\n').
QString fromBytes(const QByteArray &bytes);
QByteArray toBytes(const QString &text); // always code page 1251

// What stops a text from being written, as the message for the user.
std::optional<QString> unstorable(const QString &path, const QString &text);

// Each returns the message to show, or nothing on success. Only regular files
// are read; a save replaces the file atomically or leaves it whole.
std::optional<QString> load(const QString &path, QString &text);
// Once `stop` is set the save gives up, leaving the file as it was, unless it is done.
std::optional<QString> save(const QString &path, const QString &text,
                            const std::atomic<bool> *stop = nullptr);

} // namespace PageFile

#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A page file holds the page text in code page 1251 with CR LF between lines,
// and nothing else.
namespace PageFile {

QString untitledName(); // "Без имени.vx"
QString filter();
QString defaultSuffix();

// A page larger than this is not opened: the editor could not hold it usefully.
constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

// Every CR LF, lone CR and lone LF becomes one line break ('\n').
QString fromBytes(const QByteArray &bytes);
QByteArray toBytes(const QString &text);

// What stops a text from being written, as the message for the user.
std::optional<QString> unstorable(const QString &path, const QString &text);

// Each returns the message to show, or nothing on success.
std::optional<QString> load(const QString &path, QString &text);
std::optional<QString> save(const QString &path, const QString &text);

} // namespace PageFile

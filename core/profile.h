#pragma once

#include <QHash>
#include <QString>

#include <optional>

// INI files with the rules of the Windows profile-string reader and writer:
// CR LF, LF and a lone CR end lines; names matched without regard to case;
// blanks (space, tab, VT, FF, 0x1A) around names and values dropped; one pair
// of quotes removed, keeping the blanks inside; values cut at 2047 characters;
// an unquoted value or a default never ends in blanks.
namespace Profile {

constexpr int MaxValueLength = 2047;

// Decimal, or hexadecimal after "0x", "0X" or "$"; an optional sign; nothing else.
std::optional<int> parseInteger(const QString &text);

// The INI text with one key set; every other line is kept as it stood.
QString writeString(const QString &content, const QString &section, const QString &key,
                    const QString &value);

// A parsed INI text; the first occurrence of a section or key wins.
class Document
{
public:
    Document() = default;
    explicit Document(const QString &content);

    QString readString(const QString &section, const QString &key, const QString &def) const;
    int readInteger(const QString &section, const QString &key, int def) const;
    bool readBool(const QString &section, const QString &key, bool def) const;

private:
    std::optional<QString> raw(const QString &section, const QString &key) const;

    QHash<QString, QHash<QString, QString>> m_sections; // lower-cased names
};

// An INI file in code page 1251, or in the encoding its byte order mark or
// valid UTF-8 shows; a write keeps that encoding. Reading happens once, in the
// constructor; each write reads the file anew and replaces it whole, atomically.
class File
{
public:
    // Larger files are not ours to parse or rewrite: they read as empty and refuse writes.
    static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

    explicit File(const QString &path);

    const Document &document() const { return m_document; }
    QString path() const { return m_path; }

    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInteger(const QString &section, const QString &key, int value);
    bool writeBool(const QString &section, const QString &key, bool value);

private:
    QString m_path;
    Document m_document;
};

} // namespace Profile

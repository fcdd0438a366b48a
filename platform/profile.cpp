/*
 * Reads and writes INI-style settings stored in windows-1251. Document parses text into sections
 * and keys, both lowercased, keeping only the first of any repeat. Its readers trim, unquote, cap
 * and parse the values. writeString edits the raw text to set one key while keeping every other
 * line. File loads its Document once at construction but re-reads the file on every write and
 * saves through QSaveFile; later reads through the same File still see the text loaded at
 * construction.
 */
#include "profile.h"

#include "cp1251.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace {

bool isBlank(QChar c)
{
    // Only space and tab count as blanks; other whitespace is kept.
    return c == u' ' || c == u'\t';
}

QStringView trimBlanks(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

QString chopTrailingBlanks(QString s)
{
    qsizetype e = s.size();
    while (e > 0 && isBlank(s[e - 1]))
        --e;
    s.truncate(e);
    return s;
}

QString finish(QString value)
{
    // Cutting to MaxValueLength first can expose trailing blanks, which are then chopped as well.
    if (value.size() > Profile::MaxValueLength)
        value.truncate(Profile::MaxValueLength);
    return chopTrailingBlanks(value);
}

// A section header's name, or nothing when the line is not one.
std::optional<QStringView> sectionName(QStringView line)
{
    // Leading blanks are allowed, and a missing "]" takes the rest of the line as the name: "[
    // Main ]" gives "Main", " [a" gives "a".
    line = trimBlanks(line);
    if (!line.startsWith(u'['))
        return std::nullopt;
    line = line.mid(1);
    const qsizetype close = line.indexOf(u']');
    return trimBlanks(close < 0 ? line : line.left(close));
}

QStringView withoutCr(QStringView line)
{
    // Lines are split on "\n" only, so a CRLF file leaves a "\r" at the end of each line.
    return line.endsWith(u'\r') ? line.chopped(1) : line;
}

} // namespace

namespace Profile {

std::optional<int> parseInteger(const QString &text)
{
    QStringView s = trimBlanks(text);
    bool negative = false;
    // The sign comes before the base prefix: "-0x10" gives -16, while "0x-1" is refused.
    if (s.startsWith(u'-') || s.startsWith(u'+')) {
        negative = s.startsWith(u'-');
        s = s.mid(1);
    }
    int base = 10;
    if (s.startsWith(u"0x") || s.startsWith(u"0X")) {
        base = 16;
        s = s.mid(2);
    } else if (s.startsWith(u'$')) {
        base = 16;
        s = s.mid(1);
    }
    if (s.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (QChar c : s) {
        // Only ASCII digits count; digits from other scripts make the whole text invalid.
        const int digit = c.isDigit() && c.unicode() < 128 ? c.unicode() - '0'
                : base == 16 && c.toLower() >= u'a' && c.toLower() <= u'f'
                ? c.toLower().unicode() - 'a' + 10
                : -1;
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        // Checked after every digit, so any value above 32 bits is refused before it can grow
        // further.
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    if (base == 10) {
        // "2147483648" is refused, but "-2147483648" gives the smallest int.
        if (value > (negative ? 0x80000000ull : 0x7FFFFFFFull))
            return std::nullopt;
        return negative ? int(-qint64(value)) : int(value);
    }
    // Hexadecimal fills all 32 bits: $FFFFFFFF is -1.
    const int bits = int(quint32(value));
    return negative ? -bits : bits;
}

Document::Document(const QString &content)
{
    QHash<QString, QString> *current = nullptr;
    for (QStringView line : QStringView(content).split(u'\n')) {
        line = withoutCr(line);
        if (auto name = sectionName(line)) {
            const QString key = name->toString().toLower();
            // A repeated section header makes current null, so every line under the repeat is
            // ignored and the first section stands.
            current = m_sections.contains(key) ? nullptr : &m_sections[key];
            continue;
        }
        // Lines before the first header belong to no section and are skipped.
        if (!current)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = trimBlanks(line.left(eq)).toString().toLower();
        // A repeated key keeps its first value. The value is stored raw, with its blanks, and
        // trimmed only when read.
        if (!current->contains(key))
            current->insert(key, line.mid(eq + 1).toString());
    }
}

std::optional<QString> Document::raw(const QString &section, const QString &key) const
{
    // Both names are trimmed and lowercased to match how the constructor stored them.
    const auto s = m_sections.constFind(section.trimmed().toLower());
    if (s == m_sections.cend())
        return std::nullopt;
    const auto k = s->constFind(key.trimmed().toLower());
    if (k == s->cend())
        return std::nullopt;
    return *k;
}

QString Document::readString(const QString &section, const QString &key, const QString &def) const
{
    const auto value = raw(section, key);
    // The default goes through the same cap and trailing-blank chop as a stored value.
    if (!value)
        return finish(def);
    QStringView v = trimBlanks(*value);
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front()) {
        // Quotes are how a file keeps blanks at either end, so nothing inside them is dropped.
        QString quoted = v.mid(1, v.size() - 2).toString();
        // Quoted values are capped but keep their blanks: "' a '" gives " a ".
        quoted.truncate(Profile::MaxValueLength);
        return quoted;
    }
    return finish(v.toString());
}

int Document::readInteger(const QString &section, const QString &key, int def) const
{
    // A missing key gives def, and so does a present key whose text does not parse.
    if (!raw(section, key))
        return def;
    return parseInteger(readString(section, key, QString())).value_or(def);
}

bool Document::readBool(const QString &section, const QString &key, bool def) const
{
    // Any non-zero integer is true, so "2" reads as true; unparsable text gives def.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

QString writeString(const QString &content, const QString &section, const QString &key,
                    const QString &value)
{
    QStringList lines = content.split(u'\n');
    const bool endsWithBreak = content.endsWith(u'\n');
    // Dropping the empty element after a final break lets the loops below see only real lines; the
    // break is restored when joining.
    if (endsWithBreak)
        lines.removeLast();
    const QString entry = key + u'=' + value;

    qsizetype header = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        auto name = sectionName(withoutCr(lines[i]));
        // Section names match trimmed and without case, and the first matching header is used.
        if (name && name->compare(trimBlanks(section), Qt::CaseInsensitive) == 0) {
            header = i;
            break;
        }
    }

    if (header < 0) {
        const QString crlf = QStringLiteral("\r\n");
        QString out = content;
        if (!content.isEmpty() && !endsWithBreak)
            out += crlf;
        // A missing section is appended with CRLF breaks, after first completing an unfinished
        // last line. Example: empty content gives "[S]\r\nk=v\r\n".
        return out + u'[' + section + u']' + crlf + entry + crlf;
    }

    qsizetype lastFilled = header;
    for (qsizetype i = header + 1; i < lines.size(); ++i) {
        const QStringView line = withoutCr(lines[i]);
        if (sectionName(line))
            break;
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && trimBlanks(line.left(eq)).compare(trimBlanks(key), Qt::CaseInsensitive) == 0) {
            // The first matching key in the section is rewritten whole with key and value as
            // given, keeping its "\r" so the line's ending stays as it was.
            lines[i] = lines[i].endsWith(u'\r') ? entry + u'\r' : entry;
            QString out = lines.join(u'\n');
            return endsWithBreak ? out + u'\n' : out;
        }
        // Tracks the last non-blank line, so a new entry goes before any blank lines that separate
        // this section from the next.
        if (!trimBlanks(line).isEmpty())
            lastFilled = i;
    }
    lines.insert(lastFilled + 1, entry + u'\r');
    // An entry added as the very last line needs a final "\n" to finish its CRLF.
    const bool insertedLast = lastFilled + 1 == lines.size() - 1;
    QString out = lines.join(u'\n');
    return endsWithBreak || insertedLast ? out + u'\n' : out;
}

File::File(const QString &path) : m_path(path)
{
    QFile file(path);
    const QFileInfo info(path);
    // A missing, non-regular, oversized or unreadable file leaves an empty Document, so every read
    // returns its default.
    if (!info.isFile() || info.size() > MaxFileSize || !file.open(QIODevice::ReadOnly))
        return;
    m_document = Document(Cp1251::decode(file.readAll()));
}

bool File::writeString(const QString &section, const QString &key, const QString &value)
{
    const QFileInfo info(m_path);
    QString content;
    if (info.exists()) {
        QFile current(m_path);
        // An existing file that cannot be read is left alone and the write fails; a missing file
        // starts from empty text.
        if (!info.isFile() || info.size() > MaxFileSize || !current.open(QIODevice::ReadOnly))
            return false;
        content = Cp1251::decode(current.readAll());
    }
    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // Characters with no windows-1251 byte are written as '?'.
    const QByteArray bytes = Cp1251::encode(Profile::writeString(content, section, key, value));
    if (out.write(bytes) != bytes.size())
        return false;
    // On an earlier return the QSaveFile is never committed, so the old file stays in place.
    return out.commit();
}

bool File::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool File::writeBool(const QString &section, const QString &key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace Profile

/*
 * Reads and writes an INI-style profile. Document parses the text once into sections of key–value
 * pairs, with lower-cased names and the first occurrence winning, and the read methods look values
 * up and clean them. writeString() edits the raw text instead of regenerating it, so comments,
 * order and line ends survive. File ties these together: it decodes the file through Encoding, and
 * each write re-reads the file and stores it again atomically in the encoding it already had.
 */
#include "profile.h"

#include "encoding.h"
#include "fileio.h"

#include <QFileInfo>
#include <QList>

namespace {

// The blanks the Windows reader drops around names and values; 0x1A is the
// end-of-file mark of old editors.
bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    // Tab through CR covers tab, LF, VT, FF and CR.
    return u == u' ' || (u >= u'\t' && u <= u'\r') || u == 0x1A;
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

// Values longer than MaxValueLength are cut at that length.
QString cut(QString value)
{
    if (value.size() > Profile::MaxValueLength)
        value.truncate(Profile::MaxValueLength);
    return value;
}

QString finish(QString value)
{
    // The cut comes first, so blanks left at the new end are also dropped.
    return chopTrailingBlanks(cut(std::move(value)));
}

// A section header's name, or nothing when the line is not one.
std::optional<QStringView> sectionName(QStringView line)
{
    // Blanks before the opening bracket are allowed. A missing closing bracket still makes a
    // header. For example, " [ Main " gives "Main".
    line = trimBlanks(line);
    if (!line.startsWith(u'['))
        return std::nullopt;
    line = line.mid(1);
    const qsizetype close = line.indexOf(u']');
    return trimBlanks(close < 0 ? line : line.left(close));
}

struct Line
{
    QStringView text;
    // Each line's ending is kept, so writeString() can give every untouched line its original
    // ending back.
    QStringView end; // "\r\n", "\n", "\r", or empty for a last line without one
};

// CR LF, a lone LF and a lone CR each end a line.
QList<Line> splitLines(QStringView content)
{
    QList<Line> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < content.size(); ++i) {
        const QChar c = content[i];
        if (c != u'\r' && c != u'\n')
            continue;
        // For example, "a\r\nb\rc" gives "a" with CR LF, "b" with CR, and "c" with no ending. A
        // final line break adds no empty line.
        const bool crlf = c == u'\r' && i + 1 < content.size() && content[i + 1] == u'\n';
        const qsizetype endLength = crlf ? 2 : 1;
        lines.append({ content.mid(start, i - start), content.mid(i, endLength) });
        i += endLength - 1;
        start = i + 1;
    }
    if (start < content.size())
        lines.append({ content.mid(start), QStringView() });
    return lines;
}

bool sameName(QStringView a, QStringView b)
{
    return trimBlanks(a).compare(trimBlanks(b), Qt::CaseInsensitive) == 0;
}

} // namespace

namespace Profile {

std::optional<int> parseInteger(const QString &text)
{
    // Blanks around the number are allowed. A sign may come before a "0x" or "$" prefix.
    QStringView s = trimBlanks(text);
    bool negative = false;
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
    // A sign or prefix with no digits, or an empty text, is rejected.
    if (s.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (QChar c : s) {
        // Only ASCII digits count. Letters count only in hexadecimal.
        const int digit = c.isDigit() && c.unicode() < 128 ? c.unicode() - '0'
                : base == 16 && c.toLower() >= u'a' && c.toLower() <= u'f'
                ? c.toLower().unicode() - 'a' + 10
                : -1;
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        // Checked after every digit, so the value never grows past 32 bits.
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    if (base == 10) {
        // Decimal keeps to the int range. For example, "-2147483648" is taken and "2147483648" is
        // rejected.
        if (value > (negative ? 0x80000000ull : 0x7FFFFFFFull))
            return std::nullopt;
        // The negation is done in qint64, so it is exact for the smallest int.
        return negative ? int(-qint64(value)) : int(value);
    }
    // Hexadecimal fills all 32 bits: $FFFFFFFF is -1. Negated unsigned, so
    // -$80000000 wraps instead of overflowing.
    const quint32 bits = negative ? 0u - quint32(value) : quint32(value);
    return int(qint32(bits));
}

Document::Document(const QString &content)
{
    // Lines before the first header, lines without '=' and lines under a repeated section header
    // are skipped.
    QHash<QString, QString> *current = nullptr;
    for (const Line &l : splitLines(content)) {
        const QStringView line = l.text;
        if (auto name = sectionName(line)) {
            const QString key = name->toString().toLower();
            // A repeated section is ignored, so the first one wins. writeString() also edits the
            // first one.
            current = m_sections.contains(key) ? nullptr : &m_sections[key];
            continue;
        }
        if (!current)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = trimBlanks(line.left(eq)).toString().toLower();
        // The first value of a key wins. The value keeps its blanks until it is read.
        if (!current->contains(key))
            current->insert(key, line.mid(eq + 1).toString());
    }
}

std::optional<QString> Document::raw(const QString &section, const QString &key) const
{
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
    if (!value)
        return finish(def);
    const QStringView v = trimBlanks(*value);
    // Quotes are how a value keeps its blanks.
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        return cut(v.mid(1, v.size() - 2).toString());
    return finish(v.toString());
}

int Document::readInteger(const QString &section, const QString &key, int def) const
{
    // A missing key gives the default. A present key that is empty or not a number also gives it,
    // through value_or.
    if (!raw(section, key))
        return def;
    return parseInteger(readString(section, key, QString())).value_or(def);
}

bool Document::readBool(const QString &section, const QString &key, bool def) const
{
    // Any nonzero number reads as true. A value that is not a number gives the default.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

QString writeString(const QString &content, const QString &section, const QString &key,
                    const QString &value)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString entry = key + u'=' + value;
    const QList<Line> lines = splitLines(content);

    qsizetype header = -1;
    // Finds the first matching header, compared case-insensitively with blanks trimmed.
    for (qsizetype i = 0; i < lines.size() && header < 0; ++i) {
        const auto name = sectionName(lines[i].text);
        if (name && sameName(*name, section))
            header = i;
    }

    // Each line keeps its own line end; new lines get CR LF.
    const auto join = [&](qsizetype replaceAt, qsizetype insertAfter) {
        QString out;
        out.reserve(content.size() + entry.size() + 2);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            out += i == replaceAt ? QStringView(entry) : lines[i].text;
            out += lines[i].end;
            // If the line after which the entry goes has no ending, one is added first, so the
            // entry starts its own line.
            if (i == insertAfter) {
                if (lines[i].end.isEmpty())
                    out += crlf;
                out += entry + crlf;
            }
        }
        return out;
    };

    // With no such section, a new one is appended at the end, after an ending for a last line that
    // lacks one.
    if (header < 0) {
        QString out = content;
        if (!lines.isEmpty() && lines.constLast().end.isEmpty())
            out += crlf;
        return out + u'[' + section + u']' + crlf + entry + crlf;
    }

    qsizetype lastFilled = header;
    for (qsizetype i = header + 1; i < lines.size(); ++i) {
        const QStringView line = lines[i].text;
        if (sectionName(line))
            break;
        const qsizetype eq = line.indexOf(u'=');
        // The key's first line in the section is replaced. Its original line ending is kept.
        if (eq >= 0 && sameName(line.left(eq), key))
            return join(i, -1);
        // A new key goes after the section's last non-blank line, so the blank lines that separate
        // sections stay after it.
        if (!trimBlanks(line).isEmpty())
            lastFilled = i;
    }
    return join(-1, lastFilled);
}

File::File(const QString &path) : m_path(path)
{
    QByteArray bytes;
    // A nonzero result means failure. The document is then left as constructed, without the file's
    // content.
    if (!FileIO::readRegular(path, MaxFileSize, bytes))
        m_document = Document(Encoding::decode(bytes).text);
}

bool File::writeString(const QString &section, const QString &key, const QString &value)
{
    // A file that is not there yet is written in code page 1251; one that is,
    // in the encoding it has.
    Encoding::Decoded current{ QString(), Encoding::Kind::Cp1251 };
    // The file is re-read on each write, so the other values and any changes made meanwhile are
    // kept.
    if (QFileInfo::exists(m_path)) {
        QByteArray bytes;
        // A file that exists but cannot be read is left untouched, and the write reports failure.
        if (FileIO::readRegular(m_path, MaxFileSize, bytes))
            return false;
        current = Encoding::decode(bytes);
    }
    const QString content = Profile::writeString(current.text, section, key, value);
    // True when the atomic write succeeds.
    return !FileIO::writeAtomic(m_path, Encoding::encode(content, current.kind),
                                FileIO::Place::Own);
}

bool File::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool File::writeBool(const QString &section, const QString &key, bool value)
{
    // Written as "1" or "0", which readBool() reads back.
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace Profile

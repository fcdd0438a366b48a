// The INI reader and writer. Any file reads without harm and every value read
// keeps the reader's promises; a key written reads back as written, and every
// other key keeps its value.
#include "fuzzinput.h"
#include "profile.h"

namespace {

bool hasLineBreak(const QString &s)
{
    return s.contains(u'\n') || s.contains(u'\r');
}

// A name the program could use: one line, not empty, no '=' in a key, no ']'
// in a section, and a key that does not look like a section header.
bool usableName(const QString &name, bool isSection)
{
    const QString t = name.trimmed();
    if (t.isEmpty() || hasLineBreak(name) || name.size() > 64)
        return false;
    // The program's names are plain words: no control characters (0x1A among them).
    for (QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    if (isSection)
        return !name.contains(u']') && name == t;
    return !name.contains(u'=') && !t.startsWith(u'[') && name == t;
}

// Blanks inside quotes are kept, so only the length is bounded.
void checkValue(const QString &value)
{
    FUZZ_CHECK(value.size() <= Profile::MaxValueLength);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    const QString content = in.next();
    const QString section = in.next(), key = in.next(), value = in.next();
    const QString otherSection = in.next(), otherKey = in.next();

    const Profile::Document before(content);
    const QString readBefore = before.readString(section, key, QStringLiteral("\x02"));
    checkValue(readBefore);
    const int number = before.readInteger(section, key, 17);
    if (const auto parsed = Profile::parseInteger(readBefore)) {
        FUZZ_CHECK(number == *parsed);
        FUZZ_CHECK(Profile::parseInteger(QString::number(*parsed)) == parsed);
    }

    if (!usableName(section, true) || !usableName(key, false) || hasLineBreak(value))
        return 0;
    const QString after = Profile::writeString(content, section, key, value);
    const Profile::Document doc(after);

    // Read back as the same value written into a file of its own.
    const QString expected = Profile::Document(QStringLiteral("[s]\r\nk=") + value)
                                     .readString(QStringLiteral("s"), QStringLiteral("k"), {});
    FUZZ_CHECK(doc.readString(section, key, QStringLiteral("\x02")) == expected);
    // The reader drops blanks around a value: space, tab to CR, and 0x1A.
    const auto blank = [](QChar c) {
        return c == u' ' || (c >= u'\t' && c <= u'\r') || c.unicode() == 0x1A;
    };
    const bool plain = value.isEmpty() || (!blank(value.front()) && !blank(value.back()));
    if (plain && value.size() <= Profile::MaxValueLength && !value.startsWith(u'"')
        && !value.startsWith(u'\''))
        FUZZ_CHECK(expected == value);

    // Every other key keeps its value.
    const bool same = otherSection.trimmed().compare(section.trimmed(), Qt::CaseInsensitive) == 0
            && otherKey.trimmed().compare(key.trimmed(), Qt::CaseInsensitive) == 0;
    if (!same && !hasLineBreak(otherSection) && !hasLineBreak(otherKey))
        FUZZ_CHECK(doc.readString(otherSection, otherKey, QStringLiteral("\x02"))
                   == before.readString(otherSection, otherKey, QStringLiteral("\x02")));
    return 0;
}

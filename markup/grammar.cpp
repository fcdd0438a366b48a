/*
 * Reads a line of page markup into tags, each with spans for its head, values and content, and
 * with the findings that flag slips. Reader::next moves caret to caret: it first reports lone
 * colour codes before the next caret, then readTag sorts the head into a single word, link,
 * running line, user, rubric, file or article link, picture or line format, and hands it to a
 * reader that widens the tag over its values and content. Reader state crosses tags: the end of
 * the last known tag to spot stray carets, a caret already blamed on a content that ran over, how
 * far colour scanning got, and a cache of suggestions. read, problems and textStretches wrap a
 * full pass; a global counter counts readers made.
 */
#include "grammar.h"

#include "markup.h"
#include "tags.h"
#include "tagwords.h"

#include <algorithm>
#include <array>
#include <atomic>

namespace Grammar {

namespace {

constexpr QChar Caret = u'^';

// An unclosed head is marked up to its first blank, so the rest reads as text.
constexpr qsizetype UnclosedMark = 64;
// A content that runs to the end is marked this far into it.
constexpr qsizetype ContentMark = 32;
// Heads longer than this are no tag word.
constexpr qsizetype LongestWord = 13;

// Ties a tag word from the shared list to the kind the reader gives its tag.
struct WordKind
{
    const char16_t *word;
    Kind kind;
};

// The words that stand alone between their carets, from the site's list.
const QList<WordKind> SingleWords = [] {
    // Built once, in list order, from the four roles that stand alone between carets; every other
    // role is left out.
    QList<WordKind> out;
    for (const TagWords::Word &w : TagWords::All) {
        switch (w.role) {
        case TagWords::Role::LineBreak: out.append({ w.text, Kind::LineBreak }); break;
        case TagWords::Role::Rule: out.append({ w.text, Kind::Rule }); break;
        case TagWords::Role::Alignment: out.append({ w.text, Kind::Alignment }); break;
        case TagWords::Role::FontStyle: out.append({ w.text, Kind::FontStyle }); break;
        default: break;
        }
    }
    return out;
}();

bool is(QStringView text, const char16_t *word)
{
    return text.compare(QStringView(word), Qt::CaseInsensitive) == 0;
}

bool startsWith(QStringView text, const char16_t *word)
{
    return text.startsWith(QStringView(word), Qt::CaseInsensitive);
}

bool isDigits(QStringView text)
{
    // The empty check makes an empty value count as no number, whatever IsNumber says of it.
    return !text.isEmpty() && Markup::IsNumber(text);
}

bool isHex(QChar c)
{
    // Both letter cases pass here, unlike isHtmlColor, which takes upper case only.
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// The colour names of HTML: what a style takes besides a code.
constexpr std::array<const char16_t *, 16> ColorNames = {
    u"black", u"silver", u"gray",  u"white",  u"maroon", u"red",  u"purple", u"fuchsia",
    u"green", u"lime",   u"olive", u"yellow", u"navy",   u"blue", u"teal",   u"aqua",
};

// A message quotes at most this much of the page.
constexpr qsizetype LongestQuote = 32;

// A piece of the page for a message: short, and marked where it was cut.
QString quoted(QStringView text)
{
    if (text.size() <= LongestQuote)
        return text.toString();
    // A 40-character piece becomes its first 32 characters followed by an ellipsis.
    return text.left(LongestQuote).toString() + QChar(0x2026);
}

bool hasBlank(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

const QString &lowered(const char16_t *word)
{
    // The table's words as shared strings, so a tag costs no allocation.
    static const auto strings = [] {
        QList<QString> out;
        for (const WordKind &w : SingleWords)
            out.append(QString::fromUtf16(w.word));
        for (const char16_t *w :
             { u"url", u"run", u"u", u"r", u"f", u"text", u"jpg", u"jpeg", u"gif", u"png" })
            out.append(QString::fromUtf16(w));
        return out;
    }();
    // Matched by content, so any word pointer with the same letters finds the shared string; a
    // word not in the table gets the empty one.
    for (const QString &s : strings)
        if (s == QStringView(word))
            return s;
    static const QString none;
    return none;
}

// The picture head's parts: format, "o", ID and width.
struct PictureHead
{
    const char16_t *format = nullptr;
    bool original = false;
    Span id;
    bool hasWidth = false;
    Span width;
};

// Reads head (at offset `at` of the text) as a picture's head: a format, then
// "o", an ID or a width. Anything else after the format is another word.
bool readPictureHead(QStringView head, qsizetype at, PictureHead &out)
{
    // Every format has at least three letters, so a shorter head is no picture.
    if (head.size() < 3)
        return false;
    const char16_t *format = nullptr;
    for (const char16_t *f : { u"jpeg", u"jpg", u"gif", u"png" }) {
        if (startsWith(head, f)) {
            format = f;
            break;
        }
    }
    if (!format)
        return false;
    qsizetype i = QStringView(format).size();
    bool original = false;
    if (i < head.size() && (head[i] == u'o' || head[i] == u'O')) {
        original = true;
        ++i;
    }
    // After the format and an optional "o" there must be a digit, a colon or the head's end;
    // "jpgx" is another word.
    if (i < head.size() && !head[i].isDigit() && head[i] != u':')
        return false;
    const qsizetype colon = head.indexOf(u':', i);
    out.format = format;
    out.original = original;
    // For head "jpgo12:300" at 5: i is 4, the colon is at 6, the ID span is {9, 2} and the width
    // span is {12, 3}. Without a colon the width is an empty span at the head's end.
    out.id = { at + i, (colon < 0 ? head.size() : colon) - i };
    out.hasWidth = colon >= 0;
    out.width = colon < 0 ? Span{ at + head.size(), 0 }
                          : Span{ at + colon + 1, head.size() - colon - 1 };
    return true;
}

bool isRubricHead(QStringView head, const char16_t *&word, qsizetype &idAt)
{
    for (const char16_t *w : { u"text", u"r", u"f" }) {
        const qsizetype size = QStringView(w).size();
        // The rest after the word must be empty or digits: "r12" gives "r" with the ID at 1, "r"
        // alone is kept with an empty ID, and "right" fails since "ight" is no number.
        if (startsWith(head, w) && (head.size() == size || isDigits(head.sliced(size)))) {
            word = w;
            idAt = size;
            return true;
        }
    }
    return false;
}

bool isAlignment(QStringView word)
{
    return is(word, u"left") || is(word, u"center") || is(word, u"right") || is(word, u"justify");
}

// A head that some tag has, whatever its values: what a lost caret of
// another tag most likely took.
bool isKnownHead(QStringView head)
{
    if (head.isEmpty() || head.size() > 256)
        return false;
    if (head.size() <= LongestWord) {
        for (const WordKind &w : SingleWords)
            if (is(head, w.word))
                return true;
        if (is(head, u"url") || is(head, u"run"))
            return true;
    }
    const char16_t *word = nullptr;
    qsizetype idAt = 0;
    PictureHead picture;
    const qsizetype colon = head.indexOf(u':');
    // Only the head's shape counts, not its values: "left:#zz" counts, since it starts with an
    // alignment and ":#".
    return startsWith(head, u"run:") || startsWith(head, u"u:") || isRubricHead(head, word, idAt)
            || readPictureHead(head, 0, picture)
            || (colon > 0 && isAlignment(head.left(colon)) && head.sliced(colon).startsWith(u":#"));
}

// Optimal string alignment distance, small words in lower case only.
int distance(QStringView a, QStringView b)
{
    const qsizetype n = a.size(), m = b.size();
    std::array<std::array<int, LongestWord + 2>, LongestWord + 2> d;
    for (qsizetype i = 0; i <= n; ++i)
        d[i][0] = int(i);
    for (qsizetype j = 0; j <= m; ++j)
        d[0][j] = int(j);
    for (qsizetype i = 1; i <= n; ++i) {
        for (qsizetype j = 1; j <= m; ++j) {
            // Classic edit-distance step: deleting, inserting or replacing one letter costs one.
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({ d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost });
            // Swapping two adjacent letters also costs one, so "bodl" is one edit from "bold", not
            // two.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[n][m];
}

void add(Tag &tag, Problem problem, Span span, const QString &detail = QString())
{
    tag.findings.append({ problem, span, detail });
}

Span between(qsizetype from, qsizetype to)
{
    return { from, to - from };
}

} // namespace

qsizetype Reader::caretAfter(qsizetype from) const
{
    // Past the text's end there is no caret, and -1 is returned without searching.
    return from < m_text.size() ? m_text.indexOf(Caret, from) : -1;
}

bool Reader::next(Tag &tag)
{
    const qsizetype n = m_text.size();
    while (m_pos < n) {
        qsizetype open = caretAfter(m_pos);
        if (open < 0)
            open = n;
        // Colour codes standing before the next caret are reported first, one per call; with no
        // caret left, open is n and the rest is scanned.
        if (lookForColor(open, tag))
            return true;
        if (open >= n) {
            m_pos = n;
            break;
        }
        readTag(open, tag);
        m_pos = tag.whole.end();
        // Colour scanning restarts after the tag, so codes inside its values or content are never
        // reported as lone.
        m_colorScan = m_pos;
        return true;
    }
    return false;
}

// Lone colour codes: six upper-case hexadecimal digits between delimiters.
bool Reader::lookForColor(qsizetype to, Tag &tag)
{
    const auto upperHex = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
    };
    // Resumes where the last scan stopped, so a code passed once is not reported again.
    qsizetype i = std::max(m_colorScan, m_pos);
    while (i < to) {
        if (!upperHex(m_text[i])) {
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < to && upperHex(m_text[end]))
            ++end;
        const bool bounded = (i == 0 || Markup::IsDelimiter(m_text[i - 1]))
                && (end == m_text.size() || Markup::IsDelimiter(m_text[end]));
        // Six digits alone are more likely a number; black's code stands for them.
        const QStringView code = m_text.sliced(i, end - i);
        // "123456" is all digits and reads as a number, "12345A" is a colour, and "000000" is the
        // one all-digit code taken.
        const bool color = end - i == 6 && isHtmlColor(code)
                && (code == u"000000"
                    || std::any_of(code.begin(), code.end(), [](QChar c) { return c >= u'A'; }));
        if (bounded && color) {
            tag = Tag();
            tag.kind = Kind::ColorCode;
            tag.whole = between(i, end);
            add(tag, Problem::LoneColor, tag.whole);
            m_colorScan = end;
            return true;
        }
        i = end;
    }
    // Everything before `to` has been checked; the next call starts after it.
    m_colorScan = to;
    return false;
}

void Reader::readTag(qsizetype open, Tag &tag)
{
    tag = Tag();
    // The first caret after the opening one closes the head; without it the head is unclosed.
    const qsizetype close = caretAfter(open + 1);
    if (close < 0) {
        unclosed(tag, open);
    } else {
        const QStringView head = m_text.sliced(open + 1, close - open - 1);
        tag.head = between(open + 1, close);
        tag.whole = between(open, close + 1);
        tag.kind = Kind::Unknown;
        const char16_t *rubric = nullptr;
        qsizetype idAt = 0;
        PictureHead picture;
        const qsizetype colon = head.indexOf(u':');
        // Only heads no longer than the longest tag word are compared with the single words.
        if (head.size() <= LongestWord) {
            for (const WordKind &w : SingleWords) {
                if (is(head, w.word)) {
                    tag.kind = w.kind;
                    tag.word = lowered(w.word);
                    break;
                }
            }
        }
        if (tag.kind != Kind::Unknown) {
            // a single word: nothing more to read
        } else if (is(head, u"url")) {
            readLink(tag, close);
        } else if (is(head, u"run") || startsWith(head, u"run:")) {
            readRunningLine(tag, close);
        } else if (is(head, u"u") || startsWith(head, u"u:")) {
            tag.kind = Kind::UserLink;
            tag.word = lowered(u"u");
            // "^u:bob^" gives the login from open + 3; "u" or "u:" alone gives an empty span at
            // the closing caret and a NoLogin finding.
            const Span login = head.size() > 2 ? between(open + 3, close) : Span{ close, 0 };
            tag.values.append(login);
            if (login.length == 0)
                add(tag, Problem::NoLogin, tag.whole);
        } else if (isRubricHead(head, rubric, idAt)) {
            tag.kind = rubric == QStringView(u"r") ? Kind::RubricLink
                    : rubric == QStringView(u"f")  ? Kind::FileLink
                                                   : Kind::ArticleLink;
            tag.word = lowered(rubric);
            // For "^r12^" at 0, idAt is 1 and the ID span runs from 2 to the closing caret at 4,
            // so it reads "12".
            tag.values.append(between(open + 1 + idAt, close));
            if (head.size() == idAt)
                add(tag, Problem::NoId, tag.whole);
        } else if (readPictureHead(head, open + 1, picture)) {
            tag.word = lowered(picture.format);
            tag.original = picture.original;
            tag.kind = picture.hasWidth ? Kind::ImageWithWidth : Kind::Image;
            readImage(tag, close, head, open + 1);
        } else if (colon > 0 && isAlignment(head.left(colon))) {
            readLineFormat(tag, close);
        }
    }
    if (tag.kind == Kind::Unknown) {
        const bool unclosedHead = close < 0;
        // Text glued to the end of the last tag, then this caret: a caret typed
        // inside a value closed that tag early.
        const qsizetype glued = m_lastTagEnd;
        // A stray caret: the unknown tag follows the last known tag's end with no blank or caret
        // between, as when a caret typed inside a value closed that tag early. Right at the end it
        // counts only as an empty, closed head, "^^".
        const bool stray = glued >= 0 && glued <= open
                && !hasBlank(m_text.sliced(glued, open - glued))
                && (open > glued || (!unclosedHead && tag.head.length == 0))
                && m_text.sliced(glued, open - glued).indexOf(Caret) < 0;
        // This caret was already blamed on the tag before, whose content ran over it.
        if (open == m_consequenceAt) {
            // explained by the tag before, whose text took this tag's caret
        } else if (stray) {
            add(tag, Problem::StrayCaret, between(glued, open + 1));
        } else if (unclosedHead) {
            add(tag, Problem::UnclosedHead, tag.whole);
        } else {
            // A page repeats its slips: each head is judged once a reading.
            const QStringView head = m_text.sliced(tag.head.start, tag.head.length);
            QString offered;
            // Heads over 32 characters are never cached, and the cache stops growing at 4096
            // entries, so memory stays bounded on long pages.
            if (head.size() > LongestQuote) {
                offered = suggestion(head);
            } else if (const auto it = m_suggested.constFind(head.toString());
                       it != m_suggested.cend()) {
                offered = *it;
            } else {
                offered = suggestion(head);
                if (m_suggested.size() < 4096)
                    m_suggested.insert(head.toString(), offered);
            }
            add(tag, Problem::UnknownTag, tag.head.length ? tag.head : tag.whole, offered);
        }
        // Only a known tag can start a stray-caret run, so an unknown one clears the mark.
        m_lastTagEnd = -1;
    } else {
        m_lastTagEnd = tag.whole.end();
    }
}

// The head the member most likely meant, "^bold^", or empty. A blank typed
// into a head is no part of its word: "^hr ^" meant "^hr^".
QString Reader::suggestion(QStringView head)
{
    QString word;
    qsizetype wordEnd = 0;
    bool blank = false;
    // Letters and hyphens make the word, blanks are skipped but noted, and any other character
    // ends it; the word may reach one letter past the longest, and such a word finds no nearest
    // match.
    for (; wordEnd < head.size() && word.size() <= LongestWord; ++wordEnd) {
        const QChar c = head[wordEnd];
        if (c.isLetter() || c == u'-')
            word += c;
        else if (c.isSpace())
            blank = true;
        else
            break;
    }
    QStringView rest = head.sliced(wordEnd);
    if (blank)
        rest = rest.trimmed();
    QString nearest;
    // When dropping the blanks gives a known head, the word itself is offered in lower case;
    // otherwise the nearest tag word, unless the head held only blanks.
    if (blank && isKnownHead(word + rest.toString()))
        nearest = word.toLower();
    else if (!blank || !word.isEmpty())
        nearest = nearestTagWord(word);
    if (nearest.isEmpty())
        return {};
    // The rest of the head follows the word, quoted short, so values the member typed stay in the
    // suggestion.
    return u'^' + nearest + quoted(rest) + u'^';
}

void Reader::unclosed(Tag &tag, qsizetype open)
{
    qsizetype end = open + 1;
    // Marks up to the first blank or 64 characters, so the text after an unclosed caret still
    // reads as text.
    while (end < m_text.size() && !m_text[end].isSpace() && end - open < UnclosedMark)
        ++end;
    tag.kind = Kind::Unknown;
    tag.complete = false;
    tag.whole = between(open, end);
    tag.head = between(open + 1, end);
}

void Reader::readContent(Tag &tag, qsizetype from)
{
    const qsizetype n = m_text.size();
    const qsizetype end = caretAfter(from);
    if (end < 0) {
        // No closing caret: the content runs to the line's end, the tag is incomplete, and the
        // finding covers at most 32 characters from the tag's start.
        tag.content.append(between(from, n));
        tag.whole = between(tag.whole.start, n);
        tag.complete = false;
        add(tag, Problem::ContentUnclosed,
            between(tag.whole.start, std::min(n, from + ContentMark)));
        return;
    }
    tag.content.append(between(from, end));
    tag.whole = between(tag.whole.start, end + 1);
    // The caret that closed the text may be the opening caret of a tag written
    // next: its head follows, closed by the caret that was meant to open the next.
    const qsizetype next = caretAfter(end + 1);
    if (next > end + 1 && isKnownHead(m_text.sliced(end + 1, next - end - 1))) {
        const QStringView taken = m_text.sliced(end, next - end + 1);
        add(tag, Problem::ContentRunsOver, tag.whole,
            taken.size() <= LongestQuote ? taken.toString() : quoted(taken));
        m_consequenceAt = next;
    }
}

void Reader::readLink(Tag &tag, qsizetype close)
{
    const qsizetype n = m_text.size();
    tag.kind = Kind::Link;
    tag.word = lowered(u"url");
    // The address runs from the head's closing caret to the next caret.
    const qsizetype addressEnd = caretAfter(close + 1);
    if (addressEnd < 0) {
        tag.values.append(between(close + 1, n));
        tag.whole = between(tag.whole.start, n);
        tag.complete = false;
        add(tag, Problem::ContentUnclosed,
            between(tag.whole.start, std::min(n, close + 1 + ContentMark)));
        return;
    }
    const Span address = between(close + 1, addressEnd);
    tag.values.append(address);
    const QStringView a = m_text.sliced(address.start, address.length);
    if (a.isEmpty()) {
        add(tag, Problem::EmptyAddress, between(tag.whole.start, addressEnd + 1));
    } else {
        if (hasBlank(a))
            add(tag, Problem::BlankInAddress, address);
        // linkAddress returns empty for anything but an http, https or mailto address.
        if (linkAddress(a).isEmpty())
            add(tag, Problem::AddressScheme, address);
    }
    tag.whole = between(tag.whole.start, addressEnd + 1);

    // The link's text, or a picture's head when the link is a picture.
    const qsizetype labelEnd = caretAfter(addressEnd + 1);
    PictureHead picture;
    if (labelEnd >= 0
        && readPictureHead(m_text.sliced(addressEnd + 1, labelEnd - addressEnd - 1), addressEnd + 1,
                           picture)) {
        tag.kind = Kind::ImageLink;
        tag.picture = between(addressEnd + 1, labelEnd);
        tag.original = picture.original;
        tag.whole = between(tag.whole.start, labelEnd + 1);
        readImage(tag, labelEnd, m_text.sliced(tag.picture.start, tag.picture.length),
                  tag.picture.start);
        return;
    }
    readContent(tag, addressEnd + 1);
}

void Reader::readImage(Tag &tag, qsizetype close, QStringView head, qsizetype headStart)
{
    PictureHead picture;
    // The head is read again here to get its spans; callers pass only heads readPictureHead
    // already took.
    readPictureHead(head, headStart, picture);
    tag.values.append(picture.id);
    const QStringView id = m_text.sliced(picture.id.start, picture.id.length);
    // An empty ID marks the whole head; a non-numeric one marks just the ID.
    if (id.isEmpty())
        add(tag, Problem::NoId, between(headStart, headStart + head.size()));
    else if (!isDigits(id))
        add(tag, Problem::IdNotNumber, picture.id);
    if (picture.hasWidth) {
        tag.values.append(picture.width);
        if (!isDigits(m_text.sliced(picture.width.start, picture.width.length)))
            add(tag, Problem::Width,
                picture.width.length ? picture.width : between(headStart, headStart + head.size()));
    }
    readContent(tag, close + 1);
}

void Reader::readRunningLine(Tag &tag, qsizetype close)
{
    tag.kind = Kind::RunningLine;
    tag.word = lowered(u"run");
    // "run" alone has no values; each colon after "run:" starts one more.
    qsizetype count = 0;
    // "run" alone has length 3 and gets no values; "run:Scroll:FFFFFF:Left:10:000000" gives the
    // five values Scroll, FFFFFF, Left, 10 and 000000. Values past the fifth are counted but not
    // stored.
    if (tag.head.length > 3) {
        qsizetype from = tag.head.start + 4;
        for (;;) {
            qsizetype end = from;
            while (end < close && m_text[end] != u':')
                ++end;
            if (++count <= 5)
                tag.values.append(between(from, end));
            if (end >= close)
                break;
            from = end + 1;
        }
    }
    // Any count but five flags the head, and the values are then not checked one by one.
    if (count != 5) {
        add(tag, Problem::RunValues, tag.head);
    } else {
        const auto value = [&](int i) {
            return m_text.sliced(tag.values[i].start, tag.values[i].length);
        };
        const QStringView type = value(0);
        if (!is(type, u"scroll") && !is(type, u"slide") && !is(type, u"alternate"))
            add(tag, Problem::RunType, tag.values[0].length ? tag.values[0] : tag.head);
        if (!isTagColor(value(1)))
            add(tag, Problem::Color, tag.values[1].length ? tag.values[1] : tag.head);
        if (!is(value(2), u"left") && !is(value(2), u"right"))
            add(tag, Problem::RunDirection, tag.values[2].length ? tag.values[2] : tag.head);
        if (!isDigits(value(3)))
            add(tag, Problem::RunDuration, tag.values[3].length ? tag.values[3] : tag.head);
        if (!isTagColor(value(4)))
            add(tag, Problem::Color, tag.values[4].length ? tag.values[4] : tag.head);
    }
    readContent(tag, close + 1);
}

void Reader::readLineFormat(Tag &tag, qsizetype close)
{
    tag.kind = Kind::LineFormat;
    const QStringView head = m_text.sliced(tag.head.start, tag.head.length);
    const qsizetype colon = head.indexOf(u':');
    for (const char16_t *w : { u"left", u"center", u"right", u"justify" })
        if (is(head.left(colon), w))
            tag.word = lowered(w);
    const QList<QStringView> parts = head.sliced(colon + 1).split(u':');
    // For "left:#FFFFFF:#000000" the alignment's colon is at 4, the parts are "#FFFFFF" and
    // "#000000", and each value span starts after its "#", at 6 and 14 from the head's start.
    if (parts.size() != 2 || !parts[0].startsWith(u'#') || !parts[1].startsWith(u'#')) {
        add(tag, Problem::LineFormat, tag.head);
        return;
    }
    const qsizetype first = tag.head.start + colon + 2;
    const qsizetype second = first + parts[0].size();
    tag.values.append({ first, parts[0].size() - 1 });
    tag.values.append({ second + 1, parts[1].size() - 1 });
    for (const Span &v : std::as_const(tag.values)) {
        const QStringView color = m_text.sliced(v.start, v.length);
        // Until a colour is chosen the dialog writes "white" and "black".
        if (!isTagColor(color))
            add(tag, Problem::Color, v.length ? v : tag.head);
    }
    Q_UNUSED(close);
}

namespace {
std::atomic<quint64> readers{ 0 };
} // namespace

Reader::Reader(QStringView text) : m_text(text)
{
    // Relaxed order is enough for a count that orders nothing else.
    readers.fetch_add(1, std::memory_order_relaxed);
}

quint64 readCount()
{
    return readers.load(std::memory_order_relaxed);
}

// Keeps every tag, lone colour codes included, in reading order.
QList<Tag> read(QStringView text)
{
    QList<Tag> out;
    Reader reader(text);
    Tag tag;
    while (reader.next(tag))
        out.append(tag);
    return out;
}

QList<Finding> problems(QStringView text)
{
    QList<Finding> out;
    Reader reader(text);
    Tag tag;
    while (reader.next(tag))
        for (const Finding &f : tag.findings)
            out.append(f);
    // Stable, so findings that start at the same place keep the order they were read in.
    std::stable_sort(out.begin(), out.end(), [](const Finding &a, const Finding &b) {
        return a.span.start < b.span.start;
    });
    return out;
}

// Collects the plain text between tags and the content inside each tag, and drops empty stretches.
QList<Span> textStretches(QStringView text)
{
    QList<Span> out;
    const auto append = [&out](qsizetype from, qsizetype to) {
        if (to > from)
            out.append({ from, to - from });
    };
    Reader reader(text);
    Tag tag;
    qsizetype pos = 0;
    while (reader.next(tag)) {
        append(pos, tag.whole.start);
        for (const Span &s : tag.content)
            append(s.start, s.end());
        pos = tag.whole.end();
    }
    append(pos, text.size());
    return out;
}

bool isHtmlColor(QStringView text)
{
    // Only six upper-case hexadecimal digits make an HTML colour code.
    if (text.size() != 6)
        return false;
    for (QChar c : text)
        if ((c < u'0' || c > u'9') && (c < u'A' || c > u'F'))
            return false;
    return true;
}

bool isTagColor(QStringView value)
{
    // Six hexadecimal digits of either case, or one of the sixteen HTML colour names in any case.
    if (value.size() == 6 && std::all_of(value.begin(), value.end(), isHex))
        return true;
    return std::any_of(ColorNames.begin(), ColorNames.end(),
                       [value](const char16_t *name) { return is(value, name); });
}

QStringView linkAddress(QStringView address)
{
    const QStringView a = address.trimmed();
    for (const char16_t *scheme : { u"http://", u"https://" }) {
        const QStringView prefix(scheme);
        if (a.startsWith(prefix, Qt::CaseInsensitive) && a.size() > prefix.size()
            && a[prefix.size()] != u'/')
            return a;
    }
    // "mailto:" needs something after it; the trimmed address is returned.
    if (a.startsWith(u"mailto:", Qt::CaseInsensitive) && a.size() > 7)
        return a;
    return {};
}

const QStringList &tagWords()
{
    static const QStringList words = [] {
        QStringList out;
        // Lower-cased and deduplicated, keeping the order of first appearance.
        for (const QString &k : Tags::KeywordList())
            if (!out.contains(k.toLower()))
                out.append(k.toLower());
        return out;
    }();
    return words;
}

QString nearestTagWord(QStringView word)
{
    if (word.size() < 2 || word.size() > LongestWord)
        return {};
    const QString lower = word.toString().toLower();
    // Words of two or three letters allow one edit, longer ones two.
    const int allowed = word.size() >= 4 ? 2 : 1;
    QString best;
    int bestDistance = allowed + 1;
    for (const QString &known : tagWords()) {
        // A length difference above the allowance already takes more edits than allowed, so the
        // distance is not computed.
        if (std::abs(known.size() - word.size()) > allowed)
            continue;
        const int d = distance(lower, known);
        // A distance of zero means the word is already right, so nothing is offered; among equally
        // near words the first in the list wins.
        if (d < bestDistance && d > 0) {
            best = known;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace Grammar

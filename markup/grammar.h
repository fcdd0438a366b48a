#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

// The one reading of the site's markup: a text (the ready text, or one line of
// the page) read into its tags, each with the spans of its parts and the
// problems the site would show wrongly. The preview renders from it, the
// spelling check skips its heads, the editor marks its problems.
namespace Grammar {

enum class Kind {
    LineBreak, // ^br^
    Rule, // ^hr^
    UserLink, // ^u:login^
    RubricLink, // ^rID^
    FileLink, // ^fID^
    ArticleLink, // ^textID^
    Alignment, // ^left^ ^center^ ^right^ ^justify^
    FontStyle, // ^bold^ ... ^n^
    ColorCode, // a colour code standing alone in the text
    Link, // ^url^address^text^
    Image, // ^format[o]ID^title^
    ImageWithWidth, // ^format[o]ID:width^title^
    ImageLink, // ^url^address^format[o]ID^title^
    RunningLine, // ^run:type:background:direction:duration:colour^text^
    LineFormat, // ^alignment:#background:#colour^ and the text after it
    Unknown, // a head no tag has, or one whose closing caret is missing
};

enum class Problem {
    UnclosedHead, // no closing caret before the end
    UnknownTag, // detail: the nearest known tag, "^bold^", or empty
    ContentUnclosed, // a text, title or running text that runs to the end
    ContentRunsOver, // ... that took the opening caret of the next tag: detail is that tag
    StrayCaret, // a caret typed inside a value ended the tag early
    RunValues, // not five values
    RunType,
    RunDirection,
    RunDuration,
    Color, // not an HTML colour code
    LoneColor, // a colour code outside any tag
    LineFormat, // not two colours
    NoId,
    IdNotNumber,
    Width,
    NoLogin,
    EmptyAddress,
    BlankInAddress,
    AddressScheme, // a link's address that is no web or mail address
};

struct Span
{
    qsizetype start = 0;
    qsizetype length = 0;

    qsizetype end() const { return start + length; }
    friend bool operator==(const Span &a, const Span &b)
    {
        return a.start == b.start && a.length == b.length;
    }
};

struct Finding
{
    Problem problem;
    Span span;
    QString detail;

    friend bool operator==(const Finding &a, const Finding &b)
    {
        return a.problem == b.problem && a.span == b.span && a.detail == b.detail;
    }
};

struct Tag
{
    Kind kind = Kind::Unknown;
    Span whole; // from the opening caret to past the last caret the tag takes
    Span head; // the head between its carets, without them
    QString word; // the tag word in lower case: "br", "url", "jpg", "run", "left", ...
    bool original = false; // a picture at its original size ("jpgo")
    // In the order they are written: the login; the ID; the link's address;
    // the picture's ID and width; the running line's five values; the line
    // format's two colours (without '#').
    QVarLengthArray<Span, 5> values;
    // The member's own text the tag carries: a link's text, a picture's title,
    // a running line's text. An image link's picture head is not content.
    QVarLengthArray<Span, 1> content;
    Span picture; // an image link's picture head
    bool complete = true; // false when a caret it needs never came
    QVarLengthArray<Finding, 1> findings;
};

// Reads a text tag by tag, left to right, in time linear in its length.
class Reader
{
public:
    explicit Reader(QStringView text);

    // The next tag, lone colour codes included; false at the end. What lies
    // between two tags is plain text.
    bool next(Tag &tag);

private:
    bool lookForColor(qsizetype to, Tag &tag);
    void readTag(qsizetype open, Tag &tag);
    void readLink(Tag &tag, qsizetype close);
    void readImage(Tag &tag, qsizetype close, QStringView head, qsizetype headStart);
    void readRunningLine(Tag &tag, qsizetype close);
    void readLineFormat(Tag &tag, qsizetype close);
    void readContent(Tag &tag, qsizetype from);
    void unclosed(Tag &tag, qsizetype open);
    static QString suggestion(QStringView head);
    qsizetype caretAfter(qsizetype from) const;

    QStringView m_text;
    qsizetype m_pos = 0;
    qsizetype m_colorScan = 0; // lone colour codes looked for up to here
    qsizetype m_lastTagEnd = -1; // where the last real tag ended, for a stray caret
    qsizetype m_consequenceAt = -1; // a head whose problem another problem explains
    QHash<QString, QString> m_suggested; // short heads and what they were offered
};

// Every tag of the text, in order.
QList<Tag> read(QStringView text);

// A text and every tag of it, as one reading left them: what reads a page
// once hands this on to what would read it again.
struct Reading
{
    QString text;
    QList<Tag> tags;
};

// How many texts have been read since the start (each Reader made counts one):
// the benchmarks and tests count the readings of a page with it.
quint64 readCount();

// Every problem of the text, in order of their spans.
QList<Finding> problems(QStringView text);

// The stretches of the text that are the member's own words rather than
// markup: plain text and the tags' content, in order.
QList<Span> textStretches(QStringView text);

// Six hexadecimal digits, upper case: the form the colour command writes.
bool isHtmlColor(QStringView text);

// A colour a tag takes: six hexadecimal digits in either case, or an HTML colour name.
bool isTagColor(QStringView value);

// A link's address as the site follows it: http://, https:// or mailto:
// with something after it, blanks around it left out; empty for any other.
QStringView linkAddress(QStringView address);

// The tag words of the site, once each, in the keyword list's order with the
// link word after them.
const QStringList &tagWords();

// The known tag word nearest to word (one or two typing slips away), or empty.
QString nearestTagWord(QStringView word);

} // namespace Grammar

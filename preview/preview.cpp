/*
 * Turns a page's ready text, whose tags sit between caret signs, into one self-contained HTML
 * document for the preview. A Renderer walks the text once: body() alternates plain text and tags,
 * tag() sends each head on to style words, links, site links, pictures, running lines or line
 * formats, and anything it cannot parse is written as it was typed, marked as a slip whose title
 * gives the reason in the page's language. All content goes through beginContent(), which opens a
 * line div and a style span only when needed, so the Style, alignment and line colours that the
 * tag handlers leave behind decide each opening tag. document() wraps the body in a page whose
 * content-security policy lets images come only from the image store's origin, with a note at the
 * end when the text or the output was cut.
 */
#include "preview.h"

#include "colorcode.h"
#include "markup.h"
#include "tags.h"

#include <QHash>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace Preview {

namespace {

// The site's look is a plain mobile page; all of it lives here.
const char StyleSheet[] = R"css(
html{background:#fff}
body{margin:0;padding:4px;color:#000;font:14px/1.3 Arial,Helvetica,sans-serif;overflow-wrap:anywhere}
a{color:#00c}
.l{min-height:1.3em}
hr{border:0;border-top:1px solid #999;margin:4px 0}
.slip{text-decoration:underline dotted red;text-decoration-skip-ink:none;text-underline-offset:2px}
.site{color:#00c;text-decoration:underline}
img.pic{max-width:100%;vertical-align:middle}
img.pic.orig{max-width:none}
img.pic::after{content:attr(alt);display:block;position:absolute;left:0;top:0;right:0;bottom:0;
 background:#fff;border:1px solid #999;padding:0 3px;color:#555;font-size:12px}
img.pic{position:relative;min-width:1em;min-height:1.3em}
.nopic{display:inline-block;border:1px solid #999;padding:0 3px;color:#555;font-size:12px}
.run{display:block;overflow:hidden;white-space:nowrap}
.run>span{display:inline-block;animation-timing-function:linear;animation-duration:6s}
.scroll{animation-name:vx-scroll}
.slide.left{animation-name:vx-slide-left;animation-fill-mode:forwards}
.slide.right{animation-name:vx-slide-right;animation-fill-mode:forwards}
.alternate{animation-name:vx-alternate;animation-direction:alternate-reverse}
.alternate.right{animation-direction:alternate}
.scroll.right{animation-direction:reverse}
@keyframes vx-scroll{from{margin-left:100%;transform:none}to{margin-left:0;transform:translateX(-100%)}}
@keyframes vx-slide-left{from{margin-left:100%}to{margin-left:0}}
@keyframes vx-slide-right{from{margin-left:0;transform:translateX(-100%)}to{margin-left:100%;transform:translateX(-100%)}}
@keyframes vx-alternate{from{margin-left:0;transform:none}to{margin-left:100%;transform:translateX(-100%)}}
.blink{animation:vx-blink 1s step-end infinite}
@keyframes vx-blink{50%{visibility:hidden}}
@media (prefers-reduced-motion:reduce){.run>span,.blink{animation:none!important;margin-left:0!important;transform:none!important}}
.cut{margin-top:8px;border-top:1px solid #ccc;color:#666;font-size:12px}
)css";

// The texts of one language: the words shown for site links and pictures, the note under a cut
// page, and the titles of the slips.
struct Texts
{
    const char *rubric, *file, *article, *member;
    const char *notShown;
    const char *unclosed, *unknown, *loneColour, *address, *noId, *runValues, *width;
};

const Texts Russian = {
    "рубрика", "файл", "статья", "Страница пользователя на сайте",
    "Дальше страница не показана: просмотр показывает её первые 256 КБ.",
    "Нет закрывающего знака ^", "Неизвестный тег", "Код цвета вне тега",
    "Ссылка бывает только на http, https или mailto", "Нет ID",
    "Бегущей строке нужны пять значений через двоеточие", "Ширина не число",
};
const Texts Ukrainian = {
    "рубрика", "файл", "стаття", "Сторінка користувача на сайті",
    "Далі сторінку не показано: перегляд показує її перші 256 КБ.",
    "Немає закривального знака ^", "Невідомий тег", "Код кольору поза тегом",
    "Посилання буває лише на http, https або mailto", "Немає ID",
    "Рядку, що біжить, потрібні п'ять значень через двокрапку", "Ширина не число",
};
const Texts English = {
    "rubric", "file", "article", "The member's page on the site",
    "The rest of the page is not shown: the preview shows its first 256 KB.",
    "No closing ^", "Unknown tag", "Colour code outside a tag",
    "Links go to http, https or mailto only", "No ID",
    "A running line takes five values separated by colons", "The width is not a number",
};

// Any language other than "en" and "uk", the empty one included, gets the Russian texts.
const Texts &textsFor(const QString &language)
{
    if (language == QLatin1String("en"))
        return English;
    if (language == QLatin1String("uk"))
        return Ukrainian;
    return Russian;
}

// Copies the text in runs between the characters it replaces, so a text without any is appended in
// one piece. The first test skips everything above '>', which is above all six replaced
// characters; a NUL becomes U+FFFD. For example "a<b" becomes "a&lt;b".
void appendEscaped(QString &out, QStringView text)
{
    qsizetype done = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c > '>' || (c != '&' && c != '<' && c != '>' && c != '"' && c != '\'' && c != 0))
            continue;
        out += text.sliced(done, i - done);
        switch (c) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        default: out += QChar(0xFFFD); break;
        }
        done = i + 1;
    }
    out += text.sliced(done);
}

QString escaped(QStringView text)
{
    QString out;
    appendEscaped(out, text);
    return out;
}

// A colour value safe to put into a style: six hex digits, or a colour word.
QString cssColour(QStringView value)
{
    // all() is true for an empty value, so the colour-word case must check for emptiness itself.
    const auto all = [value](auto test) {
        for (QChar c : value)
            if (!test(c.unicode()))
                return false;
        return true;
    };
    const auto isHex = [](char16_t c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    };
    const auto isLetter = [](char16_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    // For example "ff00AA" becomes "#ff00AA", "red" stays "red", and "#fff" gives an empty string,
    // which the callers take as no colour and leave the property out.
    if (value.size() == 6 && all(isHex))
        return u'#' + value.toString();
    if (!value.isEmpty() && value.size() <= 20 && all(isLetter))
        return value.toString();
    return {};
}

// What the colour command inserts: six upper-case hex digits. A number of six
// digits is more likely a number, so black's code alone stands for them.
bool isColourCode(QStringView word)
{
    // Any character at or above 'A' is a letter among hex digits, so "12AB34" counts if
    // ColorCode::isHtml accepts it, while "123456" does not.
    if (!ColorCode::isHtml(word))
        return false;
    return word == u"000000" || std::any_of(word.begin(), word.end(), [](QChar c) { return c >= u'A'; });
}

// The image store as a policy source: scheme, host and port, nothing else.
QString storeOrigin(const QString &store)
{
    // The path, query, user and fragment are dropped; port() is -1 when no port is given, so then
    // no colon is added. An empty result makes the policy's img-src 'none' and every picture a
    // placeholder.
    const QUrl url(store, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        return {};
    QString origin = scheme + QStringLiteral("://") + url.host(QUrl::FullyEncoded);
    if (url.port() > 0)
        origin += u':' + QString::number(url.port());
    return origin;
}

// The tag words that act alone, without values; N ends the styles and the alignment.
enum class Word {
    Br, Hr, Left, Center, Right, Justify,
    Bolder, Bold, Lighter, Normal, Italic, Underline, LineThrought, Overline, Blink,
    Serif, Arial, N,
};

// Keys are lower-case: tag() lowers the head before the lookup, so the words are matched in any
// case.
const QHash<QString, Word> &words()
{
    static const QHash<QString, Word> map = {
        { QStringLiteral("br"), Word::Br },           { QStringLiteral("hr"), Word::Hr },
        { QStringLiteral("left"), Word::Left },       { QStringLiteral("center"), Word::Center },
        { QStringLiteral("right"), Word::Right },     { QStringLiteral("justify"), Word::Justify },
        { QStringLiteral("bolder"), Word::Bolder },   { QStringLiteral("bold"), Word::Bold },
        { QStringLiteral("lighter"), Word::Lighter }, { QStringLiteral("normal"), Word::Normal },
        { QStringLiteral("italic"), Word::Italic },   { QStringLiteral("underline"), Word::Underline },
        { QStringLiteral("line-throught"), Word::LineThrought },
        { QStringLiteral("overline"), Word::Overline }, { QStringLiteral("blink"), Word::Blink },
        { QStringLiteral("serif"), Word::Serif },     { QStringLiteral("arial"), Word::Arial },
        { QStringLiteral("n"), Word::N },
    };
    return map;
}

// The character formatting that the style words set and that holds until N; equal styles share one
// span.
struct Style
{
    QString weight;   // bolder, bold, lighter, normal
    bool italic = false;
    // Set by the word "normal" so that the span writes font-style:normal.
    bool normalStyle = false;
    bool underline = false, overline = false, lineThrough = false, blink = false;
    QString family;

    bool operator==(const Style &o) const
    {
        return weight == o.weight && italic == o.italic && normalStyle == o.normalStyle
                && underline == o.underline && overline == o.overline
                && lineThrough == o.lineThrough && blink == o.blink && family == o.family;
    }
    // A plain style opens no span at all.
    bool isPlain() const { return *this == Style(); }

    // Blink goes in as a class, because it is an animation in the style sheet; the rest is an
    // inline style. Underline with overline, for example, gives "text-decoration:underline
    // overline;".
    void appendOpenTag(QString &out) const
    {
        out += QLatin1String(blink ? "<span class=\"blink\"" : "<span");
        const bool decorated = underline || overline || lineThrough;
        if (weight.isEmpty() && !italic && !normalStyle && !decorated && family.isEmpty()) {
            out += u'>';
            return;
        }
        out += QLatin1String(" style=\"");
        if (!weight.isEmpty())
            out += QLatin1String("font-weight:") + weight + u';';
        if (italic)
            out += QLatin1String("font-style:italic;");
        else if (normalStyle)
            out += QLatin1String("font-style:normal;");
        if (decorated) {
            out += QLatin1String("text-decoration:");
            const char *sep = "";
            for (auto [on, name] : { std::pair { underline, "underline" }, std::pair { overline, "overline" },
                                     std::pair { lineThrough, "line-through" } }) {
                if (on) {
                    out += QLatin1String(sep) + QLatin1String(name);
                    sep = " ";
                }
            }
            out += u';';
        }
        if (!family.isEmpty())
            out += QLatin1String("font-family:") + family + u';';
        out += QLatin1String("\">");
    }
};

// Used once for each render. m_text is a view into the text passed in and m_options a reference to
// the options, so a Renderer must not outlive either; render() uses a temporary.
class Renderer
{
public:
    // Only the first ShownChars characters are parsed. m_truncated holds whether more of the page
    // exists; m_cut starts from it and becomes true as well when body() runs over the HTML budget.
    Renderer(const QString &text, const Options &options)
        : m_text(QStringView(text).left(qMin(text.size(), ShownChars)))
        , m_options(options)
        , m_t(textsFor(options.language))
        , m_store(storeOrigin(options.imageStore))
        , m_truncated(options.moreFollows || text.size() > ShownChars)
        , m_cut(m_truncated)
    {
    }

    // body() must run before the note is added, because it can set m_cut.
    QString document()
    {
        body();
        // No scripts, frames, fonts or forms; inline styles are allowed, since the stylesheet and
        // the spans use them.
        const QString policy = QStringLiteral("default-src 'none'; img-src ")
                + (m_store.isEmpty() ? QStringLiteral("'none'") : m_store)
                + QStringLiteral("; style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'");
        QString doc;
        // The head and the stylesheet take a few kilobytes on top of the body.
        doc.reserve(m_out.size() + 4096);
        doc += QStringLiteral("<!DOCTYPE html><html lang=\"") + escaped(m_options.language)
                + QStringLiteral("\"><head><meta charset=\"utf-8\">"
                                 "<meta http-equiv=\"Content-Security-Policy\" content=\"")
                + policy
                + QStringLiteral("\"><meta name=\"viewport\" content=\"width=device-width\"><style>")
                + QLatin1String(StyleSheet) + QStringLiteral("</style></head><body>") + m_out;
        if (m_cut)
            doc += QStringLiteral("<p class=\"cut\">") + QString::fromUtf8(m_t.notShown)
                    + QStringLiteral("</p>");
        doc += QStringLiteral("</body></html>");
        return doc;
    }

private:
    // The budget is checked only before each piece of text and tag, so the output can pass
    // htmlBudget by what one step writes before the cut.
    void body()
    {
        const qsizetype end = m_text.size();
        m_out.reserve(qMin(end * 2, m_options.htmlBudget + 4096));
        qsizetype pos = 0;
        while (pos < end) {
            if (m_out.size() > m_options.htmlBudget) {
                m_cut = true;
                break;
            }
            const qsizetype open = m_text.indexOf(u'^', pos);
            if (open < 0) {
                text(pos, end);
                break;
            }
            text(pos, open);
            // A caret exactly at a tag's opening sign is marked before the tag's own output.
            caretMark(open);
            pos = tag(open);
        }
        // Marks a caret at the very end, or one that sat inside the last tag; closing the line
        // without keeping it drops no empty div when nothing is open.
        caretMark(end);
        closeLine(false);
    }

    // The next caret after `from`, or -1.
    qsizetype caretAfter(qsizetype from) const { return m_text.indexOf(u'^', from); }

    // Parses the tag at `open` and returns where the text goes on.
    qsizetype tag(qsizetype open)
    {
        // For example "^br^" has its closing caret at open + 3 and the head "br"; text goes on
        // after the closing caret.
        const qsizetype close = caretAfter(open + 1);
        if (close < 0)
            return unclosed(open);
        const QStringView head = m_text.sliced(open + 1, close - open - 1);
        const auto is = [head](const char16_t *prefix) {
            return head.startsWith(QStringView(prefix), Qt::CaseInsensitive);
        };

        // The longest tag word has 13 letters.
        if (head.size() <= 13) {
            const QString lower = head.toString().toLower();
            const auto word = words().constFind(lower);
            if (word != words().cend()) {
                apply(*word);
                return close + 1;
            }
            if (lower == u"url")
                return link(open, close);
            // "F7" becomes "f7": a link to file 7. "text" without digits matches with an empty id,
            // which siteLink() writes as a no-ID slip.
            static const QRegularExpression idLink(QStringLiteral("^(r|f|text)([0-9]*)$"));
            if (is(u"r") || is(u"f") || is(u"text")) {
                if (const auto m = idLink.match(lower); m.hasMatch()) {
                    const QString kind = m.captured(1);
                    const char *name = kind == u"r" ? m_t.rubric : kind == u"f" ? m_t.file : m_t.article;
                    return siteLink(open, close, QString::fromUtf8(name), m.captured(2), QString());
                }
            }
        }
        // The id is what follows "u:", in its typed case; the link shows the id alone, with the
        // member's-page text as its title.
        if (is(u"u:"))
            return siteLink(open, close, QString(), head.mid(2), QString::fromUtf8(m_t.member));
        if (is(u"run:"))
            return runningLine(open, close, head.mid(4));
        if (isImageHead(head))
            return image(open, close, head, QString());
        // For example "center:#FF0000:#white" gives center, "#FF0000" and "white"; a colour that
        // cssColour() rejects is left out of the line's style.
        static const QRegularExpression lineFormat(
                QStringLiteral("^(left|center|right|justify):#([^:]*):#(.*)$"),
                QRegularExpression::CaseInsensitiveOption);
        // Most heads have no ":#", so the expression runs only for the ones that might match.
        if (head.contains(u":#")) {
            if (const auto m = lineFormat.match(head); m.hasMatch()) {
                formatLine(m.captured(1).toLower(), cssColour(m.capturedView(2)),
                           cssColour(m.capturedView(3)));
                return close + 1;
            }
        }
        // The whole tag, both carets included, is shown as typed and marked; the text goes on
        // after it.
        slip(open, close + 1, QString::fromUtf8(m_t.unknown));
        return close + 1;
    }

    static const QRegularExpression &imageHeadPattern()
    {
        // Group 1 is the type, group 2 an "o" for the picture at its own size, group 3 the id
        // digits, group 4 the width after a colon. "jpgo15:200" gives an original-size picture 15
        // at width 200.
        static const QRegularExpression re(QStringLiteral("^(jpg|jpeg|gif|png)(o?)([0-9]*)(?::(.*))?$"),
                                           QRegularExpression::CaseInsensitiveOption);
        return re;
    }
    static bool isImageHead(QStringView head)
    {
        // The length and first-letter test spares the expression for most heads.
        if (head.size() < 3)
            return false;
        const char16_t first = head[0].toLower().unicode();
        return (first == 'j' || first == 'g' || first == 'p') && imageHeadPattern().match(head).hasMatch();
    }

    // A tag whose last caret is missing: what follows shows as typed.
    qsizetype unclosed(qsizetype open)
    {
        // A tag the cut went through is not a slip: the rest is not shown.
        if (m_truncated)
            return m_text.size();
        // The marked part ends at the first space, so the rest reads as text.
        qsizetype end = open + 1;
        // The marked part holds at most 64 characters, the caret included. "^bold text" marks
        // "^bold" and shows " text" as plain text.
        while (end < m_text.size() && !m_text[end].isSpace() && end - open < 64)
            ++end;
        slip(open, end, QString::fromUtf8(m_t.unclosed));
        return end;
    }

    // The form is ^url^ADDRESS^TEXT^: three carets after the opening one, and a missing one makes
    // the whole tag unclosed.
    qsizetype link(qsizetype open, qsizetype close)
    {
        const qsizetype afterAddress = caretAfter(close + 1);
        if (afterAddress < 0)
            return unclosed(open);
        const qsizetype afterText = caretAfter(afterAddress + 1);
        if (afterText < 0)
            return unclosed(open);
        const QStringView address = m_text.sliced(close + 1, afterAddress - close - 1);
        const QStringView label = m_text.sliced(afterAddress + 1, afterText - afterAddress - 1);
        const QString href = safeAddress(address);

        // The picture-link form: the link text is a picture's head, then its title.
        if (isImageHead(label)) {
            // The picture-link form needs one more caret, after the picture's title.
            if (caretAfter(afterText + 1) < 0)
                return unclosed(open);
            if (href.isEmpty()) {
                // A rejected address marks the whole tag through the title's closing caret.
                slip(open, caretAfter(afterText + 1) + 1, QString::fromUtf8(m_t.address));
                return caretAfter(afterText + 1) + 1;
            }
            return image(open, afterText, label, href);
        }
        if (href.isEmpty()) {
            slip(open, afterText + 1, QString::fromUtf8(m_t.address));
            return afterText + 1;
        }
        beginContent();
        m_out += QLatin1String("<a href=\"");
        appendEscaped(m_out, href);
        m_out += QLatin1String("\">");
        appendEscaped(m_out, label);
        m_out += QLatin1String("</a>");
        return afterText + 1;
    }

    // Web and mail addresses only. The address goes into the page as typed,
    // escaped: the browser parses it as the site's would.
    static QString safeAddress(QStringView address)
    {
        const QStringView a = address.trimmed();
        for (const char16_t *scheme : { u"http://", u"https://" }) {
            const QStringView prefix(scheme);
            if (a.startsWith(prefix, Qt::CaseInsensitive) && a.size() > prefix.size()
                && a[prefix.size()] != u'/')
                return a.toString();
        }
        if (a.startsWith(u"mailto:", Qt::CaseInsensitive) && a.size() > 7)
            return a.toString();
        return {};
    }

    // A link within the site, whose address the preview does not know: shown, not followed.
    qsizetype siteLink(qsizetype open, qsizetype close, const QString &kind, QStringView id,
                       const QString &hint)
    {
        // A tag with no id is marked rather than shown as a link to nothing.
        if (id.isEmpty()) {
            slip(open, close + 1, QString::fromUtf8(m_t.noId));
            return close + 1;
        }
        // With a kind it shows, for example, "rubric 12"; the title is the hint when there is one,
        // otherwise the shown text.
        const QString shown = kind.isEmpty() ? id.toString() : kind + u' ' + id.toString();
        inlineHtml(QStringLiteral("<span class=\"site\" title=\"")
                   + escaped(hint.isEmpty() ? shown : hint) + QStringLiteral("\">") + escaped(shown)
                   + QStringLiteral("</span>"));
        return close + 1;
    }

    // The picture's head ends at `close`; its title follows. With an address,
    // the picture is that link. The whole tag starts at `tagStart`.
    qsizetype image(qsizetype tagStart, qsizetype close, QStringView head, const QString &href)
    {
        // The title runs from the head's closing caret to the next one.
        const qsizetype afterTitle = caretAfter(close + 1);
        if (afterTitle < 0)
            return unclosed(tagStart);
        const auto m = imageHeadPattern().match(head);
        const bool original = !m.capturedView(2).isEmpty();
        const QStringView id = m.capturedView(3);
        // A colon with nothing after it still counts as a width, so "jpg12:" is a width slip while
        // "jpg12" has no width.
        const bool hasWidth = m.capturedStart(4) >= 0;
        const QStringView width = m.capturedView(4);
        const QStringView title = m_text.sliced(close + 1, afterTitle - close - 1);
        if (id.isEmpty()) {
            slip(tagStart, afterTitle + 1, QString::fromUtf8(m_t.noId));
            return afterTitle + 1;
        }
        // The width is refused when it is empty, not a number, or longer than five characters.
        if (hasWidth && (width.isEmpty() || !Markup::IsNumber(width) || width.size() > 5)) {
            slip(tagStart, afterTitle + 1, QString::fromUtf8(m_t.width));
            return afterTitle + 1;
        }
        const QString address = m_store.isEmpty()
                ? QString()
                : Tags::imagePreviewAddress(m_options.imageStore, id.toString());
        QString html;
        // Without an address from the store the picture becomes a grey box showing its title, or
        // its head when there is none.
        if (address.isEmpty()) {
            html = QStringLiteral("<span class=\"nopic\" title=\"") + escaped(head) + QStringLiteral("\">")
                    + (title.isEmpty() ? escaped(head) : escaped(title)) + QStringLiteral("</span>");
        } else {
            // The alt text falls back to the head so an empty title still leaves a readable
            // placeholder.
            html = QStringLiteral("<img class=\"pic") + (original ? QStringLiteral(" orig") : QString())
                    + QStringLiteral("\" src=\"") + escaped(address)
                    + QStringLiteral("\" alt=\"") + escaped(title.isEmpty() ? head : title)
                    + QStringLiteral("\" title=\"") + escaped(title) + u'"'
                    + (hasWidth ? QStringLiteral(" width=\"") + width.toString() + u'"' : QString())
                    + u'>';
        }
        if (!href.isEmpty())
            html = QStringLiteral("<a href=\"") + escaped(href) + QStringLiteral("\">") + html
                    + QStringLiteral("</a>");
        inlineHtml(html);
        return afterTitle + 1;
    }

    qsizetype runningLine(qsizetype open, qsizetype close, QStringView values)
    {
        const qsizetype afterText = caretAfter(close + 1);
        if (afterText < 0)
            return unclosed(open);
        // Five values: type, background, direction, loop count and text colour.
        // "slide:FFFF00:right:3:black" slides to the right three times in black on #FFFF00.
        const QList<QStringView> v = values.split(u':');
        if (v.size() != 5) {
            slip(open, afterText + 1, QString::fromUtf8(m_t.runValues));
            return afterText + 1;
        }
        const QString type = v[0].toString().toLower();
        // Any type other than slide or alternate scrolls, and any direction other than right goes
        // left.
        const QString kind = type == u"slide" || type == u"alternate" ? type : QStringLiteral("scroll");
        const QString direction = v[2].compare(u"right", Qt::CaseInsensitive) == 0
                ? QStringLiteral("right") : QStringLiteral("left");
        bool number = false;
        const int loops = v[3].toInt(&number);
        // A count that is not a number, or not above zero, loops without end; larger counts are
        // capped at 1000.
        const QString count = number && loops > 0 ? QString::number(qMin(loops, 1000))
                                                  : QStringLiteral("infinite");
        QString boxStyle;
        if (const QString bg = cssColour(v[1]); !bg.isEmpty())
            boxStyle += QStringLiteral("background:") + bg + u';';
        if (const QString fg = cssColour(v[4]); !fg.isEmpty())
            boxStyle += QStringLiteral("color:") + fg + u';';
        beginContent();
        m_out += QLatin1String("<span class=\"run\"");
        if (!boxStyle.isEmpty())
            m_out += QLatin1String(" style=\"") + boxStyle + u'"';
        m_out += QLatin1String("><span class=\"") + kind + u' ' + direction
                + QLatin1String("\" style=\"animation-iteration-count:") + count + QLatin1String("\">");
        // The running text lies between the head's closing caret and the next one.
        appendEscaped(m_out, m_text.sliced(close + 1, afterText - close - 1));
        m_out += QLatin1String("</span></span>");
        return afterText + 1;
    }

    // Style words only change the state; the next content opens a span for it.
    void apply(Word word)
    {
        switch (word) {
        case Word::Br:
            newLine();
            break;
        case Word::Hr:
            // A rule closes the line without keeping it empty, and the line after it takes the
            // lasting alignment.
            closeLine(false);
            m_lineAlign = m_align;
            m_out += QStringLiteral("<hr>");
            break;
        case Word::Left: align(QStringLiteral("left")); break;
        case Word::Center: align(QStringLiteral("center")); break;
        case Word::Right: align(QStringLiteral("right")); break;
        case Word::Justify: align(QStringLiteral("justify")); break;
        case Word::Bolder: m_style.weight = QStringLiteral("bolder"); break;
        case Word::Bold: m_style.weight = QStringLiteral("bold"); break;
        case Word::Lighter: m_style.weight = QStringLiteral("lighter"); break;
        case Word::Normal:
            // Clears italic and sets the weight; the decorations, blink and family stay.
            m_style.weight = QStringLiteral("normal");
            m_style.italic = false;
            m_style.normalStyle = true;
            break;
        case Word::Italic: m_style.italic = true; break;
        case Word::Underline: m_style.underline = true; break;
        case Word::LineThrought: m_style.lineThrough = true; break;
        case Word::Overline: m_style.overline = true; break;
        case Word::Blink: m_style.blink = true; break;
        case Word::Serif: m_style.family = QStringLiteral("serif"); break;
        case Word::Arial: m_style.family = QStringLiteral("Arial,sans-serif"); break;
        case Word::N:
            // Ends every style now; the alignment from the next line on.
            m_style = Style();
            m_align.clear();
            break;
        }
    }

    // An alignment word holds for the line it starts; one in the middle of a
    // line starts a new line, as a block on the site would.
    void align(const QString &how)
    {
        // "^center^" at the start of a line just sets its alignment; after content it first ends
        // the line.
        if (m_lineHasContent)
            newLine();
        m_align = how;
        m_lineAlign = how;
    }

    // Like align(), but only for the line it starts: the colours are cleared when the line closes,
    // and m_align is left alone.
    void formatLine(const QString &how, const QString &background, const QString &colour)
    {
        if (m_lineHasContent)
            newLine();
        m_lineAlign = how;
        m_lineBackground = background;
        m_lineColour = colour;
    }

    // A break: even an empty line keeps its height.
    void newLine()
    {
        // Keeping the line opens it first when nothing is open, so two breaks in a row leave an
        // empty div with the line's minimum height.
        closeLine(true);
        m_lineAlign = m_align;
    }

    void openLine()
    {
        // Called before every piece of content and every caret marker, so the div is written once,
        // with the line's values as they are at the first content.
        if (m_lineOpen)
            return;
        if (m_lineAlign.isEmpty() && m_lineBackground.isEmpty() && m_lineColour.isEmpty()) {
            m_out += QLatin1String("<div class=\"l\">");
        } else {
            m_out += QLatin1String("<div class=\"l\" style=\"");
            if (!m_lineAlign.isEmpty())
                m_out += QLatin1String("text-align:") + m_lineAlign + u';';
            if (!m_lineBackground.isEmpty())
                m_out += QLatin1String("background:") + m_lineBackground + u';';
            if (!m_lineColour.isEmpty())
                m_out += QLatin1String("color:") + m_lineColour + u';';
            m_out += QLatin1String("\">");
        }
        m_lineOpen = true;
    }

    void closeLine(bool keepEmpty)
    {
        if (keepEmpty)
            openLine();
        if (m_lineOpen) {
            // The span closes inside the line, so spans never cross lines; the next content opens
            // a new one if the style is not plain.
            closeSpan();
            m_out += QLatin1String("</div>");
        }
        m_lineOpen = false;
        m_lineHasContent = false;
        // The alignment is not reset here: each caller sets m_lineAlign for the next line.
        m_lineBackground.clear();
        m_lineColour.clear();
    }

    void closeSpan()
    {
        if (m_spanOpen)
            m_out += QLatin1String("</span>");
        m_spanOpen = false;
    }

    // Opens the line and the span of the current style for content.
    void beginContent()
    {
        openLine();
        // The open span is reused while the style is unchanged. "^bold^a^italic^b" puts "a" in a
        // bold span, then closes it and opens a bold italic span for "b".
        if (m_spanOpen && !(m_spanStyle == m_style))
            closeSpan();
        if (!m_spanOpen && !m_style.isPlain()) {
            m_style.appendOpenTag(m_out);
            m_spanStyle = m_style;
            m_spanOpen = true;
        }
        m_lineHasContent = true;
    }

    void inlineHtml(const QString &html)
    {
        beginContent();
        m_out += html;
    }

    // Plain text, with lone colour codes marked.
    void text(qsizetype from, qsizetype to)
    {
        if (from >= to)
            return;
        // A caret strictly inside the run splits it, so the marker lands exactly between the two
        // halves.
        if (m_options.caret > from && m_options.caret < to) {
            text(from, m_options.caret);
            caretMark(m_options.caret);
            text(m_options.caret, to);
            return;
        }
        caretMark(from);
        beginContent();
        // Lone colour codes: six upper-case hex digits between delimiters.
        const QStringView part = m_text.sliced(from, to - from);
        const auto hex = [](QChar c) {
            return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
        };
        qsizetype done = 0;
        qsizetype i = 0;
        while (i < part.size()) {
            if (!hex(part[i])) {
                ++i;
                continue;
            }
            qsizetype end = i + 1;
            while (end < part.size() && hex(part[end]))
                ++end;
            // The run must be exactly six digits, with a delimiter or either end of this piece on
            // both sides: in "x FF0000 y" the code is marked, in "1234567" nothing is.
            if (end - i == 6 && (i == 0 || Markup::IsDelimiter(part[i - 1]))
                && (end == part.size() || Markup::IsDelimiter(part[end]))
                && isColourCode(part.sliced(i, 6))) {
                appendEscaped(m_out, part.sliced(done, i - done));
                m_out += QLatin1String("<span class=\"slip\" title=\"")
                        + QString::fromUtf8(m_t.loneColour) + QLatin1String("\">")
                        + part.sliced(i, 6).toString() + QLatin1String("</span>");
                done = end;
            }
            i = end;
        }
        appendEscaped(m_out, part.sliced(done));
    }

    // The typed text from `from` up to `to` is shown escaped, with the reason as the span's title.
    void slip(qsizetype from, qsizetype to, const QString &why)
    {
        beginContent();
        m_out += QLatin1String("<span class=\"slip\" title=\"");
        appendEscaped(m_out, why);
        m_out += QLatin1String("\">");
        appendEscaped(m_out, m_text.sliced(from, to - from));
        m_out += QLatin1String("</span>");
    }

    void caretMark(qsizetype at)
    {
        // Marks once at most. A caret at or before `at` is marked here, so a caret inside a tag is
        // marked at the first point checked after the tag.
        if (m_caretMarked || m_options.caret < 0 || m_options.caret > at)
            return;
        m_caretMarked = true;
        // The marker always sits inside a line div, even before any content.
        openLine();
        m_out += QStringLiteral("<span id=\"") + caretId() + QStringLiteral("\"></span>");
    }

    const QStringView m_text;
    const Options &m_options;
    const Texts &m_t;
    const QString m_store;
    const bool m_truncated;
    // The page is cut when the text was truncated or when body() passed the HTML budget.
    bool m_cut;
    QString m_out;

    Style m_style;
    Style m_spanStyle;
    bool m_spanOpen = false;
    // The lasting alignment, which m_lineAlign takes at each new line and N clears.
    QString m_align; // from the alignment words, for each new line
    // The values of the line being written: align and line format set them, and the colours end
    // when the line closes.
    QString m_lineAlign, m_lineBackground, m_lineColour;
    bool m_lineOpen = false;
    bool m_lineHasContent = false;
    bool m_caretMarked = false;
};

} // namespace

QString render(const QString &readyText, const Options &options)
{
    return Renderer(readyText, options).document();
}

// "en_GB" gives "en", "uk_UA" gives "uk", and anything else, the empty locale included, gives
// "ru", matching textsFor().
QString languageOf(const QString &locale)
{
    const QString name = locale.toLower();
    if (name.startsWith(u"en"))
        return QStringLiteral("en");
    if (name.startsWith(u"uk"))
        return QStringLiteral("uk");
    return QStringLiteral("ru");
}

} // namespace Preview

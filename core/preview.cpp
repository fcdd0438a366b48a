/*
 * Turns the ready page text into one HTML document that looks like the site's mobile page.
 * Renderer walks the tags, taken from the caller's list or read afresh with Grammar::Reader, and
 * writes the plain text between tags through text() and each tag through render(). Output state is
 * shared by these calls: openLine() opens a line div only when it is first needed, beginContent()
 * opens a style span inside it, and closeLine() closes the span before the div so the two nest.
 * Growth is checked through overBudget(), which sets m_cut so that document() adds the notice that
 * part of the page is not shown.
 */
#include "preview.h"

#include "catalogue.h"
#include "grammar.h"
#include "problemtext.h"
#include "tags.h"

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
.slip{outline:1px dotted red;outline-offset:1px;text-decoration:underline dotted red;text-decoration-skip-ink:none;text-underline-offset:2px}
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

// Copies runs that need no escaping as whole slices and escapes the five markup characters. A NUL
// becomes U+FFFD. For example, "a<b" gives "a&lt;b".
void appendEscaped(QString &out, QStringView text)
{
    qsizetype done = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Every escaped character is at or below '>', so one comparison passes most text through
        // at once.
        if (c > '>' || (c != '&' && c != '<' && c != '>' && c != '"' && c != '\'' && c != 0))
            continue;
        // Flushes the unescaped run before the current character, then writes that character's
        // replacement.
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

// A colour the grammar takes, as a style writes it; empty for any other.
QString cssColor(QStringView value)
{
    // A value the grammar rejects gives an empty result, and callers then leave out the style
    // property.
    if (!Grammar::isTagColor(value))
        return {};
    // No colour name is six hexadecimal digits.
    const bool code = value.size() == 6 && std::all_of(value.begin(), value.end(), [](QChar c) {
                          return c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f');
                      });
    // For example, "FF00AA", if the grammar takes it, becomes "#FF00AA", and a name such as "Red"
    // becomes "red".
    return code ? u'#' + value.toString() : value.toString().toLower();
}

// The image store as a policy source: scheme, host and port, nothing else.
QString storeOrigin(const QString &store)
{
    // StrictMode rejects a malformed store. The result feeds both the page's img-src policy and
    // the choice to show picture boxes instead of images.
    const QUrl url(store, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        return {};
    QString origin = scheme + QStringLiteral("://") + url.host(QUrl::FullyEncoded);
    // QUrl::port() gives -1 when no port is written, so only an explicit port is added after a
    // colon. A path or query in the store is dropped.
    if (url.port() > 0)
        origin += u':' + QString::number(url.port());
    return origin;
}

// The current text style that the font style words build up. Equal styles share one span, and a
// change closes the span at the next piece of content.
struct Style
{
    QString weight; // bolder, bold, lighter, normal
    bool italic = false;
    bool normalStyle = false;
    bool underline = false, overline = false, lineThrough = false, blink = false;
    QString family;

    bool operator==(const Style &o) const
    {
        return weight == o.weight && italic == o.italic && normalStyle == o.normalStyle
                && underline == o.underline && overline == o.overline
                && lineThrough == o.lineThrough && blink == o.blink && family == o.family;
    }
    // True for the default style. Such text gets no span at all.
    bool isPlain() const { return *this == Style(); }

    void appendOpenTag(QString &out) const
    {
        // Blink is a class and not an inline style, so the stylesheet's reduced-motion rule can
        // turn it off.
        out += QLatin1String(blink ? "<span class=\"blink\"" : "<span");
        const bool decorated = underline || overline || lineThrough;
        // With blink alone, this writes a bare span with only the class.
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
            // Joins the set decorations with single spaces. For example, underline and
            // line-through give "text-decoration:underline line-through;".
            for (auto [on, name] :
                 { std::pair{ underline, "underline" }, std::pair{ overline, "overline" },
                   std::pair{ lineThrough, "line-through" } }) {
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

// Problems after which the site cannot show the tag: its text shows as typed.
bool breaksTheTag(Grammar::Problem p)
{
    using Grammar::Problem;
    // These tags are written as their raw text inside a slip mark. Any other finding still renders
    // the tag and only wraps it in a mark.
    switch (p) {
    case Problem::UnclosedHead:
    case Problem::UnknownTag:
    case Problem::ContentUnclosed:
    case Problem::StrayCaret:
    case Problem::RunValues:
    case Problem::LineFormat:
    case Problem::NoId:
    case Problem::IdNotNumber:
    case Problem::Width:
    case Problem::NoLogin:
    case Problem::EmptyAddress:
    case Problem::AddressScheme:
    case Problem::LoneColor: return true;
    default: return false;
    }
}

// An attribute repeats a value of the page; a long one says no more for its length.
constexpr qsizetype LongestAttribute = 256;

// Builds the document in one pass over m_text. m_text and m_options point into the caller's
// objects, so a Renderer must not outlive the text and options it was given, as in render().
class Renderer
{
public:
    // The text is viewed up to ShownChars. m_cut starts true when the text is truncated, so the
    // notice appears even if the budget is never reached.
    Renderer(const QString &text, const Options &options)
        : m_text(QStringView(text).left(qMin(text.size(), ShownChars))), m_options(options),
          m_store(storeOrigin(options.imageStore)),
          m_truncated(options.moreFollows || text.size() > ShownChars), m_cut(m_truncated)
    {
    }

    QString document()
    {
        // The body comes first. The head is built afterwards so that the whole document can be
        // sized around m_out.
        body();
        // With no usable store, images are refused as well, and the only source allowed is inline
        // style.
        const QString policy =
                QStringLiteral("default-src 'none'; img-src ")
                + (m_store.isEmpty() ? QStringLiteral("'none'") : m_store)
                + QStringLiteral(
                        "; style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'");
        QString doc;
        doc.reserve(m_out.size() + 4096);
        doc += QStringLiteral("<!DOCTYPE html><html lang=\"") + escaped(m_options.language)
                + QStringLiteral("\"><head><meta charset=\"utf-8\">"
                                 "<meta http-equiv=\"Content-Security-Policy\" content=\"")
                + policy
                + QStringLiteral(
                        "\"><meta name=\"viewport\" content=\"width=device-width\"><style>")
                + QLatin1String(StyleSheet) + QStringLiteral("</style></head><body>") + m_out;
        // ShownChars / 1024 gives the kilobytes shown, 256 with the current constant.
        if (m_cut)
            doc += QStringLiteral("<p class=\"cut\">")
                    + escaped(Catalogue::text("PreviewNotShown").arg(ShownChars / 1024))
                    + QStringLiteral("</p>");
        doc += QStringLiteral("</body></html>");
        return doc;
    }

private:
    // Once the output passes htmlBudget, this marks the document as cut and returns true. Every
    // caller stops adding content when it does.
    bool overBudget()
    {
        if (m_out.size() > m_options.htmlBudget)
            m_cut = true;
        return m_cut && m_out.size() > m_options.htmlBudget;
    }

    void body()
    {
        const qsizetype end = m_text.size();
        // Reserves about twice the text, but never more than the budget plus head room.
        m_out.reserve(qMin(end * 2, m_options.htmlBudget + 4096));
        qsizetype pos = 0;
        // Writes the text before a tag, places the caret if it falls in that text, moves pos past
        // the tag, and then renders the tag. A false result stops the walk.
        const auto each = [&](const Grammar::Tag &tag) {
            text(pos, tag.whole.start);
            if (overBudget())
                return false;
            caretMark(tag.whole.start);
            pos = tag.whole.end();
            return render(tag);
        };
        // Tags read over more than the text shown would differ at the cut.
        if (m_options.tags && !m_truncated) {
            for (const Grammar::Tag &tag : *m_options.tags)
                if (overBudget() || !each(tag))
                    break;
        } else {
            // Reads only the shown part, so a tag crossing the cut comes out incomplete and
            // render() stops there.
            Grammar::Reader reader(m_text);
            Grammar::Tag tag;
            while (!overBudget() && reader.next(tag) && each(tag)) { }
        }
        // Text after the last tag. Skipped once the budget is spent.
        if (!overBudget())
            text(pos, end);
        // A caret at the very end of the shown text is only reached here.
        caretMark(end);
        // Closes the last line without adding an empty one.
        closeLine(false);
    }

    // Every span comes from a reading of m_text, so it lies within the shown text.
    QStringView part(Grammar::Span s) const { return m_text.sliced(s.start, s.length); }

    // Renders one tag; false when the rest of the page is not shown.
    bool render(const Grammar::Tag &tag)
    {
        using Grammar::Kind;
        // A tag the cut went through is not a slip: the rest is not shown.
        if (m_truncated && !tag.complete)
            return false;
        // Joins the messages of all findings with "; ". Any one breaking problem is enough to show
        // the whole tag as text.
        QString why;
        bool broken = false;
        for (const Grammar::Finding &f : tag.findings) {
            if (!why.isEmpty())
                why += QLatin1String("; ");
            why += problemText(f);
            broken = broken || breaksTheTag(f.problem);
        }
        if (broken) {
            slip(tag.whole, why);
            return true;
        }
        // A line's format is no inline box: its mark stands where the line starts.
        const bool marked = !why.isEmpty() && tag.kind != Grammar::Kind::LineFormat;
        if (marked) {
            noteMark(tag.whole);
            beginContent();
            m_out += QLatin1String("<span class=\"slip\" title=\"");
            appendTitle(why);
            m_out += QLatin1String("\">");
        }
        switch (tag.kind) {
        case Kind::LineBreak: newLine(); break;
        // The rule stands between line divs, and the next line starts again with the lasting
        // alignment.
        case Kind::Rule:
            closeLine(false);
            m_lineAlign = m_align;
            m_out += QStringLiteral("<hr>");
            break;
        case Kind::Alignment: align(tag.word); break;
        case Kind::FontStyle: applyStyle(tag.word); break;
        case Kind::UserLink:
            // A user link shows the login alone, with a hint in its title. The other site links
            // show a kind word before the id.
            siteLink(QString(), part(tag.values[0]), Catalogue::text("PreviewMember"));
            break;
        case Kind::RubricLink:
            siteLink(Catalogue::text("PreviewRubric"), part(tag.values[0]), QString());
            break;
        case Kind::FileLink:
            siteLink(Catalogue::text("PreviewFile"), part(tag.values[0]), QString());
            break;
        case Kind::ArticleLink:
            siteLink(Catalogue::text("PreviewArticle"), part(tag.values[0]), QString());
            break;
        case Kind::Link: link(tag); break;
        case Kind::Image:
        case Kind::ImageWithWidth:
        case Kind::ImageLink: image(tag); break;
        case Kind::RunningLine: runningLine(tag); break;
        case Kind::LineFormat:
            // The format opens the line first. Its mark, if any, is then an empty span inside that
            // line, so the line keeps its width and colours.
            formatLine(tag.word, cssColor(part(tag.values[0])), cssColor(part(tag.values[1])));
            if (!why.isEmpty()) {
                noteMark(tag.whole);
                beginContent();
                m_out += QLatin1String("<span class=\"slip\" title=\"");
                appendTitle(why);
                m_out += QLatin1String("\"></span>");
            }
            break;
        // These kinds are always shown as raw text with their messages.
        case Kind::ColorCode:
        case Kind::Unknown: slip(tag.whole, why); break;
        }
        if (marked)
            m_out += QLatin1String("</span>");
        return true;
    }

    void link(const Grammar::Tag &tag)
    {
        // An empty result means the grammar refused the address, and the tag is shown as raw text
        // instead.
        const QString href = safeAddress(part(tag.values[0]));
        if (href.isEmpty()) {
            slip(tag.whole, Catalogue::text("PreviewAddress"));
            return;
        }
        beginContent();
        m_out += QLatin1String("<a href=\"");
        appendEscaped(m_out, href);
        m_out += QLatin1String("\">");
        // The link's text is written escaped, so any tags inside it appear as they were typed.
        put(part(tag.content[0]));
        m_out += QLatin1String("</a>");
    }

    // Web and mail addresses only, as the grammar reads them. The address goes
    // into the page as typed, escaped: the browser parses it as the site's would.
    static QString safeAddress(QStringView address)
    {
        // The grammar's reading of the address, or empty when it does not take one.
        return Grammar::linkAddress(address).toString();
    }

    // A link within the site, whose address the preview does not know: shown, not followed.
    void siteLink(const QString &kind, QStringView id, const QString &hint)
    {
        // The id is cut to LongestAttribute characters. It is shown and not linked, because the
        // preview has no site addresses.
        const QString shown = kind.isEmpty() ? id.left(LongestAttribute).toString()
                                             : kind + u' ' + id.left(LongestAttribute).toString();
        inlineHtml(QStringLiteral("<span class=\"site\" title=\"")
                   + escaped(hint.isEmpty() ? shown : hint) + QStringLiteral("\">") + escaped(shown)
                   + QStringLiteral("</span>"));
    }

    // A picture; in the image link form, that link.
    void image(const Grammar::Tag &tag)
    {
        // In the image link form, values[0] is the address and the picture's id and width follow
        // it. In the other forms they start at values[0].
        const bool isLink = tag.kind == Grammar::Kind::ImageLink;
        QString href;
        if (isLink) {
            href = safeAddress(part(tag.values[0]));
            if (href.isEmpty()) {
                slip(tag.whole, Catalogue::text("PreviewAddress"));
                return;
            }
        }
        const qsizetype first = isLink ? 1 : 0;
        const QStringView id = part(tag.values[first]);
        // A width exists only when the tag carries a value after the id.
        const bool hasWidth = tag.values.size() > first + 1;
        const QStringView width = hasWidth ? part(tag.values[first + 1]) : QStringView();
        // The raw picture part of the tag, up to 256 characters. It is shown when there is no
        // picture to load.
        const QStringView head =
                (isLink ? part(tag.picture) : part(tag.head)).left(LongestAttribute);
        const QStringView title = part(tag.content[0]).left(LongestAttribute);
        // With no usable store, every picture becomes a labelled box.
        const QString address = m_store.isEmpty()
                ? QString()
                : Tags::imagePreviewAddress(m_options.imageStore, id.toString());
        QString html;
        if (address.isEmpty()) {
            // The box shows the title if there is one, and otherwise the tag's own head.
            html = QStringLiteral("<span class=\"nopic\" title=\"") + escaped(head)
                    + QStringLiteral("\">") + (title.isEmpty() ? escaped(head) : escaped(title))
                    + QStringLiteral("</span>");
        } else {
            // The "orig" class lifts the max-width limit. The alt text is what the stylesheet
            // paints over a picture that does not load.
            html = QStringLiteral("<img class=\"pic")
                    + (tag.original ? QStringLiteral(" orig") : QString())
                    + QStringLiteral("\" src=\"") + escaped(address) + QStringLiteral("\" alt=\"")
                    + escaped(title.isEmpty() ? head : title) + QStringLiteral("\" title=\"")
                    + escaped(title) + u'"'
                    + (hasWidth && width.size() <= 5
                               ? QStringLiteral(" width=\"") + width.toString() + u'"'
                               : QString())
                    + u'>';
        }
        // The picture goes inside a link only when the image link's address was taken.
        if (!href.isEmpty())
            html = QStringLiteral("<a href=\"") + escaped(href) + QStringLiteral("\">") + html
                    + QStringLiteral("</a>");
        inlineHtml(html);
    }

    void runningLine(const Grammar::Tag &tag)
    {
        // Values in order: 0 type, 1 background, 2 direction, 3 loop count, 4 text colour.
        const auto v = [&](int i) { return part(tag.values[i]); };
        const QString type = v(0).toString().toLower();
        // Any type other than slide or alternate animates as scroll.
        const QString kind =
                type == u"slide" || type == u"alternate" ? type : QStringLiteral("scroll");
        const QString direction = v(2).compare(u"right", Qt::CaseInsensitive) == 0
                ? QStringLiteral("right")
                : QStringLiteral("left");
        bool number = false;
        const int loops = v(3).toInt(&number);
        // For example, "3" plays three times, "5000" plays 1000 times, and "0" or "x" repeats
        // forever.
        const QString count = number && loops > 0 ? QString::number(qMin(loops, 1000))
                                                  : QStringLiteral("infinite");
        QString boxStyle;
        if (const QString bg = cssColor(v(1)); !bg.isEmpty())
            boxStyle += QStringLiteral("background:") + bg + u';';
        if (const QString fg = cssColor(v(4)); !fg.isEmpty())
            boxStyle += QStringLiteral("color:") + fg + u';';
        // The outer span clips the text and carries the colours. The inner span is what the
        // stylesheet animates.
        beginContent();
        m_out += QLatin1String("<span class=\"run\"");
        if (!boxStyle.isEmpty())
            m_out += QLatin1String(" style=\"") + boxStyle + u'"';
        m_out += QLatin1String("><span class=\"") + kind + u' ' + direction
                + QLatin1String("\" style=\"animation-iteration-count:") + count
                + QLatin1String("\">");
        put(part(tag.content[0]));
        m_out += QLatin1String("</span></span>");
    }

    // Each word adds to the style, except "n". Words not listed here change nothing.
    void applyStyle(const QString &word)
    {
        if (word == u"bolder" || word == u"bold" || word == u"lighter") {
            m_style.weight = word;
        } else if (word == u"normal") {
            // "normal" resets the weight and italics and writes font-style:normal explicitly.
            m_style.weight = word;
            m_style.italic = false;
            m_style.normalStyle = true;
        } else if (word == u"italic") {
            m_style.italic = true;
        } else if (word == u"underline") {
            m_style.underline = true;
        } else if (word == u"line-throught") {
            m_style.lineThrough = true;
        } else if (word == u"overline") {
            m_style.overline = true;
        } else if (word == u"blink") {
            m_style.blink = true;
        } else if (word == u"serif") {
            m_style.family = QStringLiteral("serif");
        } else if (word == u"arial") {
            m_style.family = QStringLiteral("Arial,sans-serif");
        } else if (word == u"n") {
            // Ends every style now; the alignment from the next line on.
            m_style = Style();
            // The current line keeps its alignment in m_lineAlign. Only the lines after it lose
            // it.
            m_align.clear();
        }
    }

    // An alignment word holds for the line it starts; one in the middle of a
    // line starts a new line, as a block on the site would.
    void align(const QString &how)
    {
        // If the current line already has content, it is closed first, so the new alignment cannot
        // apply to text already written.
        if (m_lineHasContent)
            newLine();
        // Two copies are kept: m_align lasts for later lines, and m_lineAlign applies to the
        // current one.
        m_align = how;
        m_lineAlign = how;
    }

    // Unlike align(), this sets only the current line. closeLine() clears the colours, and
    // newLine() restores the lasting alignment.
    void formatLine(const QString &how, const QString &background, const QString &color)
    {
        if (m_lineHasContent)
            newLine();
        m_lineAlign = how;
        m_lineBackground = background;
        m_lineColor = color;
    }

    // A break: even an empty line keeps its height.
    void newLine()
    {
        // Passing true opens a line div even when nothing was written, so consecutive breaks keep
        // their blank lines.
        closeLine(true);
        // The next line returns to the lasting alignment and drops the current line's format.
        m_lineAlign = m_align;
    }

    void openLine()
    {
        // Several calls for one line write one div. The line's style is fixed at this moment.
        if (m_lineOpen)
            return;
        if (m_lineAlign.isEmpty() && m_lineBackground.isEmpty() && m_lineColor.isEmpty()) {
            m_out += QLatin1String("<div class=\"l\">");
        } else {
            m_out += QLatin1String("<div class=\"l\" style=\"");
            if (!m_lineAlign.isEmpty())
                m_out += QLatin1String("text-align:") + m_lineAlign + u';';
            if (!m_lineBackground.isEmpty())
                m_out += QLatin1String("background:") + m_lineBackground + u';';
            if (!m_lineColor.isEmpty())
                m_out += QLatin1String("color:") + m_lineColor + u';';
            m_out += QLatin1String("\">");
        }
        m_lineOpen = true;
    }

    void closeLine(bool keepEmpty)
    {
        if (keepEmpty)
            openLine();
        if (m_lineOpen) {
            // The style span must close inside its div. The next piece of content reopens it on
            // the new line.
            closeSpan();
            m_out += QLatin1String("</div>");
        }
        m_lineOpen = false;
        m_lineHasContent = false;
        m_lineBackground.clear();
        m_lineColor.clear();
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
        // If the style changed since the span opened, the span is closed, and a new one is opened
        // only when the new style is not plain.
        if (m_spanOpen && !(m_spanStyle == m_style))
            closeSpan();
        if (!m_spanOpen && !m_style.isPlain()) {
            m_style.appendOpenTag(m_out);
            m_spanStyle = m_style;
            m_spanOpen = true;
        }
        // Later alignment or format words now start a new line.
        m_lineHasContent = true;
    }

    void inlineHtml(const QString &html)
    {
        beginContent();
        m_out += html;
    }

    // Escaped text, within the document's budget.
    void put(QStringView text)
    {
        // The budget is checked every 4096 characters. The output can therefore pass it by at most
        // one escaped piece.
        constexpr qsizetype Piece = 4096;
        for (qsizetype at = 0; at < text.size(); at += Piece) {
            if (overBudget())
                return;
            appendEscaped(m_out, text.sliced(at, qMin(Piece, text.size() - at)));
        }
    }

    void text(qsizetype from, qsizetype to)
    {
        if (from >= to)
            return;
        // A caret strictly inside the range splits it. For example, from 10 to 20 with the caret
        // at 15 writes 10–15, the mark, then 15–20.
        if (m_options.caret > from && m_options.caret < to) {
            text(from, m_options.caret);
            caretMark(m_options.caret);
            text(m_options.caret, to);
            return;
        }
        // Covers a caret that stands exactly at from.
        caretMark(from);
        beginContent();
        put(m_text.sliced(from, to - from));
    }

    void slip(Grammar::Span span, const QString &why)
    {
        // Records the span before writing it, so the marks list follows the order of the document.
        noteMark(span);
        beginContent();
        m_out += QLatin1String("<span class=\"slip\" title=\"");
        appendTitle(why);
        m_out += QLatin1String("\">");
        // The tag's raw text, escaped, with the problems in its title.
        put(part(span));
        m_out += QLatin1String("</span>");
    }

    void noteMark(Grammar::Span span)
    {
        if (m_options.marks)
            m_options.marks->append(span);
    }

    // A title: the problems' messages, as long as an attribute may be.
    void appendTitle(QStringView why)
    {
        // Messages longer than 256 characters are cut and end with an ellipsis.
        appendEscaped(m_out, why.left(LongestAttribute));
        if (why.size() > LongestAttribute)
            m_out += QChar(0x2026);
    }

    void caretMark(qsizetype at)
    {
        // The mark is written once, at the first position reached at or past the caret. A negative
        // caret means there is none.
        if (m_caretMarked || m_options.caret < 0 || m_options.caret > at)
            return;
        m_caretMarked = true;
        // The mark must sit inside a line div, even before any content.
        openLine();
        m_out += QStringLiteral("<span id=\"") + caretId() + QStringLiteral("\"></span>");
    }

    const QStringView m_text;
    const Options &m_options;
    const QString m_store;
    const bool m_truncated;
    // Starts as m_truncated and is later set by overBudget(). It decides whether the notice is
    // added.
    bool m_cut;
    QString m_out;

    Style m_style;
    Style m_spanStyle;
    bool m_spanOpen = false;
    // m_align persists across lines. The three line fields that follow hold only the current
    // line's style, until the line's div opens.
    QString m_align; // from the alignment words, for each new line
    QString m_lineAlign, m_lineBackground, m_lineColor;
    bool m_lineOpen = false;
    bool m_lineHasContent = false;
    bool m_caretMarked = false;
};

} // namespace

// The renderer exists only for this call, so its views into readyText and options stay valid.
QString render(const QString &readyText, const Options &options)
{
    return Renderer(readyText, options).document();
}

QString languageOf(const QString &locale)
{
    // For example, "uk_UA" gives "uk" and "en_GB" gives "en".
    const QString name = locale.toLower();
    if (name.startsWith(u"en"))
        return QStringLiteral("en");
    if (name.startsWith(u"uk"))
        return QStringLiteral("uk");
    return QStringLiteral("ru");
}

} // namespace Preview

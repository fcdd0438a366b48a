// Any ready text rendered for the preview gives a document that an HTML parser
// reads as the program meant it: only the elements and attributes the preview
// makes, styles of its own properties with no address in them and colours the
// grammar takes, links to http,
// https and mail only, pictures from the image store only, and one content
// policy that forbids everything else.
#include "fuzzinput.h"
#include "grammar.h"
#include "preview.h"

#include <QSet>
#include <QStringList>

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

namespace {

const QString Store = QStringLiteral("http://img.vextori.example");

QString text(const xmlChar *s)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(s));
}

QString attribute(xmlNode *node, const char *name)
{
    xmlChar *value = xmlGetProp(node, reinterpret_cast<const xmlChar *>(name));
    const QString result = value ? text(value) : QString();
    xmlFree(value);
    return result;
}

const QHash<QString, QSet<QString>> &allowed()
{
    static const QHash<QString, QSet<QString>> map = {
        { "html", { "lang" } },
        { "head", {} },
        { "meta", { "charset", "http-equiv", "content", "name" } },
        { "style", {} },
        { "body", {} },
        { "div", { "class", "style" } },
        { "p", { "class" } },
        { "span", { "class", "style", "title", "id" } },
        { "a", { "href" } },
        { "img", { "class", "src", "alt", "title", "width" } },
        { "hr", {} },
        { "br", {} },
    };
    return map;
}

void checkStyle(const QString &style)
{
    static const QSet<QString> properties = {
        "font-weight",
        "font-style",
        "font-family",
        "text-decoration",
        "text-align",
        "background",
        "background-color",
        "color",
        "animation-iteration-count",
        "animation-duration",
        "animation-direction",
        "animation-name",
        "width",
    };
    for (const QString &declaration : style.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype colon = declaration.indexOf(u':');
        FUZZ_CHECK(colon > 0);
        FUZZ_CHECK(properties.contains(declaration.left(colon).trimmed().toLower()));
        const QString value = declaration.mid(colon + 1).toLower();
        // Nothing that fetches, runs or escapes the declaration.
        for (const char *bad : { "url", "(", "\\", "/*", "@", "<", "expression", "\"", "'" })
            FUZZ_CHECK(!value.contains(QLatin1String(bad)));
        // A colour is one the grammar takes: the check never passes what the preview drops.
        const QString property = declaration.left(colon).trimmed().toLower();
        if (property == u"color" || property == u"background" || property == u"background-color")
            FUZZ_CHECK(Grammar::isTagColor(value.startsWith(u'#') && value.size() == 7
                                                   ? QStringView(value).sliced(1)
                                                   : QStringView(value)));
    }
}

// The scheme as a browser reads it: what stands before the first colon. An
// address the browser cannot make sense of goes nowhere, which is harmless.
void checkLink(const QString &href)
{
    const QString scheme = href.left(href.indexOf(u':')).toLower();
    FUZZ_CHECK(scheme == u"http" || scheme == u"https" || scheme == u"mailto");
    if (scheme != u"mailto")
        FUZZ_CHECK(href.mid(scheme.size()).startsWith(u"://"));
}

struct Walk
{
    int policies = 0;
    int styles = 0;

    void node(xmlNode *n, bool inHead)
    {
        for (; n; n = n->next) {
            if (n->type != XML_ELEMENT_NODE)
                continue;
            const QString name = text(n->name).toLower();
            FUZZ_CHECK(allowed().contains(name));
            for (xmlAttr *a = n->properties; a; a = a->next)
                FUZZ_CHECK(allowed().value(name).contains(text(a->name).toLower()));
            if (name == u"style") {
                FUZZ_CHECK(inHead);
                ++styles;
            } else if (name == u"meta") {
                FUZZ_CHECK(inHead);
                if (attribute(n, "http-equiv")
                            .compare(u"content-security-policy", Qt::CaseInsensitive)
                    == 0) {
                    ++policies;
                    const QString policy = attribute(n, "content");
                    FUZZ_CHECK(policy.startsWith(u"default-src 'none'"));
                    FUZZ_CHECK(!policy.contains(u"script-src") && !policy.contains(u"unsafe-eval"));
                }
            } else if (name == u"a") {
                checkLink(attribute(n, "href"));
            } else if (name == u"img") {
                FUZZ_CHECK(attribute(n, "src").startsWith(Store + u'/'));
            }
            if (xmlHasProp(n, reinterpret_cast<const xmlChar *>("style")))
                checkStyle(attribute(n, "style"));
            node(n->children, inHead || name == u"head");
        }
    }
};

void silent(void *, const char *, ...) { }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = [] {
        xmlSetGenericErrorFunc(nullptr, silent);
        return true;
    }();
    Q_UNUSED(quiet);
    FuzzInput in(data, size);
    Preview::Options options;
    options.imageStore = Store;
    const QString ready = in.next();
    options.caret = ready.isEmpty() ? -1 : qsizetype(in.bytes().size() % (ready.size() + 1));
    options.moreFollows = size % 2;
    const QByteArray html = Preview::render(ready, options).toUtf8();

    htmlDocPtr doc = htmlReadMemory(html.constData(), int(html.size()), nullptr, "UTF-8",
                                    HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
    FUZZ_CHECK(doc);
    Walk walk;
    walk.node(xmlDocGetRootElement(doc), false);
    FUZZ_CHECK(walk.policies == 1);
    FUZZ_CHECK(walk.styles == 1);
    xmlFreeDoc(doc);
    return 0;
}

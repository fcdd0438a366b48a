#include "completion.h"

#include "grammar.h"
#include "tags.h"

namespace Completion {

namespace {

Insertion whole(const QString &tag)
{
    return { tag, tag.size() };
}

// A tag whose value goes right after its head word: "^r" + ID + "^".
Insertion valueAfter(const QString &tag, qsizetype headLength)
{
    return { tag, headLength };
}

// The running line as its dialog first writes it, the caret where its text goes.
Insertion runningLine(const QString &type)
{
    const QString tag =
            Tags::runningLine(type, QStringLiteral("FFFFFF"), QStringLiteral("Left"),
                              QStringLiteral("10"), QStringLiteral("000000"), QString());
    return { tag, tag.size() - 1 };
}

} // namespace

Insertion tagFor(QStringView word)
{
    const QString w = word.toString().toLower();
    if (w == u"br")
        return whole(Tags::br());
    if (w == u"hr")
        return whole(Tags::hr());
    if (w == u"u")
        return valueAfter(Tags::userLink(QString()), 3);
    if (w == u"r")
        return valueAfter(Tags::rubricLink(QString()), 2);
    if (w == u"f")
        return valueAfter(Tags::fileLink(QString()), 2);
    if (w == u"text")
        return valueAfter(Tags::articleLink(QString()), 5);
    if (w == u"url")
        return valueAfter(Tags::link(QString(), QString()), 5);
    if (w == u"run" || w == u"scroll")
        return runningLine(QStringLiteral("Scroll"));
    if (w == u"slide")
        return runningLine(QStringLiteral("Slide"));
    if (w == u"alternate")
        return runningLine(QStringLiteral("Alternate"));
    for (const char *format : { "jpg", "jpeg", "gif", "png" }) {
        const QString f = QLatin1String(format);
        if (w == f || w == f + u'o') {
            const bool original = w.size() > f.size();
            return valueAfter(Tags::image(f, original, QString(), QString()), w.size() + 1);
        }
    }
    if (!Grammar::tagWords().contains(w))
        return {};
    // The format words stand alone between their carets.
    return whole(u'^' + w + u'^');
}

bool opensHead(QStringView line, qsizetype at)
{
    if (at < 0 || at >= line.size() || line[at] != u'^')
        return false;
    Grammar::Reader reader(line.first(at + 1));
    Grammar::Tag tag;
    qsizetype lastStart = -1;
    while (reader.next(tag))
        if (tag.kind != Grammar::Kind::ColorCode)
            lastStart = tag.whole.start;
    return lastStart == at;
}

bool canBeginWord(QStringView typed)
{
    for (const QChar c : typed)
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'-'))
            return false;
    return true;
}

} // namespace Completion

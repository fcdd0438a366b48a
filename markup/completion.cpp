/*
 * Turns a tag word typed after a caret into the tag text to insert and the caret offset within it,
 * and decides when the word list is offered. tagFor looks the word up in TagWords and builds the
 * tag through the same Tags builders the menu commands and dialogs use, so an inserted tag matches
 * what they write. opensHead asks the Grammar reader whether a caret starts a new head, and
 * canBeginWord checks what is typed after it.
 */
#include "completion.h"

#include "grammar.h"
#include "tags.h"
#include "tagwords.h"

namespace Completion {

namespace {

// For tags that take no value the caret goes after the whole tag.
Insertion whole(const QString &tag)
{
    return { tag, tag.size() };
}

// A tag whose value goes right after its head word: "^r" + ID + "^".
Insertion valueAfter(const QString &tag, qsizetype headLength)
{
    // headLength counts from the tag's start, opening caret included: "^u:" is 3, "^r" 2, "^text"
    // 5 and "^url^" 5.
    return { tag, headLength };
}

// The running line as its dialog first writes it, the caret where its text goes.
Insertion runningLine(const QString &type)
{
    // With empty text the tag ends in two carets; size minus one puts the caret between them,
    // where the text goes.
    const QString tag =
            Tags::runningLine(type, QStringLiteral("FFFFFF"), QStringLiteral("Left"),
                              QStringLiteral("10"), QStringLiteral("000000"), QString());
    return { tag, tag.size() - 1 };
}

} // namespace

Insertion tagFor(QStringView word)
{
    const TagWords::Word *known = TagWords::find(word);
    if (!known)
        return {};
    const QString w = QString::fromUtf16(known->text);
    switch (known->role) {
    case TagWords::Role::LineBreak: return whole(Tags::br());
    case TagWords::Role::Rule: return whole(Tags::hr());
    case TagWords::Role::UserLink: return valueAfter(Tags::userLink(QString()), 3);
    case TagWords::Role::RubricLink: return valueAfter(Tags::rubricLink(QString()), 2);
    case TagWords::Role::FileLink: return valueAfter(Tags::fileLink(QString()), 2);
    case TagWords::Role::ArticleLink: return valueAfter(Tags::articleLink(QString()), 5);
    case TagWords::Role::Link: return valueAfter(Tags::link(QString(), QString()), 5);
    case TagWords::Role::RunningLine: return runningLine(QStringLiteral("Scroll"));
    // The word with its first letter upper-cased, as the dialog writes the type: "slide" becomes
    // "Slide".
    case TagWords::Role::RunningType: return runningLine(w.front().toUpper() + w.sliced(1));
    case TagWords::Role::Picture:
        // w.size() + 1 lands right after "^" and the format: "jpg" gives "^jpg^^" with the caret
        // at 4, where the ID goes.
        return valueAfter(Tags::image(w, false, QString(), QString()), w.size() + 1);
    case TagWords::Role::OriginalPicture:
        // The trailing "o" is chopped because image adds it back for an original; for "jpgo" the
        // tag is "^jpgo^^" and the caret lands at 5.
        return valueAfter(Tags::image(w.chopped(1), true, QString(), QString()), w.size() + 1);
    case TagWords::Role::Alignment:
    case TagWords::Role::FontStyle:
    case TagWords::Role::RunningDirection: break;
    }
    // The format words stand alone between their carets.
    return whole(u'^' + w + u'^');
}

bool opensHead(QStringView line, qsizetype at)
{
    if (at < 0 || at >= line.size() || line[at] != u'^')
        return false;
    // Only the text up to and including this caret is read, so nothing after it can pair with it.
    Grammar::Reader reader(line.first(at + 1));
    Grammar::Tag tag;
    qsizetype lastStart = -1;
    // Colour codes are skipped since they start with no caret; if the last tag read starts at
    // `at`, this caret opened it. In "^url^" at 4 the link starts at 0, so the caret closes rather
    // than opens.
    while (reader.next(tag))
        if (tag.kind != Grammar::Kind::ColorCode)
            lastStart = tag.whole.start;
    return lastStart == at;
}

bool canBeginWord(QStringView typed)
{
    // An empty text passes, so the list is offered right after the caret.
    for (const QChar c : typed)
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'-'))
            return false;
    return true;
}

} // namespace Completion

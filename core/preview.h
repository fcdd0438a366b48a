#pragma once

#include "grammar.h"

#include <QList>
#include <QString>

// The page as the site will show it: the ready text turned into one HTML
// document. Everything that is not markup is escaped, and the document's
// policy lets it load nothing but pictures from the image store.
namespace Preview {

// A page longer than this shows only its beginning.
constexpr qsizetype ShownChars = 256 * 1024;

struct Options
{
    QString imageStore; // where pictures come from; nothing loads when empty or not http(s)
    QString language = QStringLiteral("ru"); // "ru", "uk" or "en": the preview's own words
    qsizetype caret = -1; // offset in the text where the caret stands; -1 for none
    bool moreFollows = false; // the text is only the beginning of the page
    // The document stops growing past this many characters: the engine takes
    // a document of the program's own up to 2 MB once encoded.
    qsizetype htmlBudget = 460 * 1024;
    // When set, receives the stretches of the text the document marks as
    // problems, in order: what the member sees marked, for comparing with the check.
    QList<Grammar::Span> *marks = nullptr;
    // The text's tags as a reading of the whole text left them, when one was
    // made already: the text is not read again. Taken only for a text shown whole.
    const QList<Grammar::Tag> *tags = nullptr;
};

// The element at the caret's place, for scrolling the preview to it.
inline QString caretId()
{
    return QStringLiteral("vx-caret");
}

QString render(const QString &readyText, const Options &options);

// The preview's words follow the interface's locale ("uk_UA", "en"); Russian
// for any other, the language of the built-in texts.
QString languageOf(const QString &locale);

} // namespace Preview

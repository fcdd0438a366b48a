/*
 * Turns the runs Markup finds in a line into format ranges, one per run, with the run's kind
 * choosing its format. Only runs within a given part of the line can be asked for, which keeps
 * painting a few rows of a long line cheap.
 */
#include "highlight.h"

#include "markup.h"

namespace Highlight {

QList<QTextLayout::FormatRange> formats(QStringView line)
{
    // The whole line is the part from 0 to its length.
    return formats(line, 0, line.size());
}

QList<QTextLayout::FormatRange> formats(QStringView line, qsizetype from, qsizetype to)
{
    // The four formats are built once, on the first call, and shared by every later call.
    static const auto make = [](const QColor &color, bool underline) {
        QTextCharFormat f;
        f.setForeground(color);
        if (underline) {
            f.setUnderlineStyle(QTextCharFormat::DotLine);
            f.setUnderlineColor(keywordUnderlineColor());
        }
        return f;
    };
    static const QTextCharFormat delimiter = make(delimiterColor(), false);
    static const QTextCharFormat keyword = make(keywordColor(), true);
    static const QTextCharFormat number = make(numberColor(), false);
    static const QTextCharFormat word = make(wordColor(), false);

    using Markup::RunKind;
    const QList<Markup::Run> runs = Markup::runs(line, from, to);
    QList<QTextLayout::FormatRange> out;
    out.reserve(runs.size());
    for (const Markup::Run &run : runs) {
        // Any kind but delimiters, keyword and number takes the plain word format.
        const QTextCharFormat &f = run.kind == RunKind::Delimiters ? delimiter
                : run.kind == RunKind::Keyword                     ? keyword
                : run.kind == RunKind::Number                      ? number
                                                                   : word;
        // Start and length are narrowed to int, the type the format range holds.
        out.append({ int(run.start), int(run.length), f });
    }
    return out;
}

} // namespace Highlight

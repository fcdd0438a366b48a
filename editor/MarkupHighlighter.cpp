/*
 * A QSyntaxHighlighter that splits each block into runs with Markup::runs and gives each run one
 * of four formats. Those formats are built once in the constructor from the class's colour
 * functions.
 */
#include "MarkupHighlighter.h"

#include "markup.h"

MarkupHighlighter::MarkupHighlighter(QTextDocument *document) : QSyntaxHighlighter(document)
{
    m_delimiter.setForeground(delimiterColor());
    m_keyword.setForeground(keywordColor());
    m_keyword.setUnderlineStyle(QTextCharFormat::DotLine);
    m_keyword.setUnderlineColor(keywordUnderlineColor());
    m_number.setForeground(numberColor());
    m_word.setForeground(wordColor());
}

void MarkupHighlighter::highlightBlock(const QString &text)
{
    using Markup::RunKind;
    for (const Markup::Run &run : Markup::runs(text)) {
        // Any run kind other than delimiters, keyword or number gets the word format.
        const QTextCharFormat &format = run.kind == RunKind::Delimiters ? m_delimiter
                : run.kind == RunKind::Keyword                          ? m_keyword
                : run.kind == RunKind::Number                           ? m_number
                                                                        : m_word;
        setFormat(int(run.start), int(run.length), format);
    }
}

#include "PageSplit.h"

#include "split.h"

#include <QPlainTextEdit>
#include <QTextBlock>

namespace {

// Where a place in the ready text lies in the lines it was broken into.
int placeInLines(const QStringList &lines, qsizetype readyAt)
{
    int at = 0;
    for (const QString &line : lines) {
        if (readyAt <= line.size())
            return at + int(readyAt);
        readyAt -= line.size();
        at += int(line.size()) + 1;
    }
    return at;
}

} // namespace

PageSplit::PageSplit(QPlainTextEdit *editor, QObject *parent)
    : QObject(parent), m_editor(editor) { }

bool PageSplit::split()
{
    if (m_editor->isReadOnly())
        return false;
    QTextCursor c = m_editor->textCursor();
    const bool wholePage = !c.hasSelection();
    // The caret keeps its place in the ready text, which the split does not change.
    const qsizetype readyAt = c.position() - c.blockNumber();
    if (wholePage)
        c.select(QTextCursor::Document);
    const QStringList lines = c.selectedText().split(QChar::ParagraphSeparator);
    const QStringList split = Split::atLineBreaks(lines);
    if (split.size() == lines.size())
        return false;
    c.beginEditBlock();
    c.insertText(split.join(u'\n'));
    c.endEditBlock();
    if (wholePage)
        c.setPosition(placeInLines(split, readyAt));
    m_editor->setTextCursor(c);
    return true;
}

bool PageSplit::offerAfterPaste(const QString &pasted)
{
    if (m_offered)
        return false;
    const int perRow = m_editor->viewport()->width()
            / qMax(1, m_editor->fontMetrics().horizontalAdvance(u'x'));
    if (!Split::worthOffering(pasted, perRow))
        return false;
    m_offered = true;
    return true;
}

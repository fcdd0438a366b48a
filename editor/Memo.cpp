#include "Memo.h"

#include "highlight.h"

#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// The row of `block` that holds `offset`, or the first row before layout.
QTextLine rowAt(const QTextBlock &block, int offset)
{
    QTextLayout *layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return {};
    return layout->lineForTextPosition(offset);
}

} // namespace

namespace {
constexpr int Coloured = 1; // block user state once its formats match its text
}

TMemo::TMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    // The colours are fixed, so the ground under them is too.
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    setPalette(p);
    setFrameShape(QFrame::NoFrame);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &TMemo::UpdateCaretDisplay);
    connect(this, &QPlainTextEdit::selectionChanged, this, &TMemo::UpdateCaretDisplay);
    connect(this, &QPlainTextEdit::textChanged, this, &TMemo::UpdateCaretDisplay);
    connect(document(), &QTextDocument::contentsChange, this, &TMemo::markChanged);
}

void TMemo::markChanged(int position, int, int added)
{
    if (m_applyingFormats)
        return;
    const QTextBlock last = document()->findBlock(position + added);
    for (QTextBlock b = document()->findBlock(position); b.isValid(); b = b.next()) {
        b.setUserState(-1);
        if (b == last)
            break;
    }
}

void TMemo::highlightVisibleBlocks()
{
    const QPointF offset = contentOffset();
    const qreal bottom = viewport()->height();
    m_applyingFormats = true;
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        if (blockBoundingGeometry(block).translated(offset).top() > bottom)
            break;
        if (block.userState() == Coloured)
            continue;
        block.layout()->setFormats(Highlight::formats(block.text()));
        block.setUserState(Coloured);
        document()->markContentsDirty(block.position(), block.length());
    }
    m_applyingFormats = false;
}

void TMemo::paintEvent(QPaintEvent *event)
{
    highlightVisibleBlocks();
    QPlainTextEdit::paintEvent(event);
}

void TMemo::setCaretLabel(QLabel *label)
{
    m_caretLabel = label;
    UpdateCaretDisplay();
}

int TMemo::FirstVisibleLine() const
{
    return verticalScrollBar()->value();
}

int TMemo::VisibleLineCount() const
{
    return height() / (QFontInfo(font()).pixelSize() + 2);
}

int TMemo::CaretLine() const
{
    const int start = textCursor().selectionStart();
    const QTextBlock block = document()->findBlock(start);
    const QTextLine row = rowAt(block, start - block.position());
    return block.firstLineNumber() + (row.isValid() ? row.lineNumber() : 0);
}

int TMemo::CaretColumn() const
{
    const int start = textCursor().selectionStart();
    const QTextBlock block = document()->findBlock(start);
    const QTextLine row = rowAt(block, start - block.position());
    return start - block.position() - (row.isValid() ? row.textStart() : 0);
}

int TMemo::lineCount() const
{
    const QTextBlock last = document()->lastBlock();
    return last.firstLineNumber() + qMax(1, last.lineCount());
}

void TMemo::UpdateCaretDisplay()
{
    if (!m_caretLabel)
        return;
    const int line = CaretLine() + 1;
    const int column = CaretColumn();
    m_caretLabel->setText(QStringLiteral("(%1,%2)").arg(line).arg(column));
    emit caretDisplayChanged(line, column);
}

QString TMemo::text() const
{
    QString raw = document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, u'\n');
    return raw;
}

void TMemo::setText(const QString &text)
{
    setPlainText(text);
}

QStringList TMemo::textLines() const
{
    QStringList lines;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        lines.append(b.text());
    return lines;
}

void TMemo::replaceSelection(const QString &text)
{
    QTextCursor c = textCursor();
    c.insertText(text);
    setTextCursor(c);
}

void TMemo::insertBeforeSelectionOrLine(const QString &text)
{
    QTextCursor c = textCursor();
    int at = 0, end = 0;
    if (c.hasSelection()) {
        at = c.selectionStart();
        end = c.selectionEnd();
    } else {
        const QTextBlock block = c.block();
        const QTextLine row = rowAt(block, c.positionInBlock());
        at = block.position() + (row.isValid() ? row.textStart() : 0);
        end = row.isValid() ? at + row.textLength() : block.position() + block.length() - 1;
    }
    c.setPosition(at);
    c.insertText(text);
    c.setPosition(end + int(text.size()));
    setTextCursor(c);
}

QString TMemo::selectedText() const
{
    QString text = textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

void TMemo::deleteSelection()
{
    if (!isReadOnly())
        textCursor().removeSelectedText();
}

void TMemo::clearAll()
{
    QTextCursor c(document());
    c.select(QTextCursor::Document);
    c.removeSelectedText();
    setTextCursor(c);
}

void TMemo::setWordWrap(bool on)
{
    setLineWrapMode(on ? WidgetWidth : NoWrap);
    setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TMemo::repaintHighlighting()
{
    viewport()->update();
}

void TMemo::keyPressEvent(QKeyEvent *event)
{
    // Shift+Enter would put a line separator into the page that no page file can hold.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && event->modifiers() == Qt::ShiftModifier) {
        if (!isReadOnly())
            textCursor().insertBlock();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TMemo::keyReleaseEvent(QKeyEvent *event)
{
    QPlainTextEdit::keyReleaseEvent(event);
    UpdateCaretDisplay();
    emit keyUp(event->key(), event->modifiers());
}

void TMemo::mousePressEvent(QMouseEvent *event)
{
    QPlainTextEdit::mousePressEvent(event);
    UpdateCaretDisplay();
    emit mouseDown(event->button());
}

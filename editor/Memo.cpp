#include "Memo.h"

#include "MarkupCheck.h"
#include "catalogue.h"
#include "highlight.h"
#include "longstep.h"
#include "problemtext.h"
#include "wordcheck.h"

#include <QFontInfo>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>

#include <optional>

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

constexpr int Colored = 1; // block user state once its formats match its text

const QColor ProblemColor(160, 0, 200);

// A line longer than this is not coloured through its layout but painted row
// by row as it shows: each coloured run would be a piece of the layout, and Qt
// lays out a line in pieces in time that grows with their number times the
// number of script changes in the line.
constexpr int LongLine = 4096;

// A long line's own text is laid out invisible, what shows is painted under
// it; the layout keeps its shapes, or every paint would shape the whole line.
void makeInvisible(QTextBlock &block)
{
    QTextCharFormat f;
    f.setForeground(Qt::transparent);
    block.layout()->setFormats({ { 0, block.length(), f } });
    block.layout()->setCacheEnabled(true);
    block.setUserState(Colored);
}

// Gives a line its colours. The colours neither widen nor heighten a
// character, so rows laid out before keep their places: the line needs no
// layout again, nor a paint beyond its own.
void colour(QTextBlock &block)
{
    if (block.length() > LongLine) {
        makeInvisible(block);
        return;
    }
    block.layout()->setFormats(Highlight::formats(block.text()));
    block.setUserState(Colored);
}

// Wrapping at word boundaries, Qt looks for the end of the current word on
// every row it fills, so a run without a space costs the square of its length.
constexpr int LongUnbrokenRun = 1024;

// A paint judges words new to the checker for at most this long; the rest are
// checked between events and their rows painted again.
constexpr int CheckInPaintMs = 4;

bool hasLongUnbrokenRun(const QTextBlock &block)
{
    if (block.length() <= LongUnbrokenRun)
        return false;
    int run = 0;
    for (const QChar c : block.text()) {
        run = c.isSpace() && c.decompositionTag() != QChar::NoBreak ? 0 : run + 1;
        if (run > LongUnbrokenRun)
            return true;
    }
    return false;
}

// The rows of a layout that reach into [top, bottom], given the layout's top.
QPair<int, int> rowsBetween(const QTextLayout *layout, qreal layoutTop, qreal top, qreal bottom)
{
    int first = 0;
    for (int count = layout->lineCount(); count > 0;) {
        const int half = count / 2;
        if (layoutTop + layout->lineAt(first + half).rect().bottom() < top) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    int last = first;
    while (last < layout->lineCount() && layoutTop + layout->lineAt(last).y() <= bottom)
        ++last;
    return { first, last };
}

// The checkable words of a line, worked out again after the line changes.
struct LineWords : QTextBlockUserData
{
    bool stale = true;
    QList<Words::Word> words;
};

// A wave under [x1, x2] with its crests on y, in the painter's pen.
void drawWave(QPainter *painter, qreal x1, qreal x2, qreal y)
{
    constexpr qreal Half = 2; // half a wave's length and its height
    QPolygonF wave;
    int i = 0;
    for (qreal x = x1; x < x2 + Half; x += Half, ++i)
        wave << QPointF(qMin(x, x2), y + (i % 2 ? Half : 0));
    painter->drawPolyline(wave);
}

// The page's layout. Colouring a line (QTextLayout::setFormats) tells the
// document that the whole line changed, twice over: laid out from that, a
// key would lay out the lines after its own again and repaint the whole
// editor. The layout takes the extent of the edit itself instead, and colours
// given to a line between edits change nothing it laid out.
class MemoLayout : public QPlainTextDocumentLayout
{
public:
    explicit MemoLayout(QTextDocument *document) : QPlainTextDocumentLayout(document)
    {
        // The edit as the document tells it, before any colouring widens it.
        connect(document, &QTextDocument::contentsChange, this,
                [this](int from, int removed, int added) {
                    m_edit = { from, removed, added };
                });
    }
    // Colours set while this lives leave the layout as it is: they neither
    // widen nor heighten a character.
    struct Colouring
    {
        explicit Colouring(QAbstractTextDocumentLayout *layout)
            : m_layout(dynamic_cast<MemoLayout *>(layout))
        {
            if (m_layout)
                m_layout->m_colouring = true;
        }
        ~Colouring()
        {
            if (m_layout)
                m_layout->m_colouring = false;
        }
        Colouring(const Colouring &) = delete;
        Colouring &operator=(const Colouring &) = delete;

    private:
        MemoLayout *m_layout;
    };

protected:
    void documentChanged(int from, int removed, int added) override
    {
        if (m_colouring)
            return;
        if (m_edit) {
            const Edit e = *m_edit;
            m_edit.reset();
            // Colouring only ever widens what the document reports.
            if (from <= e.from && e.from + e.added <= from + added) {
                from = e.from;
                removed = e.removed;
                added = e.added;
            }
        }
        QPlainTextDocumentLayout::documentChanged(from, removed, added);
    }

private:
    struct Edit
    {
        int from, removed, added;
    };
    std::optional<Edit> m_edit;
    bool m_colouring = false;
};

} // namespace

TMemo::TMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    auto page = new QTextDocument(this);
    page->setDocumentLayout(new MemoLayout(page));
    setDocument(page);
    // The colours are fixed, so the ground under them is too.
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    setPalette(p);
    setFrameShape(QFrame::NoFrame);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &TMemo::caretMayHaveMoved);
    connect(this, &QPlainTextEdit::selectionChanged, this, &TMemo::caretMayHaveMoved);
    // Text that wraps anew may move the caret to another row.
    connect(this, &QPlainTextEdit::textChanged, this, &TMemo::caretMayHaveMoved);
    connect(document(), &QTextDocument::contentsChange, this, &TMemo::markChanged);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (m_markupCheck)
            m_markupCheck->setCaret(textCursor().position());
    });
}

void TMemo::markChanged(int position, int /*removed*/, int added)
{
    const QTextBlock first = document()->findBlock(position);
    const QTextBlock last = document()->findBlock(position + added);
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        // Before the change lays the line out, so that it is laid out once
        // and painted once. A change of many lines (a page opened) leaves
        // them to be coloured as they show.
        if (first == last || b.length() > LongLine)
            colour(b);
        else
            b.setUserState(-1);
        if (auto words = static_cast<LineWords *>(b.userData()))
            words->stale = true;
        if (b == last)
            break;
    }
    followUnbrokenRuns(first, last);
}

void TMemo::followUnbrokenRuns(const QTextBlock &first, const QTextBlock &last)
{
    const int from = first.position();
    const int to = last.position() + last.length();
    QList<QTextCursor> runs;
    for (const QTextCursor &c : std::as_const(m_unbrokenRuns))
        if (c.position() < from || c.position() >= to)
            runs.append(c);
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        if (hasLongUnbrokenRun(b))
            runs.append(QTextCursor(b));
        if (b == last)
            break;
    }
    m_unbrokenRuns = runs;
    const QTextOption::WrapMode mode = m_unbrokenRuns.isEmpty()
            ? QTextOption::WrapAtWordBoundaryOrAnywhere
            : QTextOption::WrapAnywhere;
    if (wordWrapMode() != mode)
        setWordWrapMode(mode);
}

void TMemo::highlightVisibleBlocks()
{
    const QPointF offset = contentOffset();
    const qreal bottom = viewport()->height();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        // Coloured before its geometry is asked for, which lays it out.
        if (block.userState() != Colored) {
            const MemoLayout::Colouring colouring(document()->documentLayout());
            colour(block);
            // Takes back what the colours told the document.
            document()->markContentsDirty(block.position(), block.length());
        }
        if (blockBoundingGeometry(block).translated(offset).top() > bottom)
            break;
    }
}

void TMemo::paintLongLines(QPainter *painter, const QRect &area)
{
    const QPointF offset = contentOffset();
    QTextOption option = document()->defaultTextOption();
    option.setWrapMode(QTextOption::NoWrap);
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF geometry = blockBoundingGeometry(block).translated(offset);
        if (geometry.top() > area.bottom())
            break;
        const QTextLayout *layout = block.layout();
        // While an input method composes in it, the line shows in black.
        if (block.length() <= LongLine || !layout->preeditAreaText().isEmpty())
            continue;
        const QString text = block.text();
        const auto [firstRow, endRow] =
                rowsBetween(layout, geometry.top(), area.top(), area.bottom());
        for (int i = firstRow; i < endRow; ++i) {
            const QTextLine row = layout->lineAt(i);
            // The part of the row in the area, a character wider on each side.
            const int from =
                    qMax(row.textStart(), row.xToCursor(area.left() - geometry.left()) - 1);
            const int to = qMin(row.textStart() + row.textLength(),
                                row.xToCursor(area.right() - geometry.left()) + 1);
            const QList<QTextLayout::FormatRange> formats = Highlight::formats(text, from, to);
            // Laid out again piece by piece between tabs, which leave no ink
            // and stop where the row put them, and drawn where the row has them.
            for (int start = from; start < to;) {
                const qsizetype tab = QStringView(text).sliced(start, to - start).indexOf(u'\t');
                const int end = tab < 0 ? to : start + int(tab);
                QList<QTextLayout::FormatRange> own;
                for (const QTextLayout::FormatRange &f : formats) {
                    const int a = qMax(f.start, start), b = qMin(f.start + f.length, end);
                    if (a < b)
                        own.append({ a - start, b - a, f.format });
                }
                QTextLayout piece(text.sliced(start, end - start), document()->defaultFont());
                piece.setTextOption(option);
                piece.setFormats(own);
                piece.beginLayout();
                const QTextLine line = piece.createLine();
                piece.endLayout();
                if (line.isValid())
                    piece.draw(painter,
                               geometry.topLeft()
                                       + QPointF(row.cursorToX(start),
                                                 row.y() + row.ascent() - line.ascent()));
                start = end + 1;
            }
        }
    }
}

void TMemo::paintEvent(QPaintEvent *event)
{
    highlightVisibleBlocks();
    {
        // Under what the editor draws, so that the selection and the caret
        // cover the long lines as they cover the others.
        QPainter painter(viewport());
        painter.setClipRect(event->rect());
        paintLongLines(&painter, event->rect());
    }
    QPlainTextEdit::paintEvent(event);
    if (m_spelling) {
        QPainter painter(viewport());
        painter.setClipRect(event->rect());
        paintMisspelt(&painter, event->rect());
    }
    if (m_markupCheck) {
        QPainter painter(viewport());
        painter.setClipRect(event->rect());
        paintProblems(&painter, event->rect());
    }
}

void TMemo::setMarkupCheck(MarkupCheck *check)
{
    if (m_markupCheck == check)
        return;
    if (m_markupCheck)
        disconnect(m_markupCheck, nullptr, this, nullptr);
    m_markupCheck = check;
    if (check)
        connect(check, &MarkupCheck::marksChanged, viewport(), qOverload<>(&QWidget::update));
    viewport()->update();
}

void TMemo::paintProblems(QPainter *painter, const QRect &area)
{
    // Not the spelling's red: a problem of the markup is another kind of slip.
    paintWaves(painter, area, ProblemColor, [this](const QTextBlock &block, int, int) {
        const int blockStart = block.position();
        const int blockEnd = blockStart + block.length() - 1;
        QList<Wave> waves;
        for (const MarkupCheck::Mark &m : m_markupCheck->marksBetween(blockStart, blockEnd + 1)) {
            // An empty span still shows where it stands.
            waves.append({ qMax(m.start, blockStart) - blockStart,
                           qMin(qMax(m.end, m.start + 1), blockEnd) - blockStart });
        }
        return waves;
    });
}

QRegion TMemo::paintWaves(QPainter *painter, const QRect &area, const QColor &color,
                          const WavesOf &wavesOf) const
{
    QRegion pending;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(color, 1));
    forEachRowsIn(area,
                  [&](const QTextBlock &block, const QRectF &geometry, const QTextLayout *layout,
                      int firstRow, int endRow) {
                      const QTextLine last = layout->lineAt(endRow - 1);
                      const QList<Wave> waves = wavesOf(block, layout->lineAt(firstRow).textStart(),
                                                        last.textStart() + last.textLength());
                      for (const Wave &w : waves) {
                          for (int i = firstRow; i < endRow; ++i) {
                              const QTextLine row = layout->lineAt(i);
                              const int a = qMax(w.start, row.textStart());
                              const int b = qMin(w.end, row.textStart() + row.textLength());
                              if (a > b || (a == b && w.start != w.end))
                                  continue;
                              const qreal top = geometry.top() + row.y();
                              if (w.pending) {
                                  pending += QRect(0, int(top), viewport()->width(),
                                                   int(row.height()) + 2);
                                  continue;
                              }
                              const qreal x1 = geometry.left() + row.cursorToX(a);
                              const qreal x2 = a == b ? x1 + 4 : geometry.left() + row.cursorToX(b);
                              drawWave(painter, x1, x2, top + row.ascent() + 1);
                          }
                      }
                  });
    painter->restore();
    return pending;
}

void TMemo::forEachRowsIn(const QRect &area, const RowsVisitor &visit) const
{
    const QPointF offset = contentOffset();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF geometry = blockBoundingGeometry(block).translated(offset);
        if (geometry.top() > area.bottom())
            break;
        const QTextLayout *layout = block.layout();
        if (!block.isVisible() || !layout || layout->lineCount() == 0)
            continue;
        const auto [firstRow, endRow] =
                rowsBetween(layout, geometry.top(), area.top(), area.bottom());
        if (firstRow < endRow)
            visit(block, geometry, layout, firstRow, endRow);
    }
}

bool TMemo::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && m_markupCheck) {
        const auto help = static_cast<QHelpEvent *>(event);
        const QTextCursor at = cursorForPosition(help->pos());
        if (const MarkupCheck::Mark *m = m_markupCheck->markAt(at.position())) {
            // The message quotes the page: shown as the plain text it is.
            QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(problemText(m->finding)),
                               viewport());
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QPlainTextEdit::viewportEvent(event);
}

void TMemo::setSpelling(WordCheck *check)
{
    if (m_spelling == check)
        return;
    if (m_spelling)
        disconnect(m_spelling, nullptr, this, nullptr);
    m_spelling = check;
    m_awaited = QRegion();
    if (check) {
        connect(check, &WordCheck::changed, viewport(), qOverload<>(&QWidget::update));
        connect(check, &WordCheck::judged, this, &TMemo::paintJudged);
    }
    viewport()->update();
}

const QList<Words::Word> &TMemo::checkableWords(const QTextBlock &block) const
{
    auto words = static_cast<LineWords *>(block.userData());
    if (!words) {
        words = new LineWords;
        QTextBlock(block).setUserData(words);
    }
    if (words->stale) {
        words->words = Words::checkableWords(block.text());
        words->stale = false;
    }
    return words->words;
}

QTextCursor TMemo::checkableWordAt(const QPoint &point) const
{
    const QTextCursor at = cursorForPosition(point);
    const QTextBlock block = at.block();
    const int offset = at.positionInBlock();
    for (const Words::Word &w :
         Words::wordsBetween(checkableWords(block), offset - 1, offset + 1)) {
        if (w.start <= offset && offset <= w.start + w.length) {
            QTextCursor word(block);
            word.setPosition(block.position() + int(w.start));
            word.setPosition(block.position() + int(w.start + w.length), QTextCursor::KeepAnchor);
            return word;
        }
    }
    return {};
}

void TMemo::replaceRange(const QTextCursor &range, const QString &text)
{
    QTextCursor c = range;
    c.beginEditBlock();
    c.insertText(text);
    c.endEditBlock();
    setTextCursor(c);
}

QPoint TMemo::scrollPosition() const
{
    return { horizontalScrollBar()->value(), verticalScrollBar()->value() };
}

void TMemo::paintJudged()
{
    if (scrollPosition() != m_awaitedScroll)
        viewport()->update(); // the rows have moved since
    else if (!m_awaited.isEmpty())
        viewport()->update(m_awaited);
    m_awaited = QRegion();
}

void TMemo::paintMisspelt(QPainter *painter, const QRect &area)
{
    const QDeadlineTimer deadline(CheckInPaintMs);
    if (scrollPosition() != m_awaitedScroll) {
        m_awaited = QRegion();
        m_awaitedScroll = scrollPosition();
    }
    m_awaited += paintWaves(
            painter, area, QColor(255, 0, 0), [&](const QTextBlock &block, int from, int to) {
                QList<Wave> waves;
                const QList<Words::Word> words =
                        Words::wordsBetween(checkableWords(block), from, to);
                if (words.isEmpty())
                    return waves;
                const QString text = block.text();
                for (const Words::Word &w : words) {
                    const auto verdict =
                            m_spelling->verdictWithin(text.mid(w.start, w.length), deadline);
                    if (verdict != WordCheck::Verdict::Right)
                        waves.append({ int(w.start), int(w.start + w.length),
                                       verdict == WordCheck::Verdict::Pending });
                }
                return waves;
            });
}

void TMemo::setCaretLabel(QLabel *label)
{
    m_caretLabel = label;
    UpdateCaretDisplay();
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

class TMemo::CaretHold
{
public:
    explicit CaretHold(TMemo *memo) : m_memo(memo) { ++m_memo->m_caretHeld; }
    // Every key and click shows the caret's place when done, whether or not it moved.
    ~CaretHold()
    {
        if (--m_memo->m_caretHeld == 0)
            m_memo->UpdateCaretDisplay();
    }
    CaretHold(const CaretHold &) = delete;
    CaretHold &operator=(const CaretHold &) = delete;

private:
    TMemo *m_memo;
};

void TMemo::caretMayHaveMoved()
{
    if (m_caretHeld == 0)
        UpdateCaretDisplay();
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

bool TMemo::setTextInPieces(const QString &text, const QString &label)
{
    if (text.size() <= LongStep::TextInPiecesOver) {
        setText(text);
        return true;
    }
    QTextDocument *doc = document();
    const QString before = this->text();
    const int caret = textCursor().position();
    const bool modified = doc->isModified();
    setText(QString());
    doc->setUndoRedoEnabled(false);
    QTextCursor end(doc);
    const bool done = LongStep::insertText(window(), label, end, text);
    doc->setUndoRedoEnabled(true);
    if (!done) {
        setText(before);
        QTextCursor c(doc);
        c.setPosition(qMin(caret, doc->characterCount() - 1));
        setTextCursor(c);
        doc->setModified(modified);
        return false;
    }
    doc->setModified(false);
    moveCursor(QTextCursor::Start);
    return true;
}

bool TMemo::insertInPieces(const QString &text, const QString &label)
{
    QTextCursor cursor = textCursor();
    if (!LongStep::insertText(window(), label, cursor, text)) {
        document()->undo();
        return false;
    }
    setTextCursor(cursor);
    ensureCursorVisible();
    return true;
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
    const CaretHold hold(this);
    // Shift+Enter would put a line separator into the page that no page file can hold.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && event->modifiers() == Qt::ShiftModifier) {
        if (!isReadOnly())
            textCursor().insertBlock();
        return;
    }
    // Alt with a letter is a menu key that no menu took; it types nothing.
    if ((event->modifiers() & Qt::AltModifier) && !(event->modifiers() & Qt::ControlModifier)
        && !event->text().isEmpty() && event->text().at(0).isPrint()) {
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
    if (!event->text().isEmpty() && event->text().at(0).isPrint())
        emit typed(event->text());
}

void TMemo::keyReleaseEvent(QKeyEvent *event)
{
    QPlainTextEdit::keyReleaseEvent(event);
    emit keyUp(event->key(), event->modifiers());
}

void TMemo::mousePressEvent(QMouseEvent *event)
{
    {
        const CaretHold hold(this);
        QPlainTextEdit::mousePressEvent(event);
    }
    emit mouseDown(event->button());
}

void TMemo::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText() || isReadOnly()) {
        QPlainTextEdit::insertFromMimeData(source);
        if (source && source->hasText())
            emit pasted(source->text());
        return;
    }
    std::optional<QString> text = source->text();
    if (m_pasteFilter)
        text = m_pasteFilter(*text);
    if (!text)
        return;
    if (text->size() > LongStep::TextInPiecesOver) {
        if (!insertInPieces(*text, Catalogue::text("StepPasting")))
            return;
    } else {
        QMimeData plain;
        plain.setText(*text);
        QPlainTextEdit::insertFromMimeData(&plain);
    }
    emit pasted(*text);
}

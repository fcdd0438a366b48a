#pragma once

#include <QLabel>
#include <QPair>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegion>
#include <QTextBlock>
#include <QTextCursor>

#include <functional>
#include <optional>

#include "wordcheck.h"
#include "words.h"

#include "MarkupCheck.h"

// The highlighting memo of the page editor and the message memo: a plain text
// editor that colours the markup and, with a caret label attached, reports
// the caret's line and column.
class TMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TMemo(QWidget *parent = nullptr);

    // While none is attached the memo shows no caret display.
    void setCaretLabel(QLabel *label);

    // Lines are displayed rows: with word wrap on, a wrapped text line is several.
    int VisibleLineCount() const;
    int CaretLine() const;
    int CaretColumn() const;
    int lineCount() const;
    void UpdateCaretDisplay();

    // The page text with '\n' between lines, every character kept as stored.
    QString text() const;
    void setText(const QString &text);
    // As setText, a piece at a time under a progress dialog where the text is
    // so long that it would hold the window; false when the member cancels,
    // the editor then holding its text as before (its undo steps gone).
    bool setTextInPieces(const QString &text, const QString &label);
    // Inserts text at the caret as a paste does, a piece at a time under a
    // dialog with Cancel; one undo takes it back. False when cancelled, with
    // the text as it was.
    bool insertInPieces(const QString &text, const QString &label);
    QStringList textLines() const;

    // The one way tags enter the page: replaces the selection, or inserts at
    // the caret, leaving the caret after the text and nothing selected. It
    // works on a read-only page too, and undo takes it back.
    void replaceSelection(const QString &text);

    // Puts text before the selection or, with nothing selected, at the start
    // of the caret's line (the displayed row when wrapping); the caret ends
    // after the selection or at the end of that line.
    void insertBeforeSelectionOrLine(const QString &text);

    // The selected text with '\n' between lines; empty when nothing is selected.
    QString selectedText() const;

    void deleteSelection();
    void clearAll(); // undoable, unlike QPlainTextEdit::clear()

    bool wordWrap() const { return lineWrapMode() != NoWrap; }
    void setWordWrap(bool on);

    void repaintHighlighting();

    // Colours the lines on screen that changed since they were last coloured;
    // a page of any size costs only what is visible.
    void highlightVisibleBlocks();

    // Underlines the words of the lines on screen that the checker calls
    // wrong; none while no checker is set.
    void setSpelling(WordCheck *check);
    WordCheck *spelling() const { return m_spelling; }
    // The checkable words of a line, kept until the line changes.
    const QList<Words::Word> &checkableWords(const QTextBlock &block) const;
    // The checkable word under a point of the viewport, selected; null where there is none.
    QTextCursor checkableWordAt(const QPoint &point) const;
    // Puts text in the place of the range the cursor selects, as one step undo takes back.
    void replaceRange(const QTextCursor &range, const QString &text);

    // Underlines the markup's problems and names them in a tool tip; none while no check is set.
    void setMarkupCheck(MarkupCheck *check);

    // What a paste or a drop puts in place of the text it brings: the owner
    // may offer to break a long line first.
    // What is pasted instead of the text; nothing where it gives nothing.
    using PasteFilter = std::function<std::optional<QString>(const QString &)>;
    void setPasteFilter(PasteFilter filter) { m_pasteFilter = std::move(filter); }
    MarkupCheck *markupCheck() const { return m_markupCheck; }

signals:
    void caretDisplayChanged(int line, int column);
    void keyUp(int key, Qt::KeyboardModifiers modifiers);
    void mouseDown(Qt::MouseButton button);
    // Text the member pasted or dropped, as it came.
    void pasted(const QString &text);
    // Text a key typed into the page, after it went in.
    void typed(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void markChanged(int position, int removed, int added);
    // Word wrap breaks anywhere while some line holds a long run without a space.
    void followUnbrokenRuns(const QTextBlock &first, const QTextBlock &last);
    // Paints the coloured text of the long lines in the area, under the editor's own drawing.
    void paintLongLines(QPainter *painter, const QRect &area);
    void paintMisspelt(QPainter *painter, const QRect &area);
    void paintProblems(QPainter *painter, const QRect &area);
    // A stretch of a line to underline: [start, end) within it; an empty one
    // shows as a short wave where it stands. One not yet judged is not drawn.
    struct Wave
    {
        int start;
        int end;
        bool pending = false;
    };
    // The waves of a line that reach into [from, to), its part in the area.
    using WavesOf = std::function<QList<Wave>(const QTextBlock &block, int from, int to)>;
    // Draws the waves of the rows in the area; gives back the rows of those not yet judged.
    QRegion paintWaves(QPainter *painter, const QRect &area, const QColor &color,
                       const WavesOf &wavesOf) const;
    // Calls visit for each shown line with rows in the area, with those rows.
    using RowsVisitor = std::function<void(const QTextBlock &block, const QRectF &geometry,
                                           const QTextLayout *layout, int firstRow, int endRow)>;
    void forEachRowsIn(const QRect &area, const RowsVisitor &visit) const;
    // Paints again the rows whose words were still being checked.
    void paintJudged();
    QPoint scrollPosition() const;
    // The caret display follows the caret, except while a key or a click is
    // at work: then it is worked out once, when it is done.
    void caretMayHaveMoved();
    class CaretHold;

    QPointer<QLabel> m_caretLabel;
    int m_caretHeld = 0; // keys and clicks at work
    QList<QTextCursor> m_unbrokenRuns; // one in each line that holds one
    QPointer<WordCheck> m_spelling;
    QPointer<MarkupCheck> m_markupCheck;
    PasteFilter m_pasteFilter;
    QRegion m_awaited; // rows on screen with words still being checked
    QPoint m_awaitedScroll; // the scroll position those rows were seen at
};

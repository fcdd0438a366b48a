/*
 * A hand-drawn single-line text field on a plain QWidget. It keeps the text, a caret and an anchor
 * (the selection lies between them), and m_first, the index of the first visible character. Every
 * edit goes through insert and every caret move through moveCursor; both call ensureCursorVisible
 * to scroll and update to repaint. Painting, hit testing and input-method queries all work on
 * visibleSlice, the text from m_first laid out as one line. An accessibility factory, installed
 * once, exposes the text, caret and selection, and edits and moves raise accessibility events.
 */
#include "LongLineEdit.h"
#include "catalogue.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>

#include <algorithm>

namespace {

constexpr int Margin = 3;

// One line with an effectively unbounded width, so the text never wraps. The pointer is returned
// so calls can chain, as positionAt does.
QTextLayout *laidOut(QTextLayout &layout)
{
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e9);
    layout.endLayout();
    return &layout;
}

// What a screen reader needs of the field: an editable text, its value, the
// caret and the selection. The toolkit knows its own line edit, not this one.
class Accessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit Accessible(LongLineEdit *field) : QAccessibleWidget(field, QAccessible::EditableText)
    {
    }

    // Casting to the text interface hands out this same object, seen through its second base.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return edit()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.selectableText = true;
        return s;
    }

    // Only selection 0 exists; any other index, or no selection, reports 0 to 0.
    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        if (index == 0 && edit()->hasSelectedText()) {
            *start = edit()->selectionStart();
            *end = edit()->selectionEnd();
        }
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { edit()->setSelection(start, end); }
    // Removing the selection collapses it to the caret.
    void removeSelection(int) override { edit()->setSelection(cursorPosition(), cursorPosition()); }
    void setSelection(int, int start, int end) override { edit()->setSelection(start, end); }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QString text(int start, int end) const override
    {
        // The qMax turns an end before the start into an empty string: start 5, end 3 gives mid(5,
        // 0).
        return edit()->text().mid(start, qMax(0, end - start));
    }
    int characterCount() const override { return int(edit()->text().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int start, int) override { edit()->setCursorPosition(start); }
    QString attributes(int offset, int *start, int *end) const override
    {
        *start = *end = offset;
        return {};
    }

private:
    LongLineEdit *edit() const { return static_cast<LongLineEdit *>(widget()); }
};

QAccessibleInterface *accessibleFor(const QString &className, QObject *object)
{
    // The factory is asked about every accessible object; it returns nullptr for other classes so
    // the toolkit uses its own interfaces.
    if (className == QLatin1String("LongLineEdit") && object && object->isWidgetType())
        return new Accessible(static_cast<LongLineEdit *>(object));
    return nullptr;
}

// The text changed from `before`: told to a screen reader that listens.
void tellChanged(LongLineEdit *edit, const QString &before)
{
    if (!QAccessible::isActive())
        return;
    // Reports the whole old text replaced by the whole new one, starting at position 0.
    QAccessibleTextUpdateEvent event(edit, 0, before, edit->text());
    QAccessible::updateAccessibility(&event);
}

} // namespace

LongLineEdit::LongLineEdit(QWidget *parent) : QWidget(parent)
{
    // A function-local static runs its initialiser once per process, on the first construction, so
    // the factory is installed only once.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    Q_UNUSED(installed)
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setCursor(Qt::IBeamCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setBackgroundRole(QPalette::Base);
}

QSize LongLineEdit::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    // Wide enough for 17 'x' characters plus margins; the height is the font height plus margins
    // and 2.
    return { fm.horizontalAdvance(QLatin1Char('x')) * 17 + 2 * Margin,
             fm.height() + 2 * Margin + 2 };
}

QSize LongLineEdit::minimumSizeHint() const
{
    // Leaves a text area 10 pixels wide at the least.
    return { 2 * Margin + 10, sizeHint().height() };
}

void LongLineEdit::setText(const QString &text)
{
    // The old text is kept only when a screen reader listens; otherwise tellChanged returns at
    // once.
    const QString before = QAccessible::isActive() ? m_text : QString();
    m_text = text;
    // The caret goes to the end with no selection. Resetting m_first before ensureCursorVisible
    // makes it scroll just far enough to show that end.
    m_cursor = m_anchor = text.size();
    m_first = 0;
    ensureCursorVisible();
    update();
    tellChanged(this, before);
    emit textChanged(m_text);
}

void LongLineEdit::setSelection(int anchor, int cursor)
{
    // Both ends are clamped to the text: setSelection(-3, 100) on "abc" gives anchor 0 and cursor
    // 3. The anchor is set first because moveCursor keeps it when keepAnchor is true.
    m_anchor = std::clamp<qsizetype>(anchor, 0, m_text.size());
    moveCursor(std::clamp<qsizetype>(cursor, 0, m_text.size()), true);
}

void LongLineEdit::setCursorPosition(int position)
{
    moveCursor(std::clamp<qsizetype>(position, 0, m_text.size()), false);
}

QString LongLineEdit::selectedText() const
{
    // Works in either direction: anchor 5, cursor 2 gives mid(2, 3).
    return m_text.mid(qMin(m_anchor, m_cursor), qAbs(m_cursor - m_anchor));
}

void LongLineEdit::selectAll()
{
    m_anchor = 0;
    // With the caret at the end, ensureCursorVisible scrolls to the end of the text.
    m_cursor = m_text.size();
    ensureCursorVisible();
    update();
}

void LongLineEdit::deselect()
{
    m_anchor = m_cursor;
    update();
}

void LongLineEdit::copy() const
{
    if (hasSelectedText())
        QGuiApplication::clipboard()->setText(selectedText());
}

void LongLineEdit::cut()
{
    copy();
    // When there is no selection, copy and removeSelection both do nothing.
    removeSelection();
}

void LongLineEdit::paste()
{
    QString text = QGuiApplication::clipboard()->text();
    // One line: breaks in the pasted text are dropped, as a one-line field does.
    text.remove(u'\r').remove(u'\n');
    insert(text);
}

void LongLineEdit::insert(const QString &text)
{
    const QString before = QAccessible::isActive() ? m_text : QString();
    // Replaces |cursor - anchor| characters from the lower end, so with no selection it inserts at
    // the caret. On "hello", with anchor 1 and cursor 4, inserting "X" gives "hXo" and a caret at
    // 2.
    const qsizetype start = qMin(m_anchor, m_cursor);
    m_text.replace(start, qAbs(m_cursor - m_anchor), text);
    m_cursor = m_anchor = start + text.size();
    ensureCursorVisible();
    update();
    tellChanged(this, before);
    emit textChanged(m_text);
}

void LongLineEdit::removeSelection()
{
    if (hasSelectedText())
        insert(QString());
}

QRect LongLineEdit::textArea() const
{
    return rect().adjusted(Margin, Margin, -Margin, -Margin);
}

QString LongLineEdit::visibleSlice() const
{
    // No character is narrower than a pixel, so the width bounds what can show.
    return m_text.mid(m_first, textArea().width() + 2);
}

qsizetype LongLineEdit::positionAt(int x) const
{
    QTextLayout layout(visibleSlice(), font());
    // xToCursor gives a column within the slice; adding m_first turns it into a text index, and
    // qMin keeps that index inside the text.
    const int column = laidOut(layout)->lineAt(0).xToCursor(x - textArea().left());
    return qMin(m_first + column, m_text.size());
}

void LongLineEdit::moveCursor(qsizetype position, bool keepAnchor)
{
    m_cursor = position;
    // Without keepAnchor, the move collapses the selection; with it, the selection runs from the
    // anchor to the new caret.
    if (!keepAnchor)
        m_anchor = position;
    ensureCursorVisible();
    update();
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent event(this, int(m_cursor));
        QAccessible::updateAccessibility(&event);
    }
}

void LongLineEdit::ensureCursorVisible()
{
    // qMax keeps the width positive when the widget is narrower than its margins.
    const int width = qMax(1, textArea().width());
    // When the caret is left of the view, it becomes the first visible character.
    if (m_cursor < m_first) {
        m_first = m_cursor;
        return;
    }
    const QFontMetrics fm = fontMetrics();
    int x = 0;
    // Sums the advances from m_first to the caret and stops once they pass the width, so a long
    // text is not measured to the end.
    for (qsizetype i = m_first; i < m_cursor; ++i) {
        x += fm.horizontalAdvance(m_text.at(i));
        if (x > width)
            break;
    }
    if (x <= width)
        return;
    // Bring the caret into view with three quarters of the field before it.
    x = 0;
    qsizetype first = m_cursor;
    // With a 200-pixel area and 10-pixel characters, the walk gathers 150 pixels, so m_first
    // becomes the cursor minus 15.
    while (first > 0 && x + fm.horizontalAdvance(m_text.at(first - 1)) <= width * 3 / 4)
        x += fm.horizontalAdvance(m_text.at(--first));
    m_first = first;
}

void LongLineEdit::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    // The style draws a sunken line-edit panel, so the frame matches the platform's own fields.
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &p, this);

    const QRect area = textArea();
    // Clipping keeps the slice, which may run past the area, from drawing over the frame.
    p.setClipRect(area);
    QTextLayout layout(visibleSlice(), font());
    laidOut(layout);
    const QPointF origin(area.left(), area.top() + (area.height() - layout.lineAt(0).height()) / 2);

    QList<QTextLayout::FormatRange> selections;
    // The ends are made relative to m_first, and the start is clamped when it lies scrolled off to
    // the left. With anchor 2, cursor 10 and m_first 5, the range is 0 to 5; a selection wholly
    // left of the view gives to <= from, and nothing is highlighted.
    const qsizetype from = qMax(qMin(m_anchor, m_cursor) - m_first, qsizetype(0));
    const qsizetype to = qMax(m_anchor, m_cursor) - m_first;
    if (to > from) {
        QTextLayout::FormatRange r;
        r.start = int(from);
        r.length = int(to - from);
        // Without focus the selection uses the inactive highlight colours.
        r.format.setBackground(palette().brush(hasFocus() ? QPalette::Active : QPalette::Inactive,
                                               QPalette::Highlight));
        r.format.setForeground(palette().brush(hasFocus() ? QPalette::Active : QPalette::Inactive,
                                               QPalette::HighlightedText));
        selections.append(r);
    }
    p.setPen(palette().color(QPalette::Text));
    layout.draw(&p, origin, selections);
    if (hasFocus())
        layout.drawCursor(&p, origin, int(m_cursor - m_first));
}

void LongLineEdit::keyPressEvent(QKeyEvent *event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // Standard shortcuts are checked first, so Ctrl+A and the like never reach the printable-text
    // branch.
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (event->matches(QKeySequence::Cut)) {
        cut();
    } else if (event->matches(QKeySequence::Paste)) {
        paste();
    } else if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        qsizetype to = m_cursor + (event->key() == Qt::Key_Left ? -1 : 1);
        // With a selection and no Shift, an arrow goes to the selection's edge: anchor 2, cursor 6
        // and Left gives 2.
        if (!shift && hasSelectedText())
            to = event->key() == Qt::Key_Left ? qMin(m_anchor, m_cursor) : qMax(m_anchor, m_cursor);
        moveCursor(std::clamp<qsizetype>(to, 0, m_text.size()), shift);
    } else if (event->key() == Qt::Key_Home) {
        moveCursor(0, shift);
    } else if (event->key() == Qt::Key_End) {
        moveCursor(m_text.size(), shift);
    } else if (event->key() == Qt::Key_Backspace) {
        // With no selection, the character before the caret is selected and then removed; at
        // position 0 nothing happens.
        if (!hasSelectedText() && m_cursor > 0)
            m_anchor = m_cursor - 1;
        removeSelection();
    } else if (event->key() == Qt::Key_Delete) {
        // With no selection, the character after the caret is selected and then removed; at the
        // end nothing happens.
        if (!hasSelectedText() && m_cursor < m_text.size())
            m_anchor = m_cursor + 1;
        removeSelection();
    } else if (!event->text().isEmpty() && event->text().at(0).isPrint()
               && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        insert(event->text());
    } else {
        // Enter, Esc, Tab and the rest belong to the dialog.
        event->ignore();
        return;
    }
    event->accept();
}

void LongLineEdit::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        moveCursor(positionAt(event->position().toPoint().x()),
                   event->modifiers() & Qt::ShiftModifier);
}

void LongLineEdit::mouseMoveEvent(QMouseEvent *event)
{
    // A drag keeps the anchor where the press left it.
    if (event->buttons() & Qt::LeftButton)
        moveCursor(positionAt(event->position().toPoint().x()), true);
}

void LongLineEdit::mouseDoubleClickEvent(QMouseEvent *)
{
    selectAll();
}

void LongLineEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    menu.addAction(Catalogue::text("FieldCut"), this, &LongLineEdit::cut)
            ->setEnabled(hasSelectedText());
    menu.addAction(Catalogue::text("FieldCopy"), this, &LongLineEdit::copy)
            ->setEnabled(hasSelectedText());
    menu.addAction(Catalogue::text("FieldPaste"), this, &LongLineEdit::paste)
            ->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
    menu.addSeparator();
    menu.addAction(Catalogue::text("FieldSelectAll"), this, &LongLineEdit::selectAll)
            ->setEnabled(!m_text.isEmpty());
    // The menu runs modally at the pointer, and its entries act on this field.
    menu.exec(event->globalPos());
}

void LongLineEdit::focusInEvent(QFocusEvent *event)
{
    const auto r = event->reason();
    // Focus from Tab, Backtab or a shortcut selects everything; a mouse click keeps the position
    // it sets.
    if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::ShortcutFocusReason)
        selectAll();
    update();
}

void LongLineEdit::focusOutEvent(QFocusEvent *)
{
    // Repaints to hide the caret and switch to the inactive highlight.
    update();
}

void LongLineEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // Only committed text is inserted; pre-edit text is accepted but not shown.
    if (!event->commitString().isEmpty())
        insert(event->commitString());
    event->accept();
}

QVariant LongLineEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImCursorRectangle: return QRect(textArea().topLeft(), QSize(1, textArea().height()));
    // Given relative to the slice, to match ImSurroundingText, which returns the slice.
    case Qt::ImCursorPosition: return int(m_cursor - m_first);
    case Qt::ImSurroundingText: return visibleSlice();
    default: return QWidget::inputMethodQuery(query);
    }
}

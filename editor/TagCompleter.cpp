/*
 * A popup list of tag words that opens when a caret typed in the memo may begin a tag head, as
 * Completion::opensHead judges it. The list narrows to the letters typed after that caret, and
 * Enter, Tab or a click replaces the caret and those letters with the chosen tag. The memo's typed
 * signal and every caret move drive typed(), follow() and refresh(), which share m_open as the
 * caret's document position, -1 while no list is open. The event filter on the popup decides which
 * keys choose, close or pass through. Each row carries its word and, under NoteRole, the word's
 * note, drawn beside it by WordDelegate.
 */
#include "TagCompleter.h"

#include "Memo.h"
#include "catalogue.h"
#include "completion.h"
#include "grammar.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTextBlock>

namespace {

// Holds each row's translated note; retranslate() writes it, and the delegate reads it to paint
// and to size the row.
constexpr int NoteRole = Qt::UserRole + 1;

// The word, and grey beside it what its tag does.
class WordDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The base class paints the word and the selection, then the note goes in a column that starts
    // wordWidth() into the text rectangle, shortened with an ellipsis to the room left, and drawn
    // in the highlighted text colour on the selected row.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QWidget *view = opt.widget;
        const QStyle *style = view ? view->style() : QApplication::style();
        QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, view);
        text.setLeft(text.left() + wordWidth(opt));
        const bool selected = opt.state & QStyle::State_Selected;
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText
                                                   : QPalette::PlaceholderText));
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                          opt.fontMetrics.elidedText(index.data(NoteRole).toString(),
                                                     Qt::ElideRight, text.width()));
        painter->restore();
    }

    // Swaps the word's own width for the full word column plus the note, so the column 0 size hint
    // that refresh() uses for the popup width fits both: base width 120 with a word of 20 and a
    // column of 70 and a note of 90 gives 120 - 20 + 70 + 90 = 260.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        size.setWidth(size.width() - opt.fontMetrics.horizontalAdvance(opt.text) + wordWidth(opt)
                      + opt.fontMetrics.horizontalAdvance(index.data(NoteRole).toString()));
        return size;
    }

private:
    static int gap(const QStyleOptionViewItem &opt)
    {
        // Two widths of "x" between the longest word and the notes.
        return opt.fontMetrics.horizontalAdvance(u'x') * 2;
    }
    // The notes stand in one column, after the longest word.
    static int wordWidth(const QStyleOptionViewItem &opt)
    {
        // Measured again on every paint and size hint, from every tag word.
        int widest = 0;
        for (const QString &word : Grammar::tagWords())
            widest = qMax(widest, opt.fontMetrics.horizontalAdvance(word));
        return widest + gap(opt);
    }
};

// "line-throught" -> "TagLineThrought": the key of a word's note in the catalogue.
QByteArray noteKey(const QString &word)
{
    QByteArray key("Tag");
    bool upper = true;
    // Hyphens are dropped, and the first character and each one after a hyphen go in upper case:
    // "br" gives "TagBr".
    for (const QChar c : word) {
        if (c == u'-') {
            upper = true;
            continue;
        }
        key += char(upper ? c.toUpper().unicode() : c.unicode());
        upper = false;
    }
    return key;
}

} // namespace

// One row per tag word, with notes loaded before the model is set; a click in the list comes
// through activated to take(), and typed text and caret moves keep the list in step with the memo.
TagCompleter::TagCompleter(TMemo *memo)
    : QObject(memo), m_memo(memo), m_completer(new QCompleter(this)),
      m_words(new QStandardItemModel(this))
{
    for (const QString &word : Grammar::tagWords())
        m_words->appendRow(new QStandardItem(word));
    retranslate();
    m_completer->setModel(m_words);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    m_completer->setMaxVisibleItems(8);
    m_completer->setWidget(memo);
    m_completer->popup()->setObjectName(QStringLiteral("TagList"));
    m_completer->popup()->setItemDelegate(new WordDelegate(m_completer->popup()));
    // After the completer's own filter, so that it runs first.
    m_completer->popup()->installEventFilter(this);
    connect(m_completer, qOverload<const QString &>(&QCompleter::activated), this,
            &TagCompleter::take);
    connect(memo, &TMemo::typed, this, &TagCompleter::typed);
    connect(memo, &QPlainTextEdit::cursorPositionChanged, this, &TagCompleter::follow);
}

bool TagCompleter::eventFilter(QObject *watched, QEvent *event)
{
    QAbstractItemView *list = m_completer->popup();
    if (watched != list || event->type() != QEvent::KeyPress || !list->isVisible())
        return false;
    const auto key = static_cast<QKeyEvent *>(event);
    const int k = key->key();
    // A modifier pressed on its own is not a command, so holding Ctrl before a letter leaves the
    // list open.
    const bool modifierAlone = k == Qt::Key_Control || k == Qt::Key_Shift || k == Qt::Key_Alt
            || k == Qt::Key_Meta || k == Qt::Key_AltGr;
    const bool command = !modifierAlone
            && ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
                || (k >= Qt::Key_F1 && k <= Qt::Key_F35));
    if (command) {
        // A command key closes the list and goes where it goes without one:
        // the menus do not see keys while a list is open.
        list->hide();
        // The list has taken the key, so a copy with the same key, modifiers and text goes to the
        // memo, where its shortcut or handling applies as usual.
        QKeyEvent again(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                        key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
                        key->isAutoRepeat(), key->count());
        QCoreApplication::sendEvent(m_memo, &again);
        return true;
    }
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // With no current row the list just closes and nothing is written.
    case Qt::Key_Tab: {
        const QModelIndex current = list->currentIndex();
        list->hide();
        if (current.isValid())
            take(current.data().toString());
        return true;
    }
    case Qt::Key_Backtab:
    case Qt::Key_Escape: list->hide(); return true;
    default: return false; // the completer hands it to the memo
    }
}

// Runs at construction and again each time a caret opens the list, so notes follow the current
// interface language.
void TagCompleter::retranslate()
{
    for (int row = 0; row < m_words->rowCount(); ++row) {
        QStandardItem *item = m_words->item(row);
        item->setData(Catalogue::text(noteKey(item->text()).constData()), NoteRole);
    }
}

// Turning it off closes any open list; typed() then ignores carets until it is on again.
void TagCompleter::setEnabled(bool on)
{
    m_enabled = on;
    if (!on)
        close();
}

void TagCompleter::typed(const QString &text)
{
    // However the list closed (Escape, a click elsewhere), it is done with.
    if (!m_completer->popup()->isVisible())
        m_open = -1;
    if (!m_enabled || m_memo->isReadOnly())
        return;
    // Only a lone caret opens a list, and only while none is open; the cursor stands after it, so
    // the caret sits one before: block at 100, cursor at 105 gives at = 104 and offset 4 in the
    // line. Other typed text, a second caret included, goes through follow() so that refresh()
    // decides.
    if (text == QLatin1String("^") && m_open < 0) {
        const QTextCursor cursor = m_memo->textCursor();
        const QTextBlock block = cursor.block();
        const int at = cursor.position() - 1;
        if (Completion::opensHead(block.text(), at - block.position())) {
            retranslate(); // the interface language may have changed since
            m_open = at;
            refresh();
        }
        return;
    }
    follow();
}

// Also connected to every caret move, so arrows or a click keep the list filtered or close it.
void TagCompleter::follow()
{
    if (m_open < 0)
        return;
    if (!m_completer->popup()->isVisible()) {
        m_open = -1;
        return;
    }
    refresh();
}

void TagCompleter::refresh()
{
    const QTextCursor cursor = m_memo->textCursor();
    const QTextBlock block = cursor.block();
    // Closes on a selection, on a cursor at or before the opening caret (the caret was erased or
    // passed), or on an opening caret before the current line (the cursor went to another line).
    if (cursor.hasSelection() || cursor.position() <= m_open || m_open < block.position()) {
        close();
        return;
    }
    // The letters between the caret and the cursor: open 104, line at 100, cursor 107 gives mid(5,
    // 2), the two characters at 105 and 106.
    const QString typed =
            block.text().mid(m_open + 1 - block.position(), cursor.position() - m_open - 1);
    if (!Completion::canBeginWord(typed)) {
        close();
        return;
    }
    // With the same prefix and the list showing, nothing is reset, so a caret move that changes no
    // letters keeps the row the user chose.
    if (typed != m_completer->completionPrefix() || !m_completer->popup()->isVisible()) {
        m_completer->setCompletionPrefix(typed);
        if (m_completer->completionCount() == 0) {
            close();
            return;
        }
        QAbstractItemView *list = m_completer->popup();
        QRect place = m_memo->cursorRect();
        // Width from the delegate's size hint for word and note, plus a vertical scroll bar.
        place.setWidth(list->sizeHintForColumn(0) + list->verticalScrollBar()->sizeHint().width());
        m_completer->complete(place);
        // The first match is current, so Enter right away takes it.
        list->setCurrentIndex(m_completer->completionModel()->index(0, 0));
    }
}

void TagCompleter::take(const QString &word)
{
    // An activation can arrive after the list was closed; then nothing is written.
    if (m_open < 0)
        return;
    const Completion::Insertion tag = Completion::tagFor(word);
    if (tag.text.isEmpty())
        return;
    const int open = m_open;
    const int end = m_memo->textCursor().position();
    // Cleared before the edit, so the caret moves the edit causes find no open list and follow()
    // stops at once.
    m_open = -1;
    // One step for undo: the typed caret and letters give way to the tag. The
    // step ends in a removal, or the next typed letter would join it.
    QTextCursor c(m_memo->document());
    c.beginEditBlock();
    // With open 104, end 107 and a tag of length L, the tag goes in at 107, then 104 to 107 goes,
    // and the tag stands at 104 to 104 + L.
    c.setPosition(end);
    c.insertText(tag.text);
    c.setPosition(open);
    c.setPosition(end, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    c.endEditBlock();
    // The caret goes to the place the tag asks for, counted from its start.
    c.setPosition(open + int(tag.caret));
    m_memo->setTextCursor(c);
}

// Resets m_open even when the toolkit has already hidden the list.
void TagCompleter::close()
{
    m_open = -1;
    if (m_completer->popup()->isVisible())
        m_completer->popup()->hide();
}

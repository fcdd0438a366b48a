/*
 * Runs a modal spell-check walk over a TMemo page, from the caret to the end of the text and then
 * from the top back to the caret. `start` records where the walk began as a cursor that shifts
 * with edits. `findFrom` then selects the first word the checker rejects and keeps it in `m_word`.
 * Each button acts on that word and calls `next`, which resumes the scan past it and accepts the
 * dialog once nothing is left. Suggestions may not be ready when a word is shown, so the checker's
 * `suggested` signal fills the list later. `m_word` is null whenever no word is shown, and every
 * button handler tests that first.
 */
#include "SpellingForm.h"

#include "ui_SpellingForm.h"

#include "Memo.h"
#include "SpellChecker.h"
#include "catalogue.h"
#include "messages.h"

#include <QApplication>
#include <QTextBlock>

QString TSpellingF::finishedText()
{
    return Catalogue::text("SpellingFinished");
}

TSpellingF::TSpellingF(TMemo *page, SpellChecker *checker, QWidget *parent)
    : VXDialog(parent), ui(new Ui::TSpellingF), m_page(page), m_checker(checker)
{
    ui->setupUi(this);
    connect(ui->ButtonReplace, &QPushButton::clicked, this, &TSpellingF::ButtonReplaceClick);
    connect(ui->ButtonSkip, &QPushButton::clicked, this, &TSpellingF::ButtonSkipClick);
    connect(ui->ButtonSkipAll, &QPushButton::clicked, this, &TSpellingF::ButtonSkipAllClick);
    connect(ui->ButtonAdd, &QPushButton::clicked, this, &TSpellingF::ButtonAddClick);
    connect(ui->ButtonClose, &QPushButton::clicked, this, &TSpellingF::ButtonCloseClick);
    // Both `currentTextChanged` and `itemClicked` copy the suggestion into the field. Clicking the
    // item that is already current emits no `currentTextChanged`, so `itemClicked` covers that
    // case.
    connect(ui->ListSuggestions, &QListWidget::currentTextChanged, this,
            &TSpellingF::ListSuggestionsClick);
    connect(ui->ListSuggestions, &QListWidget::itemClicked, this,
            &TSpellingF::ListSuggestionsClick);
    // A double-click replaces the word at once, using the suggestion the click has just made
    // current.
    connect(ui->ListSuggestions, &QListWidget::itemDoubleClicked, this,
            &TSpellingF::ButtonReplaceClick);
    // Suggestions the checker makes later arrive through this signal, for whichever word they were
    // asked for.
    connect(m_checker, &SpellChecker::suggested, this, &TSpellingF::suggested);
}

TSpellingF::~TSpellingF() = default;

void TSpellingF::start()
{
    // The page is held by a `QPointer`, so a destroyed page makes `start` return without a dialog
    // or a message.
    if (!m_page)
        return;
    // Starts at the selection's start, so a word selected under the caret is itself checked.
    const int caret = m_page->textCursor().selectionStart();
    // A cursor on the document, not a plain number, so replacements before it move it and the
    // wrapped pass still stops at the right place.
    m_start = QTextCursor(m_page->document());
    m_start.setPosition(caret);
    m_wrapped = false;
    // `waitUntilLoaded` blocks, so the wait cursor stays up through loading and the first search.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_checker->waitUntilLoaded();
    const bool found = findFrom(caret);
    QApplication::restoreOverrideCursor();
    // The message comes once the dialog is gone, over the window the keys go
    // back to: a box over a closing dialog leaves no window active behind it.
    if (!found || exec() == QDialog::Accepted)
        Messages::show(parentWidget(), Messages::Icon::Information, windowTitle(), finishedText());
}

bool TSpellingF::findFrom(int position)
{
    QTextDocument *doc = m_page->document();
    for (;;) {
        // The first pass runs to the end of the document; after wrapping, only up to where the
        // walk began.
        const int end = m_wrapped ? m_start.position() : doc->characterCount();
        // `findBlock` gives the block holding position, so words earlier in that block still come
        // up and are dropped by the check below.
        for (QTextBlock b = doc->findBlock(position); b.isValid() && b.position() < end;
             b = b.next()) {
            const QString text = b.text();
            for (const Words::Word &w : m_page->checkableWords(b)) {
                const int at = b.position() + int(w.start);
                // Word offsets are relative to their block. For a block at 5, a word at offset 2
                // and position 10, `at` is 7 and the word is skipped.
                if (at < position || at >= end)
                    continue;
                if (m_checker->isRight(text.mid(w.start, w.length)))
                    continue;
                QTextCursor word(doc);
                word.setPosition(at);
                word.setPosition(at + int(w.length), QTextCursor::KeepAnchor);
                show(word);
                return true;
            }
        }
        // Stops after the wrapped pass. A walk begun at 0 has already covered everything in its
        // first pass, so it needs no second one.
        if (m_wrapped || m_start.position() == 0)
            break;
        // Round from the top to where the walk began.
        m_wrapped = true;
        position = 0;
    }
    // A null `m_word` marks the end of the walk; the buttons then do nothing.
    m_word = QTextCursor();
    return false;
}

void TSpellingF::show(const QTextCursor &word)
{
    m_word = word;
    // Selecting the word in the page, and scrolling to it, shows the member where it is.
    m_page->setTextCursor(word);
    m_page->ensureCursorVisible();
    const QString text = word.selectedText();
    // The list is emptied before anything else because `suggested` takes an empty list to mean
    // "not filled yet".
    ui->ListSuggestions->clear();
    ui->EditWord->setText(text);
    // No value means the suggestions are not made yet; `suggested` fills the list once they are.
    if (const std::optional<QStringList> made = m_checker->suggestions(text, MaxSuggestions))
        showSuggestions(*made);
}

void TSpellingF::suggested(const QString &word)
{
    // Ignores the signal once the walk is over, when it is for another word, or when the list is
    // already filled.
    if (m_word.isNull() || word != m_word.selectedText() || ui->ListSuggestions->count() > 0)
        return;
    if (const std::optional<QStringList> made = m_checker->suggestions(word, MaxSuggestions))
        showSuggestions(*made);
}

void TSpellingF::showSuggestions(const QStringList &suggestions)
{
    // The likeliest is offered in the list; the field keeps the word not in the
    // dictionary, or what the member typed meanwhile.
    const QSignalBlocker quiet(ui->ListSuggestions);
    ui->ListSuggestions->addItems(suggestions);
    if (ui->EditWord->text() == m_word.selectedText())
        ui->ListSuggestions->setCurrentRow(0);
}

QString TSpellingF::replacement() const
{
    // The field, once the member changed it; else the suggestion chosen in the list.
    const QString typed = ui->EditWord->text();
    // For example, with the field still showing the word and "the" current in the list, the result
    // is "the".
    if (typed != m_word.selectedText())
        return typed;
    if (const QListWidgetItem *item = ui->ListSuggestions->currentItem())
        return item->text();
    // With no item current and the field untouched, this is the word itself, so Replace leaves the
    // text as it was.
    return typed;
}

void TSpellingF::next(int position)
{
    // `accept` ends `exec` with `Accepted`, which is what makes `start` show the finished message.
    if (!findFrom(position))
        accept();
}

void TSpellingF::ButtonReplaceClick()
{
    if (m_word.isNull())
        return;
    m_page->replaceRange(m_word, replacement());
    // Resumes from the page's caret after the edit rather than from `m_word`, whose positions the
    // replacement may have changed.
    next(m_page->textCursor().position());
}

void TSpellingF::ButtonSkipClick()
{
    // Skip passes over this one occurrence only; later ones are checked again.
    if (!m_word.isNull())
        next(m_word.selectionEnd());
}

void TSpellingF::ButtonSkipAllClick()
{
    if (m_word.isNull())
        return;
    // The checker is told before the scan resumes, so later occurrences are judged with the word
    // already ignored.
    m_checker->ignoreWord(m_word.selectedText());
    next(m_word.selectionEnd());
}

void TSpellingF::ButtonAddClick()
{
    if (m_word.isNull())
        return;
    // As with Skip All, the word goes to the checker before the scan resumes past it.
    m_checker->addWord(m_word.selectedText());
    next(m_word.selectionEnd());
}

void TSpellingF::ButtonCloseClick()
{
    // `reject` makes `exec` return `Rejected`, so `start` shows no finished message.
    reject();
}

void TSpellingF::ListSuggestionsClick()
{
    // Once the field differs from the word, `replacement` returns the field, so the chosen
    // suggestion is what Replace writes.
    if (QListWidgetItem *item = ui->ListSuggestions->currentItem())
        ui->EditWord->setText(item->text());
}

/*
 * Runs a modeless find or replace dialog against one QPlainTextEdit. The buttons call findNext,
 * replace and replaceAll, each of which takes the search text and options from the form and passes
 * them to Search; every miss is reported through notFound. After a find, the editor's selection is
 * the match, and uncover then moves the dialog aside if its frame covers that match on screen.
 * Captions are read from the catalogue at construction and again on each language change.
 */
#include "FindReplaceDialog.h"

#include "ui_FindReplaceDialog.h"

#include "catalogue.h"
#include "messages.h"

#include <QPlainTextEdit>
#include <QScreen>

#include <algorithm>

FindReplaceDialog::FindReplaceDialog(Mode mode, QPlainTextEdit *editor, QWidget *parent)
    : QDialog(parent), ui(new Ui::FindReplaceDialog), m_mode(mode), m_editor(editor)
{
    ui->setupUi(this);
    const bool replacing = mode == Mode::Replace;
    retranslate();
    ui->ReplaceLabel->setVisible(replacing);
    ui->ReplaceText->setVisible(replacing);
    ui->ReplaceButton->setVisible(replacing);
    ui->ReplaceAllButton->setVisible(replacing);
    // Modeless: execute only shows the dialog and returns, so the editor stays usable while it is
    // open.
    setModal(false);
    connect(ui->FindNextButton, &QPushButton::clicked, this, &FindReplaceDialog::findNext);
    connect(ui->ReplaceButton, &QPushButton::clicked, this, &FindReplaceDialog::replace);
    connect(ui->ReplaceAllButton, &QPushButton::clicked, this, &FindReplaceDialog::replaceAll);
    connect(ui->CancelButton, &QPushButton::clicked, this, &QDialog::close);
}

FindReplaceDialog::~FindReplaceDialog() = default;

void FindReplaceDialog::retranslate()
{
    setWindowTitle(title());
    ui->FindLabel->setText(Catalogue::text("FindWhat"));
    ui->ReplaceLabel->setText(Catalogue::text("ReplaceWith"));
    ui->WholeWord->setText(Catalogue::text("FindWholeWord"));
    ui->MatchCase->setText(Catalogue::text("FindMatchCase"));
    ui->Direction->setTitle(Catalogue::text("FindDirection"));
    ui->DirectionUp->setText(Catalogue::text("FindUp"));
    ui->DirectionDown->setText(Catalogue::text("FindDown"));
    ui->FindNextButton->setText(Catalogue::text("FindNextButton"));
    ui->ReplaceButton->setText(Catalogue::text("ReplaceButton"));
    ui->ReplaceAllButton->setText(Catalogue::text("ReplaceAllButton"));
    ui->CancelButton->setText(Catalogue::text("FindCancel"));
}

QString FindReplaceDialog::title() const
{
    return Catalogue::text(m_mode == Mode::Find ? "FindTitle" : "ReplaceTitle");
}

void FindReplaceDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void FindReplaceDialog::setFindText(const QString &text)
{
    ui->FindText->setText(text);
}

QString FindReplaceDialog::findText() const
{
    return ui->FindText->text();
}

void FindReplaceDialog::setReplaceText(const QString &text)
{
    ui->ReplaceText->setText(text);
}

Search::Options FindReplaceDialog::options() const
{
    // Aggregate order must follow Search::Options: match case, whole word, then upwards.
    return { ui->MatchCase->isChecked(), ui->WholeWord->isChecked(), ui->DirectionUp->isChecked() };
}

void FindReplaceDialog::execute()
{
    show();
    raise();
    activateWindow();
    ui->FindText->setFocus();
    // With the whole field selected, the next keys typed replace the old search text.
    ui->FindText->selectAll();
}

void FindReplaceDialog::notFound()
{
    Messages::show(this, Messages::Icon::Information, title(),
                   Catalogue::text("FindNotFound").arg(findText()));
}

bool FindReplaceDialog::findNext()
{
    const QTextCursor found =
            Search::findNext(m_editor->document(), m_editor->textCursor(), findText(), options());
    // A null cursor means no match in the chosen direction; the editor's selection is left as it
    // was.
    if (found.isNull()) {
        notFound();
        return false;
    }
    m_editor->setTextCursor(found);
    m_editor->ensureCursorVisible();
    // Comes after ensureCursorVisible, so the match's rectangle is taken where it stands once
    // scrolled.
    uncover();
    return true;
}

// Example with a 0..1079 screen: a 300-high frame over a match at 880..900 would go to 909, but
// 909+300 runs past 1080, so it tries 880-8-300 = 572 and goes above. If above would leave the
// screen, it stays below and is clamped to 780. The std::max keeps clamp's low bound at most its
// high bound when the frame is larger than the screen.
QPoint FindReplaceDialog::placeAside(const QRect &frame, const QRect &match, const QRect &screen)
{
    if (!frame.intersects(match))
        return frame.topLeft();
    constexpr int gap = 8;
    int top = match.bottom() + 1 + gap;
    if (top + frame.height() > screen.bottom() + 1) {
        const int above = match.top() - gap - frame.height();
        top = above >= screen.top() ? above : top;
    }
    const int left = std::clamp(frame.left(), screen.left(),
                                std::max(screen.left(), screen.right() + 1 - frame.width()));
    return { left,
             std::clamp(top, screen.top(),
                        std::max(screen.top(), screen.bottom() + 1 - frame.height())) };
}

void FindReplaceDialog::uncover()
{
    if (!isVisible())
        return;
    QTextCursor start = m_editor->textCursor();
    QTextCursor end = start;
    start.setPosition(start.selectionStart());
    end.setPosition(end.selectionEnd());
    // Both ends' caret rectangles are united, so a match over several rows covers all of them;
    // they are in viewport coordinates and mapped to global to compare with the frame.
    const QRect local = m_editor->cursorRect(start).united(m_editor->cursorRect(end));
    const QRect match(m_editor->viewport()->mapToGlobal(local.topLeft()), local.size());
    const QRect available = screen()->availableGeometry();
    if (available.isEmpty())
        return;
    const QRect frame = frameGeometry();
    const QPoint to = placeAside(frame, match, available);
    if (to != frame.topLeft())
        move(to);
}

void FindReplaceDialog::replace()
{
    QTextCursor cursor = m_editor->textCursor();
    // Only a selection that already matches is replaced, so the first Replace after typing a
    // search only finds; findNext then moves to the next occurrence either way.
    if (Search::selectionMatches(cursor, findText(), options())) {
        cursor.insertText(ui->ReplaceText->text());
        m_editor->setTextCursor(cursor);
    }
    findNext();
}

void FindReplaceDialog::replaceAll()
{
    // A count of zero replacements is reported as not found.
    if (Search::replaceAll(m_editor->document(), findText(), ui->ReplaceText->text(), options())
        == 0)
        notFound();
}

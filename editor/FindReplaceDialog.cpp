#include "FindReplaceDialog.h"

#include "ui_FindReplaceDialog.h"

#include "messages.h"

#include <QPlainTextEdit>

FindReplaceDialog::FindReplaceDialog(Mode mode, QPlainTextEdit *editor, QWidget *parent)
    : QDialog(parent), ui(new Ui::FindReplaceDialog), m_mode(mode), m_editor(editor)
{
    ui->setupUi(this);
    const bool replacing = mode == Mode::Replace;
    setWindowTitle(replacing ? QStringLiteral("Replace") : QStringLiteral("Find"));
    ui->ReplaceLabel->setVisible(replacing);
    ui->ReplaceText->setVisible(replacing);
    ui->ReplaceButton->setVisible(replacing);
    ui->ReplaceAllButton->setVisible(replacing);
    setModal(false);
    connect(ui->FindNextButton, &QPushButton::clicked, this, &FindReplaceDialog::findNext);
    connect(ui->ReplaceButton, &QPushButton::clicked, this, &FindReplaceDialog::replace);
    connect(ui->ReplaceAllButton, &QPushButton::clicked, this, &FindReplaceDialog::replaceAll);
    connect(ui->CancelButton, &QPushButton::clicked, this, &QDialog::close);
}

FindReplaceDialog::~FindReplaceDialog() = default;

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
    return { ui->MatchCase->isChecked(), ui->WholeWord->isChecked(), ui->DirectionUp->isChecked() };
}

void FindReplaceDialog::execute()
{
    show();
    raise();
    activateWindow();
    ui->FindText->setFocus();
    ui->FindText->selectAll();
}

void FindReplaceDialog::notFound()
{
    Messages::show(this, Messages::Icon::Information,
                   m_mode == Mode::Find ? QStringLiteral("Find") : QStringLiteral("Replace"),
                   QStringLiteral("Search string '%1' not found").arg(findText()));
}

bool FindReplaceDialog::findNext()
{
    const QTextCursor found =
            Search::findNext(m_editor->document(), m_editor->textCursor(), findText(), options());
    if (found.isNull()) {
        notFound();
        return false;
    }
    m_editor->setTextCursor(found);
    m_editor->ensureCursorVisible();
    return true;
}

void FindReplaceDialog::replace()
{
    QTextCursor cursor = m_editor->textCursor();
    if (Search::selectionMatches(cursor, findText(), options())) {
        cursor.insertText(ui->ReplaceText->text());
        m_editor->setTextCursor(cursor);
    }
    findNext();
}

void FindReplaceDialog::replaceAll()
{
    if (Search::replaceAll(m_editor->document(), findText(), ui->ReplaceText->text(), options()) == 0)
        notFound();
}

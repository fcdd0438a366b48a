#include "StatusPanels.h"

#include "ElidedLabel.h"
#include "MarkupCheck.h"
#include "Memo.h"
#include "catalogue.h"
#include "problemtext.h"
#include "readytext.h"

#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QTextDocument>

namespace {

// A tool tip is read as markup when it looks like markup; this one always is,
// its text escaped, so a message quoting the page shows as it is.
QString toolTipOf(const QString &text)
{
    return text.isEmpty() ? QString() : QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped());
}

} // namespace

StatusPanels::StatusPanels(QWidget *parent) : QStatusBar(parent)
{
    addPanels();
    // A message may quote the page: shown as it is, never read as markup.
    m_problemCount = new QLabel(this);
    // The message takes the room the file name leaves, cut with "…"; the whole
    // of it shows on hover.
    m_problemHere = new ElidedLabel(Qt::ElideRight, this);
    for (QLabel *label : { m_problemCount, m_problemHere }) {
        label->setTextFormat(Qt::PlainText);
        label->hide();
    }
    m_problemCount->setObjectName(QStringLiteral("ProblemCount"));
    m_problemCount->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_problemHere->setObjectName(QStringLiteral("ProblemHere"));
    addWidget(m_problemCount);
    addWidget(m_problemHere, 2);
    m_lengthLabel = new QLabel(this);
    m_lengthLabel->setObjectName(QStringLiteral("LengthPanel"));
    m_lengthLabel->setTextFormat(Qt::PlainText);
    m_lengthLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_lengthLabel->setFrameShape(QFrame::Panel);
    m_lengthLabel->setFrameShadow(QFrame::Sunken);
    addPermanentWidget(m_lengthLabel);
    m_caretLabel = new QLabel(QStringLiteral("(0,0)"), this);
    m_caretLabel->setObjectName(QStringLiteral("Label1"));
    m_caretLabel->hide();
}

void StatusPanels::addPanels()
{
    // A name this long shows whole before the problem's message takes any room.
    const int NameWhole = fontMetrics().averageCharWidth() * 24;
    const struct
    {
        int width;
        Qt::Alignment alignment;
    } panels[4] = {
        { 450, Qt::AlignLeft | Qt::AlignVCenter },
        { 30, Qt::AlignCenter },
        { 30, Qt::AlignCenter },
        { 50, Qt::AlignRight | Qt::AlignVCenter },
    };
    // The caret's panels hold a line number of five digits without moving the others.
    const int digits = fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 6;
    for (int i = 0; i < 4; ++i) {
        // Panel 0 shows a file name, whatever it holds: whole where there is
        // room, and a long path is cut in its middle rather than widening the window.
        QLabel *label =
                i == 0 ? new ElidedLabel(Qt::ElideMiddle, this, NameWhole) : new QLabel(this);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        label->setAlignment(panels[i].alignment);
        label->setTextFormat(Qt::PlainText);
        if (i == 1 || i == 2)
            label->setFixedWidth(qMax(panels[i].width, digits));
        else if (i == 3)
            label->setFixedWidth(panels[i].width);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        addWidget(label, i == 0 ? 1 : 0);
        m_panels[i] = label;
    }
}

void StatusPanels::watch(TMemo *page, MarkupCheck *check)
{
    m_page = page;
    m_check = check;
    connect(page, &TMemo::caretDisplayChanged, this, &StatusPanels::showCaret);
    connect(page->document(), &QTextDocument::contentsChange, this, &StatusPanels::showPageLength);
    connect(check, &MarkupCheck::marksChanged, this, &StatusPanels::showProblems);
    connect(page, &QPlainTextEdit::cursorPositionChanged, this, &StatusPanels::showProblems);
    showPageLength();
    showProblems();
}

void StatusPanels::showFileName(const QString &name)
{
    m_panels[0]->setText(QDir::toNativeSeparators(name)); // backslashes on Windows
}

void StatusPanels::showCaret(int line, int column)
{
    m_panels[1]->setText(QString::number(line));
    m_panels[2]->setText(QString::number(column));
}

void StatusPanels::showProblems()
{
    const bool on = m_page && m_check && m_check->isEnabled();
    const qsizetype count = on ? m_check->marks().size() : 0;
    m_problemCount->setVisible(count > 0);
    if (count > 0)
        m_problemCount->setText(
                m_check->more() ? Catalogue::text("MarkupProblemsMore").arg(MarkupCheck::Kept)
                                : Catalogue::text("MarkupProblems").arg(count));
    const MarkupCheck::Mark *here =
            on ? m_check->markAt(m_page->textCursor().selectionStart()) : nullptr;
    m_problemHere->setVisible(here != nullptr);
    m_problemHere->setText(here ? problemText(here->finding) : QString());
    m_problemHere->setToolTip(toolTipOf(m_problemHere->text()));
}

void StatusPanels::showPageLength()
{
    if (!m_page)
        return;
    // The document keeps both counts as it changes: the ready text ends where
    // the last line does (its count holds one more, the document's own end).
    const QTextDocument *page = m_page->document();
    const int length = int(readyPlace(page->characterCount() - 1, page->blockCount() - 1));
    if (length == m_shownLength)
        return;
    m_shownLength = length;
    m_lengthLabel->setText(Catalogue::text("PageLength").arg(length));
}

void StatusPanels::changeEvent(QEvent *event)
{
    // The counts shown from the catalogue take the language just chosen.
    if (event->type() == QEvent::LanguageChange) {
        m_shownLength = -1;
        showPageLength();
        showProblems();
    }
    QStatusBar::changeEvent(event);
}

/*
 * Drives the nick builder dialog: Memo1 holds each part's text while m_memoText and m_memoBg hold
 * its colours at the same row, so each insert, removal and swap touches all three together. An
 * edit of text or colour writes into the selected row and calls refreshNick, which rebuilds the
 * nick string, the label and the preview page, writes the page to the preview file and hands its
 * address to m_navigate. m_selectingFromCode marks selection changes the code makes itself, so
 * they do not reload the edit boxes. Each showing that is not spontaneous selects and loads the
 * first part.
 */
#include "NickForm.h"

#include "ui_NickForm.h"

#include "addresses.h"
#include "colorcode.h"
#include "messages.h"
#include "previewfile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>

TNickF::TNickF(QWidget *parent) : VXDialog(parent), ui(new Ui::TNickF)
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The first part's colours are the words "Black" and "White" rather than codes, which loadPart
    // leaves the selectors alone for; parts added later get codes.
    ui->Memo1->addItem(QStringLiteral("User"));
    m_memoText = QStringList(QStringLiteral("Black"));
    m_memoBg = QStringList(QStringLiteral("White"));
    // Built before any browser background is chosen, so m_browserBackground is still empty here.
    m_memoTemp = Nick::previewDocument(parts(), m_browserBackground);
    ui->ColorText->setColorValue(Qt::black);
    ui->ColorBg->setColorValue(Qt::white);
    ui->ColorWB->setColorValue(Qt::white);
    ui->sWebLabel1->setAddress(Addresses::site() + QStringLiteral("/vx?rid=32&id=60907"));
    // The page holds the parts' text as typed: it needs no script and fetches nothing.
    ui->WebBrowser1->setImagesEnabled(false);
    ui->WebBrowser1->setJavaScriptEnabled(false);
    // Nor does it go anywhere: a link or a refresh in a part's text stays put.
    ui->WebBrowser1->setFollowsLinks(false);
    // An empty navigator installs the one that loads the page into WebBrowser1.
    setPreviewNavigator({});

    connect(ui->Memo1, &QListWidget::itemSelectionChanged, this, [this] {
        // Selections made by selectPart, insertItem or takeItem are ignored here; the code loads
        // the part itself where it needs to.
        if (!m_selectingFromCode)
            Memo1Click();
    });
    // A click on the entry already selected loads it again too.
    connect(ui->Memo1, &QListWidget::itemClicked, this, &TNickF::Memo1Click);
    connect(ui->Edit1, &QLineEdit::textChanged, this, &TNickF::Edit1Change);
    connect(ui->ColorText, &ColorSelect::changed, this, &TNickF::ColorTextChange);
    connect(ui->ColorBg, &ColorSelect::changed, this, &TNickF::ColorBgChange);
    connect(ui->ColorWB, &ColorSelect::changed, this, &TNickF::ColorWBChange);
    connect(ui->Button5, &QPushButton::clicked, this, &TNickF::Button5Click);
    connect(ui->Button4, &QPushButton::clicked, this, &TNickF::Button4Click);
    connect(ui->Button3, &QPushButton::clicked, this, &TNickF::Button3Click);
    connect(ui->Button6, &QPushButton::clicked, this, &TNickF::Button6Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TNickF::Button2Click);
    connect(ui->Button1, &QPushButton::clicked, this, &TNickF::Button1Click);
    connect(ui->EditPreview, &QLineEdit::textChanged, this, &TNickF::EditPreviewChange);

    setFixedSize(sizeHint());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormCreate();
}

TNickF::~TNickF() = default;

QList<Nick::Part> TNickF::parts() const
{
    QList<Nick::Part> result;
    for (int i = 0; i < ui->Memo1->count(); ++i)
        result.append({ ui->Memo1->item(i)->text(), m_memoText.value(i), m_memoBg.value(i) });
    return result;
}

void TNickF::setPreviewNavigator(std::function<void(const QString &)> navigate)
{
    if (navigate)
        m_navigate = std::move(navigate);
    else
        m_navigate = [this](const QString &address) { ui->WebBrowser1->navigate(address); };
}

bool TNickF::refreshNick()
{
    const QList<Nick::Part> all = parts();
    ui->EditPreview->setText(Nick::nickString(all));
    ui->LabelPreview->setText(Nick::previewText(all));
    m_memoTemp = Nick::previewDocument(all, m_browserBackground);
    const QByteArray page = Nick::previewBytes(m_memoTemp);
    // On failure no address is handed on, and the false result keeps the callers from moving the
    // selection.
    if (const auto error = PreviewFile::write(PreviewFile::path(), page)) {
        // The browser keeps the last page it could show.
        Messages::error(this, *error);
        return false;
    }
    m_navigate(Nick::previewAddress(page));
    return true;
}

void TNickF::FormCreate()
{
    ui->WebBrowser1->stop();
}

void TNickF::FormShow()
{
    // selectPart is guarded, so row 0 is not loaded by Memo1Click; it is loaded just below
    // instead.
    selectPart(ui->Memo1->count() > 0 ? 0 : -1);
    if (ui->Memo1->count() > 0) {
        // The box shows the part it edits; loading it is no edit of its own.
        const QSignalBlocker quiet(ui->Edit1);
        loadPart(0);
    }
    refreshNick();
}

void TNickF::setVisible(bool visible)
{
    // The preview follows each key: no key may be lost to its page area.
    if (visible && !testAttribute(Qt::WA_WState_Created))
        ui->WebBrowser1->prepareWindow();
    VXDialog::setVisible(visible);
}

void TNickF::showEvent(QShowEvent *event)
{
    VXDialog::showEvent(event);
    // Coming back from the task bar is no new showing.
    if (!event->spontaneous())
        FormShow();
}

int TNickF::selectedPart() const
{
    const QList<QListWidgetItem *> selected = ui->Memo1->selectedItems();
    // The row of the first selected item, or -1 when nothing is selected.
    return selected.isEmpty() ? -1 : ui->Memo1->row(selected.first());
}

void TNickF::selectPart(int row)
{
    m_selectingFromCode = true;
    if (row < 0) {
        ui->Memo1->setCurrentRow(-1);
        ui->Memo1->clearSelection();
    } else {
        ui->Memo1->setCurrentRow(row);
    }
    m_selectingFromCode = false;
}

void TNickF::loadPart(int row)
{
    // Edit1 is not blocked here, so from Memo1Click a changed text fires Edit1Change, which writes
    // the same text back to the row and refreshes the preview.
    ui->Edit1->setText(ui->Memo1->item(row)->text());
    // "Black" and "White" are no codes: the selector keeps what it showed.
    if (const auto color = ColorCode::fromHtml(m_memoText.value(row)))
        ui->ColorText->setColorValue(*color);
    if (const auto color = ColorCode::fromHtml(m_memoBg.value(row)))
        ui->ColorBg->setColorValue(*color);
}

void TNickF::exchange(int row, int other)
{
    QListWidgetItem *a = ui->Memo1->item(row);
    QListWidgetItem *b = ui->Memo1->item(other);
    const QString text = a->text();
    a->setText(b->text());
    b->setText(text);
    // The colours move with the text so that each row keeps its own colours.
    m_memoText.swapItemsAt(row, other);
    m_memoBg.swapItemsAt(row, other);
}

void TNickF::Memo1Click()
{
    const int row = selectedPart();
    if (row >= 0)
        loadPart(row);
}

void TNickF::Edit1Change()
{
    const int row = selectedPart();
    if (row < 0)
        return;
    ui->Memo1->item(row)->setText(ui->Edit1->text());
    refreshNick();
}

void TNickF::ColorTextChange()
{
    const int row = selectedPart();
    if (row < 0)
        return;
    // A colour is stored only for the selected row; with nothing selected the choice is dropped.
    m_memoText[row] = ColorCode::html(ColorValue(ui->ColorText->colorValue()));
    refreshNick();
}

void TNickF::ColorBgChange()
{
    const int row = selectedPart();
    if (row < 0)
        return;
    m_memoBg[row] = ColorCode::html(ColorValue(ui->ColorBg->colorValue()));
    refreshNick();
}

void TNickF::ColorWBChange()
{
    // One background for the whole page, so no row is needed.
    m_browserBackground = ColorCode::html(ColorValue(ui->ColorWB->colorValue()));
    refreshNick();
}

void TNickF::Button5Click()
{
    // After the selected part, or at the top when none is selected.
    const int at = selectedPart() + 1;
    m_selectingFromCode = true;
    ui->Memo1->insertItem(at, QString());
    m_selectingFromCode = false;
    // The new part starts with codes, not words, so loadPart will set the selectors for it.
    m_memoText.insert(at, QStringLiteral("000000"));
    m_memoBg.insert(at, QStringLiteral("FFFFFF"));
    // If the page could not be written, the new part stays unselected and Edit1 keeps its text.
    if (!refreshNick())
        return;
    selectPart(at);
    // The colour selectors keep what they showed; only the text starts afresh.
    ui->Edit1->setText(QString());
    ui->Edit1->setFocus();
}

void TNickF::Button4Click()
{
    const int row = selectedPart();
    if (row < 0)
        return;
    m_selectingFromCode = true;
    // takeItem hands the item over, so it is deleted here; the guard covers the selection change
    // it causes.
    delete ui->Memo1->takeItem(row);
    m_selectingFromCode = false;
    m_memoText.removeAt(row);
    m_memoBg.removeAt(row);
    // With nothing selected, later edits of the boxes touch no part until one is picked.
    selectPart(-1);
    refreshNick();
}

void TNickF::Button3Click()
{
    const int row = selectedPart();
    // The top row cannot move up, and -1 means none is selected.
    if (row <= 0)
        return;
    exchange(row, row - 1);
    if (refreshNick())
        selectPart(row - 1);
}

void TNickF::Button6Click()
{
    const int row = selectedPart();
    // The last row cannot move down.
    if (row < 0 || row >= ui->Memo1->count() - 1)
        return;
    exchange(row, row + 1);
    if (refreshNick())
        selectPart(row + 1);
}

void TNickF::Button2Click()
{
    // Selecting all first makes copy() put the whole nick string on the clipboard.
    ui->EditPreview->selectAll();
    ui->EditPreview->copy();
}

void TNickF::Button1Click()
{
    // Hiding keeps the parts for the next showing.
    hide();
}

void TNickF::EditPreviewChange()
{
    // The count is Nick::length of the string, not its character count.
    ui->LabelCount->setText(QString::number(Nick::length(ui->EditPreview->text())));
}

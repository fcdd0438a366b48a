/*
 * Builds and runs the main window of a page editor. The constructor sets the memos' fonts, creates
 * the helpers for spelling, markup checking, popups, preview, the page document and the recent
 * menu, and connects menu items and toolbar buttons to handlers through two tables. FormCreate
 * then reads the settings and applies each restored check mark, and FormDestroy, run once, writes
 * the same values back. Most handlers act on the page editor Memo1 or pass the work to the page
 * document, dialogs or tag prompts; those named with a leading m act on the message memo Memo2.
 */
#include "VXEditor.h"

#include "ui_VXEditor.h"

#include "BrowserPane.h"
#include "FindReplaceDialog.h"
#include "FinishForm.h"
#include "MarkupCheck.h"
#include "Memo.h"
#include "ModalFocus.h"
#include "PageDocument.h"
#include "PageFileDialogs.h"
#include "PageSplit.h"
#include "PopupMenus.h"
#include "PreviewColumn.h"
#include "PreviewPane.h"
#include "RecentMenu.h"
#include "ShortcutRouter.h"
#include "SpellChecker.h"
#include "SpellingForm.h"
#include "TagCompleter.h"
#include "TagDialog.h"
#include "TagPrompts.h"
#include "WebBrowser.h"
#include "accelerators.h"
#include "addresses.h"
#include "browsing.h"
#include "catalogue.h"
#include "dictionaries.h"
#include "editorfont.h"
#include "formfont.h"
#include "messages.h"
#include "paths.h"
#include "preview.h"
#include "profile.h"
#include "readytext.h"
#include "settings.h"
#include "shell.h"
#include "tags.h"
#include "toolkitlanguage.h"
#include "windowicons.h"
#include "windowplace.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QTabBar>

#include <exception>

TForm1::TForm1(QWidget *parent) : QMainWindow(parent), ui(new Ui::TForm1)
{
    // Before the controls exist, which then take it as they are made.
    setFont(FormFont::font(8));
    ui->setupUi(this);
    // Lucida Console 10, set once with its fallback: every font change lays the text out again.
    for (TMemo *memo : { ui->Memo1, ui->Memo2 }) {
        QFont f(QStringLiteral("Lucida Console"), 10);
        f.setStyleHint(QFont::Monospace);
        memo->setFont(EditorFont::withFixedFallback(f));
        memo->setWordWrap(true);
        // The right click then goes to PopupMenus instead of the editor's own menu.
        memo->setContextMenuPolicy(Qt::CustomContextMenu);
    }
    // The font dialog in font1Click starts from this font; each accepted choice replaces it.
    m_lastChosenFont = ui->Memo1->font();
    setUpIcons();
    // Order matters: the spell checker must exist before setUpPopupMenus hands it on, and the
    // markup check before the preview pane takes it.
    setUpSpelling();
    setUpMarkupCheck();
    m_tagCompleter = new TagCompleter(ui->Memo1);
    // The menu's hint belongs to its entry in the menu bar, not to the open menu.
    ui->insert1->menuAction()->setStatusTip(ui->insert1->statusTip());
    ui->insert1->setStatusTip(QString());
    // The menu bar shows no hints of its own; a menu's hint goes to the status bar.
    connect(ui->MainMenu1, &QMenuBar::hovered, this,
            [this](QAction *menu) { menu->showStatusText(ui->MainMenu1); });
    Accelerators::assign(ui->MainMenu1);
    // The router must exist before setUpPopupMenus, which registers the menus with it.
    m_router = new ShortcutRouter(this, ui->MainMenu1, ui->Memo1);
    setUpPopupMenus();
    ModalFocus::install(this);
    m_previewColumn = new PreviewColumn(ui->PreviewSplitter, ui->PreviewPane1);
    ui->PreviewPane1->setEditor(ui->Memo1);
    ui->PreviewPane1->setMarkupCheck(m_markupCheck);
    // A function rather than a value, so the current toolkit language can be read each time it is
    // called.
    ui->PreviewPane1->setLanguageSource(
            [] { return Preview::languageOf(ToolkitLanguage::current()); });
    m_tagPrompts = new TagPrompts(this);
    m_fileDialogs = new PageFileDialogs(this);
    m_split = new PageSplit(ui->Memo1, this);
    // The handlers and the paste filter read m_page only when they run, after it is created just
    // below.
    connectCommands();
    m_page = new PageDocument(ui->Memo1, this);
    // Not kept: its parent is the recent menu, which deletes it.
    new RecentMenu(ui->recent1, ui->clearrecent1, m_page);
    // FormCreate also shows the starting name directly, since no change signal comes for it.
    connect(m_page, &PageDocument::nameChanged, this, &TForm1::showFileName);
    // Last, as it uses m_page, the preview column and the spell checker made above.
    FormCreate();
}

TForm1::~TForm1()
{
    // m_destroyed makes any later call return at once.
    FormDestroy();
}

// clang-format off
void TForm1::replaceSelection(const QString &text) { ui->Memo1->replaceSelection(text); }
TMemo *TForm1::pageEditor() const { return ui->Memo1; }
TMemo *TForm1::messageMemo() const { return ui->Memo2; }
BrowserPane *TForm1::browserPane() const { return ui->BrowserPane1; }
WebBrowser *TForm1::browser() const { return ui->BrowserPane1->browser(); }
// The index goes straight to the status bar's array of four panels.
QLabel *TForm1::statusPanel(int index) const { return ui->StatusBar1->panel(index); }
// clang-format on

void TForm1::setUpPopupMenus()
{
    PopupMenus::Items items;
    // A nullptr becomes a separator. Each item also sits in the commands table, so paste3 runs
    // paste1Click just as the menu bar's paste1 does.
    items.selected = { ui->cut2,  ui->copy2, ui->paste2, ui->delete2, nullptr,
                       ui->find2, nullptr,   ui->link2,  ui->runline2 };
    items.unselected = { ui->paste3, nullptr,        ui->addlink1, ui->addimage1, nullptr,  ui->br2,
                         nullptr,    ui->selectall2, ui->refresh2, nullptr,       ui->undo2 };
    items.unselectedDefault = ui->paste3;
    items.messages = { ui->mcut1, ui->mcopy1, ui->mpaste1,     ui->mdelete1, nullptr,
                       ui->mbr1,  nullptr,    ui->mselectall1, ui->mundo1 };
    items.addWord = ui->AddWord1;
    m_popups = new PopupMenus(this, m_router, ui->Memo1, ui->Memo2, m_spellChecker, items);
}

void TForm1::setUpSpelling()
{
    m_spellChecker = new SpellChecker(this);
    m_spellingForm = new TSpellingF(ui->Memo1, m_spellChecker, this);
    m_spellingForm->setObjectName(QStringLiteral("TSpellingF"));
    // Said over the spelling walk when the word was added there.
    connect(m_spellChecker, &SpellChecker::userWordsNotWritten, this, [this](const QString &m) {
        // Parent is the spelling form while it shows, so the box appears over it. The cast gives
        // both branches of ?: one type.
        Messages::error(m_spellingForm->isVisible() ? static_cast<QWidget *>(m_spellingForm) : this,
                        m);
    });
    // QMenu shows its actions' tool tips only with this set.
    ui->settings1->setToolTipsVisible(true);
}

// Runs on each toggle and from readSettings. With no dictionaries the item is disabled with a hint
// and the memo gets no checker, yet the item may stay checked, so FormDestroy still saves it as
// on.
void TForm1::CheckSpelling1Click()
{
    const bool available = m_spellChecker->available();
    ui->CheckSpelling1->setEnabled(available);
    ui->CheckSpelling1->setToolTip(available ? QString() : Dictionaries::missingHint());
    // A null checker turns spelling off in the memo.
    ui->Memo1->setSpelling(available && ui->CheckSpelling1->isChecked() ? m_spellChecker : nullptr);
}

void TForm1::setUpMarkupCheck()
{
    m_markupCheck = new MarkupCheck(ui->Memo1->document(), this);
    // The status bar watches the check from here, before anything enables it.
    ui->StatusBar1->watch(ui->Memo1, m_markupCheck);
}

void TForm1::CheckMarkup1Click()
{
    const bool on = ui->CheckMarkup1->isChecked();
    // Switched on, it reads the page as it is now, whatever changed while off.
    m_markupCheck->setEnabled(on);
    ui->Memo1->setMarkupCheck(on ? m_markupCheck : nullptr);
    ui->NextProblem1->setEnabled(on);
    ui->PreviousProblem1->setEnabled(on);
    // Told directly, as the count shown depends on isEnabled as well as on the marks.
    ui->StatusBar1->showProblems();
}

void TForm1::selectProblem(bool forward)
{
    // The memo holds a check only while CheckMarkup1 is on, so the command does nothing otherwise.
    if (!ui->Memo1->markupCheck())
        return;
    QTextCursor c = ui->Memo1->textCursor();
    // Read at once, so F8 right after a key goes to what is on the page now; a
    // large page's marks are those of the last reading, moved with the text.
    if (m_markupCheck->readsAtOnce())
        m_markupCheck->checkNow();
    // Searched from the selection's start, whichever end of it comes first.
    const MarkupCheck::Mark *m = forward ? m_markupCheck->nextMark(c.selectionStart())
                                         : m_markupCheck->previousMark(c.selectionStart());
    if (!m)
        return;
    c.setPosition(m->start);
    // qMax keeps a reversed mark from selecting backwards: start 40, end 38 leaves an empty
    // selection at 40.
    c.setPosition(qMax(m->end, m->start), QTextCursor::KeepAnchor);
    ui->Memo1->setTextCursor(c);
    // The command may come from a menu; focus goes back so the selection shows and typing goes to
    // the page.
    ui->Memo1->setFocus();
}

// clang-format off
void TForm1::NextProblem1Click() { selectProblem(true); }
void TForm1::PreviousProblem1Click() { selectProblem(false); }
// clang-format on

void TForm1::Spelling1Click()
{
    if (!m_spellChecker->available()) {
        // Titled like the spelling form, which is not opened.
        Messages::show(this, Messages::Icon::Information, m_spellingForm->windowTitle(),
                       Dictionaries::missingHint());
        return;
    }
    m_spellingForm->start();
}

void TForm1::setUpIcons()
{
    Icons::apply(this, WindowIcons::table());
}

namespace {

// Each handler with the menu items, toolbar buttons and popup items that run it.
struct Command
{
    void (TForm1::*handler)();
    // Up to four pointers to the form's actions; slots a row leaves out are null by aggregate
    // initialisation.
    QAction *Ui::TForm1::*sources[4];
};

using F = Ui::TForm1;
using W = TForm1;
// clang-format off
const Command commands[] = {
    { &W::new1Click,             { &F::new1, &F::ToolButton8 } },
    { &W::Nick1Click,            { &F::Nick1 } },
    { &W::open1Click,            { &F::open1, &F::ToolButton9 } },
    { &W::save1Click,            { &F::save1, &F::ToolButton10 } },
    { &W::saveas1Click,          { &F::saveas1 } },
    { &W::close1Click,           { &F::close1 } },
    { &W::font1Click,            { &F::font1 } },
    { &W::WordWrap1Click,        { &F::WordWrap1 } },
    { &W::readonly1Click,        { &F::readonly1 } },
    { &W::visstbar1Click,        { &F::visstbar1 } },
    { &W::browser1Click,         { &F::browser1 } },
    { &W::options1Click,         { &F::options1 } },
    { &W::Preview1Click,         { &F::Preview1 } },
    { &W::CheckMarkup1Click,     { &F::CheckMarkup1 } },
    { &W::NextProblem1Click,     { &F::NextProblem1 } },
    { &W::PreviousProblem1Click, { &F::PreviousProblem1 } },
    { &W::Convert1Click,         { &F::Convert1 } },
    { &W::undo1Click,            { &F::undo1, &F::undo2 } },
    { &W::redo1Click,            { &F::redo1 } },
    { &W::cut1Click,             { &F::cut1, &F::ToolButton12, &F::cut2 } },
    { &W::copy1Click,            { &F::copy1, &F::ToolButton13, &F::copy2 } },
    { &W::paste1Click,           { &F::paste1, &F::ToolButton14, &F::paste2, &F::paste3 } },
    { &W::delete1Click,          { &F::delete1, &F::delete2 } },
    { &W::find1Click,            { &F::find1, &F::find2 } },
    { &W::findnext1Click,        { &F::findnext1 } },
    { &W::replace1Click,         { &F::replace1 } },
    { &W::Spelling1Click,        { &F::Spelling1 } },
    { &W::CheckSpelling1Click,   { &F::CheckSpelling1 } },
    { &W::CopyAll1Click,         { &F::CopyAll1, &F::ToolButton18 } },
    { &W::clear1Click,           { &F::clear1 } },
    { &W::selectall1Click,       { &F::selectall1, &F::selectall2 } },
    { &W::Link1Click,            { &F::Link1, &F::link2, &F::addlink1 } },
    { &W::Image1Click,           { &F::Image1, &F::addimage1 } },
    { &W::ImageSize1Click,       { &F::ImageSize1 } },
    { &W::Imagelink1Click,       { &F::Imagelink1 } },
    { &W::runline1Click,         { &F::runline1, &F::runline2 } },
    { &W::FormatLine1Click,      { &F::FormatLine1 } },
    { &W::LinkUser1Click,        { &F::LinkUser1 } },
    { &W::LinkPath1Click,        { &F::LinkPath1 } },
    { &W::LinkFile1Click,        { &F::LinkFile1 } },
    { &W::Linktext1Click,        { &F::Linktext1 } },
    { &W::br1Click,              { &F::br1, &F::br2 } },
    { &W::hr1Click,              { &F::hr1 } },
    { &W::color1Click,           { &F::color1 } },
    { &W::mcut1Click,            { &F::mcut1 } },
    { &W::mcopy1Click,           { &F::mcopy1 } },
    { &W::mpaste1Click,          { &F::mpaste1 } },
    { &W::mdelete1Click,         { &F::mdelete1 } },
    { &W::mbr1Click,             { &F::mbr1 } },
    { &W::mselectall1Click,      { &F::mselectall1 } },
    { &W::mundo1Click,           { &F::mundo1 } },
    { &W::DerrowSoftWare1Click,  { &F::DerrowSoftWare1 } },
    { &W::homepage1Click,        { &F::homepage1 } },
    { &W::Vextori1Click,         { &F::Vextori1 } },
    { &W::personalpage1Click,    { &F::personalpage1 } },
    { &W::about1Click,           { &F::about1 } },
    { &W::refresh2Click,         { &F::refresh2 } },
    { &W::SplitLines1Click,      { &F::SplitLines1 } },
    { &W::clearrecent1Click,     { &F::clearrecent1 } },
    { &W::TagHints1Click,        { &F::TagHints1 } },
};
// clang-format on

} // namespace

// Each non-null source in a row is looked up on this window's ui, so one row wires all of them:
// paste1Click runs from paste1, ToolButton14, paste2 and paste3.
void TForm1::connectCommands()
{
    for (const Command &command : commands) {
        for (QAction *F::*source : command.sources) {
            if (source)
                connect(ui.get()->*source, &QAction::triggered, this, command.handler);
        }
    }
    // Ctrl+Y, and the desktop's own redo key beside it.
    QList<QKeySequence> redoKeys{ ui->redo1->shortcut() };
    // A platform binding equal to the existing shortcut is skipped, so no key is listed twice.
    for (const QKeySequence &key : QKeySequence::keyBindings(QKeySequence::Redo))
        if (!redoKeys.contains(key))
            redoKeys << key;
    ui->redo1->setShortcuts(redoKeys);
    connectFormatCommands();
    connectMemos();
}

void TForm1::connectMemos()
{
    // Both refresh commands go straight to the memo, outside the commands table.
    connect(ui->refresh1, &QAction::triggered, ui->Memo1, &TMemo::repaintHighlighting);
    connect(ui->ToolButton16, &QAction::triggered, ui->Memo1, &TMemo::repaintHighlighting);

    connect(ui->Memo1, &TMemo::keyUp, this, &TForm1::Memo1KeyUp);
    connect(ui->Memo2, &TMemo::keyUp, this, &TForm1::Memo2KeyUp);
    connect(ui->Memo1, &TMemo::mouseDown, this, &TForm1::Memo1MouseDown);
    connect(ui->Memo1, &TMemo::pasted, this, &TForm1::offerToSplit);
    // The lambda reads m_page when a paste calls it, not now.
    ui->Memo1->setPasteFilter(
            [this](const QString &text) { return m_page->offerToBreakLongLines(text); });
}

void TForm1::FormCreate()
{
    // A std::exception from any step is shown in an error box, and the steps after it are not run.
    try {
        Paths::ensureSettingsFolders();
        showFileName(m_page->fileName());
        // Find and Replace each get their own dialog over the page editor; findnext1Click reuses
        // the Find one.
        JvFindReplace1 = new FindReplaceDialog(FindReplaceDialog::Mode::Find, ui->Memo1, this);
        JvFindReplace1->setObjectName(QStringLiteral("JvFindReplace1"));
        JvFindReplace2 = new FindReplaceDialog(FindReplaceDialog::Mode::Replace, ui->Memo1, this);
        JvFindReplace2->setObjectName(QStringLiteral("JvFindReplace2"));
        ui->PageControl1->setCurrentWidget(ui->TabSheet2);
        // A member who starts the program and types writes into the page.
        ui->Memo1->setFocus();
        // The status bar's hidden caret label, handed to the editor.
        ui->Memo1->setCaretLabel(ui->StatusBar1->caretLabel());
        // Waits unseen until the tab is shown or the main window's show handler lets it run.
        ui->BrowserPane1->browser()->navigate(Addresses::site());
        // After the dialogs and the page exist, since applying the restored marks runs handlers
        // that use them.
        readSettings();
        // An unreadable list is an empty one; nothing is said until the member uses it.
        m_page->readRecent();
    } catch (const std::exception &e) {
        Messages::error(this, QString::fromUtf8(e.what()));
    }
}

// Ties a stored setting to the check item that shows it and to what applying that mark does.
struct TForm1::CheckMark
{
    bool Settings::Values::*setting;
    QAction *Ui::TForm1::*item;
    // std::function, so member handlers such as &TForm1::readonly1Click fit, called with the
    // window as argument.
    std::function<void(TForm1 &)> apply;
};

// A static local built on first call, so readSettings and FormDestroy go over the same settings in
// the same order.
const QList<TForm1::CheckMark> &TForm1::checkMarks()
{
    using V = Settings::Values;
    using F = Ui::TForm1;
    // clang-format off
    static const QList<CheckMark> marks = {
        { &V::readOnly,    &F::readonly1,      &TForm1::readonly1Click },
        { &V::statusBar,   &F::visstbar1,      &TForm1::visstbar1Click },
        // Its command turns the wrap over; read, the wrap is set as marked.
        { &V::wordWrap,    &F::WordWrap1,
          [](TForm1 &w) { w.ui->Memo1->setWordWrap(w.ui->WordWrap1->isChecked()); } },
        { &V::browser,     &F::browser1,       &TForm1::browser1Click },
        { &V::spelling,    &F::CheckSpelling1, &TForm1::CheckSpelling1Click },
        { &V::markupCheck, &F::CheckMarkup1,   &TForm1::CheckMarkup1Click },
        { &V::tagHints,    &F::TagHints1,      &TForm1::TagHints1Click },
        { &V::preview,     &F::Preview1,       &TForm1::Preview1Click },
    };
    // clang-format on
    return marks;
}

void TForm1::readSettings()
{
    const Settings::Values v = WindowPlace::readFitted(this);
    WindowPlace::apply(this, v);

    QFont font = ui->Memo1->font();
    // An empty family keeps the memo's present one.
    if (!v.font.isEmpty())
        font.setFamily(v.font);
    // A size no screen can show would only freeze the painter.
    if (v.size > 0 && v.size <= 512)
        font.setPointSize(v.size);
    ui->Memo1->setFont(EditorFont::withFixedFallback(font));
    // "a,,b" gives two names; SkipEmptyParts drops the empty one. FormDestroy joins them back with
    // commas.
    m_spellChecker->setDictionaries(v.dictionaries.split(u',', Qt::SkipEmptyParts));
    m_spellChecker->setUserWordsFile(Dictionaries::userWordsFile());
    m_previewColumn->setWidth(v.previewWidth);

    // The restored check marks are applied, so a mark never disagrees with what it controls.
    for (const CheckMark &mark : checkMarks()) {
        (ui.get()->*mark.item)->setChecked(v.*mark.setting);
        // Handlers such as CheckSpelling1Click and browser1Click read the mark just set and make
        // the control follow it.
        mark.apply(*this);
    }
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // A window restored from the task bar is no new showing.
    if (!event->spontaneous())
        FormShow();
}

void TForm1::FormShow()
{
    // The browser pane's own show step runs on every non-spontaneous showing.
    ui->BrowserPane1->FormShow();
    // The splitter knows its width only now.
    if (ui->Preview1->isChecked())
        m_previewColumn->show(true);
}

void TForm1::FormDestroy()
{
    if (m_destroyed)
        return;
    // Set before any step, so a throw midway still keeps a later call from repeating the work.
    m_destroyed = true;
    try {
        ui->BrowserPane1->browser()->stop();
        m_page->end();
        Settings::Values v;
        // Fills in the window's place; the rest of v is filled below.
        WindowPlace::keep(this, v);
        for (const CheckMark &mark : checkMarks())
            v.*mark.setting = (ui.get()->*mark.item)->isChecked();
        v.font = ui->Memo1->font().family();
        // A font sized in pixels gives -1 here, which readSettings skips as outside its 1 to 512
        // range.
        v.size = ui->Memo1->font().pointSize();
        v.dictionaries = m_spellChecker->dictionaries().join(u',');
        v.previewWidth = m_previewColumn->width();
        Profile::File ini(Paths::settingsFile());
        if (!Settings::write(ini, v))
            Messages::error(this, Settings::writeError(ini.path()));
    } catch (const std::exception &e) {
        Messages::error(this, QString::fromUtf8(e.what()));
    }
}

// clang-format off
void TForm1::offerRecovery() { m_page->offerRecovery(); }
bool TForm1::openPage(const QString &path) { return m_page->open(path); }
bool TForm1::savePage(const QString &path) { return m_page->save(path); }
RecoveryCopies *TForm1::recovery() const { return m_page->recovery(); }
QString TForm1::CurrentFileName() const { return m_page->fileName(); }
// clang-format on

void TForm1::showFileName(const QString &name)
{
    ui->StatusBar1->showFileName(name);
    // For pages/news.txt the title is "news.txt - " and the application title; QFileInfo drops the
    // folders.
    setWindowTitle(QFileInfo(name).fileName() + QStringLiteral(" - ") + applicationTitle());
}

void TForm1::new1Click()
{
    m_page->newPage();
}

void TForm1::open1Click()
{
    // A cancelled dialog gives no path, and nothing is opened.
    if (const auto path = m_fileDialogs->askOpen())
        m_page->open(*path);
}

void TForm1::saveas1Click()
{
    // A cancelled dialog gives no path, and nothing is saved.
    if (const auto path = m_fileDialogs->askSave())
        m_page->saveAs(*path);
}

void TForm1::save1Click()
{
    // An untitled page has no file to save into, so it goes through the Save As dialog.
    if (m_page->isUntitled())
        saveas1Click();
    else
        m_page->save(m_page->fileName());
}

void TForm1::close1Click()
{
    // Goes through closeEvent, which ends the program.
    close();
}

void TForm1::changeEvent(QEvent *event)
{
    // An untitled page's name (its recovery copies' too) takes the language just chosen;
    // the status bar follows it by itself.
    if (event->type() == QEvent::LanguageChange && m_page)
        m_page->languageChanged();
    QMainWindow::changeEvent(event);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Closing the main window ends the program, whatever else is open. The
    // loop is left at once: the toolkit's own quit would first ask every other
    // window to close, and a single refusal would keep the program running.
    event->accept();
    // Leaves the event loop with exit code 0.
    QCoreApplication::exit(0);
}

void TForm1::font1Click()
{
    // A cancelled dialog keeps the previous choice and the memo's font.
    if (const auto chosen = EditorFont::choose(this, m_lastChosenFont)) {
        m_lastChosenFont = *chosen;
        ui->Memo1->setFont(EditorFont::withFixedFallback(m_lastChosenFont));
    }
}

void TForm1::WordWrap1Click()
{
    // Turned over from the memo's state, then the mark is set to match, so the two agree whatever
    // the click did to the mark.
    const bool wrap = !ui->Memo1->wordWrap();
    ui->Memo1->setWordWrap(wrap);
    ui->WordWrap1->setChecked(wrap);
}

// clang-format off
void TForm1::readonly1Click() { ui->Memo1->setReadOnly(ui->readonly1->isChecked()); }
void TForm1::visstbar1Click() { ui->StatusBar1->setVisible(ui->visstbar1->isChecked()); }
// clang-format on

void TForm1::browser1Click()
{
    showTabHeaders(ui->browser1->isChecked());
    // The page tab is shown again, as hiding the headers can leave the others out of reach.
    ui->PageControl1->setCurrentWidget(ui->TabSheet2);
}

void TForm1::showTabHeaders(bool on)
{
    ui->PageControl1->tabBar()->setVisible(on);
    // Without headers the other pages are out of reach, Ctrl+Tab included.
    for (QWidget *page : { ui->TabSheet3, ui->TabSheet4 })
        ui->PageControl1->setTabEnabled(ui->PageControl1->indexOf(page), on);
}

void TForm1::Preview1Click()
{
    m_previewColumn->show(ui->Preview1->isChecked());
}

void TForm1::Nick1Click()
{
    QDialog *nick = m_dialogs.nick;
    // Set from outside; while none is set the command does nothing.
    if (!nick)
        return;
    nick->show();
    // Not modal: raise and activateWindow bring an already open one forward.
    nick->raise();
    nick->activateWindow();
}

void TForm1::options1Click()
{
    // Modal; does nothing while no dialog is set.
    if (m_dialogs.options)
        m_dialogs.options->exec();
}

void TForm1::Convert1Click()
{
    if (m_dialogs.finish)
        m_dialogs.finish->showReadyText(readyText(ui->Memo1->textLines()));
}

// clang-format off
void TForm1::undo1Click() { ui->Memo1->undo(); }
void TForm1::redo1Click() { ui->Memo1->redo(); }
void TForm1::cut1Click() { ui->Memo1->cut(); }
void TForm1::copy1Click() { ui->Memo1->copy(); }
// clang-format on

void TForm1::paste1Click()
{
    // Pastes only while the page editor has the focus; from elsewhere the command does nothing.
    if (ui->Memo1->hasFocus())
        ui->Memo1->paste();
}

void TForm1::delete1Click()
{
    ui->Memo1->deleteSelection();
}

void TForm1::find1Click()
{
    // Find starts from the selected text; findnext1Click runs the same dialog with whatever it
    // last held.
    JvFindReplace1->setFindText(ui->Memo1->selectedText());
    JvFindReplace1->execute();
}

void TForm1::findnext1Click()
{
    JvFindReplace1->execute();
}

void TForm1::replace1Click()
{
    // Replace keeps its own dialog, apart from Find's.
    JvFindReplace2->execute();
}

void TForm1::CopyAll1Click()
{
    TMemo *memo = ui->Memo1;
    // The whole page is selected so copy takes all of it.
    memo->selectAll();
    memo->copy();
    // Pasting the copy back would leave the same text; only the caret moves to the end.
    if (!memo->isReadOnly())
        memo->moveCursor(QTextCursor::End);
}

// clang-format off
void TForm1::clear1Click() { ui->Memo1->clearAll(); }
void TForm1::selectall1Click() { ui->Memo1->selectAll(); }
void TForm1::Link1Click() { openTagDialog(m_dialogs.link); }
void TForm1::Image1Click() { openTagDialog(m_dialogs.image); }
void TForm1::ImageSize1Click() { openTagDialog(m_dialogs.imageWidth); }
void TForm1::Imagelink1Click() { openTagDialog(m_dialogs.imageLink); }
void TForm1::runline1Click() { openTagDialog(m_dialogs.runLine); }
void TForm1::FormatLine1Click() { openTagDialog(m_dialogs.format); }
// clang-format on

void TForm1::openTagDialog(TagDialog *dialog)
{
    // The dialog starts from the selected text; a null one does nothing.
    if (dialog)
        dialog->execWith(ui->Memo1->selectedText());
}

void TForm1::LinkUser1Click()
{
    // An empty answer, such as a cancelled prompt, leaves the selection as it is.
    if (const auto tag = m_tagPrompts->userLink())
        ui->Memo1->replaceSelection(*tag);
}

void TForm1::LinkPath1Click()
{
    if (const auto tag = m_tagPrompts->rubricLink())
        ui->Memo1->replaceSelection(*tag);
}

void TForm1::LinkFile1Click()
{
    if (const auto tag = m_tagPrompts->fileLink())
        ui->Memo1->replaceSelection(*tag);
}

void TForm1::Linktext1Click()
{
    if (const auto tag = m_tagPrompts->articleLink())
        ui->Memo1->replaceSelection(*tag);
}

void TForm1::br1Click()
{
    // Inserted only while the page editor has the focus.
    if (ui->Memo1->hasFocus())
        ui->Memo1->replaceSelection(Tags::br());
}

void TForm1::hr1Click()
{
    // Unlike br1Click, inserted whatever has the focus.
    ui->Memo1->replaceSelection(Tags::hr());
}

void TForm1::color1Click()
{
    // No code, no change.
    if (const auto code = m_tagPrompts->color())
        ui->Memo1->replaceSelection(*code);
}

namespace {

// The format commands differ only in the tag each puts before the selection or
// the caret's line; a toolbar button does what the menu item beside it does.
struct FormatCommand
{
    QAction *Ui::TForm1::*item;
    // Null where the item has no toolbar button.
    QAction *Ui::TForm1::*button;
    QString (*tag)();
};

using F = Ui::TForm1;
// clang-format off
const FormatCommand formatCommands[] = {
    { &F::left1,       &F::ToolButton23, Tags::left },
    { &F::center1,     &F::ToolButton24, Tags::center },
    { &F::right1,      &F::ToolButton25, Tags::right },
    { &F::justify1,    &F::ToolButton26, Tags::justify },
    { &F::bold1,       &F::ToolButton28, Tags::bolder },
    { &F::itallic1,    &F::ToolButton29, Tags::italic },
    { &F::underline1,  &F::ToolButton30, Tags::underline },
    { &F::strikeout1,  &F::ToolButton31, Tags::lineThrought },
    { &F::normal1,     nullptr,          Tags::normal },
    { &F::light1,      nullptr,          Tags::lighter },
    { &F::polybold1,   nullptr,          Tags::bold },
    { &F::lineontext1, nullptr,          Tags::overline },
    { &F::blink1,      nullptr,          Tags::blink },
    { &F::undoformat1, nullptr,          Tags::noFormat },
};
// clang-format on

} // namespace

// The item and its button run the same lambda: bold1 and ToolButton28 both put Tags::bolder()
// before the selection or the caret's line. tag() is called at each trigger.
void TForm1::connectFormatCommands()
{
    TMemo *memo = ui->Memo1;
    for (const FormatCommand &command : formatCommands) {
        for (QAction *F::*source : { command.item, command.button }) {
            if (source)
                connect(ui.get()->*source, &QAction::triggered, memo,
                        [memo, tag = command.tag] { memo->insertBeforeSelectionOrLine(tag()); });
        }
    }
}

// clang-format off
void TForm1::left1Click() { ui->left1->trigger(); }
// trigger emits triggered, which runs the lambda from connectFormatCommands.
void TForm1::center1Click() { ui->center1->trigger(); }
void TForm1::right1Click() { ui->right1->trigger(); }
void TForm1::justify1Click() { ui->justify1->trigger(); }
void TForm1::bold1Click() { ui->bold1->trigger(); }
void TForm1::itallic1Click() { ui->itallic1->trigger(); }
void TForm1::underline1Click() { ui->underline1->trigger(); }
void TForm1::strikeout1Click() { ui->strikeout1->trigger(); }
void TForm1::normal1Click() { ui->normal1->trigger(); }
void TForm1::light1Click() { ui->light1->trigger(); }
void TForm1::polybold1Click() { ui->polybold1->trigger(); }
void TForm1::lineontext1Click() { ui->lineontext1->trigger(); }
void TForm1::blink1Click() { ui->blink1->trigger(); }
void TForm1::undoformat1Click() { ui->undoformat1->trigger(); }
// The m commands do on the message memo what the plain ones do on the page.
void TForm1::mcut1Click() { ui->Memo2->cut(); }
void TForm1::mcopy1Click() { ui->Memo2->copy(); }
void TForm1::mpaste1Click() { ui->Memo2->paste(); }
void TForm1::mdelete1Click() { ui->Memo2->deleteSelection(); }
// clang-format on

void TForm1::mbr1Click()
{
    // As br1Click, only while this memo has the focus.
    if (ui->Memo2->hasFocus())
        ui->Memo2->replaceSelection(Tags::br());
}

void TForm1::mselectall1Click()
{
    ui->Memo2->selectAll();
}

void TForm1::mundo1Click()
{
    ui->Memo2->undo();
}

void TForm1::refresh2Click()
{
    ui->Memo1->repaintHighlighting();
}

void TForm1::Memo1KeyUp(int key)
{
    // Only F4 repaints, and only on its release.
    if (key == Qt::Key_F4)
        ui->Memo1->repaintHighlighting();
}

void TForm1::Memo2KeyUp(int key)
{
    if (key == Qt::Key_F4)
        ui->Memo2->repaintHighlighting();
}

// clang-format off
void TForm1::Memo1MouseDown() { m_popups->followSelection(); }
void TForm1::DerrowSoftWare1Click() { Shell::open(Addresses::makerSite()); }
void TForm1::homepage1Click() { Shell::open(Addresses::homePage()); }
void TForm1::Vextori1Click() { Shell::open(Addresses::site()); }
// clang-format on

void TForm1::personalpage1Click()
{
    // While no account source is set, a default account is used.
    const Addresses::Account account = m_account ? m_account() : Addresses::Account();
    const QString address = Addresses::personalPage(account.login, account.password);
    // The account's login and password go into the address; the second argument is made from the
    // same three values.
    Shell::open(address, Browsing::shownAddress(address, account.login, account.password));
}

void TForm1::about1Click()
{
    if (m_dialogs.about)
        m_dialogs.about->exec();
}

void TForm1::SplitLines1Click()
{
    // Once the lines are split, the offer made after a paste is cleared from the status bar.
    if (m_split->split())
        ui->StatusBar1->clearMessage();
}

void TForm1::offerToSplit(const QString &pasted)
{
    // 20000 ms: the offer shows for 20 seconds unless cleared first.
    constexpr int ShownMs = 20000;
    if (m_split->offerAfterPaste(pasted))
        ui->StatusBar1->showMessage(Catalogue::text("SplitOffer"), ShownMs);
}

// clang-format off
void TForm1::clearrecent1Click() { m_page->clearRecent(); }
// The completer follows the mark; readSettings applies it through this same handler.
void TForm1::TagHints1Click() { m_tagCompleter->setEnabled(ui->TagHints1->isChecked()); }
// clang-format on

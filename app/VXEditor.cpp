#include "VXEditor.h"

#include "ui_VXEditor.h"

#include "BrowserPane.h"
#include "FindReplaceDialog.h"
#include "FinishForm.h"
#include "MarkupCheck.h"
#include "Memo.h"
#include "ModalFocus.h"
#include "PreviewPane.h"
#include "ShortcutRouter.h"
#include "SpellChecker.h"
#include "SpellingForm.h"
#include "TagCompleter.h"
#include "TagDialog.h"
#include "WebBrowser.h"
#include "accelerators.h"
#include "addresses.h"
#include "browsing.h"
#include "catalogue.h"
#include "colorcode.h"
#include "dictionaries.h"
#include "fileio.h"
#include "filename.h"
#include "fontsetup.h"
#include "formfont.h"
#include "inputbox.h"
#include "longstep.h"
#include "messages.h"
#include "pagefile.h"
#include "paths.h"
#include "preview.h"
#include "problemtext.h"
#include "profile.h"
#include "readytext.h"
#include "recentpages.h"
#include "recovery.h"
#include "recoveryclaim.h"
#include "settings.h"
#include "shell.h"
#include "spellingmenu.h"
#include "split.h"
#include "tags.h"
#include "toolkitlanguage.h"
#include "windowicons.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QUrl>

#include <exception>

namespace {

// A family this desktop lacks (Lucida Console, say) gives way to its fixed-pitch
// font rather than whatever the font matcher picks; the name itself is kept.
QFont withFixedFallback(QFont font)
{
    // The desktop names an alias ("monospace"); the dialog lists real families.
    static const QString fixed = FontSetup::installedFamily(
            QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    font.setFamilies({ font.family(), fixed });
    return font;
}

// The font as the desktop shows it, so a font dialog can select its family.
QFont asShown(QFont font)
{
    if (!QFontDatabase::hasFamily(font.family()))
        font.setFamily(QFontInfo(withFixedFallback(font)).family());
    // The dialog looks the style up by its name, translated ("Обычный") where
    // the family lists its own ("Book"); one it does not find becomes the first
    // listed, "Bold" as often as not. The family's own name for it is found.
    const QStringList styles = QFontDatabase::styles(font.family());
    for (const QString &style : styles) {
        if (QFontDatabase::weight(font.family(), style) == font.weight()
            && QFontDatabase::italic(font.family(), style) == font.italic()) {
            font.setStyleName(style);
            break;
        }
    }
    return font;
}

bool sameFace(const QFont &a, const QFont &b)
{
    return a.family() == b.family() && a.pointSizeF() == b.pointSizeF() && a.weight() == b.weight()
            && a.italic() == b.italic() && a.underline() == b.underline()
            && a.strikeOut() == b.strikeOut();
}

} // namespace

TForm1::TForm1(QWidget *parent) : QMainWindow(parent), ui(new Ui::TForm1)
{
    // Before the controls exist, which then take it as they are made.
    setFont(FormFont::font(8));
    ui->setupUi(this);
    // Lucida Console 10, set once with its fallback: every font change lays the text out again.
    for (TMemo *memo : { ui->Memo1, ui->Memo2 }) {
        QFont f(QStringLiteral("Lucida Console"), 10);
        f.setStyleHint(QFont::Monospace);
        memo->setFont(withFixedFallback(f));
        memo->setWordWrap(true);
        memo->setContextMenuPolicy(Qt::CustomContextMenu);
    }
    m_lastChosenFont = ui->Memo1->font();
    setUpPopupMenus();
    setUpStatusBar();
    setUpIcons();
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
    m_router = new ShortcutRouter(this, ui->MainMenu1, ui->Memo1);
    m_router->setPopupMenu(ui->Memo1, PopupMenuSel);
    m_router->setPopupMenu(ui->Memo2, PopupMenu2);
    ModalFocus::install(this);
    ui->PreviewSplitter->setStretchFactor(0, 1);
    ui->PreviewSplitter->setStretchFactor(1, 0);
    ui->PreviewPane1->setEditor(ui->Memo1);
    // The width the member drags to is kept, also while another tab is shown.
    connect(ui->PreviewSplitter, &QSplitter::splitterMoved, this, [this] {
        if (ui->PreviewPane1->isVisible())
            m_previewWidth = ui->PreviewPane1->width();
    });
    ui->PreviewPane1->setLanguageSource(
            [] { return Preview::languageOf(ToolkitLanguage::current()); });
    connectCommands();
    startRecovery();
    FormCreate();
}

TForm1::~TForm1()
{
    FormDestroy();
}

void TForm1::replaceSelection(const QString &text)
{
    ui->Memo1->replaceSelection(text);
}

TMemo *TForm1::pageEditor() const
{
    return ui->Memo1;
}

TMemo *TForm1::messageMemo() const
{
    return ui->Memo2;
}

BrowserPane *TForm1::browserPane() const
{
    return ui->BrowserPane1;
}

WebBrowser *TForm1::browser() const
{
    return ui->BrowserPane1->browser();
}

QLabel *TForm1::statusPanel(int index) const
{
    return m_panels[index];
}

void TForm1::setUpPopupMenus()
{
    // Designer has no place for menus outside the menu bar, so these are built here.
    const auto build = [this](const char *name, std::initializer_list<QAction *> actions) {
        auto menu = new QMenu(this);
        menu->setObjectName(QLatin1String(name));
        for (QAction *action : actions) {
            if (action)
                menu->addAction(action);
            else
                menu->addSeparator();
        }
        return menu;
    };
    PopupMenuSel = build("PopupMenuSel",
                         { ui->cut2, ui->copy2, ui->paste2, ui->delete2, nullptr, ui->find2,
                           nullptr, ui->link2, ui->runline2 });
    PopupMenuUnSel = build("PopupMenuUnSel",
                           { ui->paste3, nullptr, ui->addlink1, ui->addimage1, nullptr, ui->br2,
                             nullptr, ui->selectall2, ui->refresh2, nullptr, ui->undo2 });
    PopupMenuUnSel->setDefaultAction(ui->paste3);
    PopupMenu2 = build("PopupMenu2",
                       { ui->mcut1, ui->mcopy1, ui->mpaste1, ui->mdelete1, nullptr, ui->mbr1,
                         nullptr, ui->mselectall1, ui->mundo1 });
}

void TForm1::setUpSpelling()
{
    m_spellChecker = new SpellChecker(this);
    m_spellingForm = new TSpellingF(ui->Memo1, m_spellChecker, this);
    m_spellingForm->setObjectName(QStringLiteral("TSpellingF"));
    ui->settings1->setToolTipsVisible(true);
}

void TForm1::CheckSpelling1Click()
{
    const bool available = m_spellChecker->available();
    ui->CheckSpelling1->setEnabled(available);
    ui->CheckSpelling1->setToolTip(available ? QString() : Dictionaries::missingHint());
    ui->Memo1->setSpelling(available && ui->CheckSpelling1->isChecked() ? m_spellChecker : nullptr);
}

void TForm1::setUpMarkupCheck()
{
    m_markupCheck = new MarkupCheck(ui->Memo1->document(), this);
    for (QLabel **label : { &m_problemCount, &m_problemHere }) {
        *label = new QLabel(ui->StatusBar1);
        (*label)->setTextFormat(Qt::PlainText);
        (*label)->hide();
    }
    m_problemCount->setObjectName(QStringLiteral("ProblemCount"));
    m_problemHere->setObjectName(QStringLiteral("ProblemHere"));
    m_problemHere->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    ui->StatusBar1->addWidget(m_problemCount);
    // The message takes the room the file name leaves; the whole of it shows on hover.
    ui->StatusBar1->addWidget(m_problemHere, 2);
    connect(m_markupCheck, &MarkupCheck::marksChanged, this, &TForm1::showMarkupProblems);
    connect(ui->Memo1, &QPlainTextEdit::cursorPositionChanged, this, &TForm1::showMarkupProblems);
}

void TForm1::CheckMarkup1Click()
{
    const bool on = ui->CheckMarkup1->isChecked();
    ui->Memo1->setMarkupCheck(on ? m_markupCheck : nullptr);
    ui->NextProblem1->setEnabled(on);
    ui->PreviousProblem1->setEnabled(on);
    showMarkupProblems();
}

void TForm1::showMarkupProblems()
{
    const bool on = ui->Memo1->markupCheck() != nullptr;
    const qsizetype count = on ? m_markupCheck->marks().size() : 0;
    m_problemCount->setVisible(count > 0);
    if (count > 0)
        m_problemCount->setText(Catalogue::text("MarkupProblems").arg(count));
    const MarkupCheck::Mark *here =
            on ? m_markupCheck->markAt(ui->Memo1->textCursor().selectionStart()) : nullptr;
    m_problemHere->setVisible(here != nullptr);
    m_problemHere->setText(here ? problemText(here->finding) : QString());
    m_problemHere->setToolTip(m_problemHere->text());
}

void TForm1::selectProblem(bool forward)
{
    if (!ui->Memo1->markupCheck())
        return;
    QTextCursor c = ui->Memo1->textCursor();
    // Read at once, so F8 right after a key goes to what is on the page now; a
    // large page's marks are those of the last reading, moved with the text.
    if (ui->Memo1->document()->characterCount() <= MarkupCheck::ReadAtOnce)
        m_markupCheck->checkNow();
    const MarkupCheck::Mark *m = forward ? m_markupCheck->nextMark(c.selectionStart())
                                         : m_markupCheck->previousMark(c.selectionStart());
    if (!m)
        return;
    c.setPosition(m->start);
    c.setPosition(qMax(m->end, m->start), QTextCursor::KeepAnchor);
    ui->Memo1->setTextCursor(c);
    ui->Memo1->setFocus();
}

void TForm1::NextProblem1Click()
{
    selectProblem(true);
}

void TForm1::PreviousProblem1Click()
{
    selectProblem(false);
}

void TForm1::Spelling1Click()
{
    if (!m_spellChecker->available()) {
        Messages::show(this, Messages::Icon::Information, m_spellingForm->windowTitle(),
                       Dictionaries::missingHint());
        return;
    }
    m_spellingForm->start();
}

void TForm1::setUpStatusBar()
{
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
    for (int i = 0; i < 4; ++i) {
        auto label = new QLabel(ui->StatusBar1);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        label->setAlignment(panels[i].alignment);
        // Panel 0 shows a file name, whatever it holds.
        label->setTextFormat(Qt::PlainText);
        if (i == 0) {
            // Panel 0 gives way, so the window keeps its stored width; a long
            // path is cut rather than widening the window.
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        } else {
            label->setMinimumWidth(panels[i].width);
        }
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        ui->StatusBar1->addWidget(label, i == 0 ? 1 : 0);
        m_panels[i] = label;
    }
    m_lengthLabel = new QLabel(ui->StatusBar1);
    m_lengthLabel->setObjectName(QStringLiteral("LengthPanel"));
    m_lengthLabel->setFrameShape(QFrame::Panel);
    m_lengthLabel->setFrameShadow(QFrame::Sunken);
    ui->StatusBar1->addPermanentWidget(m_lengthLabel);
    showPageLength();
    m_caretLabel = new QLabel(QStringLiteral("(0,0)"), ui->StatusBar1);
    m_caretLabel->setObjectName(QStringLiteral("Label1"));
    m_caretLabel->hide();
}

void TForm1::setUpIcons()
{
    Icons::apply(this, WindowIcons::table());
}

void TForm1::connectCommands()
{
    connect(ui->new1, &QAction::triggered, this, &TForm1::new1Click);
    connect(ui->Nick1, &QAction::triggered, this, &TForm1::Nick1Click);
    connect(ui->open1, &QAction::triggered, this, &TForm1::open1Click);
    connect(ui->save1, &QAction::triggered, this, &TForm1::save1Click);
    connect(ui->saveas1, &QAction::triggered, this, &TForm1::saveas1Click);
    connect(ui->close1, &QAction::triggered, this, &TForm1::close1Click);
    connect(ui->ToolButton8, &QAction::triggered, this, &TForm1::new1Click);
    connect(ui->ToolButton9, &QAction::triggered, this, &TForm1::open1Click);
    connect(ui->ToolButton10, &QAction::triggered, this, &TForm1::save1Click);

    connect(ui->font1, &QAction::triggered, this, &TForm1::font1Click);
    connect(ui->WordWrap1, &QAction::triggered, this, &TForm1::WordWrap1Click);
    connect(ui->readonly1, &QAction::triggered, this, &TForm1::readonly1Click);
    connect(ui->visstbar1, &QAction::triggered, this, &TForm1::visstbar1Click);
    connect(ui->browser1, &QAction::triggered, this, &TForm1::browser1Click);
    connect(ui->options1, &QAction::triggered, this, &TForm1::options1Click);
    connect(ui->Preview1, &QAction::triggered, this, &TForm1::Preview1Click);
    connect(ui->CheckMarkup1, &QAction::triggered, this, &TForm1::CheckMarkup1Click);
    connect(ui->NextProblem1, &QAction::triggered, this, &TForm1::NextProblem1Click);
    connect(ui->PreviousProblem1, &QAction::triggered, this, &TForm1::PreviousProblem1Click);

    const auto on = [this](QAction *action, void (TForm1::*slot)()) {
        connect(action, &QAction::triggered, this, slot);
    };
    on(ui->Convert1, &TForm1::Convert1Click);

    on(ui->undo1, &TForm1::undo1Click);
    on(ui->cut1, &TForm1::cut1Click);
    on(ui->copy1, &TForm1::copy1Click);
    on(ui->paste1, &TForm1::paste1Click);
    on(ui->delete1, &TForm1::delete1Click);
    on(ui->find1, &TForm1::find1Click);
    on(ui->findnext1, &TForm1::findnext1Click);
    on(ui->replace1, &TForm1::replace1Click);
    on(ui->Spelling1, &TForm1::Spelling1Click);
    on(ui->CheckSpelling1, &TForm1::CheckSpelling1Click);
    on(ui->CopyAll1, &TForm1::CopyAll1Click);
    on(ui->clear1, &TForm1::clear1Click);
    on(ui->selectall1, &TForm1::selectall1Click);
    on(ui->ToolButton12, &TForm1::cut1Click);
    on(ui->ToolButton13, &TForm1::copy1Click);
    on(ui->ToolButton14, &TForm1::paste1Click);
    on(ui->ToolButton18, &TForm1::CopyAll1Click);

    on(ui->Link1, &TForm1::Link1Click);
    on(ui->Image1, &TForm1::Image1Click);
    on(ui->ImageSize1, &TForm1::ImageSize1Click);
    on(ui->Imagelink1, &TForm1::Imagelink1Click);
    on(ui->runline1, &TForm1::runline1Click);
    on(ui->FormatLine1, &TForm1::FormatLine1Click);
    on(ui->LinkUser1, &TForm1::LinkUser1Click);
    on(ui->LinkPath1, &TForm1::LinkPath1Click);
    on(ui->LinkFile1, &TForm1::LinkFile1Click);
    on(ui->Linktext1, &TForm1::Linktext1Click);
    on(ui->br1, &TForm1::br1Click);
    on(ui->hr1, &TForm1::hr1Click);
    on(ui->color1, &TForm1::color1Click);

    on(ui->left1, &TForm1::left1Click);
    on(ui->center1, &TForm1::center1Click);
    on(ui->right1, &TForm1::right1Click);
    on(ui->justify1, &TForm1::justify1Click);
    on(ui->bold1, &TForm1::bold1Click);
    on(ui->itallic1, &TForm1::itallic1Click);
    on(ui->underline1, &TForm1::underline1Click);
    on(ui->strikeout1, &TForm1::strikeout1Click);
    on(ui->normal1, &TForm1::normal1Click);
    on(ui->light1, &TForm1::light1Click);
    on(ui->polybold1, &TForm1::polybold1Click);
    on(ui->lineontext1, &TForm1::lineontext1Click);
    on(ui->blink1, &TForm1::blink1Click);
    on(ui->undoformat1, &TForm1::undoformat1Click);
    on(ui->ToolButton28, &TForm1::bold1Click);
    on(ui->ToolButton29, &TForm1::itallic1Click);
    on(ui->ToolButton30, &TForm1::underline1Click);
    on(ui->ToolButton31, &TForm1::strikeout1Click);
    on(ui->ToolButton23, &TForm1::left1Click);
    on(ui->ToolButton24, &TForm1::center1Click);
    on(ui->ToolButton25, &TForm1::right1Click);
    on(ui->ToolButton26, &TForm1::justify1Click);

    // The page editor's popup menus run the main menu's commands.
    on(ui->cut2, &TForm1::cut1Click);
    on(ui->copy2, &TForm1::copy1Click);
    on(ui->paste2, &TForm1::paste1Click);
    on(ui->delete2, &TForm1::delete1Click);
    on(ui->find2, &TForm1::find1Click);
    on(ui->link2, &TForm1::Link1Click);
    on(ui->runline2, &TForm1::runline1Click);
    on(ui->paste3, &TForm1::paste1Click);
    on(ui->addlink1, &TForm1::Link1Click);
    on(ui->addimage1, &TForm1::Image1Click);
    on(ui->br2, &TForm1::br1Click);
    on(ui->selectall2, &TForm1::selectall1Click);
    on(ui->undo2, &TForm1::undo1Click);

    on(ui->mcut1, &TForm1::mcut1Click);
    on(ui->mcopy1, &TForm1::mcopy1Click);
    on(ui->mpaste1, &TForm1::mpaste1Click);
    on(ui->mdelete1, &TForm1::mdelete1Click);
    on(ui->mbr1, &TForm1::mbr1Click);
    on(ui->mselectall1, &TForm1::mselectall1Click);
    on(ui->mundo1, &TForm1::mundo1Click);

    on(ui->DerrowSoftWare1, &TForm1::DerrowSoftWare1Click);
    on(ui->homepage1, &TForm1::homepage1Click);
    on(ui->Vextori1, &TForm1::Vextori1Click);
    on(ui->personalpage1, &TForm1::personalpage1Click);
    on(ui->about1, &TForm1::about1Click);

    connect(ui->refresh1, &QAction::triggered, this, &TForm1::refresh1Click);
    connect(ui->ToolButton16, &QAction::triggered, this, &TForm1::refresh1Click);
    connect(ui->refresh2, &QAction::triggered, this, &TForm1::refresh2Click);

    connect(ui->Memo1, &TMemo::keyUp, this, &TForm1::Memo1KeyUp);
    connect(ui->Memo2, &TMemo::keyUp, this, &TForm1::Memo2KeyUp);
    connect(ui->Memo1, &TMemo::mouseDown, this, &TForm1::Memo1MouseDown);
    on(ui->SplitLines1, &TForm1::SplitLines1Click);
    connect(ui->Memo1, &TMemo::pasted, this, &TForm1::offerToSplit);
    ui->Memo1->setPasteFilter([this](const QString &text) { return offerToBreakLongLines(text); });
    on(ui->clearrecent1, &TForm1::clearrecent1Click);
    on(ui->TagHints1, &TForm1::TagHints1Click);
    connect(ui->recent1, &QMenu::aboutToShow, this, &TForm1::fillRecentMenu);
    connect(ui->Memo1->document(), &QTextDocument::contentsChange, this, &TForm1::showPageLength);
    connect(ui->Memo1, &TMemo::caretDisplayChanged, this, [this](int line, int column) {
        m_panels[1]->setText(QString::number(line));
        m_panels[2]->setText(QString::number(column));
    });
    for (TMemo *memo : { ui->Memo1, ui->Memo2 }) {
        connect(memo, &QWidget::customContextMenuRequested, this, [this, memo](const QPoint &pos) {
            QMenu *menu = m_router->popupMenu(memo);
            if (!menu)
                return;
            const SpellingMenu spelling(menu, memo, memo->spelling() ? m_spellChecker : nullptr,
                                        pos, ui->AddWord1);
            menu->exec(memo->viewport()->mapToGlobal(pos));
        });
    }
}

void TForm1::FormCreate()
{
    try {
        Paths::ensureSettingsFolders();
        setCurrentFileName(PageFile::untitledName());
        JvFindReplace1 = new FindReplaceDialog(FindReplaceDialog::Mode::Find, ui->Memo1, this);
        JvFindReplace1->setObjectName(QStringLiteral("JvFindReplace1"));
        JvFindReplace2 = new FindReplaceDialog(FindReplaceDialog::Mode::Replace, ui->Memo1, this);
        JvFindReplace2->setObjectName(QStringLiteral("JvFindReplace2"));
        ui->PageControl1->setCurrentWidget(ui->TabSheet2);
        // A member who starts the program and types writes into the page.
        ui->Memo1->setFocus();
        ui->Memo1->setCaretLabel(m_caretLabel);
        // Waits unseen until the tab is shown or the main window's show handler lets it run.
        ui->BrowserPane1->browser()->navigate(Addresses::site());
        readSettings();
        // An unreadable list is an empty one; nothing is said until the member uses it.
        RecentPages::read(RecentPages::listFile(), m_recentPages);
    } catch (const std::exception &e) {
        Messages::error(this, QString::fromUtf8(e.what()));
    }
}

void TForm1::readSettings()
{
    const Profile::File ini(Paths::settingsFile());
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens()) // the primary first
        screens << screen->availableGeometry();
    // The frame is not known before the first show: a title bar is the usual one.
    const QMargins frame(0, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this), 0, 0);
    const Settings::Values v =
            Settings::fitToScreens(Settings::read(ini.document()), screens, frame);
    // A first start leaves the place to the window manager, which keeps a new
    // window on the screen at any size and scale.
    if (v.placed)
        move(v.left, v.top);
    resize(v.width, v.height);

    // The restored check marks are applied, so a mark never disagrees with what it controls.
    ui->readonly1->setChecked(v.readOnly);
    ui->visstbar1->setChecked(v.statusBar);
    ui->WordWrap1->setChecked(v.wordWrap);
    ui->browser1->setChecked(v.browser);
    ui->Memo1->setReadOnly(v.readOnly);
    ui->StatusBar1->setVisible(v.statusBar);
    ui->Memo1->setWordWrap(v.wordWrap);
    showTabHeaders(v.browser);
    m_spellChecker->setDictionaries(v.dictionaries.split(u',', Qt::SkipEmptyParts));
    m_spellChecker->setUserWordsFile(Dictionaries::userWordsFile());
    ui->CheckSpelling1->setChecked(v.spelling);
    CheckSpelling1Click();
    ui->CheckMarkup1->setChecked(v.markupCheck);
    CheckMarkup1Click();

    QFont font = ui->Memo1->font();
    if (!v.font.isEmpty())
        font.setFamily(v.font);
    // A size no screen can show would only freeze the painter.
    if (v.size > 0 && v.size <= 512)
        font.setPointSize(v.size);
    ui->Memo1->setFont(withFixedFallback(font));

    ui->TagHints1->setChecked(v.tagHints);
    TagHints1Click();

    m_previewWidth = v.previewWidth;
    ui->Preview1->setChecked(v.preview);
    showPreview(v.preview);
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
    ui->BrowserPane1->FormShow();
    // The splitter knows its width only now.
    if (ui->Preview1->isChecked())
        showPreview(true);
}

void TForm1::FormDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    try {
        ui->BrowserPane1->browser()->stop();
        m_recovery->flush();
        Settings::Values v;
        const QRect frame = geometry();
        v.left = x();
        v.top = y();
        v.width = frame.width();
        v.height = frame.height();
        v.readOnly = ui->readonly1->isChecked();
        v.statusBar = ui->visstbar1->isChecked();
        v.wordWrap = ui->WordWrap1->isChecked();
        v.browser = ui->browser1->isChecked();
        v.font = ui->Memo1->font().family();
        v.size = ui->Memo1->font().pointSize();
        v.spelling = ui->CheckSpelling1->isChecked();
        v.markupCheck = ui->CheckMarkup1->isChecked();
        v.dictionaries = m_spellChecker->dictionaries().join(u',');
        v.preview = ui->Preview1->isChecked();
        v.previewWidth = ui->PreviewPane1->isVisible() ? ui->PreviewPane1->width() : m_previewWidth;
        v.tagHints = ui->TagHints1->isChecked();
        Profile::File ini(Paths::settingsFile());
        if (!Settings::write(ini, v))
            Messages::error(this, Settings::writeError(ini.path()));
    } catch (const std::exception &e) {
        Messages::error(this, QString::fromUtf8(e.what()));
    }
}

void TForm1::setCurrentFileName(const QString &name)
{
    m_currentFileName = name;
    m_untitled = name == PageFile::untitledName();
    m_panels[0]->setText(name);
    setWindowTitle(QFileInfo(name).fileName() + QStringLiteral(" - ") + applicationTitle());
}

QFileDialog *TForm1::fileDialog(bool save)
{
    QFileDialog *&dialog = save ? m_saveDialog : m_openDialog;
    if (!dialog) {
        dialog = new QFileDialog(this);
        dialog->setObjectName(save ? QStringLiteral("SaveDialog1") : QStringLiteral("OpenDialog1"));
        dialog->setOption(QFileDialog::HideNameFilterDetails);
        dialog->setNameFilters(PageFile::filter().split(QStringLiteral(";;")));
        dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
        if (save)
            dialog->setDefaultSuffix(PageFile::defaultSuffix());
    }
    return dialog;
}

void TForm1::startRecovery()
{
    m_recovery = new RecoveryCopies(
            Paths::tempFolder(), [this] { return ui->Memo1->text(); }, this);
    m_recovery->begin(QString(), PageFile::untitledName());
    connect(ui->Memo1->document(), &QTextDocument::contentsChanged, m_recovery,
            &RecoveryCopies::changed);
    connect(m_recovery, &RecoveryCopies::failed, this,
            [this](const QString &message) { Messages::error(this, message); });
    m_claim = std::make_unique<RecoveryClaim>(m_recovery->folder());
}

void TForm1::offerRecovery()
{
    const QStringList copies = m_claim->orphanedCopies();
    if (copies.isEmpty())
        return;
    const QString caption = QApplication::applicationDisplayName();
    const QString question = Catalogue::text("RecoveryFound")
                                     .arg(copies.size())
                                     .arg(QFileInfo(copies.first()).fileName());
    const QStringList choices{ Catalogue::text("RecoveryOpen"),
                               Catalogue::text("RecoveryShowFolder"),
                               Catalogue::text("RecoveryDiscard"),
                               Catalogue::text("RecoveryLater") };
    switch (Messages::choose(this, Messages::Icon::Warning, caption, question, choices, 3)) {
    case 0: openRecoveredCopy(copies.first()); break;
    case 1: {
        const QString folder = m_recovery->folder();
        Shell::open(QUrl::fromLocalFile(folder).toString(), QDir::toNativeSeparators(folder));
        break;
    }
    case 2: {
        const auto confirm = [&](int count) {
            return Messages::choose(
                           this, Messages::Icon::Warning, caption,
                           Catalogue::text("RecoveryNoTrash").arg(count),
                           { Catalogue::text("RecoveryDelete"), Catalogue::text("RecoveryKeep") },
                           1)
                    == 0;
        };
        const QStringList failed = RecoveryClaim::discard(copies, confirm);
        if (!failed.isEmpty()) {
            QStringList names;
            for (const QString &path : failed)
                names << QDir::toNativeSeparators(path);
            Messages::error(this,
                            Catalogue::text("RecoveryNotRemoved") + QStringLiteral("\n\n")
                                    + names.join(u'\n'));
        }
        break;
    }
    default: break; // they wait for the next start
    }
}

void TForm1::openRecoveredCopy(const QString &path)
{
    QString text;
    if (auto error = PageFile::load(path, text)) {
        Messages::error(this, *error);
        return;
    }
    // A new page holding the text, unsaved: the copy's own name says only
    // when it was written, and a page saved into the copies' folder would be
    // taken for a copy there.
    m_recovery->flush();
    if (!ui->Memo1->setTextInPieces(text, Catalogue::text("StepPutting")))
        return;
    setCurrentFileName(PageFile::untitledName());
    m_recovery->begin(QString(), PageFile::untitledName());
    m_recovery->flush();
    // The copy left behind goes once its text is saved.
    m_recoveredFrom = path;
}

bool TForm1::openPage(const QString &path)
{
    // A page of tens of megabytes takes a second to read and decode.
    struct Read
    {
        QString text;
        std::optional<QString> error;
    };
    auto read = std::make_shared<Read>();
    if (!LongStep::run(this, Catalogue::text("StepReading"), QFileInfo(path).size(),
                       [path, read] { read->error = PageFile::load(path, read->text); }))
        return false;
    if (read->error) {
        Messages::error(this, *read->error);
        return false;
    }
    const QString text = std::move(read->text);
    const std::optional<QString> shown = offerToBreakLongLines(text);
    if (!shown)
        return false;
    m_recovery->flush();
    // Cancelled, the page before stays.
    if (!ui->Memo1->setTextInPieces(*shown, Catalogue::text("StepPutting")))
        return false;
    // Broken or not, the file is what was opened: a broken page differs from it.
    m_recovery->begin(text, path);
    m_recoveredFrom.clear();
    setCurrentFileName(path);
    rememberPage(path);
    return true;
}

bool TForm1::savePage(const QString &path)
{
    const QString text = ui->Memo1->text();
    if (auto error = PageFile::save(path, text)) {
        Messages::error(this, *error);
        return false;
    }
    m_recovery->saved(text, path);
    rememberPage(path);
    if (!m_recoveredFrom.isEmpty()) {
        QFile::remove(m_recoveredFrom);
        m_recoveredFrom.clear();
    }
    return true;
}

void TForm1::new1Click()
{
    m_recovery->flush();
    setCurrentFileName(PageFile::untitledName());
    ui->Memo1->clear();
    m_recovery->begin(QString(), PageFile::untitledName());
    m_recoveredFrom.clear();
}

void TForm1::open1Click()
{
    QFileDialog *dialog = fileDialog(false);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    openPage(dialog->selectedFiles().constFirst());
}

void TForm1::saveas1Click()
{
    QFileDialog *dialog = fileDialog(true);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    const QString path = dialog->selectedFiles().constFirst();
    if (savePage(path))
        setCurrentFileName(path);
}

void TForm1::save1Click()
{
    if (m_untitled)
        saveas1Click();
    else
        savePage(m_currentFileName);
}

void TForm1::close1Click()
{
    close();
}

void TForm1::changeEvent(QEvent *event)
{
    // The texts shown from the catalogue take the language just chosen: an
    // untitled page's name (its recovery copies' too) and the counts in the status bar.
    if (event->type() == QEvent::LanguageChange && m_lengthLabel && m_markupCheck) {
        if (m_untitled) {
            setCurrentFileName(PageFile::untitledName());
            m_recovery->rename(PageFile::untitledName());
        }
        m_shownLength = -1;
        showPageLength();
        showMarkupProblems();
    }
    QMainWindow::changeEvent(event);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Closing the main window ends the program, whatever else is open. The
    // loop is left at once: the toolkit's own quit would first ask every other
    // window to close, and a single refusal would keep the program running.
    event->accept();
    QCoreApplication::exit(0);
}

void TForm1::font1Click()
{
    const QFont shown = asShown(m_lastChosenFont);
    QFontDialog dialog(shown, this);
    dialog.setObjectName(QStringLiteral("FontDialog1"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Nothing touched: the font stays, with a name this desktop lacks kept as well.
    if (sameFace(dialog.selectedFont(), shown))
        return;
    m_lastChosenFont = dialog.selectedFont();
    ui->Memo1->setFont(withFixedFallback(m_lastChosenFont));
}

void TForm1::WordWrap1Click()
{
    const bool wrap = !ui->Memo1->wordWrap();
    ui->Memo1->setWordWrap(wrap);
    ui->WordWrap1->setChecked(wrap);
}

void TForm1::readonly1Click()
{
    ui->Memo1->setReadOnly(ui->readonly1->isChecked());
}

void TForm1::visstbar1Click()
{
    ui->StatusBar1->setVisible(ui->visstbar1->isChecked());
}

void TForm1::browser1Click()
{
    showTabHeaders(ui->browser1->isChecked());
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
    showPreview(ui->Preview1->isChecked());
}

void TForm1::showPreview(bool on)
{
    constexpr int MinWidth = 120;
    PreviewPane *pane = ui->PreviewPane1;
    if (!on && pane->isVisible())
        m_previewWidth = pane->width();
    pane->setVisible(on);
    if (!on)
        return;
    QSplitter *splitter = ui->PreviewSplitter;
    const int total = splitter->width() - splitter->handleWidth();
    const int width = qBound(MinWidth, m_previewWidth, qMax(MinWidth, total - MinWidth));
    splitter->setSizes({ total - width, width });
}

void TForm1::Nick1Click()
{
    QDialog *nick = m_dialogs.nick;
    if (!nick)
        return;
    nick->show();
    nick->raise();
    nick->activateWindow();
}

void TForm1::options1Click()
{
    if (m_dialogs.options)
        m_dialogs.options->exec();
}

void TForm1::Convert1Click()
{
    if (m_dialogs.finish)
        m_dialogs.finish->showReadyText(readyText(ui->Memo1->textLines()));
}

void TForm1::undo1Click()
{
    ui->Memo1->undo();
}

void TForm1::cut1Click()
{
    ui->Memo1->cut();
}

void TForm1::copy1Click()
{
    ui->Memo1->copy();
}

void TForm1::paste1Click()
{
    if (ui->Memo1->hasFocus())
        ui->Memo1->paste();
}

void TForm1::delete1Click()
{
    ui->Memo1->deleteSelection();
}

void TForm1::find1Click()
{
    JvFindReplace1->setFindText(ui->Memo1->selectedText());
    JvFindReplace1->execute();
}

void TForm1::findnext1Click()
{
    JvFindReplace1->execute();
}

void TForm1::replace1Click()
{
    JvFindReplace2->execute();
}

void TForm1::CopyAll1Click()
{
    TMemo *memo = ui->Memo1;
    memo->selectAll();
    memo->copy();
    // Pasting the copy back would leave the same text; only the caret moves to the end.
    if (!memo->isReadOnly())
        memo->moveCursor(QTextCursor::End);
}

void TForm1::clear1Click()
{
    ui->Memo1->clearAll();
}

void TForm1::selectall1Click()
{
    ui->Memo1->selectAll();
}

void TForm1::Link1Click()
{
    openTagDialog(m_dialogs.link);
}

void TForm1::Image1Click()
{
    openTagDialog(m_dialogs.image);
}

void TForm1::ImageSize1Click()
{
    openTagDialog(m_dialogs.imageWidth);
}

void TForm1::Imagelink1Click()
{
    openTagDialog(m_dialogs.imageLink);
}

void TForm1::runline1Click()
{
    openTagDialog(m_dialogs.runLine);
}

void TForm1::FormatLine1Click()
{
    openTagDialog(m_dialogs.format);
}

void TForm1::openTagDialog(TagDialog *dialog)
{
    if (dialog)
        dialog->execWith(ui->Memo1->selectedText());
}

void TForm1::LinkUser1Click()
{
    if (auto login =
                inputBox(this, Catalogue::text("UserLinkTitle"), Catalogue::text("UserLinkPrompt")))
        ui->Memo1->replaceSelection(Tags::userLink(*login));
}

void TForm1::LinkPath1Click()
{
    if (auto id = inputBox(this, Catalogue::text("RubricLinkTitle"),
                           Catalogue::text("RubricLinkPrompt")))
        ui->Memo1->replaceSelection(Tags::rubricLink(*id));
}

void TForm1::LinkFile1Click()
{
    if (auto id =
                inputBox(this, Catalogue::text("FileLinkTitle"), Catalogue::text("FileLinkPrompt")))
        ui->Memo1->replaceSelection(Tags::fileLink(*id));
}

void TForm1::Linktext1Click()
{
    if (auto id = inputBox(this, Catalogue::text("ArticleLinkTitle"),
                           Catalogue::text("ArticleLinkPrompt")))
        ui->Memo1->replaceSelection(Tags::articleLink(*id));
}

void TForm1::br1Click()
{
    if (ui->Memo1->hasFocus())
        ui->Memo1->replaceSelection(Tags::br());
}

void TForm1::hr1Click()
{
    ui->Memo1->replaceSelection(Tags::hr());
}

void TForm1::color1Click()
{
    if (!ColorDialogText) {
        ColorDialogText = new QColorDialog(Qt::black, this);
        ColorDialogText->setObjectName(QStringLiteral("ColorDialogText"));
    }
    if (ColorDialogText->exec() == QDialog::Accepted)
        ui->Memo1->replaceSelection(ColorCode::html(ColorDialogText->selectedColor()));
}

void TForm1::left1Click()
{
    ui->Memo1->insertBeforeSelectionOrLine(Tags::left());
}
void TForm1::center1Click()
{
    ui->Memo1->insertBeforeSelectionOrLine(Tags::center());
}
void TForm1::right1Click()
{
    ui->Memo1->insertBeforeSelectionOrLine(Tags::right());
}
void TForm1::justify1Click()
{
    ui->Memo1->insertBeforeSelectionOrLine(Tags::justify());
}
void TForm1::bold1Click()
{
    ui->Memo1->insertBeforeSelectionOrLine(Tags::bolder());
}
void TForm1::itallic1Click()
{
    ui->Memo1->insertBeforeSelectionOrLine(Tags::italic());
}
void TForm1::underline1Click()
{
    ui->Memo1->insertBeforeSelectionOrLine(Tags::underline());
}
void TForm1::strikeout1Click()
{
    ui->Memo1->insertBeforeSelectionOrLine(Tags::lineThrought());
}
void TForm1::normal1Click()
{
    ui->Memo1->insertBeforeSelectionOrLine(Tags::normal());
}
void TForm1::light1Click()
{
    ui->Memo1->insertBeforeSelectionOrLine(Tags::lighter());
}
void TForm1::polybold1Click()
{
    ui->Memo1->insertBeforeSelectionOrLine(Tags::bold());
}
void TForm1::lineontext1Click()
{
    ui->Memo1->insertBeforeSelectionOrLine(Tags::overline());
}
void TForm1::blink1Click()
{
    ui->Memo1->insertBeforeSelectionOrLine(Tags::blink());
}
void TForm1::undoformat1Click()
{
    ui->Memo1->insertBeforeSelectionOrLine(Tags::noFormat());
}

void TForm1::mcut1Click()
{
    ui->Memo2->cut();
}

void TForm1::mcopy1Click()
{
    ui->Memo2->copy();
}

void TForm1::mpaste1Click()
{
    ui->Memo2->paste();
}

void TForm1::mdelete1Click()
{
    ui->Memo2->deleteSelection();
}

void TForm1::mbr1Click()
{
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

void TForm1::refresh1Click()
{
    ui->Memo1->repaintHighlighting();
}

void TForm1::refresh2Click()
{
    ui->Memo1->repaintHighlighting();
}

void TForm1::Memo1KeyUp(int key)
{
    if (key == Qt::Key_F4)
        ui->Memo1->repaintHighlighting();
}

void TForm1::Memo2KeyUp(int key)
{
    if (key == Qt::Key_F4)
        ui->Memo2->repaintHighlighting();
}

void TForm1::Memo1MouseDown()
{
    const bool selected = ui->Memo1->textCursor().hasSelection();
    m_router->setPopupMenu(ui->Memo1, selected ? PopupMenuSel : PopupMenuUnSel);
}

void TForm1::DerrowSoftWare1Click()
{
    Shell::open(Addresses::makerSite());
}

void TForm1::homepage1Click()
{
    Shell::open(Addresses::homePage());
}

void TForm1::Vextori1Click()
{
    Shell::open(Addresses::site());
}

void TForm1::personalpage1Click()
{
    const Addresses::Account account = m_account ? m_account() : Addresses::Account();
    const QString address = Addresses::personalPage(account.login, account.password);
    Shell::open(address, Browsing::shownAddress(address, account.login, account.password));
}

void TForm1::about1Click()
{
    if (m_dialogs.about)
        m_dialogs.about->exec();
}

void TForm1::SplitLines1Click()
{
    TMemo *memo = ui->Memo1;
    if (memo->isReadOnly())
        return;
    QTextCursor c = memo->textCursor();
    const bool wholePage = !c.hasSelection();
    // The caret keeps its place in the ready text, which the split does not change.
    qsizetype readyAt = c.position() - c.blockNumber();
    if (wholePage)
        c.select(QTextCursor::Document);
    const QStringList lines = c.selectedText().split(QChar::ParagraphSeparator);
    const QStringList split = Split::atLineBreaks(lines);
    if (split.size() == lines.size())
        return;
    ui->StatusBar1->clearMessage();
    c.beginEditBlock();
    c.insertText(split.join(u'\n'));
    c.endEditBlock();
    if (wholePage) {
        int at = 0;
        for (const QString &line : split) {
            if (readyAt <= line.size()) {
                at += int(readyAt);
                break;
            }
            readyAt -= line.size();
            at += int(line.size()) + 1;
        }
        c.setPosition(at);
    }
    memo->setTextCursor(c);
}

std::optional<QString> TForm1::offerToBreakLongLines(const QString &text)
{
    const qsizetype longest = Split::longestLine(text);
    if (longest <= Split::LongLine)
        return text;
    // A line longer still holds the window for seconds as it goes in, and
    // again on every key: it is broken or not taken.
    const bool keepable = longest <= Split::LongestKept;
    const QStringList choices = { Catalogue::text("LongLineAtBreaks"),
                                  Catalogue::text("LongLineAtBlanks").arg(Split::BreakWidth),
                                  keepable ? Catalogue::text("LongLineLeave")
                                           : Catalogue::text("StepCancel") };
    const int choice = Messages::choose(this, Messages::Icon::Warning, windowTitle(),
                                        Catalogue::text("LongLineFound").arg(longest), choices, 2);
    if (choice != 0 && choice != 1)
        return keepable ? std::optional<QString>(text) : std::nullopt;
    auto broken = std::make_shared<QString>();
    const auto breakLines = [text, choice, broken] {
        QStringList lines = text.split(u'\n');
        lines = choice == 0 ? Split::atLineBreaks(lines)
                            : Split::atBlanks(lines, Split::BreakWidth);
        // A line with no ^br^ in reach is still broken at its blanks.
        if (choice == 0 && Split::longestLine(lines.join(u'\n')) > Split::LongLine)
            lines = Split::atBlanks(lines, Split::BreakWidth);
        *broken = lines.join(u'\n');
    };
    if (!LongStep::run(this, Catalogue::text("StepBreaking"), text.size(), breakLines))
        return std::nullopt;
    return *broken;
}

void TForm1::offerToSplit(const QString &pasted)
{
    if (m_splitOffered)
        return;
    TMemo *memo = ui->Memo1;
    const int perRow =
            memo->viewport()->width() / qMax(1, memo->fontMetrics().horizontalAdvance(u'x'));
    if (!Split::worthOffering(pasted, perRow))
        return;
    m_splitOffered = true;
    constexpr int ShownMs = 20000;
    ui->StatusBar1->showMessage(Catalogue::text("SplitOffer"), ShownMs);
}

void TForm1::rememberPage(const QString &path)
{
    // The recovery copies are the program's own, not pages the member keeps.
    if (path.startsWith(Paths::tempFolder() + u'/'))
        return;
    const QStringList list = RecentPages::withFirst(m_recentPages, path);
    // Used from the menu, the list is written even as it was, so a failure shows.
    if (list == m_recentPages && !m_usingRecent)
        return;
    m_recentPages = list;
    writeRecent(m_usingRecent);
}

void TForm1::writeRecent(bool tell)
{
    const QString file = RecentPages::listFile();
    if (auto reason = RecentPages::write(file, m_recentPages); reason && tell)
        Messages::error(this, Catalogue::text("RecentNotWritten").arg(file, *reason));
}

void TForm1::fillRecentMenu()
{
    QMenu *menu = ui->recent1;
    const QList<QAction *> old = menu->actions();
    for (QAction *a : old)
        if (a->property("recentPage").isValid())
            delete a;
    QAction *before = menu->actions().value(0);
    for (int i = 0; i < m_recentPages.size(); ++i) {
        const QString path = m_recentPages[i];
        auto entry = new QAction(RecentPages::caption(i, path), menu);
        entry->setProperty("recentPage", path);
        connect(entry, &QAction::triggered, this, [this, path] { openRecent(path); });
        menu->insertAction(before, entry);
    }
    ui->clearrecent1->setEnabled(!m_recentPages.isEmpty());
}

void TForm1::openRecent(const QString &path)
{
    if (!FileIO::exists(path)) {
        // Bytes that are not UTF-8 show as replacement characters.
        Messages::error(
                this,
                Catalogue::text("RecentMissing").arg(QString::fromUtf8(FileName::encode(path))));
        m_recentPages.removeAll(path);
        writeRecent(true);
        return;
    }
    m_usingRecent = true;
    openPage(path);
    m_usingRecent = false;
}

void TForm1::clearrecent1Click()
{
    m_recentPages.clear();
    writeRecent(true);
}

void TForm1::showPageLength()
{
    // The document keeps both counts as it changes; every line but the last
    // ends in a separator the ready text does not have.
    const QTextDocument *page = ui->Memo1->document();
    const int length = page->characterCount() - page->blockCount();
    if (length == m_shownLength)
        return;
    m_shownLength = length;
    m_lengthLabel->setText(Catalogue::text("PageLength").arg(length));
}

void TForm1::TagHints1Click()
{
    m_tagCompleter->setEnabled(ui->TagHints1->isChecked());
}

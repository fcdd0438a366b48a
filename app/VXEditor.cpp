#include "VXEditor.h"

#include "ui_VXEditor.h"

#include "Memo.h"
#include "ShortcutRouter.h"
#include "messages.h"
#include "pagefile.h"
#include "paths.h"
#include "profile.h"
#include "settings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QTabBar>

#include <exception>

TForm1::TForm1(QWidget *parent) : QMainWindow(parent), ui(new Ui::TForm1)
{
    ui->setupUi(this);
    for (TMemo *memo : { ui->Memo1, ui->Memo2 }) {
        QFont f = memo->font();
        f.setStyleHint(QFont::Monospace);
        memo->setFont(f);
        memo->setWordWrap(true);
        memo->setContextMenuPolicy(Qt::CustomContextMenu);
    }
    m_lastChosenFont = ui->Memo1->font();
    setUpPopupMenus();
    setUpStatusBar();
    setUpIcons();
    m_router = new ShortcutRouter(this, ui->MainMenu1, ui->Memo1);
    m_router->setPopupMenu(ui->Memo1, PopupMenuSel);
    m_router->setPopupMenu(ui->Memo2, PopupMenu2);
    connectCommands();
    FormCreate();
}

TForm1::~TForm1() = default;

TMemo *TForm1::pageEditor() const
{
    return ui->Memo1;
}

TMemo *TForm1::messageMemo() const
{
    return ui->Memo2;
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
                         { ui->cut2, ui->copy2, ui->paste2, ui->delete2, nullptr, ui->find2, nullptr,
                           ui->link2, ui->runline2 });
    PopupMenuUnSel = build("PopupMenuUnSel",
                           { ui->paste3, nullptr, ui->addlink1, ui->addimage1, nullptr, ui->br2,
                             nullptr, ui->selectall2, ui->refresh2, nullptr, ui->undo2 });
    PopupMenuUnSel->setDefaultAction(ui->paste3);
    PopupMenu2 = build("PopupMenu2",
                       { ui->mcut1, ui->mcopy1, ui->mpaste1, ui->mdelete1, nullptr, ui->mbr1, nullptr,
                         ui->mselectall1, ui->mundo1 });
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
        label->setMinimumWidth(panels[i].width);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        ui->StatusBar1->addWidget(label, i == 0 ? 1 : 0);
        m_panels[i] = label;
    }
    m_caretLabel = new QLabel(QStringLiteral("(0,0)"), ui->StatusBar1);
    m_caretLabel->setObjectName(QStringLiteral("Label1"));
    m_caretLabel->hide();
}

void TForm1::setUpIcons()
{
    const struct
    {
        QAction *action;
        const char *theme;
        QStyle::StandardPixmap fallback;
    } icons[] = {
        { ui->ToolButton8, "document-new", QStyle::SP_FileIcon },
        { ui->ToolButton9, "document-open", QStyle::SP_DialogOpenButton },
        { ui->ToolButton10, "document-save", QStyle::SP_DialogSaveButton },
        { ui->ToolButton12, "edit-cut", QStyle::SP_TrashIcon },
        { ui->ToolButton13, "edit-copy", QStyle::SP_FileDialogContentsView },
        { ui->ToolButton14, "edit-paste", QStyle::SP_FileDialogDetailedView },
        { ui->ToolButton16, "view-refresh", QStyle::SP_BrowserReload },
        { ui->ToolButton18, "edit-select-all", QStyle::SP_DialogApplyButton },
        { ui->ToolButton28, "format-text-bold", QStyle::SP_ArrowUp },
        { ui->ToolButton29, "format-text-italic", QStyle::SP_ArrowRight },
        { ui->ToolButton30, "format-text-underline", QStyle::SP_ArrowDown },
        { ui->ToolButton31, "format-text-strikethrough", QStyle::SP_ArrowLeft },
        { ui->ToolButton23, "format-justify-left", QStyle::SP_ToolBarHorizontalExtensionButton },
        { ui->ToolButton24, "format-justify-center", QStyle::SP_TitleBarNormalButton },
        { ui->ToolButton25, "format-justify-right", QStyle::SP_ToolBarVerticalExtensionButton },
        { ui->ToolButton26, "format-justify-fill", QStyle::SP_TitleBarShadeButton },
    };
    for (const auto &i : icons)
        i.action->setIcon(QIcon::fromTheme(QLatin1String(i.theme), style()->standardIcon(i.fallback)));
    ui->new1->setIcon(ui->ToolButton8->icon());
    ui->open1->setIcon(ui->ToolButton9->icon());
    ui->save1->setIcon(ui->ToolButton10->icon());
}

void TForm1::connectCommands()
{
    connect(ui->new1, &QAction::triggered, this, &TForm1::new1Click);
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

    connect(ui->refresh1, &QAction::triggered, this, &TForm1::refresh1Click);
    connect(ui->ToolButton16, &QAction::triggered, this, &TForm1::refresh1Click);
    connect(ui->refresh2, &QAction::triggered, this, &TForm1::refresh2Click);

    connect(ui->Memo1, &TMemo::keyUp, this, &TForm1::Memo1KeyUp);
    connect(ui->Memo2, &TMemo::keyUp, this, &TForm1::Memo2KeyUp);
    connect(ui->Memo1, &TMemo::mouseDown, this, &TForm1::Memo1MouseDown);
    connect(ui->Memo1, &TMemo::caretDisplayChanged, this, [this](int line, int column) {
        m_panels[1]->setText(QString::number(line));
        m_panels[2]->setText(QString::number(column));
    });
    for (TMemo *memo : { ui->Memo1, ui->Memo2 }) {
        connect(memo, &QWidget::customContextMenuRequested, this, [this, memo](const QPoint &pos) {
            if (QMenu *menu = m_router->popupMenu(memo))
                menu->exec(memo->viewport()->mapToGlobal(pos));
        });
    }
}

void TForm1::FormCreate()
{
    try {
        Paths::ensureSettingsFolders();
        setCurrentFileName(PageFile::untitledName());
        ui->PageControl1->setCurrentWidget(ui->TabSheet2);
        ui->Memo1->setCaretLabel(m_caretLabel);
        readSettings();
    } catch (const std::exception &e) {
        Messages::error(this, QString::fromUtf8(e.what()));
    }
}

void TForm1::readSettings()
{
    const Profile::File ini(Paths::settingsFile());
    const Settings::Values v = Settings::read(ini.document());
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
    ui->PageControl1->tabBar()->setVisible(v.browser);

    QFont font = ui->Memo1->font();
    if (!v.font.isEmpty())
        font.setFamily(v.font);
    // A size no screen can show would only freeze the painter.
    if (v.size > 0 && v.size <= 512)
        font.setPointSize(v.size);
    ui->Memo1->setFont(font);
}

void TForm1::FormShow()
{
    // The browser's start-up load is stopped here unless the options ask for it.
}

void TForm1::FormDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    try {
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
    m_panels[0]->setText(name);
    setWindowTitle(QFileInfo(name).fileName() + QStringLiteral(" - ") + applicationTitle());
}

QFileDialog *TForm1::fileDialog(bool save)
{
    QFileDialog *&dialog = save ? m_saveDialog : m_openDialog;
    if (!dialog) {
        dialog = new QFileDialog(this);
        dialog->setObjectName(save ? QStringLiteral("SaveDialog1") : QStringLiteral("OpenDialog1"));
        dialog->setNameFilters(PageFile::filter().split(QStringLiteral(";;")));
        dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
        if (save)
            dialog->setDefaultSuffix(PageFile::defaultSuffix());
    }
    return dialog;
}

bool TForm1::openPage(const QString &path)
{
    QString text;
    if (auto error = PageFile::load(path, text)) {
        Messages::error(this, *error);
        return false;
    }
    ui->Memo1->setText(text);
    setCurrentFileName(path);
    return true;
}

bool TForm1::savePage(const QString &path)
{
    if (auto error = PageFile::save(path, ui->Memo1->text())) {
        Messages::error(this, *error);
        return false;
    }
    return true;
}

void TForm1::new1Click()
{
    setCurrentFileName(PageFile::untitledName());
    ui->Memo1->clear();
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
    if (m_currentFileName == PageFile::untitledName())
        saveas1Click();
    else
        savePage(m_currentFileName);
}

void TForm1::close1Click()
{
    close();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Closing the main window ends the program, whatever else is open.
    event->accept();
    QCoreApplication::quit();
}

void TForm1::font1Click()
{
    QFontDialog dialog(m_lastChosenFont, this);
    dialog.setObjectName(QStringLiteral("FontDialog1"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_lastChosenFont = dialog.selectedFont();
    ui->Memo1->setFont(m_lastChosenFont);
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
    ui->PageControl1->tabBar()->setVisible(ui->browser1->isChecked());
    ui->PageControl1->setCurrentWidget(ui->TabSheet2);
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

#pragma once

#include "BrowserPane.h"
#include "addresses.h"
#include "settings.h"

#include <QFont>
#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class TForm1;
}

class QAction;
class QDialog;
class QLabel;
class FindReplaceDialog;
class MarkupCheck;
class PageDocument;
class PageFileDialogs;
class PageSplit;
class PopupMenus;
class PreviewColumn;
class QMenu;
class RecoveryCopies;
class ShortcutRouter;
class SpellChecker;
class TSpellingF;
class TagCompleter;
class TagDialog;
class TagPrompts;
class TFinishF;
class TMemo;
class WebBrowser;

// The main window: the page editor, the message memo, the browser tab, the
// menus with their commands, and the status bar.
class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    static QString applicationTitle() { return QStringLiteral("Vextori Dodi Raderi"); }

    TMemo *pageEditor() const;
    TMemo *messageMemo() const;
    FindReplaceDialog *findDialog() const { return JvFindReplace1; }
    FindReplaceDialog *replaceDialog() const { return JvFindReplace2; }
    QString CurrentFileName() const;
    QLabel *statusPanel(int index) const;
    ShortcutRouter *shortcutRouter() const { return m_router; }
    RecoveryCopies *recovery() const;
    PageDocument *page() const { return m_page; }
    // The browser tab, and its page area (whose image download the options switch).
    BrowserPane *browserPane() const;
    WebBrowser *browser() const;
    SpellChecker *spellChecker() const { return m_spellChecker; }
    TagCompleter *tagCompleter() const { return m_tagCompleter; }
    TSpellingF *spellingForm() const { return m_spellingForm; }
    MarkupCheck *markupCheck() const { return m_markupCheck; }

    // Once the window shows: tells of copies of unsaved text an earlier run
    // left behind, and offers to open the newest, show their folder or
    // discard them.
    void offerRecovery();

    // The page editor's replace-selection operation, which the tag dialogs use.
    void replaceSelection(const QString &text);

    // The dialogs the commands open; handed over by their owner once they all exist.
    struct Dialogs
    {
        TagDialog *link = nullptr;
        TagDialog *image = nullptr;
        TagDialog *imageWidth = nullptr;
        TagDialog *imageLink = nullptr;
        TagDialog *runLine = nullptr;
        TagDialog *format = nullptr;
        TFinishF *finish = nullptr;
        QDialog *about = nullptr;
        QDialog *nick = nullptr;
        QDialog *options = nullptr;
    };
    void setDialogs(const Dialogs &dialogs) { m_dialogs = dialogs; }

    // Reads and writes the page files (the page's own class does); the
    // commands below add their dialogs.
    bool openPage(const QString &path);
    bool savePage(const QString &path);

    // Where the personal-page command reads the login and password, at the moment of use.
    using AccountSource = std::function<Addresses::Account()>;
    void setAccountSource(AccountSource source) { m_account = std::move(source); }

    void FormShow();
    // Stops the browser and writes the settings file; run once, at the end
    // (the destructor runs it if nobody did).
    void FormDestroy();

public slots:
    void new1Click();
    void Nick1Click();
    void open1Click();
    void save1Click();
    void saveas1Click();
    void close1Click();

    void font1Click();
    void WordWrap1Click();
    void readonly1Click();
    void visstbar1Click();
    void browser1Click();
    void options1Click();
    void CheckSpelling1Click();
    void Spelling1Click();
    void Preview1Click();
    void CheckMarkup1Click();
    void NextProblem1Click();
    void PreviousProblem1Click();

    void Convert1Click();

    void undo1Click();
    void redo1Click();
    void cut1Click();
    void copy1Click();
    void paste1Click();
    void delete1Click();
    void find1Click();
    void findnext1Click();
    void replace1Click();
    void CopyAll1Click();
    void clear1Click();
    void selectall1Click();

    void Link1Click();
    void Image1Click();
    void ImageSize1Click();
    void Imagelink1Click();
    void runline1Click();
    void FormatLine1Click();
    void LinkUser1Click();
    void LinkPath1Click();
    void LinkFile1Click();
    void Linktext1Click();
    void br1Click();
    void hr1Click();
    void color1Click();

    void left1Click();
    void center1Click();
    void right1Click();
    void justify1Click();
    void bold1Click();
    void itallic1Click();
    void underline1Click();
    void strikeout1Click();
    void normal1Click();
    void light1Click();
    void polybold1Click();
    void lineontext1Click();
    void blink1Click();
    void undoformat1Click();

    void mcut1Click();
    void mcopy1Click();
    void mpaste1Click();
    void mdelete1Click();
    void mbr1Click();
    void mselectall1Click();
    void mundo1Click();

    void DerrowSoftWare1Click();
    void homepage1Click();
    void Vextori1Click();
    void personalpage1Click();
    void about1Click();

    void refresh2Click();
    void Memo1KeyUp(int key);
    void Memo2KeyUp(int key);
    void Memo1MouseDown();

    void SplitLines1Click();
    void clearrecent1Click();
    void TagHints1Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void showTabHeaders(bool on);
    // The page's name in the status bar and the title.
    void showFileName(const QString &name);
    void FormCreate();
    void connectCommands();
    void connectFormatCommands();
    void connectMemos();
    void setUpPopupMenus();
    void setUpIcons();
    void setUpSpelling();
    void setUpMarkupCheck();
    void selectProblem(bool forward);
    void readSettings();
    // Each check mark of "Установки" with the setting that keeps it and what
    // makes the window agree with it.
    struct CheckMark;
    static const QList<CheckMark> &checkMarks();
    // Opens a tag dialog with the page editor's selection in its field.
    void openTagDialog(TagDialog *dialog);
    void offerToSplit(const QString &pasted);

    std::unique_ptr<Ui::TForm1> ui;
    ShortcutRouter *m_router = nullptr;
    PageDocument *m_page = nullptr;
    QFont m_lastChosenFont;
    FindReplaceDialog *JvFindReplace1 = nullptr;
    FindReplaceDialog *JvFindReplace2 = nullptr;
    PageFileDialogs *m_fileDialogs = nullptr;
    PopupMenus *m_popups = nullptr;
    TagPrompts *m_tagPrompts = nullptr;
    PageSplit *m_split = nullptr;
    PreviewColumn *m_previewColumn = nullptr;
    Dialogs m_dialogs;
    AccountSource m_account;
    SpellChecker *m_spellChecker = nullptr;
    TSpellingF *m_spellingForm = nullptr;
    MarkupCheck *m_markupCheck = nullptr;
    bool m_destroyed = false;
    TagCompleter *m_tagCompleter = nullptr;
};

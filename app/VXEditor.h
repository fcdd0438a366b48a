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

class QDialog;
class QLabel;
class QColorDialog;
class QFileDialog;
class FindReplaceDialog;
class MarkupCheck;
class QMenu;
class RecoveryClaim;
class RecoveryCopies;
class ShortcutRouter;
class SpellChecker;
class TSpellingF;
class TagCompleter;
class TagDialog;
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
    QString CurrentFileName() const { return m_currentFileName; }
    QLabel *statusPanel(int index) const;
    ShortcutRouter *shortcutRouter() const { return m_router; }
    RecoveryCopies *recovery() const { return m_recovery; }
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

    // Reads and writes the page files; the commands below add their dialogs.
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

    void refresh1Click();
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
    void FormCreate();
    void connectCommands();
    void setUpPopupMenus();
    void setUpStatusBar();
    void setUpIcons();
    void setUpSpelling();
    void setUpMarkupCheck();
    // The problems' count, and what is wrong where the caret stands.
    void showMarkupProblems();
    void selectProblem(bool forward);
    void readSettings();
    // Shows or hides the preview beside the page editor at its kept width.
    void showPreview(bool on);
    void startRecovery();
    void openRecoveredCopy(const QString &path);
    void setCurrentFileName(const QString &name);
    QFileDialog *fileDialog(bool save);
    // Opens a tag dialog with the page editor's selection in its field.
    void openTagDialog(TagDialog *dialog);
    void offerToSplit(const QString &pasted);
    // A text with a line too long to edit smoothly, broken as the member chooses.
    // The text as the member has its long lines: broken, left, or none at all
    // (he cancelled).
    std::optional<QString> offerToBreakLongLines(const QString &text);
    // The recent pages' menu entries, made afresh each time it opens.
    void fillRecentMenu();
    void openRecent(const QString &path);
    // Puts the page at the head of the recent pages and writes the list; a
    // failure is told only when the member is using the list.
    void rememberPage(const QString &path);
    void writeRecent(bool tell);
    // "Символов: N", the ready text's length.
    void showPageLength();

    std::unique_ptr<Ui::TForm1> ui;
    ShortcutRouter *m_router = nullptr;
    RecoveryCopies *m_recovery = nullptr;
    std::unique_ptr<RecoveryClaim> m_claim;
    QString m_recoveredFrom; // a copy left behind, whose text the page now holds unsaved
    QString m_currentFileName;
    bool m_untitled = false; // the page has the untitled name, in the language it was given in
    QFont m_lastChosenFont;
    QFileDialog *m_openDialog = nullptr;
    FindReplaceDialog *JvFindReplace1 = nullptr;
    FindReplaceDialog *JvFindReplace2 = nullptr;
    QColorDialog *ColorDialogText = nullptr;
    QFileDialog *m_saveDialog = nullptr;
    QLabel *m_panels[4] = {};
    QLabel *m_caretLabel = nullptr;
    QMenu *PopupMenuSel = nullptr;
    QMenu *PopupMenuUnSel = nullptr;
    QMenu *PopupMenu2 = nullptr;
    Dialogs m_dialogs;
    AccountSource m_account;
    SpellChecker *m_spellChecker = nullptr;
    TSpellingF *m_spellingForm = nullptr;
    MarkupCheck *m_markupCheck = nullptr;
    QLabel *m_problemCount = nullptr;
    QLabel *m_problemHere = nullptr;
    int m_previewWidth = Settings::Values().previewWidth;
    bool m_destroyed = false;
    bool m_splitOffered = false; // the offer after a paste is made once a run
    QStringList m_recentPages;
    bool m_usingRecent =
            false; // a page opened from the list: a list that cannot be written is said
    QLabel *m_lengthLabel = nullptr;
    int m_shownLength = -1;
    TagCompleter *m_tagCompleter = nullptr;
};

/*
 * Drives the editor's commands through the main window's QActions, found by object name, and
 * checks the page text, caret, clipboard, dialogs and markup-check status that result. The
 * MainWindowFixture base supplies m_form, m_page, m_messages and the helpers setPage(text, anchor,
 * position) and action(name). init opens the window before every test and cleanup closes it after.
 * Modal dialogs are answered by a callback handed to TestEnv::whenModal before the command that
 * opens them is triggered, and Messages::setChooser stands in for the choice box and is reset
 * afterwards.
 */
#include "FindReplaceDialog.h"
#include "FinishForm.h"
#include "FormatForm.h"
#include "ImageForm.h"
#include "ImageLinkForm.h"
#include "ImageWidthForm.h"
#include "LinkForm.h"
#include "LongLineEdit.h"
#include "MarkupCheck.h"
#include "Memo.h"
#include "RunLineForm.h"
#include "ShortcutRouter.h"
#include "VXEditor.h"
#include "catalogue.h"
#include "cp1251.h"
#include "mainwindow.h"
#include "messages.h"
#include "pagetarget.h"
#include "paths.h"
#include "split.h"
#include "testenv.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QColorDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolTip>
#include <QtTest>

class tst_editcommands : public QObject, TestEnv::MainWindowFixture
{
    Q_OBJECT
public:
    // QTEST_MAIN calls initMain before it creates the application object, so TestEnv::isolate runs
    // before any window exists.
    static void initMain() { TestEnv::isolate(); }

private slots:
    // A fresh window per test keeps toggled states, such as read-only mode or a switched-off
    // markup check, from reaching the next test.
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }
    void formatTags_data();
    void formatTags();
    void formatCommands_data();
    void formatCommands();
    void formatTagLandsOnTheDisplayedRow();
    void readOnlyPageStillTakesTags();
    void undoTakesBackTagsAndClear();
    void redoAfterUndo();
    void fixedTextsAndFocus();
    void inputBoxes_data();
    void inputBoxes();
    void colorCode();
    void clipboardCommands();
    void copyAll();
    void findAndReplace();
    void popupFollowsSelection();
    void messageMemoKeys();
    void convertCopiesReadyText();
    void tagDialogCommands_data();
    void tagDialogCommands();
    void everyCommandWritesCleanMarkup();
    void markupProblemsMarkedAndVisited();
    void markupCheckSwitchedOnReadsThePage();
    void markupMessagesShowAsPlainText();
    void longLineOfferedToBreak_data();
    void longLineOfferedToBreak();
    void hugeLineBrokenOrNotTaken_data();
    void hugeLineBrokenOrNotTaken();
};

void tst_editcommands::formatTags_data()
{
    // Each row pairs an action's object name with the tag it inserts; the last two rows reach the
    // same tags through toolbar buttons instead of menu items.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("tag");
    QTest::newRow("По левому краю") << "left1"
                                    << "^left^";
    QTest::newRow("По центру") << "center1"
                               << "^center^";
    QTest::newRow("По правому краю") << "right1"
                                     << "^right^";
    QTest::newRow("По ширине") << "justify1"
                               << "^justify^";
    QTest::newRow("Жирный") << "bold1"
                            << "^bolder^";
    QTest::newRow("Курсив") << "itallic1"
                            << "^italic^";
    QTest::newRow("Подчеркнутый") << "underline1"
                                  << "^underline^";
    QTest::newRow("Зачеркнутый") << "strikeout1"
                                 << "^line-throught^";
    QTest::newRow("Нормальный") << "normal1"
                                << "^normal^";
    QTest::newRow("Светлый") << "light1"
                             << "^lighter^";
    QTest::newRow("Полужирный") << "polybold1"
                                << "^bold^";
    QTest::newRow("Линия над текстом") << "lineontext1"
                                       << "^overline^";
    QTest::newRow("Мигающий") << "blink1"
                              << "^blink^";
    QTest::newRow("Отмена оформления") << "undoformat1"
                                       << "^n^";
    QTest::newRow("toolbar Жирный") << "ToolButton28"
                                    << "^bolder^";
    QTest::newRow("toolbar По ширине") << "ToolButton26"
                                       << "^justify^";
}

void tst_editcommands::formatTags()
{
    QFETCH(QString, item);
    QFETCH(QString, tag);
    // The caret at 5 sits between "t" and "w" on the second line, which starts at 4, so the tag
    // goes in at 4 and the page becomes "one\n" + tag + "two".
    setPage("one\ntwo", 5, 5);
    action(qPrintable(item))->trigger();
    QCOMPARE(m_page->text(), "one\n" + tag + "two");
}

void tst_editcommands::formatCommands_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("caret");
    // The selection 4..9 covers "Hello"; the tag goes in at 4, and the caret ends after the
    // selection, at 9 + 8 = 17, since "^bolder^" is 8 characters.
    QTest::newRow("selection gets the tag before it")
            << "bold1"
            << "say Hello" << 4 << 9 << "say ^bolder^Hello" << 17;
    QTest::newRow("backward selection") << "bold1"
                                        << "say Hello" << 9 << 4 << "say ^bolder^Hello" << 17;
    // With no selection the tag goes to the start of the caret's line (2) and the caret goes to
    // that line's end: 7 + 8 = 15.
    QTest::newRow("caret mid-line: line start")
            << "center1"
            << "x\nHello\ny" << 4 << 4 << "x\n^center^Hello\ny" << 15;
    // On an empty page the tag is the whole text and the caret stands after it, at 8.
    QTest::newRow("empty page") << "center1"
                                << "" << 0 << 0 << "^center^" << 8;
    // A selection running across a line break still takes its tag at its start (1); the caret ends
    // at the selection's end moved by the tag, 4 + 8 = 12.
    QTest::newRow("selection over lines") << "itallic1"
                                          << "ab\ncd" << 1 << 4 << "a^italic^b\ncd" << 12;
}

void tst_editcommands::formatCommands()
{
    QFETCH(QString, item);
    QFETCH(QString, page);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(QString, result);
    QFETCH(int, caret);
    setPage(page, anchor, position);
    action(qPrintable(item))->trigger();
    QCOMPARE(m_page->text(), result);
    QCOMPARE(m_page->textCursor().position(), caret);
    QVERIFY(!m_page->textCursor().hasSelection());

    // Twice on the same line: the newer tag first.
    if (anchor == position && !page.isEmpty()) {
        action(qPrintable(item))->trigger();
        QVERIFY(m_page->text().contains("^center^^center^Hello"));
    }
}

void tst_editcommands::formatTagLandsOnTheDisplayedRow()
{
    // A narrow window with word wrap breaks the 200-character paragraph into several displayed
    // rows; QTRY waits until the layout has done so.
    m_form->resize(300, 300);
    m_page->setWordWrap(true);
    const QString paragraph = QString("word ").repeated(40);
    setPage(paragraph, 0, 0);
    QTRY_VERIFY(m_page->document()->firstBlock().layout()->lineCount() > 2);
    const QTextLine second = m_page->document()->firstBlock().layout()->lineAt(1);
    const int rowStart = second.textStart(), rowLength = second.textLength();
    QTextCursor c = m_page->textCursor();
    // With the caret two characters into the second displayed row, the tag must go at that row's
    // start, not at the start of the paragraph, and the caret moves to the row's end shifted by 8.
    c.setPosition(rowStart + 2);
    m_page->setTextCursor(c);
    action("center1")->trigger();
    QCOMPARE(m_page->text(), paragraph.left(rowStart) + "^center^" + paragraph.mid(rowStart));
    QCOMPARE(m_page->textCursor().position(), rowStart + rowLength + 8);
}

void tst_editcommands::readOnlyPageStillTakesTags()
{
    // Read-only blocks typing and delete but not the tag commands or clear.
    action("readonly1")->trigger();
    QVERIFY(m_page->isReadOnly());
    setPage("Hello", 0, 5);
    // The tab bar takes the focus to show that these commands act on the page without the editor
    // holding it.
    m_form->findChild<QTabWidget *>("PageControl1")->tabBar()->setFocus(); // no focus needed
    action("bold1")->trigger();
    action("hr1")->trigger();
    QCOMPARE(m_page->text(), "^bolder^Hello^hr^");
    QTest::keyClick(m_page, Qt::Key_A);
    action("delete1")->trigger();
    QCOMPARE(m_page->text(), "^bolder^Hello^hr^");
    action("clear1")->trigger();
    QCOMPARE(m_page->text(), "");
}

void tst_editcommands::undoTakesBackTagsAndClear()
{
    // Bold and clear are separate undo steps: the first undo brings back the tagged text, the
    // second takes the tag away.
    setPage("Hello", 0, 0);
    action("bold1")->trigger();
    action("clear1")->trigger();
    QCOMPARE(m_page->text(), "");
    action("undo1")->trigger();
    QCOMPARE(m_page->text(), "^bolder^Hello");
    action("undo1")->trigger();
    QCOMPARE(m_page->text(), "Hello");
}

// "Повторить" stands right after "Отменить" and takes back what it took back:
// from the menu, with Ctrl+Y and with the desktop's own redo key.
void tst_editcommands::redoAfterUndo()
{
    const QList<QAction *> edit = m_form->findChild<QMenu *>("edit1")->actions();
    // The redo item must come directly after undo in the edit menu.
    QCOMPARE(edit.indexOf(action("redo1")), edit.indexOf(action("undo1")) + 1);
    QCOMPARE(action("redo1")->text().remove(u'&'), "Повторить");
    setPage("Hello", 0, 0);
    action("bold1")->trigger();
    action("undo1")->trigger();
    QCOMPARE(m_page->text(), "Hello");
    action("redo1")->trigger();
    QCOMPARE(m_page->text(), "^bolder^Hello");
    // Each pass starts from the tagged text: Ctrl+Z takes the tag away and the shortcut under test
    // must bring it back.
    const QList<QKeySequence> keys = { QKeySequence(Qt::CTRL | Qt::Key_Y),
                                       QKeySequence(QKeySequence::Redo) };
    for (const QKeySequence &key : keys) {
        QVERIFY2(action("redo1")->shortcuts().contains(key), qPrintable(key.toString()));
        QTest::keyClick(m_page, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_page->text(), "Hello");
        QTest::keySequence(m_page, key);
        QCOMPARE(m_page->text(), "^bolder^Hello");
    }
}

void tst_editcommands::fixedTextsAndFocus()
{
    setPage("", 0, 0);
    // With the editor focused, Ctrl+Return inserts a line-break tag.
    QTest::keyClick(m_page, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(m_page->text(), "^br^");

    QWidget *tabs = m_form->findChild<QTabWidget *>("PageControl1")->tabBar();
    tabs->setFocus();
    QTRY_VERIFY(tabs->hasFocus());
    // With the tab bar focused, br1 leaves the page as it is while hr1 still appends "^hr^".
    action("br1")->trigger();
    QCOMPARE(m_page->text(), "^br^");
    action("hr1")->trigger();
    QCOMPARE(m_page->text(), "^br^^hr^");
}

void tst_editcommands::inputBoxes_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result"); // after "sel" selected in "a sel b"
    // Each row opens an input box through its action with "sel" selected; the box's value replaces
    // the selection inside a command-specific tag.
    QTest::newRow("user") << "LinkUser1"
                          << "Ссылка на пользователя"
                          << "Login пользователя:"
                          << "vasya"
                          << "a ^u:vasya^ b";
    QTest::newRow("rubric") << "LinkPath1"
                            << "Ссылка на рубрику"
                            << "ID рубрики:"
                            << "123"
                            << "a ^r123^ b";
    QTest::newRow("file") << "LinkFile1"
                          << "Ссылка на файл"
                          << "ID файла:"
                          << "7"
                          << "a ^f7^ b";
    QTest::newRow("article") << "Linktext1"
                             << "Ссылка на статью"
                             << "ID статьи:"
                             << "42"
                             << "a ^text42^ b";
    QTest::newRow("empty value") << "LinkUser1"
                                 << "Ссылка на пользователя"
                                 << "Login пользователя:"
                                 << ""
                                 << "a ^u:^ b";
    // Carets in the typed value are inserted as they stand, with nothing escaped.
    QTest::newRow("carets pass unchanged") << "LinkPath1"
                                           << "Ссылка на рубрику"
                                           << "ID рубрики:"
                                           << "1^2:3"
                                           << "a ^r1^2:3^ b";
    // Of 300 typed digits, only 255 reach the page.
    QTest::newRow("cut at 255") << "LinkFile1"
                                << "Ссылка на файл"
                                << "ID файла:" << QString(300, u'9')
                                << "a ^f" + QString(255, u'9') + "^ b";
    // The cancel row types nothing and rejects the box, so the selected text stays.
    QTest::newRow("cancel") << "Linktext1"
                            << "Ссылка на статью"
                            << "ID статьи:"
                            << ""
                            << "a sel b";
}

void tst_editcommands::inputBoxes()
{
    QFETCH(QString, item);
    QFETCH(QString, caption);
    QFETCH(QString, prompt);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    // Cancelling is chosen by the row's data tag, so the tag "cancel" must stay as spelled.
    const bool cancel = QString(QTest::currentDataTag()) == "cancel";
    setPage("a sel b", 2, 5);
    QString seenCaption, seenPrompt, seenText;
    QStringList seenButtons;
    // The callback runs once the box opens modally inside the trigger below; it records what the
    // box shows, types the row's value and then accepts or rejects.
    TestEnv::whenModal([&](QWidget *modal) {
        auto box = qobject_cast<QInputDialog *>(modal);
        QVERIFY(box);
        seenCaption = box->windowTitle();
        for (QAbstractButton *button : box->findChildren<QAbstractButton *>())
            seenButtons << button->text();
        // The window manager shows the whole title.
        QVERIFY2(box->width() >= QFontMetrics(QApplication::font("QMdiSubWindowTitleBar"))
                                         .horizontalAdvance(caption)
                                 + 96,
                 qPrintable(QString::number(box->width())));
        seenPrompt = box->labelText();
        QLineEdit *edit = box->findChild<QLineEdit *>();
        seenText = edit->text();
        QTest::keyClicks(edit, typed);
        if (cancel)
            box->reject();
        else
            QTest::keyClick(edit, Qt::Key_Return);
    });
    action(qPrintable(item))->trigger();
    QCOMPARE(seenCaption, caption);
    QCOMPARE(seenPrompt, prompt);
    // The box opens empty rather than filled with the selected text.
    QCOMPARE(seenText, "");
    // Its buttons speak the interface language too.
    seenButtons.sort();
    // Sorting makes the check independent of the platform's button order.
    QCOMPARE(seenButtons, QStringList({ "OK", Catalogue::text("InputCancel") }));
    QCOMPARE(Catalogue::text("InputCancel"), QStringLiteral("Отмена"));
    QCOMPARE(m_page->text(), result);
}

void tst_editcommands::colorCode()
{
    // The chosen colour is inserted as six hex digits without a hash: red 255, green 128, blue 0
    // give "FF8000", after the "x" where the caret stands.
    setPage("x", 1, 1);
    TestEnv::whenModal([](QWidget *modal) {
        auto dialog = qobject_cast<QColorDialog *>(modal);
        dialog->setCurrentColor(QColor(255, 128, 0));
        dialog->accept();
    });
    action("color1")->trigger();
    QCOMPARE(m_page->text(), "xFF8000");

    // The colour dialog opens on the last colour chosen, and rejecting it inserts nothing.
    QColor offered;
    TestEnv::whenModal([&](QWidget *modal) {
        auto dialog = qobject_cast<QColorDialog *>(modal);
        offered = dialog->currentColor();
        dialog->reject();
    });
    action("color1")->trigger();
    QCOMPARE(offered, QColor(255, 128, 0));
    QCOMPARE(m_page->text(), "xFF8000");
}

void tst_editcommands::clipboardCommands()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Copying "ab" leaves the page; cutting leaves "c" with the caret at 0, so pasting puts "ab"
    // back in front of it.
    setPage("abc", 0, 2);
    action("copy1")->trigger();
    QCOMPARE(clipboard->text(), "ab");
    action("cut1")->trigger();
    QCOMPARE(m_page->text(), "c");
    action("paste1")->trigger();
    QCOMPARE(m_page->text(), "abc");

    // Paste acts only while the page editor has the focus.
    m_form->messageMemo()->setFocus();
    // The focus change is asynchronous on some platforms, hence QTRY.
    QTRY_VERIFY(m_form->messageMemo()->hasFocus());
    action("paste1")->trigger();
    QCOMPARE(m_page->text(), "abc");
    // Paste goes to neither the page nor the message memo.
    QCOMPARE(m_form->messageMemo()->toPlainText(), "");

    // A read-only page refuses cut, paste and delete.
    m_page->setFocus();
    action("readonly1")->trigger();
    // The page is set after read-only is switched on so that the selection 0..1 is the one the
    // refused commands meet.
    setPage("abc", 0, 1);
    action("cut1")->trigger();
    action("paste1")->trigger();
    action("delete1")->trigger();
    QCOMPARE(m_page->text(), "abc");
}

void tst_editcommands::copyAll()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Copy all puts the whole page on the clipboard without changing it, and leaves the caret at
    // the end, 7 for "one\nдва", with nothing selected.
    setPage("one\nдва", 1, 1);
    action("CopyAll1")->trigger();
    QCOMPARE(clipboard->text(), "one\nдва");
    QCOMPARE(m_page->text(), "one\nдва");
    QCOMPARE(m_page->textCursor().position(), 7);
    QVERIFY(!m_page->textCursor().hasSelection());

    // On an empty page copy all leaves whatever the clipboard already held.
    clipboard->setText("kept");
    setPage("", 0, 0);
    action("CopyAll1")->trigger();
    QCOMPARE(m_page->text(), "");
    QCOMPARE(clipboard->text(), "kept");
}

void tst_editcommands::findAndReplace()
{
    // The selection 4..7 is "tag", which the find dialog takes as its search text.
    setPage("Tag tag TAG", 4, 7);
    action("find1")->trigger();
    FindReplaceDialog *find = m_form->findDialog();
    QVERIFY(find->isVisible());
    QCOMPARE(find->findText(), "tag");
    QVERIFY(find->findNext());
    // The search ignores case: the next match after the selection is "TAG" at 8.
    QCOMPARE(m_page->textCursor().selectionStart(), 8);
    // The search runs forward without wrapping back to "Tag" at 0, so a second search fails and
    // shows exactly one information message naming the search text.
    QVERIFY(!find->findNext());
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].caption, Catalogue::text("FindTitle"));
    QCOMPARE(m_messages[0].text, Catalogue::text("FindNotFound").arg("tag"));
    QCOMPARE(m_messages[0].icon, Messages::Icon::Information);
    QCOMPARE(m_page->textCursor().selectionStart(), 8); // the selection stays

    // "Найти..." with nothing selected starts from an empty search text;
    // "Найти далее" keeps the last one.
    find->setFindText("TAG");
    // Find next keeps the search text already in the dialog.
    action("findnext1")->trigger();
    QCOMPARE(find->findText(), "TAG");
    setPage("x", 0, 0);
    // Find with nothing selected clears the search text.
    action("find1")->trigger();
    QCOMPARE(find->findText(), "");

    // In the replace dialog the first click only finds and selects, the second replaces and
    // selects the next match; the replacement text is inserted literally, carets and all.
    setPage("a b a", 0, 0);
    action("replace1")->trigger();
    FindReplaceDialog *replace = m_form->replaceDialog();
    replace->setFindText("a");
    replace->setReplaceText("^br^");
    replace->findChild<QPushButton *>("ReplaceButton")->click(); // finds the first
    replace->findChild<QPushButton *>("ReplaceButton")->click(); // replaces it, finds the next
    QCOMPARE(m_page->text(), "^br^ b a");
    replace->findChild<QPushButton *>("ReplaceAllButton")->click();
    QCOMPARE(m_page->text(), "^br^ b ^br^");
    // A second replace-all finds nothing and reports it under the replace caption, with the same
    // not-found text as find.
    replace->findChild<QPushButton *>("ReplaceAllButton")->click();
    QCOMPARE(m_messages.last().caption, Catalogue::text("ReplaceTitle"));
    QCOMPARE(m_messages.last().text, Catalogue::text("FindNotFound").arg("a"));
}

void tst_editcommands::popupFollowsSelection()
{
    // Separators carry no caption, so they are left out of the comparison.
    auto captions = [](QMenu *menu) {
        QStringList out;
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                out << a->text();
        return out;
    };
    setPage("some text", 0, 4);
    // A right press keeps the selection, so the router offers the menu for selected text; the
    // press is released only after the menu has been checked.
    QTest::mousePress(m_page->viewport(), Qt::RightButton, {}, QPoint(200, 5));
    QMenu *menu = m_form->shortcutRouter()->popupMenu(m_page);
    QCOMPARE(menu->objectName(), "PopupMenuSel");
    QCOMPARE(captions(menu),
             QStringList({ "Вырезать", "Копировать", "Вставить", "Удалить", "Найти...", "Ссылка...",
                           "Текст бегущей строки..." }));
    QTest::mouseRelease(m_page->viewport(), Qt::RightButton, {}, QPoint(200, 5));

    // A left click at the same point removes the selection, which switches the popup to the
    // unselected menu with paste as its default item.
    QTest::mouseClick(m_page->viewport(), Qt::LeftButton, {}, QPoint(200, 5));
    menu = m_form->shortcutRouter()->popupMenu(m_page);
    QCOMPARE(menu->objectName(), "PopupMenuUnSel");
    QCOMPARE(captions(menu),
             QStringList({ "Вставить", "Добавить ссылку...", "Добавить изображение...",
                           "Обрыв строки", "Выделить все", "Обновить", "Отменить" }));
    QCOMPARE(menu->defaultAction()->text(), "Вставить");
}

void tst_editcommands::messageMemoKeys()
{
    TMemo *message = m_form->messageMemo();
    // The tab control is moved to index 2 before the memo is used.
    m_form->findChild<QTabWidget *>("PageControl1")->setCurrentIndex(2);
    setPage("page", 0, 4);
    message->setPlainText("msg");
    message->selectAll();
    message->setFocus();
    QTRY_VERIFY(message->hasFocus());
    // Ctrl+C and Ctrl+Return go to the focused memo, not to the page, whose text stays "page".
    QTest::keyClick(message, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), "msg");
    QTest::keyClick(message, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(message->toPlainText(), "^br^");
    QCOMPARE(m_page->text(), "page");
    // The memo's own undo restores "msg"; select all, cut and paste then make a round trip through
    // the clipboard.
    action("mundo1")->trigger();
    QCOMPARE(message->toPlainText(), "msg");
    action("mselectall1")->trigger();
    action("mcut1")->trigger();
    QCOMPARE(message->toPlainText(), "");
    action("mpaste1")->trigger();
    QCOMPARE(message->toPlainText(), "msg");
}

void tst_editcommands::convertCopiesReadyText()
{
    // The finish dialog lives on this stack frame, so setDialogs({}) at the end clears the
    // window's pointer to it before the frame ends.
    TFinishF finish;
    TForm1::Dialogs dialogs;
    dialogs.finish = &finish;
    m_form->setDialogs(dialogs);
    setPage("one\ntwo\nthree", 0, 0);
    QString shown;
    TestEnv::whenModal([&](QWidget *) {
        shown = finish.Edit1()->text();
        finish.Button1Click();
    });
    // F2 opens the finish dialog with the page's lines joined without line breaks; its
    // Button1Click puts that text on the clipboard and leaves the page unchanged.
    QTest::keyClick(m_page, Qt::Key_F2);
    QCOMPARE(shown, "onetwothree");
    QCOMPARE(QGuiApplication::clipboard()->text(), "onetwothree");
    QCOMPARE(m_page->text(), "one\ntwo\nthree");
    m_form->setDialogs({});
}

void tst_editcommands::tagDialogCommands_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("field");
    // Rows give the action, the object name of the dialog it must open and the line edit that must
    // arrive filled with the selected text.
    QTest::newRow("Ссылка...") << "Link1"
                               << "TLinkF"
                               << "EditText";
    QTest::newRow("popup Ссылка...") << "link2"
                                     << "TLinkF"
                                     << "EditText";
    QTest::newRow("popup Добавить ссылку...") << "addlink1"
                                              << "TLinkF"
                                              << "EditText";
    QTest::newRow("Рисунок...") << "Image1"
                                << "TImageF"
                                << "Edit1";
    QTest::newRow("popup Добавить изображение...") << "addimage1"
                                                   << "TImageF"
                                                   << "Edit1";
    QTest::newRow("Рисунок с размерами...") << "ImageSize1"
                                            << "TImageWidthF"
                                            << "Edit1";
    QTest::newRow("Рисунок-ссылка...") << "Imagelink1"
                                       << "TImageLinkF"
                                       << "Edit1";
    QTest::newRow("Бегущая строка...") << "runline1"
                                       << "TRunLineF"
                                       << "EditText";
    QTest::newRow("popup Текст бегущей строки...") << "runline2"
                                                   << "TRunLineF"
                                                   << "EditText";
    QTest::newRow("Формат строки...") << "FormatLine1"
                                      << "TFormatF"
                                      << "sEdit1";
}

void tst_editcommands::tagDialogCommands()
{
    QFETCH(QString, item);
    QFETCH(QString, dialog);
    QFETCH(QString, field);
    TForm1::Dialogs dialogs;
    // Each dialog is parented to the window, which owns and deletes it.
    dialogs.link = new TLinkF(into(m_page), m_form);
    dialogs.image = new TImageF(into(m_page), m_form);
    dialogs.imageWidth = new TImageWidthF(into(m_page), m_form);
    dialogs.imageLink = new TImageLinkF(into(m_page), m_form);
    dialogs.runLine = new TRunLineF(into(m_page), m_form);
    dialogs.format = new TFormatF(into(m_page), m_form);
    m_form->setDialogs(dialogs);
    // The selection 2..9 is "my page": the dialog must arrive filled with it, the page must keep
    // it selected while the dialog is open, and rejecting leaves the text alone.
    setPage("a my page b", 2, 9);
    QString shown, filled, selectedMeanwhile;
    TestEnv::whenModal([&](QWidget *modal) {
        shown = modal->objectName();
        filled = modal->findChild<QLineEdit *>(field)->text();
        selectedMeanwhile = m_page->selectedText();
        static_cast<QDialog *>(modal)->reject();
    });
    action(qPrintable(item))->trigger();
    QCOMPARE(shown, dialog);
    QCOMPARE(filled, "my page");
    QCOMPARE(selectedMeanwhile, "my page");
    QCOMPARE(m_page->text(), "a my page b");
}

void tst_editcommands::everyCommandWritesCleanMarkup()
{
    TForm1::Dialogs dialogs;
    dialogs.link = new TLinkF(into(m_page), m_form);
    dialogs.image = new TImageF(into(m_page), m_form);
    dialogs.imageWidth = new TImageWidthF(into(m_page), m_form);
    dialogs.imageLink = new TImageLinkF(into(m_page), m_form);
    dialogs.runLine = new TRunLineF(into(m_page), m_form);
    dialogs.format = new TFormatF(into(m_page), m_form);
    m_form->setDialogs(dialogs);
    setPage("", 0, 0);
    // Each command with ordinary values, each dialog as it first opens but for the fields a member
    // must fill.
    const QList<std::pair<const char *, QMap<QString, QString>>> commands = {
        { "br1", {} },
        { "hr1", {} },
        { "left1", {} },
        { "center1", {} },
        { "right1", {} },
        { "justify1", {} },
        { "bold1", {} },
        { "itallic1", {} },
        { "underline1", {} },
        { "strikeout1", {} },
        { "normal1", {} },
        { "light1", {} },
        { "polybold1", {} },
        { "lineontext1", {} },
        { "blink1", {} },
        { "undoformat1", {} },
        { "LinkUser1", { { "", "vasya" } } },
        { "LinkPath1", { { "", "12" } } },
        { "LinkFile1", { { "", "7" } } },
        { "Linktext1", { { "", "311655" } } },
        { "Link1", { { "EditLink", "http://x.example" }, { "EditText", "Дом" } } },
        { "Image1", { { "EditID", "12345" }, { "Edit1", "Закат" } } },
        { "ImageSize1", { { "EditID", "12345" }, { "Edit1", "Закат" } } },
        { "Imagelink1",
          { { "EditID", "12345" }, { "Edit2", "http://x.example" }, { "Edit1", "t" } } },
        { "runline1", { { "EditText", "Привет" } } },
        { "FormatLine1", { { "sEdit1", "Строка" } } },
    };
    // A command with fields gets an answer registered just before it is triggered; commands with
    // no fields open no dialog.
    for (const auto &[item, fields] : commands) {
        const QByteArray name = item;
        if (!fields.isEmpty())
            TestEnv::whenModal([name, fields = fields](QWidget *modal) {
                // Input boxes take the value stored under the empty key; other dialogs get each
                // field filled by object name and are confirmed with their OK button, which is
                // "sButton2" in the format dialog and "Button1" in the rest.
                if (auto box = qobject_cast<QInputDialog *>(modal)) {
                    box->setTextValue(fields.value(""));
                    box->accept();
                    return;
                }
                for (auto it = fields.begin(); it != fields.end(); ++it)
                    modal->findChild<QLineEdit *>(it.key())->setText(it.value());
                const char *ok = name == "FormatLine1" ? "sButton2" : "Button1";
                modal->findChild<QPushButton *>(ok)->click();
            });
        action(item)->trigger();
        // A new line after each command gives the next one an empty line to itself.
        m_page->moveCursor(QTextCursor::End);
        m_page->replaceSelection("\n");
    }
    // checkNow runs the markup check at once instead of waiting for it.
    m_form->markupCheck()->checkNow();
    // More than 50 carets shows that the commands really wrote their markup, so an empty problem
    // list is not just an empty page.
    QVERIFY2(m_page->text().count(u'^') > 50, qPrintable(m_page->text()));
    QString problems;
    // Each mark's span is copied out, so a failure shows the offending text.
    for (const MarkupCheck::Mark &m : m_form->markupCheck()->marks())
        problems += m_page->text().mid(m.start, m.end - m.start) + u'\n';
    QCOMPARE(problems, QString());
}

void tst_editcommands::markupProblemsMarkedAndVisited()
{
    QLabel *count = m_form->findChild<QLabel *>("ProblemCount");
    QLabel *here = m_form->findChild<QLabel *>("ProblemHere");
    QVERIFY(count && here);
    setPage("", 0, 0);
    // Typed a key at a time, Cyrillic too.
    for (const QChar c : QString("^bodl^Привет ^url^http://example.org^ссылка")) {
        // Key code 0 with text only types the character itself, so Cyrillic letters go in without
        // any keyboard layout.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, c);
        QApplication::sendEvent(m_page, &press);
    }
    // The count appears only once the check has run, hence QTRY; the two problems are the unknown
    // "bodl" and the link text left open.
    QTRY_COMPARE(count->text(), "Ошибок разметки: 2");
    QVERIFY(count->isVisibleTo(m_form));
    // The caret stands at the end of the link whose text never closes.
    QCOMPARE(here->text(), "Не хватает знака ^ после текста: он идёт до конца страницы");

    // From the start of the page, the next-problem command selects problems in page order and
    // wraps from the last back to the first.
    m_page->moveCursor(QTextCursor::Start);
    action("NextProblem1")->trigger();
    QCOMPARE(m_page->selectedText(), "bodl");
    QCOMPARE(here->text(), "Неизвестный тег; может быть, ^bold^?");
    action("NextProblem1")->trigger();
    QCOMPARE(m_page->selectedText(), "^url^http://example.org^ссылка");
    action("NextProblem1")->trigger(); // round to the first
    QCOMPARE(m_page->selectedText(), "bodl");
    // Its message as a tool tip over it.
    const QPoint over = m_page->cursorRect().center() - QPoint(4, 0);
    QHelpEvent help(QEvent::ToolTip, over, m_page->viewport()->mapToGlobal(over));
    QApplication::sendEvent(m_page->viewport(), &help);
    QTRY_COMPARE(QToolTip::text(),
                 Qt::convertFromPlainText("Неизвестный тег; может быть, ^bold^?"));
    // Going back from the first problem wraps round to the last.
    action("PreviousProblem1")->trigger(); // back round to the last
    QVERIFY(m_page->selectedText().startsWith("^url^"));

    // Mended, nothing is counted.
    m_page->moveCursor(QTextCursor::End);
    // The final "^" closes the link text, and the spelling is corrected by setting the page anew,
    // leaving no problem to count.
    QTest::keyClicks(m_page, "^");
    setPage(m_page->text().replace("bodl", "bold"), 0, 0);
    QTRY_VERIFY(!count->isVisibleTo(m_form));

    // Switched off, nothing shows.
    setPage("^foo^", 0, 0);
    QTRY_VERIFY(count->isVisibleTo(m_form));
    // Switching the check off hides the count and removes the page's markup check; switching it on
    // shows the count again.
    action("CheckMarkup1")->trigger();
    QVERIFY(!count->isVisibleTo(m_form));
    QVERIFY(m_page->markupCheck() == nullptr);
    action("CheckMarkup1")->trigger();
    QVERIFY(count->isVisibleTo(m_form));
}

// Whatever changed while the check was off, switched on it shows the page as it is.
void tst_editcommands::markupCheckSwitchedOnReadsThePage()
{
    QLabel *count = m_form->findChild<QLabel *>("ProblemCount");
    QLabel *here = m_form->findChild<QLabel *>("ProblemHere");
    setPage("", 0, 0);
    m_page->setFocus();
    QTest::keyClicks(m_page, "ok ^bodl^ text");
    m_page->setTextCursor(m_page->document()->find("bodl"));
    QTRY_COMPARE(count->text(), "Ошибок разметки: 1");
    QCOMPARE(here->text(), "Неизвестный тег; может быть, ^bold^?");

    // With the check off, "bodl" is corrected to "bold" and the caret moved two characters back
    // into it; switching on must find no problem and show no message.
    action("CheckMarkup1")->trigger(); // off
    QTextCursor c = m_page->document()->find("bodl");
    c.insertText("bold");
    c.setPosition(c.position() - 2);
    m_page->setTextCursor(c);
    action("CheckMarkup1")->trigger(); // on
    QVERIFY(!count->isVisibleTo(m_form));
    QVERIFY(!here->isVisibleTo(m_form));

    action("CheckMarkup1")->trigger(); // off
    QTemporaryDir dir;
    const QString path = dir.filePath("other.vx");
    // A page opened while the check is off has two problems, which must be counted as soon as it
    // is switched on.
    QVERIFY(TestEnv::writeAll(path, Cp1251::encode("^foo^ and ^url^www.x^t^")));
    QVERIFY(m_form->openPage(path));
    action("CheckMarkup1")->trigger(); // on
    QTRY_COMPARE(count->text(), "Ошибок разметки: 2");

    // A page dense with problems: the first are kept, the count says there are more.
    setPage(QString(78, u'^').append(u'\n').repeated(300), 0, 0);
    QTRY_VERIFY(count->text().startsWith("Ошибок разметки: более 10"));
}

// A message quotes the page; the status bar and its tool tip show it as plain text.
void tst_editcommands::markupMessagesShowAsPlainText()
{
    QLabel *here = m_form->findChild<QLabel *>("ProblemHere");
    // The quoted page text holds HTML; the label's plain-text format shows it as characters
    // instead of rendering it.
    setPage("^bolt<h1>BIG</h1><img src=\"file:///tmp/x.png\">^", 3, 3);
    QTRY_VERIFY(here->isVisibleTo(m_form));
    QCOMPARE(here->textFormat(), Qt::PlainText);
    QVERIFY(here->text().startsWith("Неизвестный тег; может быть, ^bold<h1>BIG</h1><img src="));
    QTextDocument shown;
    // The tool tip is HTML whose plain text matches the label, and it must contain no image
    // element.
    shown.setHtml(here->toolTip());
    QCOMPARE(shown.toPlainText(), here->text());
    QVERIFY(!shown.toHtml().contains("<img"));
}

void tst_editcommands::longLineOfferedToBreak_data()
{
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("lines");
    // 4,000 pieces, a ^br^ ending each but the last: one line of 188,000 characters.
    // -1: every line as long as the width it was broken at, or shorter.
    QTest::newRow("opened, broken at ^br^") << false << 0 << 4000;
    QTest::newRow("opened, broken at blanks") << false << 1 << -1;
    QTest::newRow("opened, left alone") << false << 2 << 1;
    QTest::newRow("pasted, broken at ^br^") << true << 0 << 4000;
    QTest::newRow("pasted, left alone") << true << 2 << 1;
}

void tst_editcommands::longLineOfferedToBreak()
{
    QFETCH(bool, pasted);
    QFETCH(int, choice);
    QFETCH(int, lines);
    // chop(4) takes the last "^br^" away, so breaking at each "^br^" yields exactly 4,000 lines.
    QString line = QString("Строка текста из пятидесяти знаков и тега. ^br^").repeated(4000);
    line.chop(4);
    QStringList asked;
    // The chooser stands in for the choice box: it records the question and answers with the row's
    // choice, 0 to break at "^br^", 1 at blanks, 2 to leave the line.
    Messages::setChooser([&](const QString &text, const QStringList &) {
        asked.append(text);
        return choice;
    });
    if (pasted) {
        setPage("", 0, 0);
        QApplication::clipboard()->setText(line);
        m_page->setFocus();
        action("paste1")->trigger();
    } else {
        QTemporaryDir dir;
        const QString path = dir.filePath("long.vx");
        QVERIFY(TestEnv::writeAll(path, Cp1251::encode(line)));
        QVERIFY(m_form->openPage(path));
    }
    // The chooser is reset before any check can return from the test early.
    Messages::setChooser({});
    QCOMPARE(asked.size(), 1);
    // The question must quote the line's length in characters.
    QVERIFY(asked.front().contains(QString::number(line.size())));
    if (lines > 0) {
        QCOMPARE(m_page->document()->blockCount(), lines);
    } else {
        QVERIFY(m_page->document()->blockCount() > 1);
        for (const QString &l : m_page->textLines())
            QVERIFY(l.size() <= 1000);
    }
    // The ready text is what came, whatever was chosen.
    QCOMPARE(m_page->textLines().join(QString()), line);
}

void tst_editcommands::hugeLineBrokenOrNotTaken_data()
{
    QTest::addColumn<bool>("pasted");
    QTest::newRow("opened") << false;
    QTest::newRow("pasted") << true;
}

// A line that would hold the window on every key is not offered to be left:
// broken, or the page is not taken and the editor stays as it was.
void tst_editcommands::hugeLineBrokenOrNotTaken()
{
    QFETCH(bool, pasted);
    const QString words = "Строка текста из пятидесяти знаков и тега. ^br^";
    // Dividing and adding one repeats the words once more than fit, so the line is longer than
    // Split::LongestKept.
    const QString line = words.repeated(Split::LongestKept / words.size() + 1);
    QVERIFY(line.size() > Split::LongestKept);
    QList<QStringList> offered;
    // Answering 2 picks the third offered choice, which the checks below require to be "Отмена".
    Messages::setChooser([&](const QString &, const QStringList &choices) {
        offered.append(choices);
        return 2;
    });
    // The selection 3..7 is "жний"; the refused page must leave this text, selection and file name
    // exactly as they were.
    setPage("прежний текст", 3, 7);
    const QString name = m_form->CurrentFileName();
    if (pasted) {
        QApplication::clipboard()->setText(line);
        m_page->setFocus();
        action("paste1")->trigger();
    } else {
        QTemporaryDir dir;
        const QString path = dir.filePath("huge.vx");
        QVERIFY(TestEnv::writeAll(path, Cp1251::encode(line)));
        // Refused, the page is not opened and openPage reports failure.
        QVERIFY(!m_form->openPage(path));
    }
    Messages::setChooser({});
    QCOMPARE(offered.size(), 1);
    QCOMPARE(offered[0].size(), 3);
    QCOMPARE(offered[0][2], "Отмена");
    QCOMPARE(m_page->text(), "прежний текст");
    QCOMPARE(m_page->textCursor().selectedText(), "жний");
    QCOMPARE(m_form->CurrentFileName(), name);
}

// The tests use widgets, so a full application is created; QTEST_MAIN calls initMain first.
QTEST_MAIN(tst_editcommands)
#include "tst_editcommands.moc"

/*
 * Tests spelling in the main window: where the two menu items sit, that typed words are judged and
 * walked with F7 through the spelling form, that a context-menu suggestion replaces a word as one
 * undo step, that the check item and dictionary list reach the settings file, that added words
 * last into the next window, and what is shown with no dictionary. initTestCase skips the whole
 * run when a default dictionary is missing and collects every message; init clears the messages,
 * the dictionary folders, the settings file and the user words file, so no slot sees what an
 * earlier one left.
 */
#include "Memo.h"
#include "SpellChecker.h"
#include "SpellingForm.h"
#include "VXEditor.h"
#include "accelerators.h"
#include "dictionaries.h"
#include "messages.h"
#include "paths.h"
#include "profile.h"
#include "testenv.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

// Spelling in the main window: the two menu items, the context menu, the
// settings and the member's words from one run to the next.
class tst_mainspelling : public QObject
{
    Q_OBJECT
public:
    static void initMain() { TestEnv::isolate(); }

private slots:
    void initTestCase();
    void init();
    void menuItems();
    void typedWordsAreJudged();
    void contextMenuReplacesTheWord();
    void checkItemKeptInTheSettings();
    void addedWordStaysAfterARestart();
    void noDictionaryInstalled();

private:
    QAction *action(TForm1 &w, const char *name) { return TestEnv::child<QAction>(&w, name); }
    QList<QPair<QString, QString>> m_messages;
};

void tst_mainspelling::initTestCase()
{
    // A QSKIP in initTestCase skips every slot; the reason names the missing dictionary and
    // Dictionaries::packages().
    for (const QString &name : Dictionaries::defaultNames())
        if (!Dictionaries::find(name))
            QSKIP(qPrintable(name + " is not installed (" + Dictionaries::packages() + ")"));
    Messages::setHandler([this](Messages::Icon, const QString &caption, const QString &text) {
        m_messages.append({ caption, text });
    });
}

void tst_mainspelling::init()
{
    m_messages.clear();
    // Replaces any folder list a previous slot set, such as the empty directory of
    // noDictionaryInstalled.
    Dictionaries::setFolders({});
    // The settings and added words written by checkItemKeptInTheSettings and
    // addedWordStaysAfterARestart would otherwise reach later slots.
    QFile::remove(Paths::settingsFile());
    QFile::remove(Dictionaries::userWordsFile());
}

void tst_mainspelling::menuItems()
{
    TForm1 w;
    QMenu *edit = TestEnv::child<QMenu>(&w, "edit1");
    QMenu *settings = TestEnv::child<QMenu>(&w, "settings1");
    QAction *spelling = action(w, "Spelling1");
    QAction *check = action(w, "CheckSpelling1");
    QCOMPARE(Accelerators::plain(spelling->text()), "Правописание...");
    QCOMPARE(spelling->shortcut(), QKeySequence(Qt::Key_F7));
    // Spelling must come directly after the replace item; the check item below, directly after the
    // read-only item.
    QCOMPARE(edit->actions().indexOf(spelling), edit->actions().indexOf(action(w, "replace1")) + 1);
    QCOMPARE(Accelerators::plain(check->text()), "Проверять правописание");
    QVERIFY(check->isCheckable() && check->isChecked() && check->isEnabled());
    QCOMPARE(settings->actions().indexOf(check),
             settings->actions().indexOf(action(w, "readonly1")) + 1);
    QCOMPARE(w.pageEditor()->spelling(), w.spellChecker());
    // The message memo is not the page.
    QCOMPARE(w.messageMemo()->spelling(), nullptr);
}

void tst_mainspelling::typedWordsAreJudged()
{
    TForm1 w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    TMemo *memo = w.pageEditor();
    memo->setFocus();
    // Each character goes in as a KeyPress carrying only text, sent straight to the memo, so no
    // window needs the keyboard.
    for (QChar ch : QString("как дила? ^url^http://example.org^сылка^")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(memo, &press);
    }
    QCOMPARE(memo->text(), "как дила? ^url^http://example.org^сылка^");
    w.spellChecker()->waitUntilLoaded();
    // Verdicts are polled: waitUntilLoaded covers the dictionaries, but the words themselves may
    // be judged later.
    QTRY_COMPARE(w.spellChecker()->verdict("дила"), WordCheck::Verdict::Wrong);
    QTRY_COMPARE(w.spellChecker()->verdict("сылка"), WordCheck::Verdict::Wrong);
    QCOMPARE(w.spellChecker()->verdict("как"), WordCheck::Verdict::Right);

    // F7 walks them, starting from the caret round to it.
    QStringList shown;
    // The form is modal: the callback records the word selected when it opens, skips it, records
    // the next, then closes.
    TestEnv::whenModal([&](QWidget *modal) {
        QCOMPARE(modal, static_cast<QWidget *>(w.spellingForm()));
        shown << memo->textCursor().selectedText();
        TestEnv::child<QPushButton>(modal, "ButtonSkip")->click();
        shown << memo->textCursor().selectedText();
        TestEnv::child<QPushButton>(modal, "ButtonClose")->click();
    });
    memo->moveCursor(QTextCursor::Start);
    QTest::keyClick(memo, Qt::Key_F7);
    QCOMPARE(shown, QStringList({ "дила", "сылка" }));
}

void tst_mainspelling::contextMenuReplacesTheWord()
{
    TForm1 w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    TMemo *memo = w.pageEditor();
    memo->setPlainText("как дила?");
    QTextCursor c(memo->document());
    // In "как дила?" positions 0 to 3 are "как ", so position 5 lies between the first two letters
    // of дила.
    c.setPosition(5);
    const QPoint point = memo->cursorRect(c).center();
    QStringList items;
    // A zero timer set before the request runs on a later event loop turn, where the menu must be
    // the active popup.
    QTimer::singleShot(0, &w, [&] {
        QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        // Made on another thread, they come while the menu is open.
        QTRY_COMPARE(menu->actions().first()->text(), "дела");
        for (QAction *a : menu->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        for (QAction *a : menu->actions())
            if (a->text() == "дела")
                a->trigger();
        menu->close();
    });
    QTest::mousePress(memo->viewport(), Qt::RightButton, {}, point);
    QTest::mouseRelease(memo->viewport(), Qt::RightButton, {}, point);
    emit memo->customContextMenuRequested(point);
    QCOMPARE(memo->text(), "как дела?");
    QVERIFY(items.size() >= 4);
    QCOMPARE(items.first(), "дела");
    // The described items follow unchanged: here the menu for no selection.
    const int own = int(items.indexOf("-")) + 1;
    QCOMPARE(items[own - 2], "Добавить в словарь");
    QCOMPARE(items.mid(own, 1), QStringList({ "Вставить" }));
    // One undo brings back the misspelled word, so the replacement is a single edit.
    memo->undo();
    QCOMPARE(memo->text(), "как дила?");
}

void tst_mainspelling::checkItemKeptInTheSettings()
{
    {
        TForm1 w;
        // The item starts checked, so one trigger turns checking off and takes the checker from
        // the editor.
        action(w, "CheckSpelling1")->trigger();
        QCOMPARE(w.pageEditor()->spelling(), nullptr);
        // The file is read below only after FormDestroy has run for this window.
        w.FormDestroy();
    }
    const Profile::File ini(Paths::settingsFile());
    QCOMPARE(ini.document().readString("Spelling", "Check", ""), "0");
    QCOMPARE(ini.document().readString("Spelling", "Dictionaries", ""), "ru_RU,uk_UA,en_US");
    // A new window reads the saved setting: unchecked, and no checker until the item is triggered
    // again.
    TForm1 next;
    QVERIFY(!action(next, "CheckSpelling1")->isChecked());
    QCOMPARE(next.pageEditor()->spelling(), nullptr);
    action(next, "CheckSpelling1")->trigger();
    QCOMPARE(next.pageEditor()->spelling(), next.spellChecker());
}

void tst_mainspelling::addedWordStaysAfterARestart()
{
    {
        TForm1 w;
        w.pageEditor()->setPlainText("Превед");
        TestEnv::whenModal(
                [](QWidget *modal) { TestEnv::child<QPushButton>(modal, "ButtonAdd")->click(); });
        w.Spelling1Click();
        QCOMPARE(m_messages.size(), 1); // the walk is over
        w.FormDestroy();
    }
    QCOMPARE(TestEnv::readAll(Dictionaries::userWordsFile()), QString("Превед\n").toUtf8());
    TForm1 next;
    // A new window reads the user words file, so the added word counts as right.
    QVERIFY(next.spellChecker()->isRight("Превед"));
}

void tst_mainspelling::noDictionaryInstalled()
{
    QTemporaryDir empty;
    // The only folder searched is empty, so no dictionary is found.
    Dictionaries::setFolders({ empty.path() });
    TForm1 w;
    QAction *check = action(w, "CheckSpelling1");
    QVERIFY(!check->isEnabled());
    // Where to get them: the packages, or on Windows the folder to put them in.
#ifdef Q_OS_WIN
    const QString where = QDir::toNativeSeparators(Dictionaries::besideProgram());
#else
    const QString where = "hunspell-ru";
#endif
    QVERIFY(check->toolTip().contains(where));
    QCOMPARE(w.pageEditor()->spelling(), nullptr);
    // Asking for spelling with no dictionary gives exactly one message, naming the same place as
    // the tooltip.
    w.Spelling1Click();
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_messages[0].second.contains(where));
}

QTEST_MAIN(tst_mainspelling)
#include "tst_mainspelling.moc"

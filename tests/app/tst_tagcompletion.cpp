/*
 * Drives the main window's tag list with real key clicks and checks the page text, the caret and
 * undo after each one. Every key goes to the active popup when one is open and to the form
 * otherwise, so the list receives keys exactly as it would from a member. Each test opens a fresh
 * window in init and closes it in cleanup through the fixture. The data-driven tests cover two
 * things: how an entry is taken, and how the list closes while keeping what was typed. The other
 * tests cover command keys, a click outside the list, switching hints off and the notes shown
 * beside each entry.
 */
#include "Memo.h"
#include "TagCompleter.h"
#include "VXEditor.h"
#include "catalogue.h"
#include "grammar.h"
#include "mainwindow.h"
#include "messages.h"
#include "paths.h"
#include "testenv.h"
#include "xserver.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QtTest>

// The tag list as a member meets it: real key events on a real X server,
// where the list is a popup that takes every key.
class tst_tagcompletion : public QObject, TestEnv::MainWindowFixture
{
    Q_OBJECT
public:
    // QTEST_MAIN calls this before the application exists, so the isolated environment and the X
    // server are ready before any window is made.
    static void initMain()
    {
        TestEnv::isolate();
        TestEnv::startXServer();
    }

private slots:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }
    void takingAnEntry_data();
    void takingAnEntry();
    void closingLeavesWhatWasTyped_data();
    void closingLeavesWhatWasTyped();
    void commandKeysStillWork();
    void clickElsewhereCloses();
    void switchedOff();
    void notesInTheInterfaceLanguage();

private:
    // The completer's popup view is the same object whether it is shown or hidden, so visibility
    // checks can be made on it at any time.
    QAbstractItemView *list() const { return m_form->tagCompleter()->completer()->popup(); }
    // Keys as the X server sends them, to whatever window has the keyboard.
    void type(const QString &keys);
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
};

// While the list is open it grabs every key, so a click sent to the form's window would miss it;
// the active popup is taken first.
void tst_tagcompletion::key(Qt::Key k, Qt::KeyboardModifiers modifiers)
{
    QWidget *target =
            QApplication::activePopupWidget() ? QApplication::activePopupWidget() : m_form;
    QTest::keyClick(target->windowHandle(), k, modifiers);
}

// The target is chosen again for each character because the list can open partway through: for
// "^ur", the "^" goes to the form and opens the list, and "u" and "r" go to the popup. Only
// characters that have a Latin-1 form can be typed this way.
void tst_tagcompletion::type(const QString &keys)
{
    for (const QChar c : keys) {
        QWidget *target =
                QApplication::activePopupWidget() ? QApplication::activePopupWidget() : m_form;
        QTest::keyClick(target->windowHandle(), c.toLatin1());
    }
}

void tst_tagcompletion::takingAnEntry_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("takeKey");
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("caret");
    // "^url^" is five characters, so caret 5 stands after it, where the address goes, and before
    // the closing "^^".
    QTest::newRow("Enter on url: the address next")
            << "^ur" << int(Qt::Key_Return) << "^url^^^" << 5;
    QTest::newRow("Tab on the first of b") << "^b" << int(Qt::Key_Tab) << "^br^" << 4;
    // "x " and "^hr^" take six characters and the inserted tag up to its closing caret takes 34
    // more, so caret 40 stands just before the final caret.
    QTest::newRow("after text and a tag") << "x ^hr^^ru" << int(Qt::Key_Return)
                                          << "x ^hr^^run:Scroll:FFFFFF:Left:10:000000^^" << 40;
    // Upper-case letters still find "url", and the page gets the word as listed; the keypad Enter
    // takes an entry just as Return does.
    QTest::newRow("upper case typed") << "^UR" << int(Qt::Key_Enter) << "^url^^^" << 5;
}

void tst_tagcompletion::takingAnEntry()
{
    QFETCH(QString, typed);
    QFETCH(int, takeKey);
    QFETCH(QString, page);
    QFETCH(int, caret);
    type(typed);
    // The list appears after the key events are processed, so the check retries rather than
    // reading visibility once.
    QTRY_VERIFY(list()->isVisible());
    key(Qt::Key(takeKey));
    QCOMPARE(m_page->text(), page);
    QCOMPARE(m_page->textCursor().position(), caret);
    QTRY_VERIFY(!list()->isVisible());
    // What follows goes where the caret stands.
    type("x");
    // The "x" must land exactly at the expected caret position, which shows that the caret
    // reported after taking the entry is the one typing uses.
    QCOMPARE(m_page->text(), QString(page).insert(caret, u'x'));
    // Undo: the letter, then the completion in one step.
    m_page->undo();
    m_page->undo();
    QCOMPARE(m_page->text(), typed);
}

void tst_tagcompletion::closingLeavesWhatWasTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("closeKey"); // 0: none, the typed text closes it
    QTest::addColumn<QString>("page");
    QTest::newRow("Escape") << "^ur" << int(Qt::Key_Escape) << "^ur";
    QTest::newRow("blank") << "^ur " << 0 << "^ur ";
    QTest::newRow("second caret") << "^^" << 0 << "^^";
    QTest::newRow("a closing caret opens nothing") << "^bold^" << 0 << "^bold^";
    QTest::newRow("closing a link's address")
            << "^url^http://x.example^" << 0 << "^url^http://x.example^";
    QTest::newRow("no word fits") << "^xq" << 0 << "^xq";
}

void tst_tagcompletion::closingLeavesWhatWasTyped()
{
    QFETCH(QString, typed);
    QFETCH(int, closeKey);
    QFETCH(QString, page);
    type(typed);
    // With no close key, the typed text itself must have closed the list or never opened it, so
    // there is no open list to wait for first.
    if (closeKey) {
        QTRY_VERIFY(list()->isVisible());
        key(Qt::Key(closeKey));
    }
    QTRY_VERIFY(!list()->isVisible());
    QCOMPARE(m_page->text(), page);
    // A member who goes on typing types as before: Enter is a line break again.
    type("ab");
    // Return is checked right after "ab" with no retry: once the list has closed, these keys must
    // not bring it back.
    key(Qt::Key_Return);
    QVERIFY(!list()->isVisible());
    QCOMPARE(m_page->text(), page + "ab\n");
}

void tst_tagcompletion::commandKeysStillWork()
{
    type("^ur");
    QTRY_VERIFY(list()->isVisible());
    // "Обрыв строки" (Ctrl+Enter) runs as it would without the list.
    key(Qt::Key_Return, Qt::ControlModifier);
    // Ctrl+Return adds "^br^" after the unfinished "^ur" and leaves those letters as they were.
    QTRY_VERIFY(!list()->isVisible());
    QCOMPARE(m_page->text(), "^ur^br^");
    // So does a key without a modifier that a menu item has.
    key(Qt::Key_Return);
    type("^");
    QTRY_VERIFY(list()->isVisible());
    // F4 closes the list and adds nothing to the page, which still ends in the lone "^".
    key(Qt::Key_F4);
    QTRY_VERIFY(!list()->isVisible());
    QCOMPARE(m_page->text(), "^ur^br^\n^");
}

void tst_tagcompletion::clickElsewhereCloses()
{
    type("^ur");
    QTRY_VERIFY(list()->isVisible());
    // The click lands in the editor, ten pixels above its bottom edge. It is mapped into form
    // coordinates because the event goes to the form's window.
    QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      m_page->mapTo(m_form, QPoint(m_page->width() / 2, m_page->height() - 10)));
    QTRY_VERIFY(!list()->isVisible());
    QCOMPARE(m_page->text(), "^ur");
    type("l");
    QVERIFY(!list()->isVisible());
    // Where the "l" lands depends on where the click put the caret, so the check removes it before
    // comparing the rest.
    QCOMPARE(m_page->text().remove(u'l'), "^ur");
}

void tst_tagcompletion::switchedOff()
{
    // The hints action starts out checked; each trigger toggles it and switches the completer on
    // or off with it.
    QAction *hints = TestEnv::child<QAction>(m_form, "TagHints1");
    QVERIFY(hints->isChecked());
    hints->trigger();
    QVERIFY(!m_form->tagCompleter()->isEnabled());
    type("^ur");
    key(Qt::Key_Return);
    QVERIFY(!list()->isVisible());
    // With hints off, "^ur" opens nothing and Return becomes a plain line break.
    QCOMPARE(m_page->text(), "^ur\n");
    hints->trigger();
    type("^b");
    QTRY_VERIFY(list()->isVisible());
}

void tst_tagcompletion::notesInTheInterfaceLanguage()
{
    type("^");
    QTRY_VERIFY(list()->isVisible());
    QAbstractItemModel *model = list()->model();
    // The list has one row per grammar tag word. The first row is "br", and its note is kept in
    // the role after Qt::UserRole.
    QCOMPARE(model->rowCount(), Grammar::tagWords().size());
    QCOMPARE(model->index(0, 0).data().toString(), "br");
    QCOMPARE(model->index(0, 0).data(Qt::UserRole + 1).toString(), "обрыв строки");
    // The note is read from the catalogue again when the list reopens. Escape closes the list,
    // Backspace removes the "^", and a new "^" opens it again.
    Catalogue::set("TagBr", "line break");
    key(Qt::Key_Escape);
    key(Qt::Key_Backspace);
    type("^");
    QTRY_VERIFY(list()->isVisible());
    QCOMPARE(list()->model()->index(0, 0).data(Qt::UserRole + 1).toString(), "line break");
    // The catalogue is reset so that later tests see its default texts.
    Catalogue::reset();
}

QTEST_MAIN(tst_tagcompletion)
#include "tst_tagcompletion.moc"

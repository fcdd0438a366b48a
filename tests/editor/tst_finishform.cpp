/*
 * Tests readyText and the TFinishF dialog that shows its result. readyText joins a memo's logical
 * lines into one string. The dialog shows that string in a selected LongLineEdit, and OK copies
 * the field's current text to the clipboard. showReadyText runs modally, so each test first
 * registers a whenModal handler that acts inside the dialog and then closes it. Further tests
 * check the dialog's placement and what a screen reader gets from the field.
 */
#include "FinishForm.h"
#include "LongLineEdit.h"
#include "Memo.h"
#include "readytext.h"
#include "testenv.h"

#include <QAccessible>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class tst_finishform : public QObject
{
    Q_OBJECT
private slots:
    void readyText_data();
    void readyText();
    void sameWithWordWrapOnAndOff();
    void okCopiesTheFieldAsItStands();
    void emptyPageLeavesTheClipboard();
    void closeBoxAndEscCopyNothing();
    void clickOnUnfocusedFieldSelectsAll();
    void centredOnTheScreen();
    void fieldReadByAScreenReader();
};

void tst_finishform::readyText_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("ready");
    // Lines are joined with no separator, so "one\ntwo\nthree" gives "onetwothree".
    QTest::newRow("three lines") << "one\ntwo\nthree" << "onetwothree";
    QTest::newRow("break tags stay where breaks were") << "a^br^\nb^br^\nc" << "a^br^b^br^c";
    // Nothing is trimmed: the empty line adds nothing, and the two-space line keeps its spaces,
    // giving "a  b".
    QTest::newRow("blank lines give nothing, spaces stay") << "a\n\n  \nb" << "a  b";
    QTest::newRow("tabs and tags kept") << "\t^url^x^y^" << "\t^url^x^y^";
    // The trailing newline leaves an empty last line that adds nothing.
    QTest::newRow("final break") << "a\n" << "a";
    QTest::newRow("empty page") << "" << "";
}

void tst_finishform::readyText()
{
    QFETCH(QString, page);
    QFETCH(QString, ready);
    TMemo memo;
    memo.setText(page);
    // The :: prefix reaches the free function that the test slot of the same name would otherwise
    // hide.
    QCOMPARE(::readyText(memo.textLines()), ready);
}

void tst_finishform::sameWithWordWrapOnAndOff()
{
    TMemo memo;
    // A 120-pixel width with twenty 16-character phrases forces word wrap onto several display
    // lines.
    memo.resize(120, 100);
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    memo.setText(QString("long words here ").repeated(20) + "\nend");
    memo.setWordWrap(true);
    // This check proves wrapping took effect, so the equal results below show that textLines gives
    // logical lines, not display lines.
    QVERIFY(memo.lineCount() > 2);
    const QString wrapped = ::readyText(memo.textLines());
    memo.setWordWrap(false);
    QCOMPARE(::readyText(memo.textLines()), wrapped);
    QCOMPARE(wrapped, QString("long words here ").repeated(20) + "end");
}

void tst_finishform::okCopiesTheFieldAsItStands()
{
    TFinishF dialog;
    QGuiApplication::clipboard()->setText("old");
    bool selectedAll = false;
    TestEnv::whenModal([&](QWidget *) {
        LongLineEdit *edit = dialog.Edit1();
        selectedAll = edit->hasFocus() && edit->selectedText() == "onetwo";
        // The field is changed after it is shown, so the clipboard check proves OK copies what the
        // field holds rather than the argument.
        edit->setText(edit->text() + "!");
        QTest::mouseClick(dialog.findChild<QPushButton *>("Button1"), Qt::LeftButton);
    });
    QCOMPARE(dialog.showReadyText("onetwo"), int(QDialog::Accepted));
    QVERIFY(selectedAll);
    QCOMPARE(QGuiApplication::clipboard()->text(), "onetwo!");

    // Converting again shows the new text, not the old one twice.
    TestEnv::whenModal([&](QWidget *) { dialog.Button1Click(); });
    // A second call on the same dialog must replace the field's text, not add to the old text.
    dialog.showReadyText("three");
    QCOMPARE(QGuiApplication::clipboard()->text(), "three");
}

void tst_finishform::emptyPageLeavesTheClipboard()
{
    TFinishF dialog;
    QGuiApplication::clipboard()->setText("kept");
    TestEnv::whenModal([&](QWidget *) { dialog.Button1Click(); });
    // With an empty text, OK must leave the clipboard as it was.
    dialog.showReadyText("");
    QCOMPARE(QGuiApplication::clipboard()->text(), "kept");
}

void tst_finishform::closeBoxAndEscCopyNothing()
{
    TFinishF dialog;
    QGuiApplication::clipboard()->setText("kept");
    // Esc and the close box both end the dialog as Rejected without copying.
    TestEnv::whenModal([&](QWidget *) { QTest::keyClick(dialog.Edit1(), Qt::Key_Escape); });
    QCOMPARE(dialog.showReadyText("text"), int(QDialog::Rejected));
    QCOMPARE(QGuiApplication::clipboard()->text(), "kept");
    TestEnv::whenModal([&](QWidget *) { dialog.close(); });
    QCOMPARE(dialog.showReadyText("text"), int(QDialog::Rejected));
    QCOMPARE(QGuiApplication::clipboard()->text(), "kept");
}

void tst_finishform::clickOnUnfocusedFieldSelectsAll()
{
    TFinishF dialog;
    QString afterFirstClick, afterSecondClick;
    TestEnv::whenModal([&](QWidget *) {
        LongLineEdit *edit = dialog.Edit1();
        dialog.findChild<QPushButton *>("Button1")->setFocus();
        // The first click on an unfocused field selects all of it. The second click, on the now
        // focused field, places the cursor and clears the selection. processEvents lets each click
        // settle before the selection is read.
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, edit->height() / 2));
        QCoreApplication::processEvents();
        afterFirstClick = edit->selectedText();
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, edit->height() / 2));
        QCoreApplication::processEvents();
        afterSecondClick = edit->selectedText();
        dialog.close();
    });
    dialog.showReadyText("abc def");
    QCOMPARE(afterFirstClick, "abc def");
    QCOMPARE(afterSecondClick, "");
}

void tst_finishform::centredOnTheScreen()
{
    QWidget owner;
    owner.setGeometry(10, 10, 200, 150);
    owner.show();
    TFinishF dialog(&owner);
    QRect placed;
    TestEnv::whenModal([&](QWidget *) {
        placed = dialog.geometry();
        dialog.close();
    });
    dialog.showReadyText("text");
    const QRect screen = dialog.screen()->availableGeometry();
    // The centre must lie within 4 pixels of the screen's available centre, so the small owner at
    // (10,10) does not pull the dialog toward itself.
    QVERIFY2((placed.center() - screen.center()).manhattanLength() <= 4,
             qPrintable(QString("%1,%2").arg(placed.center().x()).arg(placed.center().y())));
}

void tst_finishform::fieldReadByAScreenReader()
{
    TFinishF dialog;
    LongLineEdit *edit = dialog.Edit1();
    edit->setText("^url^x^y^");
    // Selecting from 1 to 4 covers "url" and leaves the cursor at 4, which the accessibility
    // checks below read back.
    edit->setSelection(1, 4);
    QAccessibleInterface *field = QAccessible::queryAccessibleInterface(edit);
    QVERIFY(field);
    QCOMPARE(field->role(), QAccessible::EditableText);
    QCOMPARE(field->text(QAccessible::Name), "Готовый текст:");
    QCOMPARE(field->text(QAccessible::Value), "^url^x^y^");
    QAccessibleTextInterface *text = field->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), 9);
    QCOMPARE(text->text(1, 4), "url");
    QCOMPARE(text->cursorPosition(), 4);
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(start, 1);
    QCOMPARE(end, 4);
    // Moving the cursor through the accessibility interface must move the edit's own cursor and
    // drop its selection.
    text->setCursorPosition(0);
    QCOMPARE(edit->cursorPosition(), 0);
    QVERIFY(!edit->hasSelectedText());
}

QTEST_MAIN(tst_finishform)
#include "tst_finishform.moc"

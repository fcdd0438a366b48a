/*
 * Drives LongLineEdit the way a user would. Key rows name keys or text to type, then compare the
 * resulting text and selection. The clipboard test covers copy, paste and cut, checking that line
 * breaks are dropped on paste and that each edit emits one textChanged. The last test puts ten
 * million characters in a narrow edit and checks that a click near either end places the caret at
 * that end of the scrolled line.
 */
#include "LongLineEdit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest>

class tst_longlineedit : public QObject
{
    Q_OBJECT
private slots:
    void keys_data();
    void keys();
    void clipboard();
    void clickPlacesTheCaretInAScrolledLine();
};

void tst_longlineedit::keys_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>(
            "keys"); // typed text, or one of the named keys below, comma separated
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");
    QTest::newRow("typing at the end") << "ab"
                                       << "c"
                                       << "abc"
                                       << "";
    QTest::newRow("backspace") << "abc"
                               << "Backspace"
                               << "ab"
                               << "";
    QTest::newRow("home then delete") << "abc"
                                      << "Home,Delete"
                                      << "bc"
                                      << "";
    // Two Shift+Left presses from the end select bc, while the text stays unchanged.
    QTest::newRow("shift-left selects") << "abc"
                                        << "ShiftLeft,ShiftLeft"
                                        << "abc"
                                        << "bc";
    QTest::newRow("typing replaces the selection") << "abc"
                                                   << "ShiftLeft,x"
                                                   << "abx"
                                                   << "";
    QTest::newRow("select all, delete") << "abc"
                                        << "SelectAll,Delete"
                                        << ""
                                        << "";
    QTest::newRow("delete at the end does nothing") << "abc"
                                                    << "Delete"
                                                    << "abc"
                                                    << "";
    // With a selection, Left moves the caret to the selection's start without deleting, so the
    // Delete that follows removes a.
    QTest::newRow("left collapses a selection") << "abcd"
                                                << "SelectAll,Left,Delete"
                                                << "bcd"
                                                << "";
}

void tst_longlineedit::keys()
{
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(QString, selected);
    LongLineEdit edit;
    edit.setText(start);
    // Any name not matched below is typed as text, so a row's x is typed as the letter x.
    for (const QString &k : keys.split(',')) {
        if (k == "Backspace")
            QTest::keyClick(&edit, Qt::Key_Backspace);
        else if (k == "Delete")
            QTest::keyClick(&edit, Qt::Key_Delete);
        else if (k == "Home")
            QTest::keyClick(&edit, Qt::Key_Home);
        else if (k == "Left")
            QTest::keyClick(&edit, Qt::Key_Left);
        else if (k == "ShiftLeft")
            QTest::keyClick(&edit, Qt::Key_Left, Qt::ShiftModifier);
        else if (k == "SelectAll")
            QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        else
            QTest::keyClicks(&edit, k);
    }
    QCOMPARE(edit.text(), text);
    QCOMPARE(edit.selectedText(), selected);
}

void tst_longlineedit::clipboard()
{
    LongLineEdit edit;
    // The spy exists before setText, so the count of three is setText, paste and cut; selecting
    // and copying change no text.
    QSignalSpy changed(&edit, &LongLineEdit::textChanged);
    edit.setText("one two");
    edit.selectAll();
    edit.copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), "one two");
    // Both CR LF and LF are dropped, so a, b and c paste as abc.
    QGuiApplication::clipboard()->setText("a\r\nb\nc");
    edit.paste();
    QCOMPARE(edit.text(), "abc");
    edit.selectAll();
    edit.cut();
    QCOMPARE(edit.text(), "");
    QCOMPARE(QGuiApplication::clipboard()->text(), "abc");
    QCOMPARE(changed.count(), 3);
}

void tst_longlineedit::clickPlacesTheCaretInAScrolledLine()
{
    LongLineEdit edit;
    edit.resize(200, edit.sizeHint().height());
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    // 10 characters repeated 1,000,000 times gives 10,000,000 characters.
    const QString huge = QString("0123456789").repeated(1'000'000);
    edit.setText(huge); // caret at the end, in view
    // A click 4 px from the right edge must land within the last 100 characters.
    QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(edit.width() - 4, edit.height() / 2));
    QVERIFY(edit.cursorPosition() > huge.size() - 100);
    // Home scrolls back to the start, so a click 3 px from the left edge must land at position 0.
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(3, edit.height() / 2));
    QCOMPARE(edit.cursorPosition(), 0);
    // Typing at position 0 makes the text one character longer and puts the x first.
    QTest::keyClick(&edit, Qt::Key_X);
    QCOMPARE(edit.text().size(), huge.size() + 1);
    QVERIFY(edit.text().startsWith("x0123"));
}

QTEST_MAIN(tst_longlineedit)
#include "tst_longlineedit.moc"

#include "highlight.h"
#include "Memo.h"

#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

// One letter per character: d delimiter (red), k keyword (blue, dotted orange
// underline), n number (green), w word (black), ? anything else.
static QString colours(int length, const QList<QTextLayout::FormatRange> &formats)
{
    QString out(length, u'?');
    for (const QTextLayout::FormatRange &r : formats) {
        const QTextCharFormat &f = r.format;
        const QColor c = f.foreground().color();
        QChar letter = u'?';
        if (c == Highlight::delimiterColor())
            letter = u'd';
        else if (c == Highlight::keywordColor() && f.underlineStyle() == QTextCharFormat::DotLine
                 && f.underlineColor() == Highlight::keywordUnderlineColor())
            letter = u'k';
        else if (c == Highlight::numberColor())
            letter = u'n';
        else if (c == Highlight::wordColor())
            letter = u'w';
        for (int i = r.start; i < r.start + r.length; ++i)
            out[i] = letter;
    }
    return out;
}

static QString colours(const QTextBlock &block)
{
    return colours(block.length() - 1, block.layout()->formats());
}

// A memo on screen, so that it colours what it shows.
struct ShownMemo : TMemo
{
    ShownMemo()
    {
        resize(300, 200);
        show();
        QVERIFY(QTest::qWaitForWindowExposed(this));
    }
};

class tst_memo : public QObject
{
    Q_OBJECT
private slots:
    void colouring_data();
    void colouring();
    void colouringFollowsEdits();
    void colouringIsLazyAndCatchesUp();
    void caretDisplay_data();
    void caretDisplay();
    void caretLineCountsWrappedRows();
    void noCaretLabelNoDisplay();
    void textKeepsEveryCharacter();
    void shiftEnterBreaksTheLine();
    void visibleLineCount();
};

void tst_memo::colouring_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    QTest::newRow("link tag") << "^url^" << "dkkkd";
    QTest::newRow("user link") << "^u:login^" << "dkdwwwwwd";
    QTest::newRow("number and id") << "123 r123" << "nnndwwww";
    QTest::newRow("capital io") << "Ёлка" << "dwww";
    QTest::newRow("empty line") << "" << "";
}

void tst_memo::colouring()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(colours(int(line.size()), Highlight::formats(line)), expected);
}

void tst_memo::colouringFollowsEdits()
{
    ShownMemo memo;
    QSignalSpy changed(&memo, &QPlainTextEdit::textChanged);
    memo.setPlainText("hello");
    memo.viewport()->repaint();
    QCOMPARE(colours(memo.document()->firstBlock()), "wwwww");
    QTextCursor c = memo.textCursor();
    c.movePosition(QTextCursor::Start);
    c.insertText("^br^");
    memo.viewport()->repaint();
    QCOMPARE(colours(memo.document()->firstBlock()), "dkkdwwwww");
    memo.undo();
    memo.viewport()->repaint();
    QCOMPARE(colours(memo.document()->firstBlock()), "wwwww");
    QCOMPARE(changed.count(), 3); // colouring itself changes no text
}

void tst_memo::colouringIsLazyAndCatchesUp()
{
    ShownMemo memo;
    memo.setPlainText(QString("^url^ 42\n").repeated(5000));
    memo.viewport()->repaint();
    const QTextDocument *doc = memo.document();
    QCOMPARE(colours(doc->findBlockByNumber(0)), "dkkkddnn");
    QCOMPARE(colours(doc->findBlockByNumber(4000)), "????????");
    memo.verticalScrollBar()->setValue(4000);
    memo.viewport()->repaint();
    QCOMPARE(colours(doc->findBlockByNumber(4000)), "dkkkddnn");
}

void tst_memo::caretDisplay_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("label");
    // Text "ab\ncd\nef": line 3 starts at 6.
    QTest::newRow("start of text") << 0 << 0 << "(1,0)";
    QTest::newRow("start of third line") << 6 << 6 << "(3,0)";
    QTest::newRow("inside second line") << 4 << 4 << "(2,1)";
    QTest::newRow("selection, caret at end") << 0 << 3 << "(1,0)";
    QTest::newRow("selection, caret at start") << 3 << 0 << "(1,0)";
}

void tst_memo::caretDisplay()
{
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(QString, label);
    TMemo memo;
    QLabel caret;
    memo.setCaretLabel(&caret);
    QSignalSpy spy(&memo, &TMemo::caretDisplayChanged);
    memo.setPlainText("ab\ncd\nef");
    QTextCursor c = memo.textCursor();
    c.setPosition(anchor);
    c.setPosition(position, QTextCursor::KeepAnchor);
    memo.setTextCursor(c);
    QCOMPARE(caret.text(), label);
    QVERIFY(!spy.isEmpty());
    const QList<QVariant> last = spy.last();
    QCOMPARE(QStringLiteral("(%1,%2)").arg(last.at(0).toInt()).arg(last.at(1).toInt()), label);
}

void tst_memo::caretLineCountsWrappedRows()
{
    TMemo memo;
    memo.setWordWrap(true);
    memo.resize(200, 200);
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    memo.setPlainText(QString("word ").repeated(60) + "\nnext");
    QTextCursor c = memo.textCursor();
    c.movePosition(QTextCursor::End);
    memo.setTextCursor(c);
    const int wrappedRows = memo.document()->firstBlock().layout()->lineCount();
    QVERIFY(wrappedRows > 1);
    QCOMPARE(memo.CaretLine(), wrappedRows);
    QCOMPARE(memo.CaretColumn(), 4);

    memo.setWordWrap(false);
    QTRY_COMPARE(memo.CaretLine(), 1);
}

void tst_memo::noCaretLabelNoDisplay()
{
    TMemo memo;
    QSignalSpy spy(&memo, &TMemo::caretDisplayChanged);
    memo.setPlainText("typing in the message memo");
    QCOMPARE(spy.count(), 0);
}

void tst_memo::textKeepsEveryCharacter()
{
    TMemo memo;
    const QString text = QString("a") + QChar(0xA0) + "b\n\nc\n";
    memo.setText(text);
    QCOMPARE(memo.text(), text);
    QCOMPARE(memo.textLines(), QStringList({ QString("a") + QChar(0xA0) + "b", "", "c", "" }));
}

void tst_memo::shiftEnterBreaksTheLine()
{
    TMemo memo;
    memo.setPlainText("ab");
    QTextCursor c = memo.textCursor();
    c.setPosition(1);
    memo.setTextCursor(c);
    QTest::keyClick(&memo, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(memo.text(), "a\nb");
}

void tst_memo::visibleLineCount()
{
    TMemo memo;
    QFont f("Lucida Console");
    f.setPixelSize(13);
    memo.setFont(f);
    memo.resize(100, 150);
    QCOMPARE(memo.VisibleLineCount(), 10);
}

QTEST_MAIN(tst_memo)
#include "tst_memo.moc"

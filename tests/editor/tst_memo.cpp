#include "MarkupCheck.h"
#include "Memo.h"
#include "highlight.h"
#include "longstep.h"
#include "tags.h"
#include "testenv.h"
#include "wordcheck.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolTip>
#include <QtTest>

// One letter per character: d delimiter (red), k keyword (blue, dotted orange
// underline), n number (green), w word (black), ? anything else.
static QString colors(int length, const QList<QTextLayout::FormatRange> &formats)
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

static QString colors(const QTextBlock &block)
{
    return colors(block.length() - 1, block.layout()->formats());
}

// The rule on its own: runs of the 30 delimiters are red; between them a word
// of the keyword list (Latin case ignored) is blue, a word of digits green,
// any other black.
static QString oracle(const QString &line)
{
    static const QString delimiters = QStringLiteral(" !\"%'()*+,\\-./:;=?\\[\\\\\\]\\^`{}ЎЁЄ·єї");
    static const QRegularExpression run("([" + delimiters + "]+)|[^" + delimiters + "]+");
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    QString out;
    for (const QRegularExpressionMatch &m : run.globalMatch(line)) {
        const QString r = m.captured();
        QChar letter = u'w';
        if (m.hasCaptured(1))
            letter = u'd';
        else if (Tags::KeywordList().contains(r, Qt::CaseInsensitive))
            letter = u'k';
        else if (digits.match(r).hasMatch())
            letter = u'n';
        out += QString(r.size(), letter);
    }
    return out;
}

// The colour a character shows in, read from the screen: d red, k blue with
// the dotted orange underline, n green, w black; a blank where it leaves no
// ink, ! for a blue word without the underline or an underline under anything
// else, ? where the cell is not known.
static QString shownColors(TMemo &memo, int from, int to)
{
    const QImage image = memo.viewport()->grab().toImage();
    const int ascent = QFontMetrics(memo.font()).ascent();
    // How much a pixel takes from the white ground, and by its hue the colour
    // it was drawn in, whatever the coverage.
    const auto amount = [](QRgb p) { return 765 - qRed(p) - qGreen(p) - qBlue(p); };
    const auto hue = [](QRgb p) {
        const double r = 255 - qRed(p), g = 255 - qGreen(p), b = 255 - qBlue(p);
        const double m = std::max({ r, g, b, 1.0 });
        const struct
        {
            QChar letter;
            double r, g, b;
        } hues[] = {
            { u'w', 1, 1, 1 },   { u'd', 0, 1, 1 },   { u'k', 1, 1, 0 },
            { u'n', 1, 0.5, 1 }, { u'o', 0, 0.5, 1 },
        };
        QChar nearest;
        double distance = 1e9;
        for (const auto &h : hues) {
            const double d =
                    std::pow(r / m - h.r, 2) + std::pow(g / m - h.g, 2) + std::pow(b / m - h.b, 2);
            if (d < distance) {
                distance = d;
                nearest = h.letter;
            }
        }
        return nearest;
    };
    QString out;
    QTextCursor c(memo.document());
    for (int i = from; i < to; ++i) {
        c.setPosition(i);
        const QRect left = memo.cursorRect(c);
        c.setPosition(i + 1);
        const QRect right = memo.cursorRect(c);
        // Inside the cell, off its edges, where a neighbour's ink may reach.
        const QRect glyph(left.left() + 1, left.top(), right.left() - left.left() - 2, ascent);
        const QRect below(glyph.left(), glyph.bottom() + 1, glyph.width(),
                          left.bottom() - glyph.bottom());
        if (right.top() != left.top() || glyph.width() < 2
            || !image.rect().contains(glyph.united(below))) {
            out += u'?'; // the last of a row, or cut off by the edge
            continue;
        }
        QRgb strongest = qRgb(255, 255, 255);
        for (int y = glyph.top(); y <= glyph.bottom(); ++y)
            for (int x = glyph.left(); x <= glyph.right(); ++x)
                if (amount(image.pixel(x, y)) > amount(strongest))
                    strongest = image.pixel(x, y);
        bool underlined = false;
        for (int y = below.top(); y <= below.bottom(); ++y)
            for (int x = below.left(); x <= below.right(); ++x)
                underlined = underlined
                        || (amount(image.pixel(x, y)) > 150 && hue(image.pixel(x, y)) == u'o');
        const QChar color = amount(strongest) < 150 ? u' ' : hue(strongest);
        out += color != u' ' && underlined != (color == u'k') ? u'!' : color;
    }
    return out;
}

// A long line of dense markup: tags, ids, numbers, Cyrillic, a tab.
static QString denseLine(int length)
{
    return QString("^url^12 ab^Ёж^r5^jpgo:64^\t").repeated(length / 26 + 1).left(length);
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
    // Where a line shows in the viewport.
    QRect lineRect(const QTextBlock &block) const
    {
        return blockBoundingGeometry(block).translated(contentOffset()).toAlignedRect();
    }
};

class tst_memo : public QObject
{
    Q_OBJECT
private slots:
    void hugeTextPutInPieces_data();
    void hugeTextPutInPieces();
    void hugePasteInPieces_data();
    void hugePasteInPieces();
    void markupProblemsAcrossLines();
    void largePageCheckedOffTheKeys();
    void problemOfTheTagBeingTypedWaits();
    void checkSwitchedOnReadsThePageAsItIs();
    void checkFollowsTheDocumentItself();
    void problemsKeptAreBounded();
    void problemToolTipIsPlainText();
    void keyRepaintsWhatItChanged_data();
    void keyRepaintsWhatItChanged();
    void coloring_data();
    void coloring();
    void coloringFollowsEdits();
    void coloringIsLazyAndCatchesUp();
    void longLineColoredWhereItShows_data();
    void longLineColoredWhereItShows();
    void wrapBreaksAnywhereOnlyForLongUnbrokenRuns_data();
    void wrapBreaksAnywhereOnlyForLongUnbrokenRuns();
    void caretDisplay_data();
    void caretDisplay();
    void caretLineCountsWrappedRows();
    void noCaretLabelNoDisplay();
    void textKeepsEveryCharacter();
    void shiftEnterBreaksTheLine();
    void altLetterTypesNothing();
    void visibleLineCount();
    void misspeltWordsUnderlinedWhereTheyShow();
    void wordUnderAPointReplacedInOneStep();
};

namespace {

// Short lines with tags, just over the two million characters that go in at once.
QString hugeText()
{
    QString huge;
    for (int i = 0; huge.size() <= 2 * 1024 * 1024; ++i)
        huge += QStringLiteral("^b^строка %1^ с тегом ^br^\n").arg(i);
    return huge;
}

// Each progress dialog, shown at once, is counted and cancelled if asked.
void answerProgress(int &shown, bool cancel)
{
    LongStep::setShownAfterMs(0);
    TestEnv::whenModal([&shown, cancel](QWidget *modal) {
        auto dialog = qobject_cast<QProgressDialog *>(modal);
        QVERIFY(dialog);
        ++shown;
        if (cancel)
            dialog->cancel();
    });
}

// Calls the words of a set wrong; until ready every verdict is pending.
class FakeCheck : public WordCheck
{
public:
    QSet<QString> wrong;
    bool ready = false;
    QStringList asked;
    Verdict verdict(const QString &word) override
    {
        asked << word;
        if (!ready)
            return Verdict::Pending;
        return wrong.contains(word) ? Verdict::Wrong : Verdict::Right;
    }
    void addWord(const QString &word) override
    {
        wrong.remove(word);
        emit changed();
    }
};

// The columns where two pictures of the viewport differ.
QSet<int> changedColumns(const QImage &a, const QImage &b)
{
    QSet<int> columns;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                columns.insert(x);
    return columns;
}

} // namespace

void tst_memo::coloring_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("link tag") << "^url^" << "dkkkd";
    QTest::newRow("user link") << "^u:login^" << "dkdwwwwwd";
    QTest::newRow("number and id") << "123 r123" << "nnndwwww";
    QTest::newRow("capital io") << "Ёлка" << "dwww";
    QTest::newRow("empty line") << "" << "";
    // clang-format on
    const QString dense = denseLine(30000);
    QTest::newRow("long dense line") << dense << oracle(dense);
}

void tst_memo::coloring()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(colors(int(line.size()), Highlight::formats(line)), expected);
}

void tst_memo::coloringFollowsEdits()
{
    ShownMemo memo;
    QSignalSpy changed(&memo, &QPlainTextEdit::textChanged);
    memo.setPlainText("hello");
    memo.viewport()->repaint();
    QCOMPARE(colors(memo.document()->firstBlock()), "wwwww");
    QTextCursor c = memo.textCursor();
    c.movePosition(QTextCursor::Start);
    c.insertText("^br^");
    memo.viewport()->repaint();
    QCOMPARE(colors(memo.document()->firstBlock()), "dkkdwwwww");
    memo.undo();
    memo.viewport()->repaint();
    QCOMPARE(colors(memo.document()->firstBlock()), "wwwww");
    QCOMPARE(changed.count(), 3); // colouring itself changes no text
}

void tst_memo::coloringIsLazyAndCatchesUp()
{
    ShownMemo memo;
    memo.setPlainText(QString("^url^ 42\n").repeated(5000));
    memo.viewport()->repaint();
    const QTextDocument *doc = memo.document();
    QCOMPARE(colors(doc->findBlockByNumber(0)), "dkkkddnn");
    QCOMPARE(colors(doc->findBlockByNumber(4000)), "????????");
    memo.verticalScrollBar()->setValue(4000);
    memo.viewport()->repaint();
    QCOMPARE(colors(doc->findBlockByNumber(4000)), "dkkkddnn");
}

void tst_memo::longLineColoredWhereItShows_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("wrap");
    QTest::newRow("short line") << 2000 << true;
    QTest::newRow("long line, word wrap") << 100000 << true;
    QTest::newRow("long line, no wrap") << 100000 << false;
}

// What shows on screen, read from its pixels, is the colouring of the rule,
// wherever the view is on the line and after typing into it.
void tst_memo::longLineColoredWhereItShows()
{
    QFETCH(int, length);
    QFETCH(bool, wrap);
    ShownMemo memo;
    QFont font("DejaVu Sans Mono");
    font.setPixelSize(16);
    memo.setFont(font);
    memo.setWordWrap(wrap);
    memo.setPlainText(denseLine(length));
    const auto check = [&memo, wrap](double at) {
        QTextCursor c = memo.textCursor();
        c.setPosition(int(memo.document()->characterCount() * at));
        memo.setTextCursor(c);
        memo.centerCursor();
        // What shows: from the top left to the bottom right, or along the one row.
        const QRect view = memo.viewport()->rect();
        const int row = memo.cursorRect().center().y();
        const int from = memo.cursorForPosition(wrap ? view.topLeft() : QPoint(0, row)).position();
        const int to = memo.cursorForPosition(wrap ? view.bottomRight() : QPoint(view.right(), row))
                               .position();
        QVERIFY(to - from > 20);
        const QString shown = shownColors(memo, from, to);
        const QString text = memo.document()->firstBlock().text().mid(from, to - from);
        QString expected = oracle(memo.document()->firstBlock().text()).mid(from, to - from);
        for (int i = 0; i < shown.size(); ++i)
            expected[i] = shown[i] == u'?' ? u'?' : text[i].isSpace() ? u' ' : expected[i];
        QVERIFY(shown.count(u'?') < shown.size() / 4);
        QCOMPARE(shown, expected);
    };
    check(0.5);
    check(0.9);
    QTest::keyClicks(&memo, "^br^ 7");
    check(0.9);
    memo.undo();
    check(0.1);
    // A long line is not cut into a layout piece per run: Qt lays out such a
    // line in time that grows with the pieces times the script changes.
    if (length > 10000)
        QVERIFY(memo.document()->firstBlock().layout()->formats().size() <= 1);
}

void tst_memo::wrapBreaksAnywhereOnlyForLongUnbrokenRuns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<bool>("anywhere");
    const QString run = QString("^a").repeated(600);
    QTest::newRow("ordinary lines") << "ab cd\nef" << 0 << 0 << "" << false;
    QTest::newRow("long line with spaces")
            << QString("^a ").repeated(2000) << 0 << 0 << "" << false;
    QTest::newRow("long run without a space") << run << 0 << 0 << "" << true;
    QTest::newRow("space typed into it") << run << 600 << 0 << " " << false;
    QTest::newRow("no-break space does not break it")
            << run << 600 << 0 << QString(QChar(0xA0)) << true;
    QTest::newRow("pasted into an ordinary line") << "ab cd" << 2 << 0 << run << true;
    QTest::newRow("its line deleted")
            << "x\n" + run + "\ny" << 1 << int(run.size()) + 1 << "" << false;
    QTest::newRow("one of two deleted")
            << run + "\n" + run << 0 << int(run.size()) + 1 << "" << true;
}

// With word wrap on, a line breaks at its spaces; a run of more than a
// thousand characters without one would make every change of its line cost
// the square of its length, so while the page holds one, lines break anywhere.
void tst_memo::wrapBreaksAnywhereOnlyForLongUnbrokenRuns()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(int, removed);
    QFETCH(QString, inserted);
    QFETCH(bool, anywhere);
    TMemo memo;
    memo.setWordWrap(true);
    memo.setPlainText(text);
    QTextCursor c(memo.document());
    c.setPosition(position);
    c.setPosition(position + removed, QTextCursor::KeepAnchor);
    c.insertText(inserted);
    QCOMPARE(memo.wordWrapMode(),
             anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    memo.setWordWrap(false);
    memo.setWordWrap(true);
    QCOMPARE(memo.wordWrapMode(),
             anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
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

void tst_memo::altLetterTypesNothing()
{
    TMemo memo;
    memo.setPlainText("ab");
    QTest::keyClick(&memo, Qt::Key_U, Qt::AltModifier);
    QTest::keyClick(&memo, Qt::Key_U, Qt::AltModifier | Qt::ShiftModifier);
    QCOMPARE(memo.text(), "ab");
    QTest::keyClick(&memo, Qt::Key_U);
    QCOMPARE(memo.text(), "uab");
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

void tst_memo::misspeltWordsUnderlinedWhereTheyShow()
{
    TMemo memo;
    memo.resize(700, 120);
    const QString line = "Превед медвед, как дила? ^url^http://example.org^сылка^";
    memo.setPlainText(line + "\n\n" + QString("строка\n").repeated(200) + "невидимка");
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    const QImage plain = memo.viewport()->grab().toImage();

    FakeCheck check;
    check.wrong = { "Превед", "медвед", "дила", "сылка", "невидимка" };
    memo.setSpelling(&check);
    // Nothing is known yet: the page shows as before, and only text was asked about.
    QCOMPARE(memo.viewport()->grab().toImage(), plain);
    QVERIFY(check.asked.contains("дила"));
    for (const char *markup : { "url", "http", "example", "org" })
        QVERIFY2(!check.asked.contains(markup), markup);
    // Lines off the screen are never looked at.
    QVERIFY(!check.asked.contains("невидимка"));

    const auto span = [&](const QString &word) {
        QTextCursor c(memo.document());
        c.setPosition(int(line.indexOf(word)));
        const int left = memo.cursorRect(c).left();
        c.setPosition(int(line.indexOf(word) + word.size()));
        return qMakePair(left, memo.cursorRect(c).left());
    };
    const auto underlined = [&](const QSet<int> &columns, const QString &word) {
        const auto [from, to] = span(word);
        for (int x = from + 1; x < to - 1; ++x)
            if (!columns.contains(x))
                return false;
        return true;
    };
    // The verdicts come in later: only the rows that waited for them are painted again.
    check.ready = true;
    emit check.judged();
    QTRY_VERIFY(memo.viewport()->grab().toImage() != plain);
    QSet<int> columns = changedColumns(plain, memo.viewport()->grab().toImage());
    for (const char *word : { "Превед", "медвед", "дила", "сылка" })
        QVERIFY2(underlined(columns, word), word);
    // Nothing else changed: no line under right words, and the colours stay.
    const QList<QPair<int, int>> wrongSpans = { span("Превед"), span("медвед"), span("дила"),
                                                span("сылка") };
    for (int x : std::as_const(columns)) {
        const bool inside =
                std::any_of(wrongSpans.begin(), wrongSpans.end(), [x](const QPair<int, int> &s) {
                    return x >= s.first - 1 && x <= s.second + 1;
                });
        QVERIFY2(inside, qPrintable(QString::number(x)));
    }

    // A word the member adds loses its line at once.
    check.addWord("дила");
    QTRY_VERIFY(!underlined(changedColumns(plain, memo.viewport()->grab().toImage()), "дила"));
    columns = changedColumns(plain, memo.viewport()->grab().toImage());
    QVERIFY(underlined(columns, "медвед"));

    memo.setSpelling(nullptr);
    QTRY_COMPARE(memo.viewport()->grab().toImage(), plain);
}

void tst_memo::wordUnderAPointReplacedInOneStep()
{
    TMemo memo;
    memo.resize(600, 100);
    memo.setPlainText("как дила? ^url^http://example.org^сылка^");
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    const auto pointAt = [&](int position) {
        QTextCursor c(memo.document());
        c.setPosition(position);
        return memo.cursorRect(c).center() + QPoint(2, 0);
    };
    QCOMPARE(memo.checkableWordAt(pointAt(5)).selectedText(), "дила");
    QCOMPARE(memo.checkableWordAt(pointAt(36)).selectedText(), "сылка");
    // Inside a tag's head there is no word to check.
    QVERIFY(memo.checkableWordAt(pointAt(12)).isNull());
    QVERIFY(memo.checkableWordAt(pointAt(20)).isNull());

    memo.replaceRange(memo.checkableWordAt(pointAt(5)), "дела");
    QCOMPARE(memo.text(), "как дела? ^url^http://example.org^сылка^");
    memo.undo();
    QCOMPARE(memo.text(), "как дила? ^url^http://example.org^сылка^");
}

// The site joins the lines: a tag may run over a line end, and problems are
// found where the editor shows them.
void tst_memo::markupProblemsAcrossLines()
{
    TMemo memo;
    MarkupCheck check(memo.document());
    memo.setMarkupCheck(&check);
    memo.setText("^url^http://x^two\nlines^\nok ^bodl^ ^jpg1");
    check.checkNow();
    QStringList marked;
    for (const MarkupCheck::Mark &m : check.marks())
        marked.append(memo.text().mid(m.start, m.end - m.start));
    QCOMPARE(marked, QStringList({ "bodl", "^jpg1" }));
    const int bodl = int(memo.text().indexOf("bodl"));
    QVERIFY(check.markAt(bodl + 2));
    QCOMPARE(check.nextMark(bodl)->start, bodl + 6);
    QCOMPARE(check.previousMark(bodl)->start, bodl + 6); // round to the last
}

void tst_memo::largePageCheckedOffTheKeys()
{
    TMemo memo;
    MarkupCheck check(memo.document());
    memo.setMarkupCheck(&check);
    const QString line = QStringLiteral("^bolder^Строка страницы^n^^br^\n");
    memo.setText(line.repeated(MarkupCheck::ReadAtOnce / line.size() + 1) + "^foo^");
    QVERIFY(memo.document()->characterCount() > MarkupCheck::ReadAtOnce);
    QTRY_COMPARE(check.marks().size(), 1);
    const int at = check.marks().front().start;
    // A key at the top moves the mark at once; the page is read again later.
    QTextCursor c(memo.document());
    c.insertText("ab");
    QCOMPARE(check.marks().size(), 1);
    QCOMPARE(check.marks().front().start, at + 2);
    c.insertText("^");
    QTRY_VERIFY(check.marks().size() > 1); // every caret after it changed its meaning
}

// While the caret stays in the tag being typed its problem does not show;
// it shows once the caret leaves the tag, or once typing pauses.
void tst_memo::problemOfTheTagBeingTypedWaits()
{
    TMemo memo;
    MarkupCheck check(memo.document());
    memo.setMarkupCheck(&check);
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    QSignalSpy changed(&check, &MarkupCheck::marksChanged);
    check.setHoldInterval(60 * 1000); // a pause never comes in this part
    QTest::keyClicks(&memo, "ok ^bodl^");
    QCoreApplication::processEvents(); // the page is read once the key is done
    QVERIFY(check.marks().isEmpty());
    QVERIFY(changed.isEmpty());
    QTest::keyClick(&memo, Qt::Key_Space); // the caret leaves the tag
    QCoreApplication::processEvents();
    QCOMPARE(check.marks().size(), 1);
    QCOMPARE(memo.text().mid(check.marks().front().start, 4), "bodl");

    // Typing pauses inside the tag: its problems show after a moment.
    QTest::keyClicks(&memo, "^url^www.x^t");
    QCoreApplication::processEvents();
    QCOMPARE(check.marks().size(), 1);
    check.setHoldInterval(MarkupCheck::HoldMs);
    QTest::keyClick(&memo, Qt::Key_Left);
    QTest::keyClick(&memo, Qt::Key_Right); // moving within the tag: it still waits
    QTest::keyClicks(&memo, "ext");
    QCoreApplication::processEvents();
    QCOMPARE(check.marks().size(), 1);
    QTRY_COMPARE(check.marks().size(), 3); // an address with no scheme, a text never closed
    // A page put in whole is no typing: nothing waits, wherever the caret stands.
    memo.setPlainText("^bodl^");
    QCoreApplication::processEvents();
    QCOMPARE(check.marks().size(), 1);
    memo.moveCursor(QTextCursor::End);
    memo.selectAll();
    memo.insertPlainText("^bodl^");
    QCoreApplication::processEvents();
    QCOMPARE(check.marks().size(), 1);
}

// Off, the check holds nothing and hears nothing; switched on, it reads the
// page as it is then, whatever was typed or opened meanwhile.
void tst_memo::checkSwitchedOnReadsThePageAsItIs()
{
    TMemo memo;
    MarkupCheck check(memo.document());
    memo.setMarkupCheck(&check);
    memo.setPlainText("ok ^bodl^ text");
    check.checkNow();
    QCOMPARE(check.marks().size(), 1);
    check.setEnabled(false);
    QVERIFY(check.marks().isEmpty());
    QTextCursor c(memo.document());
    c.setPosition(6);
    c.setPosition(8, QTextCursor::KeepAnchor);
    c.insertText("ld"); // bodl -> bold
    check.setEnabled(true);
    QCOMPARE(memo.text(), "ok ^bold^ text");
    QVERIFY(check.marks().isEmpty());

    check.setEnabled(false);
    memo.setPlainText("^foo^ ^url^^t^"); // another page opened while off
    check.setEnabled(true);
    QCOMPARE(check.marks().size(), 2);
}

// No editor between them: the check hears of each change of the text, and
// of no change of its colours.
void tst_memo::checkFollowsTheDocumentItself()
{
    QTextDocument document;
    document.setDocumentLayout(new QPlainTextDocumentLayout(&document)); // as an editor's
    MarkupCheck check(&document);
    QTextCursor c(&document);
    c.insertText("ok ^bodl^ text");
    QTRY_COMPARE(check.marks().size(), 1);
    QSignalSpy changed(&check, &MarkupCheck::marksChanged);
    QTextLayout::FormatRange red;
    red.start = 0;
    red.length = 5;
    red.format.setForeground(Qt::red);
    document.firstBlock().layout()->setFormats({ red });
    document.markContentsDirty(0, document.characterCount());
    QCoreApplication::processEvents();
    QVERIFY(changed.isEmpty());
    c.setPosition(6);
    c.setPosition(8, QTextCursor::KeepAnchor);
    c.insertText("ld");
    QTRY_VERIFY(check.marks().isEmpty());
}

// A page of carets holds a problem every two characters: the check keeps the
// first of them and says there are more.
void tst_memo::problemsKeptAreBounded()
{
    TMemo memo;
    MarkupCheck check(memo.document());
    memo.setMarkupCheck(&check);
    const QString line = QString(78, u'^') + u'\n';
    memo.setPlainText(line.repeated(300)); // 11,700 problems
    check.checkNow();
    QCOMPARE(check.marks().size(), MarkupCheck::Kept);
    QVERIFY(check.more());
    memo.setPlainText(line.repeated(10));
    check.checkNow();
    QCOMPARE(check.marks().size(), 390);
    QVERIFY(!check.more());
}

// A problem's message quotes the page; its tool tip shows it as plain text,
// whatever markup of another kind the page holds.
void tst_memo::problemToolTipIsPlainText()
{
    TMemo memo;
    MarkupCheck check(memo.document());
    memo.setMarkupCheck(&check);
    const QString page = "^bolt<h1>BIG</h1><img src=\"file:///tmp/x.png\">^";
    memo.setPlainText(page);
    check.checkNow();
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    QTextCursor c(memo.document());
    c.setPosition(3);
    const QPoint over = memo.cursorRect(c).center();
    QHelpEvent help(QEvent::ToolTip, over, memo.viewport()->mapToGlobal(over));
    QApplication::sendEvent(memo.viewport(), &help);
    QTRY_VERIFY(!QToolTip::text().isEmpty());
    // What the tool tip shows, read as the tool tip reads it.
    const QString tip = QToolTip::text();
    QTextDocument shown;
    if (Qt::mightBeRichText(tip))
        shown.setHtml(tip);
    else
        shown.setPlainText(tip);
    QVERIFY2(shown.toPlainText().startsWith(
                     "Неизвестный тег; может быть, ^bold<h1>BIG</h1><img src=\"file:"),
             qPrintable(shown.toPlainText()));
    QVERIFY(!shown.toHtml().contains("<img"));
    for (QTextBlock b = shown.begin(); b.isValid(); b = b.next())
        QCOMPARE(b.blockFormat().headingLevel(), 0);
    QToolTip::hideText();
}

void tst_memo::keyRepaintsWhatItChanged_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("problemsChange");
    const QString lines = QString("строка ^bold^текст^n^\n").repeated(12);
    QTest::newRow("letter, a problem lines below") << "abc\n" + lines + "^bodl^"
                                                   << "x" << false;
    QTest::newRow("letter before a problem on its line") << "abc ^bodl^\n" + lines << "x" << false;
    QTest::newRow("letter inside a problem") << "^bodl^\n" + lines << "x" << true;
    QTest::newRow("caret that makes problems") << "abc\n" + lines << "^" << true;
}

// The paint events a widget receives, with the regions they paint.
struct PaintWatch : QObject
{
    QList<QRegion> paints;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            paints.append(static_cast<QPaintEvent *>(event)->region());
        return false;
    }
};

// A key paints once: its own line, or the whole editor when the marks
// changed. Marks that only move with the text are painted with their line,
// so a key that changes no problem paints no more than without the check.
// The caret's place is worked out once a key.
void tst_memo::keyRepaintsWhatItChanged()
{
    QFETCH(QString, page);
    QFETCH(QString, typed);
    QFETCH(bool, problemsChange);
    // A blink of the caret is no paint of the key's.
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    const auto restore = qScopeGuard(
            [flashTime] { QGuiApplication::styleHints()->setCursorFlashTime(flashTime); });
    ShownMemo memo;
    QLabel caretLabel;
    memo.setCaretLabel(&caretLabel);
    MarkupCheck check(memo.document());
    memo.setMarkupCheck(&check);
    memo.setPlainText(page);
    check.checkNow();
    const QList<MarkupCheck::Mark> before = check.marks();
    QApplication::setActiveWindow(&memo);
    memo.setFocus();
    QTRY_VERIFY(memo.hasFocus());
    QTextCursor c(memo.document());
    c.setPosition(page.startsWith(u'^') ? 2 : 0);
    memo.setTextCursor(c);
    const auto settle = [] {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    };
    settle();
    QSignalSpy changed(&check, &MarkupCheck::marksChanged);
    QSignalSpy caret(&memo, &TMemo::caretDisplayChanged);
    PaintWatch watch;
    memo.viewport()->installEventFilter(&watch);

    QTest::keyClicks(&memo, typed);
    check.checkNow(); // as the check's timer does next
    QTRY_VERIFY(!watch.paints.isEmpty());
    settle();
    QCOMPARE(watch.paints.size(), 1);
    QCOMPARE(caret.size(), typed.size());
    QCOMPARE(!changed.isEmpty(), problemsChange);
    const QRegion painted = watch.paints.front();
    if (problemsChange) {
        QCOMPARE(painted, QRegion(memo.viewport()->rect()));
        return;
    }
    const QRect line = memo.lineRect(memo.textCursor().block());
    const QRect rows(0, line.top() - 1, memo.viewport()->width(), line.height() + 2);
    QVERIFY2(painted.subtracted(rows).isEmpty(), "painted beyond the typed line");
    QVERIFY(painted.contains(memo.cursorRect()));
    QCOMPARE(check.marks().size(), before.size());
    QCOMPARE(check.marks().front().start, before.front().start + typed.size());
}

void tst_memo::hugeTextPutInPieces_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("put in whole") << false;
    QTest::newRow("cancelled") << true;
}

// A page too long to go in at once goes in under a dialog with Cancel; cancelled,
// the editor holds what it held.
void tst_memo::hugeTextPutInPieces()
{
    QFETCH(bool, cancel);
    QWidget window;
    TMemo memo(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString before = "старая страница\nвторая строка";
    memo.setText(before);
    QTextCursor c(memo.document());
    c.setPosition(5);
    memo.setTextCursor(c);
    memo.insertPlainText("ж");
    const QString huge = hugeText();
    int shown = 0;
    answerProgress(shown, cancel);
    QCOMPARE(memo.setTextInPieces(huge, "Страница загружается в редактор..."), !cancel);
    QCOMPARE(shown, 1);
    if (cancel) {
        QCOMPARE(memo.text(), "старажя страница\nвторая строка");
        QCOMPARE(memo.textCursor().position(), 6);
        QVERIFY(memo.document()->isModified());
    } else {
        QCOMPARE(memo.text(), huge);
        QCOMPARE(memo.textCursor().position(), 0);
        QVERIFY(!memo.document()->isModified());
        QVERIFY(!memo.document()->isUndoAvailable());
    }
    QVERIFY(memo.document()->isUndoRedoEnabled());
}

void tst_memo::hugePasteInPieces_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("pasted whole") << false;
    QTest::newRow("cancelled") << true;
}

// A paste too long to go in at once goes in under a dialog with Cancel, over
// the selection as any paste; one undo takes it back, and a cancelled one
// leaves the page as it was.
void tst_memo::hugePasteInPieces()
{
    QFETCH(bool, cancel);
    QWidget window;
    TMemo memo(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString before = "старая страница\nвторая строка";
    memo.setText(before);
    QTextCursor c(memo.document());
    c.setPosition(7);
    c.setPosition(15, QTextCursor::KeepAnchor);
    memo.setTextCursor(c);
    const QString huge = hugeText();
    QApplication::clipboard()->setText(huge);
    int shown = 0;
    answerProgress(shown, cancel);
    QSignalSpy pasted(&memo, &TMemo::pasted);
    memo.paste();
    QCOMPARE(shown, 1);
    if (cancel) {
        QCOMPARE(memo.text(), before);
        QCOMPARE(pasted.count(), 0);
    } else {
        QCOMPARE(memo.text(), "старая " + huge + "\nвторая строка");
        QCOMPARE(memo.textCursor().position(), 7 + huge.size());
        QCOMPARE(pasted.count(), 1);
        memo.undo();
        QCOMPARE(memo.text(), before);
    }
    QVERIFY(!memo.document()->isModified());
}

QTEST_MAIN(tst_memo)
#include "tst_memo.moc"

// Figures for the editor's hot paths on a 10 MB page and on one 1 MB line of
// dense markup; not run by CI.
#include "FindReplaceDialog.h"
#include "FinishForm.h"
#include "Forms.h"
#include "LongLineEdit.h"
#include "Memo.h"
#include "SpellChecker.h"
#include "SplashForm.h"
#include "VXEditor.h"
#include "grammar.h"
#include "pagefile.h"
#include "readytext.h"
#include "samplepage.h"
#include "search.h"

#include <QAction>
#include <QRandomGenerator>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

namespace {

// About 200,000 lines of mixed tags, Latin and Cyrillic text: 10 MB in code page 1251.
QString bigPage()
{
    return samplePage(10'000'000, true);
}

// One line of 1 MB: the big page joined into its ready text, or the densest
// markup there is.
QString longLine(const QString &kind)
{
    if (kind == "ready text")
        return readyText(bigPage().split(u'\n')).left(1'000'000);
    return QString("^a").repeated(500'000);
}

// Russian text of the Russian dictionary's own words in random order, one in
// twenty with a letter doubled, so that every screen asks about words the
// checker has not seen.
QString cyrillicPage(int lines)
{
    QFile dic("/usr/share/hunspell/ru_RU.dic");
    QStringList words;
    if (dic.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : dic.readAll().split('\n')) {
            const QString word = QString::fromUtf8(line.left(line.indexOf('/')));
            if (word.size() > 2 && word.front().isLower())
                words << word;
        }
    }
    if (words.isEmpty())
        words << "слово";
    QRandomGenerator random(42);
    QString page;
    for (int i = 0; i < lines; ++i) {
        for (int w = 0; w < 9; ++w) {
            QString word = words[int(random.bounded(words.size()))];
            if (random.bounded(20) == 0)
                word.insert(1, word[1]);
            page += word + (w == 8 ? QStringLiteral(".") : QStringLiteral(" "));
        }
        page += u'\n';
    }
    return page;
}

// Spelling on or off in the main window; on, with the dictionaries loaded and
// every word asked about checked before it returns.
void setSpelling(TForm1 &w, bool on)
{
    QAction *check = w.findChild<QAction *>("CheckSpelling1");
    if (check->isChecked() != on)
        check->trigger();
    if (on)
        w.spellChecker()->waitUntilLoaded();
}

// The markup check on or off in the main window.
void setMarkupCheck(TForm1 &w, bool on)
{
    QAction *check = w.findChild<QAction *>("CheckMarkup1");
    if (check->isChecked() != on)
        check->trigger();
}

// Paints, then lets the checker judge what the paint asked about and paints the underlines.
void paintChecked(TForm1 &w)
{
    w.pageEditor()->viewport()->repaint();
    if (!w.pageEditor()->spelling() || w.spellChecker()->pending() == 0)
        return;
    while (w.spellChecker()->pending() > 0)
        QCoreApplication::processEvents();
    w.pageEditor()->viewport()->repaint();
}

} // namespace

class bench_editor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void startUp();
    void startUpSequence();
    void openAndFirstPaint();
    void typeOneCharacter();
    void save();
    void readyTextShown();
    void findNextNotFound();
    void formatCommand();
    void longLineOpenAndFirstPaint_data();
    void longLineOpenAndFirstPaint();
    void longLineTypeOneCharacter_data();
    void longLineTypeOneCharacter();
    void longLineReplaceAll_data();
    void longLineReplaceAll();
    void wholeWordFindLongText();
    void spellingFirstPaint_data();
    void spellingFirstPaint();
    void spellingTypeOneCharacter_data();
    void spellingTypeOneCharacter();
    void spellingScrollCyrillic_data();
    void spellingScrollCyrillic();
    void markupFirstPaint_data();
    void markupFirstPaint();
    void markupTypeOneCharacter_data();
    void markupTypeOneCharacter();
    void markupScroll_data();
    void markupScroll();
    void markupLongLineKey_data();
    void markupLongLineKey();
    void grammarRandomMegabyte();
    void markupReadAfterPause_data();
    void markupReadAfterPause();
    void splitReadyText();

private:
    QString longLinePath(const QString &kind);
    void longLineKinds();

    QTemporaryDir m_dir;
    QString m_path;
};

void bench_editor::initTestCase()
{
    m_path = m_dir.filePath("big.vx");
    QFile f(m_path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(PageFile::toBytes(bigPage()));
}

void bench_editor::startUp()
{
    QBENCHMARK
    {
        TForm1 w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }
}

void bench_editor::startUpSequence()
{
    QBENCHMARK
    {
        TSplashF splash;
        splash.show();
        Forms forms(&splash);
        splash.hide();
        forms.Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(forms.Form1.get()));
    }
}

void bench_editor::openAndFirstPaint()
{
    TForm1 w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QBENCHMARK
    {
        QVERIFY(w.openPage(m_path));
        w.pageEditor()->viewport()->repaint();
    }
}

// One key typed in the middle of the page, repainted, as many times as the benchmark asks.
static void typeInTheMiddle(const QString &path, Qt::Key key)
{
    TForm1 w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.openPage(path));
    TMemo *memo = w.pageEditor();
    memo->setFocus();
    QTextCursor c = memo->textCursor();
    c.setPosition(memo->document()->characterCount() / 2);
    memo->setTextCursor(c);
    memo->centerCursor();
    memo->viewport()->repaint();
    QBENCHMARK
    {
        QTest::keyClick(memo, key);
        memo->viewport()->repaint();
    }
}

void bench_editor::typeOneCharacter()
{
    typeInTheMiddle(m_path, Qt::Key_A);
}

void bench_editor::save()
{
    TForm1 w;
    QVERIFY(w.openPage(m_path));
    const QString out = m_dir.filePath("out.vx");
    QBENCHMARK
    {
        QVERIFY(w.savePage(out));
    }
}

void bench_editor::readyTextShown()
{
    TForm1 w;
    QVERIFY(w.openPage(m_path));
    TFinishF dialog;
    QBENCHMARK
    {
        QTimer::singleShot(0, &dialog, [&] {
            dialog.Edit1()->repaint();
            dialog.close();
        });
        dialog.showReadyText(readyText(w.pageEditor()->textLines()));
    }
}

void bench_editor::findNextNotFound()
{
    TForm1 w;
    QVERIFY(w.openPage(m_path));
    QBENCHMARK
    {
        QVERIFY(Search::findNext(w.pageEditor()->document(), w.pageEditor()->textCursor(),
                                 "nowhere to be found", {})
                        .isNull());
    }
}

void bench_editor::formatCommand()
{
    TForm1 w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.openPage(m_path));
    TMemo *memo = w.pageEditor();
    QTextCursor c = memo->textCursor();
    c.setPosition(memo->document()->characterCount() / 2);
    memo->setTextCursor(c);
    memo->viewport()->repaint();
    QBENCHMARK
    {
        w.bold1Click();
        memo->viewport()->repaint();
    }
}

QString bench_editor::longLinePath(const QString &kind)
{
    const QString path = m_dir.filePath(QString(kind).replace(u' ', u'-') + ".vx");
    if (!QFile::exists(path)) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(PageFile::toBytes(longLine(kind)));
    }
    return path;
}

void bench_editor::longLineKinds()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("ready text") << "ready text";
    QTest::newRow("^a^a^a") << "^a^a^a";
}

void bench_editor::longLineOpenAndFirstPaint_data()
{
    longLineKinds();
}

void bench_editor::longLineOpenAndFirstPaint()
{
    QFETCH(QString, kind);
    const QString path = longLinePath(kind);
    TForm1 w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QBENCHMARK
    {
        QVERIFY(w.openPage(path));
        w.pageEditor()->viewport()->repaint();
    }
}

void bench_editor::longLineTypeOneCharacter_data()
{
    longLineKinds();
}

void bench_editor::longLineTypeOneCharacter()
{
    QFETCH(QString, kind);
    typeInTheMiddle(longLinePath(kind), Qt::Key_AsciiCircum);
}

void bench_editor::longLineReplaceAll_data()
{
    longLineKinds();
}

// Every "a" of the line and back again, so that each round starts from the same text.
void bench_editor::longLineReplaceAll()
{
    QFETCH(QString, kind);
    TForm1 w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.openPage(longLinePath(kind)));
    TMemo *memo = w.pageEditor();
    memo->viewport()->repaint();
    QBENCHMARK
    {
        QVERIFY(Search::replaceAll(memo->document(), "a", "b", { true, false, false }) > 0);
        QVERIFY(Search::replaceAll(memo->document(), "b", "a", { true, false, false }) > 0);
        memo->viewport()->repaint();
    }
}

// A search text of 10,000 characters that matches all along the line after
// its first character and is never a whole word there.
void bench_editor::wholeWordFindLongText()
{
    QTextDocument doc(longLine("^a^a^a"));
    QTextCursor from(&doc);
    from.setPosition(1);
    const QString what = QString("^a").repeated(5'000);
    QBENCHMARK
    {
        QVERIFY(Search::findNext(&doc, from, what, { false, true, false }).isNull());
    }
}

void bench_editor::spellingFirstPaint_data()
{
    QTest::addColumn<bool>("spelling");
    QTest::newRow("checking off") << false;
    QTest::newRow("checking on") << true;
}

// Open the 10 MB page and paint it, its underlines included.
void bench_editor::spellingFirstPaint()
{
    QFETCH(bool, spelling);
    TForm1 w;
    setSpelling(w, spelling);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QBENCHMARK
    {
        QVERIFY(w.openPage(m_path));
        paintChecked(w);
    }
}

void bench_editor::spellingTypeOneCharacter_data()
{
    spellingFirstPaint_data();
}

void bench_editor::spellingTypeOneCharacter()
{
    QFETCH(bool, spelling);
    TForm1 w;
    setSpelling(w, spelling);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.openPage(m_path));
    TMemo *memo = w.pageEditor();
    memo->setFocus();
    QTextCursor c = memo->textCursor();
    c.setPosition(memo->document()->characterCount() / 2);
    memo->setTextCursor(c);
    memo->centerCursor();
    paintChecked(w);
    QBENCHMARK
    {
        QTest::keyClick(memo, Qt::Key_A);
        paintChecked(w);
    }
}

void bench_editor::spellingScrollCyrillic_data()
{
    spellingFirstPaint_data();
}

// One screen down through Russian text, each screen new to the checker.
void bench_editor::spellingScrollCyrillic()
{
    QFETCH(bool, spelling);
    TForm1 w;
    setSpelling(w, spelling);
    w.resize(800, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    TMemo *memo = w.pageEditor();
    memo->setPlainText(cyrillicPage(50'000));
    memo->setFocus();
    paintChecked(w);
    QBENCHMARK
    {
        QTest::keyClick(memo, Qt::Key_PageDown);
        paintChecked(w);
    }
}

void bench_editor::markupFirstPaint_data()
{
    QTest::addColumn<bool>("check");
    QTest::newRow("check off") << false;
    QTest::newRow("check on") << true;
}

void bench_editor::markupFirstPaint()
{
    QFETCH(bool, check);
    TForm1 w;
    setSpelling(w, false);
    setMarkupCheck(w, check);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QBENCHMARK
    {
        QVERIFY(w.openPage(m_path));
        w.pageEditor()->viewport()->repaint();
    }
}

void bench_editor::markupTypeOneCharacter_data()
{
    markupFirstPaint_data();
}

// A key in the middle of the 10 MB page, the page's problems marked on screen.
void bench_editor::markupTypeOneCharacter()
{
    QFETCH(bool, check);
    TForm1 w;
    setSpelling(w, false);
    setMarkupCheck(w, check);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.openPage(m_path));
    TMemo *memo = w.pageEditor();
    memo->setFocus();
    QTextCursor c = memo->textCursor();
    c.setPosition(memo->document()->characterCount() / 2);
    memo->setTextCursor(c);
    memo->centerCursor();
    w.markupCheck()->checkNow();
    memo->viewport()->repaint();
    QBENCHMARK
    {
        QTest::keyClick(memo, Qt::Key_A);
        memo->viewport()->repaint();
    }
}

void bench_editor::markupScroll_data()
{
    markupFirstPaint_data();
}

void bench_editor::markupScroll()
{
    QFETCH(bool, check);
    TForm1 w;
    setSpelling(w, false);
    setMarkupCheck(w, check);
    w.resize(800, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.openPage(m_path));
    TMemo *memo = w.pageEditor();
    memo->setFocus();
    w.markupCheck()->checkNow();
    memo->viewport()->repaint();
    QBENCHMARK
    {
        QTest::keyClick(memo, Qt::Key_PageDown);
        memo->viewport()->repaint();
    }
}

void bench_editor::markupLongLineKey_data()
{
    markupFirstPaint_data();
}

// A key on one 1 MB line of ready text.
void bench_editor::markupLongLineKey()
{
    QFETCH(bool, check);
    TForm1 w;
    setSpelling(w, false);
    setMarkupCheck(w, check);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.openPage(longLinePath("ready text")));
    TMemo *memo = w.pageEditor();
    memo->setFocus();
    QTextCursor c = memo->textCursor();
    c.setPosition(memo->document()->characterCount() / 2);
    memo->setTextCursor(c);
    memo->centerCursor();
    memo->viewport()->repaint();
    QBENCHMARK
    {
        QTest::keyClick(memo, Qt::Key_A);
        memo->viewport()->repaint();
    }
}

// 1 MB of random carets, colons, blanks and tag words: the grammar reads it in linear time.
void bench_editor::grammarRandomMegabyte()
{
    const QStringList pieces = { "^",      "^",   "^",    ":",    ":",       " ",    "url",
                                 "br",     "run", "jpg",  "12",   "o",       "left", "#",
                                 "FF0000", "u",   "text", "bodl", "http://x" };
    QRandomGenerator random(7);
    QString text;
    while (text.size() < 1024 * 1024)
        text += pieces[random.bounded(int(pieces.size()))];
    QBENCHMARK
    {
        QVERIFY(!Grammar::problems(text).isEmpty());
    }
}

// What the interface thread pays once typing pauses on the 10 MB page: the
// page's text taken for the reading thread. The reading itself, on that
// thread, is the second figure.
void bench_editor::markupReadAfterPause_data()
{
    QTest::addColumn<bool>("whole");
    QTest::newRow("text taken, interface thread") << false;
    QTest::newRow("page read, its own thread") << true;
}

void bench_editor::markupReadAfterPause()
{
    QFETCH(bool, whole);
    TForm1 w;
    QVERIFY(w.openPage(m_path));
    QBENCHMARK
    {
        if (whole)
            w.markupCheck()->checkNow();
        else
            QVERIFY(!w.pageEditor()->document()->toRawText().isEmpty());
    }
}

// "Разбить по обрывам строк" on the 1 MB ready-text line: the page as it comes
// back from the site, broken into lines after each ^br^ and repainted.
void bench_editor::splitReadyText()
{
    const QString path = longLinePath("ready text");
    TForm1 w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.openPage(path));
    w.pageEditor()->viewport()->repaint();
    QCOMPARE(w.pageEditor()->document()->blockCount(), 1);
    QAction *split = w.findChild<QAction *>("SplitLines1");
    QBENCHMARK_ONCE
    {
        split->trigger();
        w.pageEditor()->viewport()->repaint();
    }
    QVERIFY(w.pageEditor()->document()->blockCount() > 1000);
}

QTEST_MAIN(bench_editor)
#include "bench_editor.moc"

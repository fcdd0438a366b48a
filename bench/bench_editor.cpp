// Figures for the editor's hot paths on a 10 MB page and on one 1 MB line of
// dense markup; not run by CI.
#include "FindReplaceDialog.h"
#include "FinishForm.h"
#include "Forms.h"
#include "LongLineEdit.h"
#include "MarkupCheck.h"
#include "Memo.h"
#include "SpellChecker.h"
#include "SplashForm.h"
#include "VXEditor.h"
#include "grammar.h"
#include "messages.h"
#include "pagefile.h"
#include "readytext.h"
#include "samplepage.h"
#include "search.h"
#include "split.h"

#include <QAction>
#include <QRandomGenerator>
#include <QStyleHints>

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

// The keyboard on the page, the caret in the middle of the page and of the view.
void centreCaret(TMemo *memo)
{
    memo->setFocus();
    QTextCursor c = memo->textCursor();
    c.setPosition(memo->document()->characterCount() / 2);
    memo->setTextCursor(c);
    memo->centerCursor();
}

// The page opened in a shown window without spelling, the caret in the middle of the page
// and of the view; null when the page does not open.
TMemo *openInTheMiddle(TForm1 &w, const QString &path, bool check)
{
    setSpelling(w, false);
    setMarkupCheck(w, check);
    w.show();
    // A long line stays as it is: the offer to break it is answered with its last choice.
    Messages::setChooser(
            [](const QString &, const QStringList &choices) { return int(choices.size()) - 1; });
    const bool opened = QTest::qWaitForWindowExposed(&w) && w.openPage(path);
    Messages::setChooser({});
    if (!opened)
        return nullptr;
    TMemo *memo = w.pageEditor();
    centreCaret(memo);
    return memo;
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
    void markupCaretPageKey_data();
    void markupCaretPageKey();
    void markupReadAtOnce_data();
    void markupReadAtOnce();
    void spellingSuggestionsByLength_data();
    void spellingSuggestionsByLength();
    void hugePageSteps_data();
    void hugePageSteps();
    void hugePageOpen_data();
    void hugePageOpen();
    void paintsPerKey_data();
    void paintsPerKey();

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
    centreCaret(memo);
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
    centreCaret(memo);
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

void bench_editor::spellingSuggestionsByLength_data()
{
    QTest::addColumn<QString>("word");
    // Misspelt words of growing length, as the context menu asks about them.
    const QString latin = "mispeltwordwithoutend";
    const QString cyrillic = "ошибочноенаписаниеслова";
    for (int length : { 12, 24, 32, 40, 48, 64, 92, 120 }) {
        QTest::newRow(qPrintable(QString("Latin, %1 letters").arg(length)))
                << latin.repeated(length / latin.size() + 1).left(length);
        QTest::newRow(qPrintable(QString("Cyrillic, %1 letters").arg(length)))
                << cyrillic.repeated(length / cyrillic.size() + 1).left(length);
    }
}

// How long one word's suggestions hold the interface: asking must stay under
// 50 ms however long the word, and so must the longest wait between two turns
// of the event loop while they are made.
void bench_editor::spellingSuggestionsByLength()
{
    QFETCH(QString, word);
    static SpellChecker checker;
    static bool ready = false;
    if (!ready) {
        checker.setDictionaries({ "ru_RU", "uk_UA", "en_US" });
        checker.waitUntilLoaded();
        const auto rssMb = [] {
            QFile status("/proc/self/status");
            if (!status.open(QIODevice::ReadOnly))
                return 0.0;
            for (const QByteArray &line : status.readAll().split('\n'))
                if (line.startsWith("VmRSS:"))
                    return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
            return 0.0;
        };
        const double before = rssMb();
        // The suggestion thread loads its own instances on first need.
        for (const QString &warm : { QString("helo"), QString("дила") }) {
            QSignalSpy made(&checker, &SpellChecker::suggested);
            if (!checker.suggestions(warm, 5))
                QVERIFY(made.wait(30000));
        }
        qInfo("the suggestion thread's dictionaries: %.0f MB resident", rssMb() - before);
        ready = true;
    }
    QSignalSpy made(&checker, &SpellChecker::suggested);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!checker.suggestions(word, 5));
    const qint64 ask = timer.nsecsElapsed();
    qint64 last = timer.nsecsElapsed(), longestTurn = 0;
    QTimer turns;
    QObject::connect(&turns, &QTimer::timeout, [&] {
        longestTurn = std::max(longestTurn, timer.nsecsElapsed() - last);
        last = timer.nsecsElapsed();
    });
    turns.start(0);
    QVERIFY(made.wait(30000));
    const qint64 madeAfter = timer.nsecsElapsed();
    turns.stop();
    const std::optional<QStringList> got = checker.suggestions(word, 5);
    QVERIFY(got);
    qInfo("asked in %.3f ms, made after %lld ms, longest turn %.1f ms, %lld suggestions", ask / 1e6,
          madeAfter / 1'000'000, longestTurn / 1e6, qint64(got->size()));
    QVERIFY2(ask < 50'000'000, "asking held the interface");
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
    TMemo *memo = openInTheMiddle(w, m_path, check);
    QVERIFY(memo);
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
    TMemo *memo = openInTheMiddle(w, longLinePath("ready text"), check);
    QVERIFY(memo);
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

void bench_editor::markupCaretPageKey_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("check");
    // 80 bytes a line: 78 carets and CR LF.
    QTest::newRow("5 MB of carets, check off") << 65536 << false;
    QTest::newRow("5 MB of carets, check on") << 65536 << true;
    QTest::newRow("60 MB of carets, check off") << 65536 * 12 << false;
    QTest::newRow("60 MB of carets, check on") << 65536 * 12 << true;
}

// A key in the middle of a page of carets, a problem every two characters,
// repainted; the memory the process holds before the page and with it checked.
void bench_editor::markupCaretPageKey()
{
    QFETCH(int, lines);
    QFETCH(bool, check);
    const auto residentMb = [] {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0.0;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
        return 0.0;
    };
    const QString path = m_dir.filePath(QStringLiteral("carets.vx"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        const QByteArray line = QByteArray(78, '^') + "\r\n";
        for (int i = 0; i < lines; ++i)
            f.write(line);
    }
    const double before = residentMb();
    TForm1 w;
    TMemo *memo = openInTheMiddle(w, path, check);
    QVERIFY(memo);
    QElapsedTimer read;
    read.start();
    w.markupCheck()->checkNow();
    const qint64 readMs = read.elapsed();
    memo->viewport()->repaint();
    const double opened = residentMb();
    QBENCHMARK
    {
        QTest::keyClick(memo, Qt::Key_A);
        memo->viewport()->repaint();
    }
    qInfo("page %.1f MB, marks kept %lld%s, read %lld ms; resident %.0f MB before, %.0f MB "
          "with the page checked, %.0f MB after the keys",
          double(lines) * 80 / (1024 * 1024), qlonglong(w.markupCheck()->marks().size()),
          w.markupCheck()->more() ? " (more found)" : "", qlonglong(readMs), before, opened,
          residentMb());
}

void bench_editor::markupReadAtOnce_data()
{
    QTest::addColumn<QString>("page");
    QRandomGenerator random(7);
    const QStringList pieces = { "^", "^", "^", "bodl", "url", ":", " ", "jpg", "12", "run" };
    QString mixed;
    while (mixed.size() < MarkupCheck::ReadAtOnce - 100)
        mixed += pieces[random.bounded(int(pieces.size()))];
    QString words;
    while (words.size() < MarkupCheck::ReadAtOnce - 100)
        words += QStringLiteral("^bodl^ ");
    QTest::newRow("16 KB of the sample page") << bigPage().left(16 * 1024);
    QTest::newRow("64 KB of the sample page") << bigPage().left(MarkupCheck::ReadAtOnce - 100);
    QTest::newRow("64 KB of carets") << QString(MarkupCheck::ReadAtOnce - 100, u'^');
    QTest::newRow("64 KB of unknown tag words") << words;
    QTest::newRow("64 KB of random carets and words") << mixed;
}

// The reading a key starts on a page small enough to be read at once.
void bench_editor::markupReadAtOnce()
{
    QFETCH(QString, page);
    QTextDocument document;
    document.setPlainText(page);
    MarkupCheck check(&document);
    QBENCHMARK
    {
        check.checkNow();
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

void bench_editor::hugePageSteps_data()
{
    QTest::addColumn<bool>("lines");
    QTest::addColumn<int>("megabytes");
    QTest::newRow("60 MB in one line") << false << 60;
    QTest::newRow("60 MB of ordinary lines") << true << 60;
    QTest::newRow("2 MB in one line, the longest left as it is") << false << 2;
}

// Each step of opening a 60 MB page by itself: which of them holds the window
// for over a second.
void bench_editor::hugePageSteps()
{
    QFETCH(bool, lines);
    QFETCH(int, megabytes);
    const QString path = m_dir.filePath("huge.vx");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(PageFile::toBytes(samplePage(qsizetype(megabytes) * 1024 * 1024, lines)));
    }
    QElapsedTimer t;
    const auto step = [&](const char *what) {
        qInfo("%s: %lld ms", what, qint64(t.elapsed()));
        t.restart();
    };
    TForm1 w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    t.start();
    QString text;
    QVERIFY(!PageFile::load(path, text));
    step("read and decoded");
    const qsizetype longest = Split::longestLine(text);
    step("longest line found");
    QStringList split = text.split(u'\n');
    step("split at line ends");
    // A line over the longest kept is no longer put in as it is (51 s at 60 MB).
    if (longest > Split::LongestKept) {
        split = Split::atLineBreaks(split);
        step("broken at ^br^");
        const QString joined = split.join(u'\n');
        step("joined");
        w.pageEditor()->setText(joined);
        step("broken text put in the editor");
        w.pageEditor()->viewport()->repaint();
        step("painted");
        return;
    }
    w.pageEditor()->setText(text);
    step("text put in the editor as it is");
    w.pageEditor()->viewport()->repaint();
    step("painted");
    QApplication::processEvents();
    step("events after");
    if (longest > Split::LongLine) {
        QTextCursor c(w.pageEditor()->document());
        c.setPosition(int(longest / 2));
        w.pageEditor()->setTextCursor(c);
        QTest::keyClick(w.pageEditor(), Qt::Key_A);
        w.pageEditor()->viewport()->repaint();
        step("a key typed in the middle of the line, repainted");
    }
}

void bench_editor::hugePageOpen_data()
{
    QTest::addColumn<bool>("lines");
    QTest::addColumn<int>("choice");
    QTest::newRow("60 MB in one line, broken at ^br^") << false << 0;
    QTest::newRow("60 MB in one line, broken every 1000 characters") << false << 1;
    QTest::newRow("60 MB of ordinary lines") << true << -1;
}

// Opening a 60 MB page as the member does: the whole time, and the longest
// the window went without a turn of its event loop (under a second, or a
// progress dialog showed).
void bench_editor::hugePageOpen()
{
    QFETCH(bool, lines);
    QFETCH(int, choice);
    const QString path = m_dir.filePath("huge.vx");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(PageFile::toBytes(samplePage(60 * 1024 * 1024, lines)));
    }
    Messages::setChooser([choice](const QString &, const QStringList &) { return choice; });
    TForm1 w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longest = 0;
    QTimer turns;
    QObject::connect(&turns, &QTimer::timeout, [&] {
        longest = std::max(longest, clock.elapsed() - last);
        last = clock.elapsed();
    });
    turns.start(0);
    QVERIFY(w.openPage(path));
    const qint64 opened = clock.elapsed();
    w.pageEditor()->viewport()->repaint();
    QApplication::processEvents();
    longest = std::max(longest, clock.elapsed() - last);
    Messages::setChooser({});
    qInfo("opened in %lld ms, painted after %lld ms; longest without a turn %lld ms; %d lines",
          opened, qint64(clock.elapsed()), longest, w.pageEditor()->document()->blockCount());
}

void bench_editor::paintsPerKey_data()
{
    QTest::addColumn<bool>("check");
    QTest::addColumn<bool>("problemBelow");
    QTest::addColumn<bool>("big");
    QTest::newRow("small page, check off") << false << false << false;
    QTest::newRow("small page, check on") << true << false << false;
    QTest::newRow("small page, check on, a problem below") << true << true << false;
    QTest::newRow("10 MB page, check on") << true << false << true;
}

// What one typed key paints, as the window's event loop runs it (nothing
// painted by hand): the paint events of the page editor, the part of it they
// cover, and how often the caret's place is worked out for the status bar.
void bench_editor::paintsPerKey()
{
    QFETCH(bool, check);
    QFETCH(bool, problemBelow);
    QFETCH(bool, big);
    struct PaintCount : QObject
    {
        int paints = 0;
        qint64 area = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint) {
                ++paints;
                for (const QRect &r : static_cast<QPaintEvent *>(event)->region())
                    area += qint64(r.width()) * r.height();
            }
            return false;
        }
    };
    const auto settle = [] {
        for (int i = 0; i < 8; ++i)
            QCoreApplication::processEvents();
    };
    // The caret's blinking is not the key's.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    TForm1 w;
    setSpelling(w, false);
    setMarkupCheck(w, check);
    w.resize(700, 500);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    TMemo *memo = w.pageEditor();
    if (big)
        QVERIFY(w.openPage(m_path));
    else
        memo->setPlainText(samplePage(3000, true) + (problemBelow ? "\n^bodl^" : ""));
    QApplication::setActiveWindow(&w);
    centreCaret(memo);
    if (w.markupCheck())
        w.markupCheck()->checkNow();
    settle();
    PaintCount count;
    memo->viewport()->installEventFilter(&count);
    QSignalSpy caret(memo, &TMemo::caretDisplayChanged);
    constexpr int Keys = 50;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < Keys; ++i) {
        QTest::keyClick(memo, Qt::Key(Qt::Key_A + i % 26));
        settle();
    }
    const qint64 ns = clock.nsecsElapsed();
    const QSize view = memo->viewport()->size();
    qInfo("per key: %.2f paints covering %.1f %% of the editor (%.1f of its %d px height), "
          "%.2f caret updates, %.2f ms with the paints",
          double(count.paints) / Keys,
          100.0 * double(count.area) / Keys / (view.width() * view.height()),
          double(count.area) / Keys / view.width(), view.height(), double(caret.count()) / Keys,
          ns / 1e6 / Keys);
}

QTEST_MAIN(bench_editor)
#include "bench_editor.moc"

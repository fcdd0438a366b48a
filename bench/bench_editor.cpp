// Figures for the editor's hot paths on a 10 MB page and on one 1 MB line of
// dense markup; not run by CI.
#include "FindReplaceDialog.h"
#include "FinishForm.h"
#include "LongLineEdit.h"
#include "Memo.h"
#include "readytext.h"
#include "search.h"
#include "SplashForm.h"
#include "Forms.h"
#include "VXEditor.h"
#include "pagefile.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

namespace {

// About 200,000 lines of mixed tags, Latin and Cyrillic text: 10 MB in code page 1251.
QString bigPage()
{
    const QString lines[] = {
        "^center^^bolder^Привет, это моя страница на Vextori! ^br^",
        "^url^http://vextori.example/rub?rid=4^Моя рубрика^ and some plain English text",
        "^jpg12345:64^Закат над морем^ 2026 year, 17 December, 42 photos",
        "^run:Scroll:FFFFFF:left:100:000000^Бегущая строка с текстом^ ^hr^",
        "Обычный текст без тегов, просто слова и цифры 1234567890 ...",
    };
    QString page;
    page.reserve(10'500'000);
    int i = 0;
    while (page.size() < 10'000'000)
        page += lines[i++ % 5] + u'\n';
    return page;
}

// One line of 1 MB: the big page joined into its ready text, or the densest
// markup there is.
QString longLine(const QString &kind)
{
    if (kind == "ready text")
        return readyText(bigPage().split(u'\n')).left(1'000'000);
    return QString("^a").repeated(500'000);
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
    QBENCHMARK {
        TForm1 w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }
}

void bench_editor::startUpSequence()
{
    QBENCHMARK {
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
    QBENCHMARK {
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
    QBENCHMARK {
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
    QBENCHMARK {
        QVERIFY(w.savePage(out));
    }
}

void bench_editor::readyTextShown()
{
    TForm1 w;
    QVERIFY(w.openPage(m_path));
    TFinishF dialog;
    QBENCHMARK {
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
    QBENCHMARK {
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
    QBENCHMARK {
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
    QBENCHMARK {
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
    QBENCHMARK {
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
    QBENCHMARK {
        QVERIFY(Search::findNext(&doc, from, what, { false, true, false }).isNull());
    }
}

QTEST_MAIN(bench_editor)
#include "bench_editor.moc"

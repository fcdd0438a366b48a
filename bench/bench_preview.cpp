// Figures for the page preview: the rendering function on pages of growing
// size, and a typed key with the preview on; not run by CI.
#include "Memo.h"
#include "PreviewPane.h"
#include "VXEditor.h"
#include "WebBrowser.h"
#include "preview.h"
#include "samplepage.h"

#include <QAction>
#include <QSignalSpy>
#include <QtTest>

#include <ctime>

class bench_preview : public QObject
{
    Q_OBJECT
private slots:
    void render_data();
    void render();
    void renderInThePane();
    void typeOneCharacter_data();
    void typeOneCharacter();
};

namespace {

double cpuMs()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

} // namespace

void bench_preview::render_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::newRow("16 KB") << qsizetype(16 * 1024);
    QTest::newRow("64 KB") << qsizetype(64 * 1024);
    QTest::newRow("256 KB") << qsizetype(256 * 1024);
    QTest::newRow("1 MB, its first 256 KB shown") << qsizetype(1024 * 1024);
}

void bench_preview::render()
{
    QFETCH(qsizetype, size);
    const QString page = samplePage(size, false);
    Preview::Options options;
    options.imageStore = QStringLiteral("http://img.vextori.example");
    options.htmlBudget = qsizetype(1) << 30; // the page's size alone decides
    QString html;
    QBENCHMARK
    {
        html = Preview::render(page, options);
    }
    QVERIFY(html.size() > page.size() / 2);

    // The machine is shared: the thread's own CPU time says what the function costs.
    const int runs = 20;
    const double start = cpuMs();
    for (int i = 0; i < runs; ++i)
        html = Preview::render(page, options);
    qInfo("CPU time per render: %.2f ms", (cpuMs() - start) / runs);
}

// What the pane does once typing stops: the page's ready text, the document,
// and handing it to the engine.
void bench_preview::renderInThePane()
{
    TForm1 w;
    w.pageEditor()->setPlainText(samplePage(64 * 1024, true));
    PreviewPane *pane = w.findChild<PreviewPane *>("PreviewPane1");
    QSignalSpy loaded(pane->browser(), &WebBrowser::loadFinished);
    w.show();
    w.findChild<QAction *>("Preview1")->trigger();
    QVERIFY(loaded.wait(30000));
    QBENCHMARK
    {
        pane->renderNow();
    }
    const double start = cpuMs();
    for (int i = 0; i < 10; ++i)
        pane->renderNow();
    qInfo("CPU time per render in the pane: %.2f ms", (cpuMs() - start) / 10);
}

void bench_preview::typeOneCharacter_data()
{
    QTest::addColumn<bool>("preview");
    QTest::newRow("preview off") << false;
    QTest::newRow("preview on") << true;
}

// A key in the middle of a 64 KB page; with the preview on, typing only
// restarts its timer.
void bench_preview::typeOneCharacter()
{
    QFETCH(bool, preview);
    TForm1 w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    PreviewPane *pane = w.findChild<PreviewPane *>("PreviewPane1");
    QSignalSpy loaded(pane->browser(), &WebBrowser::loadFinished);
    if (preview)
        w.findChild<QAction *>("Preview1")->trigger();
    TMemo *memo = w.pageEditor();
    memo->setPlainText(samplePage(64 * 1024, true));
    if (preview)
        QVERIFY(loaded.wait(30000));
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
    const double start = cpuMs();
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(memo, Qt::Key_A);
        memo->viewport()->repaint();
    }
    qInfo("CPU time per key: %.2f ms", (cpuMs() - start) / 20);
    QCOMPARE(pane->renderPending(), preview);
}

QTEST_MAIN(bench_preview)
#include "bench_preview.moc"

// Figures for the page preview: the rendering function on pages of growing
// size, and a typed key with the preview on; not run by CI.
#include "MarkupCheck.h"
#include "Memo.h"
#include "PreviewPane.h"
#include "VXEditor.h"
#include "WebBrowser.h"
#include "grammar.h"
#include "preview.h"
#include "samplepage.h"

#include <QAction>
#include <QSignalSpy>
#include <QtTest>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <ctime>

#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

class bench_preview : public QObject
{
    Q_OBJECT
private slots:
    void render_data();
    void render();
    void renderInThePane();
    void typeOneCharacter_data();
    void typeOneCharacter();
    void grammarReadsPerKey_data();
    void grammarReadsPerKey();
    void keyToPixelBesideThePreview();
    void memoryOverManyRenders();
};

namespace {

double cpuMs()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Resident memory of this process and of every process it started (the
// engine's), in MB; with ownOnly, of this process alone.
double residentMb(bool ownOnly = false)
{
    QHash<qint64, qint64> parent;
    QHash<qint64, double> rss;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("PPid:"))
                parent[pid] = line.mid(5).trimmed().toLongLong();
            else if (line.startsWith("VmRSS:"))
                rss[pid] = line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
        }
    }
    const qint64 self = ::getpid();
    double total = 0;
    for (auto it = rss.cbegin(); it != rss.cend(); ++it) {
        for (qint64 p = it.key(); p > 1; p = parent.value(p, 0)) {
            if (ownOnly && it.key() != self)
                break;
            if (p == self) {
                total += it.value();
                break;
            }
        }
    }
    return total;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// The preview on or off, whatever the settings file of an earlier window kept.
void setPreview(TForm1 &w, bool on)
{
    QAction *command = w.findChild<QAction *>("Preview1");
    if (command->isChecked() != on)
        command->trigger();
}

// The caret in the middle of the page.
void caretToTheMiddle(TMemo *memo)
{
    QTextCursor c = memo->textCursor();
    c.setPosition(memo->document()->characterCount() / 2);
    memo->setTextCursor(c);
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
    setPreview(w, true);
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
    setPreview(w, preview);
    TMemo *memo = w.pageEditor();
    memo->setPlainText(samplePage(64 * 1024, true));
    if (preview)
        QVERIFY(loaded.wait(30000));
    memo->setFocus();
    caretToTheMiddle(memo);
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

void bench_preview::grammarReadsPerKey_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<bool>("preview");
    QTest::addColumn<bool>("shared"); // the preview renders from the check's reading
    for (qsizetype size : { qsizetype(16 * 1024), qsizetype(200 * 1024) }) {
        const QByteArray kb = QByteArray::number(size / 1024) + " KB";
        QTest::newRow(kb + ", preview off") << size << false << true;
        QTest::newRow(kb + ", preview on, read again") << size << true << false;
        QTest::newRow(kb + ", preview on, the check's reading") << size << true << true;
    }
}

// How often the grammar reads a text for one typed key, until the check and
// the preview both show the page as it is (spelling off: it reads the lines
// it paints). A 16 KB page is read at once after the key, a 200 KB one on
// another thread once typing pauses.
void bench_preview::grammarReadsPerKey()
{
    QFETCH(qsizetype, size);
    QFETCH(bool, preview);
    QFETCH(bool, shared);
    TForm1 w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    if (auto spelling = w.findChild<QAction *>("CheckSpelling1"); spelling->isChecked())
        spelling->trigger();
    PreviewPane *pane = w.findChild<PreviewPane *>("PreviewPane1");
    if (!shared)
        pane->setMarkupCheck(nullptr); // as it was: the preview reads the page itself
    QSignalSpy loaded(pane->browser(), &WebBrowser::loadFinished);
    setPreview(w, preview);
    TMemo *memo = w.pageEditor();
    memo->setPlainText(samplePage(size, true));
    if (preview)
        QVERIFY(loaded.wait(30000));
    memo->setFocus();
    caretToTheMiddle(memo);
    QTest::qWait(1000);
    const int keys = 10;
    QSignalSpy rendered(pane, &PreviewPane::rendered);
    const quint64 before = Grammar::readCount();
    const double start = cpuMs();
    for (int i = 0; i < keys; ++i) {
        QTest::keyClick(memo, Qt::Key_A);
        // Time enough for the check's pause and reading and for the preview's render.
        QTest::qWait(1000);
        QVERIFY(!w.markupCheck()->readingPending() && !pane->renderPending());
    }
    qInfo("grammar reads per key: %.1f, this thread's CPU time per key: %.2f ms, renders: %d",
          double(Grammar::readCount() - before) / keys, (cpuMs() - start) / keys,
          int(rendered.count()));
    QCOMPARE(rendered.count(), preview ? keys : 0);
}

// From a key the X server delivers to the moment the pixels beside the caret
// change on the screen, with the preview off and on, on a small page: two
// windows, rounds of keys in each in turn, so that the load of a shared
// machine falls on both alike. Needs a real X server (xvfb-run).
void bench_preview::keyToPixelBesideThePreview()
{
    if (QGuiApplication::platformName() != u"xcb")
        QSKIP("needs an X server: xvfb-run -a -s \"-screen 0 1280x1024x24\" bench_preview "
              "keyToPixelBesideThePreview");
    Display *display = XOpenDisplay(nullptr);
    QVERIFY(display);
    const KeyCode key = XKeysymToKeycode(display, XK_a);
    std::unique_ptr<TForm1> windows[2];
    for (int on = 0; on < 2; ++on) {
        windows[on] = std::make_unique<TForm1>();
        TForm1 &w = *windows[on];
        w.resize(900, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        PreviewPane *pane = w.findChild<PreviewPane *>("PreviewPane1");
        QSignalSpy loaded(pane->browser(), &WebBrowser::loadFinished);
        w.pageEditor()->setPlainText(samplePage(2 * 1024, true));
        if (on) {
            setPreview(w, true);
            QVERIFY(loaded.wait(30000));
        }
        w.pageEditor()->moveCursor(QTextCursor::End);
    }
    QList<double> ms[2];
    for (int round = 0; round < 20; ++round) {
        const int on = round % 2;
        TForm1 &w = *windows[on];
        w.raise();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.pageEditor()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w.pageEditor());
        for (int i = 0; i < 20; ++i) {
            // The pixels where the next letter goes.
            const QPoint at =
                    w.pageEditor()->viewport()->mapTo(&w, w.pageEditor()->cursorRect().topLeft());
            const auto pixels = [&] {
                XImage *image =
                        XGetImage(display, w.winId(), at.x(), at.y(), 12, 14, AllPlanes, ZPixmap);
                const QByteArray bytes(image->data, image->bytes_per_line * image->height);
                XDestroyImage(image);
                return bytes;
            };
            const QByteArray before = pixels();
            QElapsedTimer timer;
            timer.start();
            XTestFakeKeyEvent(display, key, True, 0);
            XTestFakeKeyEvent(display, key, False, 0);
            XFlush(display);
            while (pixels() == before && timer.elapsed() < 2000)
                QCoreApplication::processEvents();
            ms[on] << timer.nsecsElapsed() / 1e6;
        }
    }
    XCloseDisplay(display);
    const double off = median(ms[0]), on = median(ms[1]);
    qInfo("key to pixel, median of 200: preview off %.2f ms, on %.2f ms; on/off %.2f", off, on,
          on / off);
    QVERIFY(on <= 1.2 * off);
}

// The preview of a 10 MB page rendered 200 times, a character changed each
// time: the memory of the program and of the engine's processes, before and after.
void bench_preview::memoryOverManyRenders()
{
    TForm1 w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    PreviewPane *pane = w.findChild<PreviewPane *>("PreviewPane1");
    QSignalSpy loaded(pane->browser(), &WebBrowser::loadFinished);
    TMemo *memo = w.pageEditor();
    memo->setPlainText(samplePage(10 * 1024 * 1024, true));
    setPreview(w, true);
    QVERIFY(loaded.wait(30000));
    const auto renderOnce = [&](int i) {
        QTextCursor c(memo->document());
        c.insertText(QString(QChar(u'a' + i % 26)));
        const int before = loaded.count();
        pane->renderNow();
        QTRY_VERIFY_WITH_TIMEOUT(loaded.count() > before, 30000);
    };
    for (int i = 0; i < 10; ++i)
        renderOnce(i);
    const double before = residentMb(), ownBefore = residentMb(true);
    for (int i = 0; i < 200; ++i)
        renderOnce(i);
    const double after = residentMb(), ownAfter = residentMb(true);
    qInfo("resident memory, program and engine: after 10 renders %.0f MB, after 210 renders %.0f "
          "MB; the program alone %.0f and %.0f MB",
          before, after, ownBefore, ownAfter);
    // Half a megabyte a render at most: before, each kept about 1.5.
    QVERIFY2(after - before < 100, "memory grows with the renders");
}

QTEST_MAIN(bench_preview)
#include "bench_preview.moc"

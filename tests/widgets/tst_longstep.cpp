#include "inputbox.h"
#include "longstep.h"
#include "testenv.h"

#include <QPlainTextDocumentLayout>
#include <QPointer>
#include <QProgressDialog>
#include <QSemaphore>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <QtTest>

#include <atomic>

class tst_longstep : public QObject
{
    Q_OBJECT
private slots:
    void init() { LongStep::setShownAfterMs(0); }
    void backgroundStep_data();
    void backgroundStep();
    void stoppableStep_data();
    void stoppableStep();
    void cancelBetweenStepsHolds();
    void textInPiecesAtLineEnds();
};

void tst_longstep::backgroundStep_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("runs to its end") << false;
    QTest::newRow("cancelled") << true;
}

// The window waits under the dialog, never the step's thread; a cancelled
// step is left to end by itself.
void tst_longstep::backgroundStep()
{
    QFETCH(bool, cancel);
    QWidget window;
    // A page with a long name: its dialog shows the whole title.
    window.setWindowTitle("Дневник за декабрь, черновик.vx - Vextori Dodi Raderi");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto go = std::make_shared<QSemaphore>();
    auto ranOn = std::make_shared<std::atomic<QThread *>>(nullptr);
    auto ended = std::make_shared<std::atomic<bool>>(false);
    QString shownLabel;
    int shownWidth = 0;
    TestEnv::whenModal([&](QWidget *modal) {
        auto dialog = qobject_cast<QProgressDialog *>(modal);
        QVERIFY(dialog);
        shownLabel = dialog->labelText();
        shownWidth = dialog->width();
        if (cancel)
            dialog->cancel();
        else
            go->release();
    });
    const bool done = LongStep::inBackground(&window, "Строки разбиваются...", [=] {
        *ranOn = QThread::currentThread();
        go->tryAcquire(1, 20000);
        *ended = true;
    });
    QCOMPARE(done, !cancel);
    QCOMPARE(shownLabel, "Строки разбиваются...");
    QVERIFY2(shownWidth >= titleWidth(window.windowTitle()),
             qPrintable(QString::number(shownWidth)));
    QVERIFY(ranOn->load() != QThread::currentThread());
    QCOMPARE(ended->load(), !cancel);
    go->release();
    QTRY_VERIFY(ended->load());
}

void tst_longstep::stoppableStep_data()
{
    backgroundStep_data();
}

// A save must not run on unseen: Cancel asks the step to stop and the window
// waits until it has.
void tst_longstep::stoppableStep()
{
    QFETCH(bool, cancel);
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSemaphore go;
    bool ended = false, stopped = false;
    QString shownLabel;
    TestEnv::whenModal([&](QWidget *modal) {
        auto dialog = qobject_cast<QProgressDialog *>(modal);
        QVERIFY(dialog);
        shownLabel = dialog->labelText();
        if (cancel)
            dialog->cancel();
        else
            go.release();
    });
    const bool done = LongStep::stoppable(&window, "Страница записывается...", LongStep::Big + 1,
                                          [&](const std::atomic<bool> &stop) {
                                              while (!stop && !go.tryAcquire(1, 10)) { }
                                              stopped = stop;
                                              ended = true;
                                          });
    QCOMPARE(done, !cancel);
    QCOMPARE(shownLabel, "Страница записывается...");
    QVERIFY(ended); // before the window went on
    QCOMPARE(stopped, cancel);
}

// A task of two steps: a Cancel that lands after the first has ended still
// stops the second, and one dialog shows throughout.
void tst_longstep::cancelBetweenStepsHolds()
{
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const LongStep::Session session(&window);
    QPointer<QProgressDialog> shown;
    TestEnv::whenModal([&](QWidget *modal) { shown = qobject_cast<QProgressDialog *>(modal); });
    QSemaphore go;
    QTimer::singleShot(0, &window, [&] {
        QTRY_VERIFY(shown); // not before the dialog shows
        go.release();
    });
    QVERIFY(LongStep::inBackground(&window, "Страница читается...",
                                   [&] { go.tryAcquire(1, 20000); }));
    // The first step is over; its dialog is still there, and takes the click.
    QVERIFY(shown && shown->isVisible());
    shown->cancel();
    QVERIFY(session.cancelled());
    LongStep::Pieces pieces(&window, "Страница загружается в редактор...", 10);
    QVERIFY(!pieces.done(1));
    QCOMPARE(QApplication::activeModalWidget(), shown);
    QVERIFY(!LongStep::inBackground(&window, "Строки разбиваются...", [] {}));
}

// A text too long to go in at once goes in over the selection piece by
// piece, each piece ending at a line's end (a line cut across two would be
// laid out twice), and one undo takes all of it back.
void tst_longstep::textInPiecesAtLineEnds()
{
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTextDocument page;
    page.setDocumentLayout(new QPlainTextDocumentLayout(&page)); // as in an editor
    page.setPlainText("начало\nконец");
    QString text;
    for (int i = 0; text.size() <= LongStep::TextInPiecesOver; ++i)
        text += QStringLiteral("строка %1 ^br^ и слова после неё\n").arg(i);
    QList<int> pieceStarts;
    connect(&page, &QTextDocument::contentsChange, &page,
            [&](int position, int, int) { pieceStarts.append(position); });
    QTextCursor cursor(&page);
    cursor.setPosition(2);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    QVERIFY(LongStep::insertText(&window, "Вставка...", cursor, text));
    QCOMPARE(page.toPlainText(), "на" + text + "о\nконец");
    QCOMPARE(cursor.position(), 2 + text.size());
    QVERIFY(pieceStarts.size() > 1);
    QCOMPARE(pieceStarts.front(), 2);
    for (qsizetype i = 1; i < pieceStarts.size(); ++i)
        QCOMPARE(page.characterAt(pieceStarts[i] - 1), QChar(QChar::ParagraphSeparator));
    page.undo();
    QCOMPARE(page.toPlainText(), "начало\nконец");
}

QTEST_MAIN(tst_longstep)
#include "tst_longstep.moc"

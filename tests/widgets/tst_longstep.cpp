#include "inputbox.h"
#include "longstep.h"
#include "testenv.h"

#include <QProgressDialog>
#include <QSemaphore>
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

QTEST_MAIN(tst_longstep)
#include "tst_longstep.moc"

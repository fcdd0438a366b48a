/*
 * Starts the real engine with the sandbox decision left to the program. initMain removes the
 * switches that isolate() sets. One test checks the rule for when the sandbox must go, the other
 * loads a page from TestServer while standard error is sent to a file, then compares what was
 * written with the process's effective user.
 */
#include "WebBrowser.h"
#include "messagelog.h"
#include "messages.h"
#include "testenv.h"
#include "testserver.h"
#include "webengine.h"

#include <QSignalSpy>
#include <QtTest>

#include <cstdio>

#include <unistd.h>

// The engine started as the program starts it, with no sandbox switch from outside.
class tst_enginesandbox : public QObject
{
    Q_OBJECT
public:
    // isolate() turns the sandbox off from outside, so its two variables are undone here and only
    // the GPU flag is kept.
    static void initMain()
    {
        TestEnv::isolate();
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    }

private slots:
    void obstacle_data();
    void obstacle();
    void firstPageLoadsWhereverTheProgramRuns();
};

void tst_enginesandbox::obstacle_data()
{
    QTest::addColumn<bool>("root");
    QTest::addColumn<bool>("userNamespaces");
    QTest::addColumn<bool>("sandboxOff");
    QTest::newRow("user with namespaces") << false << true << false;
    QTest::newRow("root") << true << true << true;
    QTest::newRow("user without namespaces") << false << false << true;
}

void tst_enginesandbox::obstacle()
{
    QFETCH(bool, root);
    QFETCH(bool, userNamespaces);
    QFETCH(bool, sandboxOff);
    // A non-empty reason means the sandbox is turned off. The rows expect this for root, and for a
    // user without namespaces, but not for a user with them.
    QCOMPARE(!WebEngine::sandboxObstacle(root, userNamespaces).isEmpty(), sandboxOff);
}

void tst_enginesandbox::firstPageLoadsWhereverTheProgramRuns()
{
    QStringList messages;
    TestEnv::recordMessages(messages);
    TestServer server;
    server.setPage("/a.html", "<html><body>a</body></html>");

    // What the program writes on standard error while the engine starts.
    QTemporaryFile err;
    QVERIFY(err.open());
    // Buffered output is flushed first so that it does not land in the file; the original
    // descriptor 2 is kept for restoring.
    std::fflush(stderr);
    const int saved = ::dup(2);
    ::dup2(err.handle(), 2);
    WebBrowser browser;
    QSignalSpy loaded(&browser, &WebBrowser::loadFinished);
    browser.show();
    browser.navigate(server.address() + "/a.html");
    // Flushing again before restoring puts everything written while the engine started into the
    // file.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);

    // As root the engine would otherwise end this process here.
    QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 30000);
    // The first argument of loadFinished tells whether the load succeeded.
    QVERIFY(loaded.first().at(0).toBool());
    QVERIFY(err.seek(0));
    const QString written = QString::fromLocal8Bit(err.readAll());
    const QString line =
            "tst_enginesandbox: running as root: the browser engine runs without its sandbox\n";
    // With an effective user id of 0 the exact note must be present; any other user must see no
    // word "sandbox" at all.
    if (::geteuid() == 0)
        QVERIFY2(written.contains(line), qPrintable(written));
    else
        QVERIFY(!written.contains("sandbox"));
    // The root note goes only to standard error and never through the message handler.
    QVERIFY(messages.isEmpty());
    Messages::setHandler({});
}

QTEST_MAIN(tst_enginesandbox)
#include "tst_enginesandbox.moc"

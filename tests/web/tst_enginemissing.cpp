/*
 * Checks the browser with its engine module missing: module lookup points at an empty folder, two
 * browsers are driven through every navigation call, and the test expects exactly one recorded
 * message naming the module and the folder, no engine, no URL and no child widgets.
 */
#include "WebBrowser.h"
#include "messagelog.h"
#include "messages.h"
#include "testenv.h"
#include "webengine.h"

#include <QTemporaryDir>
#include <QtTest>

// Without its engine module the program goes on: the reason is shown once and
// every browser stays an empty area.
class tst_enginemissing : public QObject
{
    Q_OBJECT
public:
    static void initMain() { TestEnv::isolate(); }

private slots:
    void missingModuleShownOnce();
};

void tst_enginemissing::missingModuleShownOnce()
{
    QStringList messages;
    TestEnv::recordMessages(messages);
    QTemporaryDir empty;
    // An empty folder leaves nothing to load, so the first navigate must fail to find the module.
    WebEngine::setModuleFolders({ empty.path() });

    WebBrowser first, second;
    first.show();
    second.show();
    first.navigate("http://127.0.0.1:9/");
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().contains("vxwebengine"));
    QVERIFY(messages.first().contains(empty.path()));

    second.navigate("http://127.0.0.1:9/");
    second.start();
    first.reload();
    first.stop();
    QVERIFY(!first.goBack());
    QVERIFY(!second.goForward());
    // Several more calls on both browsers leave the count at one, so the failure is reported only
    // once.
    QCOMPARE(messages.size(), 1);
    for (WebBrowser *b : { &first, &second }) {
        QVERIFY(!b->engineStarted());
        QCOMPARE(b->url(), QUrl());
        QVERIFY(b->findChildren<QWidget *>().isEmpty());
    }
    QVERIFY(!WebBrowser::engineLoaded());
    // Drops the handler, because it writes into the local list that goes away when this function
    // returns.
    Messages::setHandler({});
}

QTEST_MAIN(tst_enginemissing)
#include "tst_enginemissing.moc"

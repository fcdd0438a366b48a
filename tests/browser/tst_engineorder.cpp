#include "BrowserPane.h"
#include "ImageForm.h"
#include "Memo.h"
#include "WebBrowser.h"
#include "messagelog.h"
#include "messages.h"
#include "pagearea.h"
#include "pagetarget.h"
#include "testenv.h"
#include "testserver.h"

#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

// The engine first needed by the image dialog's preview, then by the pane:
// started late from the dialog, it serves the pane as well.
class tst_engineorder : public QObject
{
    Q_OBJECT
public:
    static void initMain() { TestEnv::isolate(); }

private slots:
    void previewFirstThenPane();
};

void tst_engineorder::previewFirstThenPane()
{
    QStringList messages;
    TestEnv::recordMessages(messages);
    TestServer server;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG");
    server.setPage("/origin/0000001234/origin.jpg", jpeg, "image/jpeg");
    server.setPage("/red.html", "<html><body style='background:#ff0000'></body></html>");
    qputenv("VX_IMAGE_STORE", server.address().toLatin1());
    qputenv("VX_SITE_ADDRESS", server.address().toLatin1());

    // A pane that exists but is not on screen needs no engine.
    BrowserPane pane;
    pane.resize(600, 400);
    pane.browser()->navigate(server.address() + "/red.html");
    QVERIFY(!WebBrowser::engineLoaded());
    QVERIFY(!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));

    TMemo page;
    TImageF dialog(into(&page));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *preview = dialog.findChild<WebBrowser *>("WebBrowser1");
    QSignalSpy previewed(preview, &WebBrowser::loadFinished);
    QTest::keyClicks(dialog.findChild<QLineEdit *>("EditID"), "1234");
    QTRY_COMPARE_WITH_TIMEOUT(previewed.count(), 1, 30000);
    QVERIFY(previewed.first().at(0).toBool());
    QVERIFY(WebBrowser::engineLoaded());
    QVERIFY(!pane.browser()->engineStarted());

    // Shown, the pane begins the address it was given and renders the page.
    QSignalSpy loaded(pane.browser(), &WebBrowser::loadFinished);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 30000);
    QVERIFY(loaded.first().at(0).toBool());
    QWidget *area = pageArea(pane.browser());
    QVERIFY(area);
    QTRY_COMPARE_WITH_TIMEOUT(
            area->grab().toImage().pixelColor(area->width() / 2, area->height() / 2),
            QColor(Qt::red), 10000);
    QCOMPARE(server.requests().filter(".html"), QStringList("/red.html"));
    QVERIFY(messages.isEmpty());
    Messages::setHandler({});
}

QTEST_MAIN(tst_engineorder)
#include "tst_engineorder.moc"

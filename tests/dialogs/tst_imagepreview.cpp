#include "ImageForm.h"
#include "Memo.h"
#include "WebBrowser.h"
#include "pagetarget.h"
#include "testenv.h"

#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

// A picture store on the loopback address that records what it is asked for.
class PictureStore : public QObject
{
public:
    PictureStore()
    {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QBuffer buffer(&m_jpeg);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "JPG");
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, this, [this, s] { answer(s); });
        });
        m_server.listen(QHostAddress::LocalHost);
    }

    QString address() const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
    }
    QStringList pictures() const { return m_pictures; }
    QStringList others() const { return m_others; }
    // A store that answers a picture's address with a page: scripts, beacons, forms.
    void setHostile(bool on) { m_hostile = on; }

private:
    void answer(QTcpSocket *s)
    {
        QByteArray &request = m_pending[s];
        request += s->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QString path = QString::fromLatin1(request.split(' ').value(1));
        if (path.startsWith("/origin/"))
            m_pictures << path;
        else if (path != "/favicon.ico")
            m_others << path;
        const QByteArray page =
                "<html><body><script>fetch('/beacon-fetch');location.href='/moved'</script>"
                "<img src='/beacon-img'><iframe src='/beacon-frame'></iframe>"
                "<meta http-equiv='refresh' content='0;url=/beacon-refresh'>"
                "<form action='/beacon-form' method='post'><input name=a value=b></form>"
                "<script>document.forms[0].submit()</script></body></html>";
        const bool hostile = m_hostile && path.endsWith(".jpg");
        const QByteArray body = hostile ? page : path.endsWith(".jpg") ? m_jpeg : QByteArray();
        s->write("HTTP/1.1 " + QByteArray(body.isEmpty() ? "404 Not Found" : "200 OK")
                 + "\r\nContent-Type: " + (hostile ? "text/html" : "image/jpeg")
                 + "\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size())
                 + "\r\n\r\n" + body);
        s->disconnectFromHost();
        m_pending.remove(s);
    }

    QTcpServer m_server;
    QByteArray m_jpeg;
    QStringList m_pictures;
    QStringList m_others;
    bool m_hostile = false;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

class tst_imagepreview : public QObject
{
    Q_OBJECT
public:
    static void initMain() { TestEnv::isolate(); }

private slots:
    void previewFollowsTheId();
    void aPageFromTheStoreDoesNothing();
    void idsTypedWhileTheEngineStartsAllLoad();
};

void tst_imagepreview::previewFollowsTheId()
{
    PictureStore store;
    qputenv("VX_IMAGE_STORE", store.address().toLatin1());
    TMemo page;
    TImageF dialog(into(&page));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *browser = dialog.findChild<WebBrowser *>("WebBrowser1");
    auto *id = dialog.findChild<QLineEdit *>("EditID");
    auto *usePreview = dialog.findChild<QCheckBox *>("CheckBox1");
    QSignalSpy loaded(browser, &WebBrowser::loadFinished);

    // Three characters load nothing; the engine has not even started.
    QTest::keyClicks(id, "123");
    QVERIFY(!browser->engineStarted());

    // Each character from the fourth to the seventh loads the picture once.
    const QString typed = "4567";
    for (int i = 0; i < typed.size(); ++i) {
        QTest::keyClick(id, typed.at(i).toLatin1());
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), i + 1, 30000);
        QVERIFY(loaded.last().at(0).toBool());
    }
    QCOMPARE(store.pictures(),
             QStringList({ "/origin/0000001234/origin.jpg", "/origin/0000012345/origin.jpg",
                           "/origin/0000123456/origin.jpg", "/origin/0001234567/origin.jpg" }));

    // Ten characters are used without zeros; eleven load nothing and the preview stays.
    id->setText("1234567890");
    QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 5, 30000);
    QCOMPARE(store.pictures().last(), "/origin/1234567890/origin.jpg");
    id->setText("12345678901");

    // With the preview off nothing loads, and turning it on loads nothing until
    // the ID changes: the next picture asked for comes straight after the last.
    usePreview->setChecked(false);
    id->setText("5555");
    usePreview->setChecked(true);
    id->setText("55555");
    QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 6, 30000);
    QCOMPARE(store.pictures().mid(4),
             QStringList({ "/origin/1234567890/origin.jpg", "/origin/0000055555/origin.jpg" }));
    QCOMPARE(loaded.count(), 6);
    QCOMPARE(store.others(), QStringList());
}

void tst_imagepreview::aPageFromTheStoreDoesNothing()
{
    PictureStore store;
    store.setHostile(true);
    qputenv("VX_IMAGE_STORE", store.address().toLatin1());
    TMemo page;
    TImageF dialog(into(&page));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *browser = dialog.findChild<WebBrowser *>("WebBrowser1");
    auto *id = dialog.findChild<QLineEdit *>("EditID");
    QSignalSpy loaded(browser, &WebBrowser::loadFinished);

    id->setText("1234");
    QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(store.pictures(), QStringList("/origin/0000001234/origin.jpg"),
                              30000);
    // A later picture, asked for after the page had all the time it needed.
    store.setHostile(false);
    id->setText("12345");
    QTRY_COMPARE_WITH_TIMEOUT(store.pictures().size(), 2, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 2, 30000);
    // The answer was taken as a picture: no script, frame, refresh or form of it ran.
    QCOMPARE(store.others(), QStringList());
}

// The four IDs typed in one go reach the dialog before its page area has
// shown anything: each is shown in turn, none dropped for the next.
void tst_imagepreview::idsTypedWhileTheEngineStartsAllLoad()
{
    PictureStore store;
    qputenv("VX_IMAGE_STORE", store.address().toLatin1());
    TMemo page;
    TImageF dialog(into(&page));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *browser = dialog.findChild<WebBrowser *>("WebBrowser1");
    QSignalSpy loaded(browser, &WebBrowser::loadFinished);
    QTest::keyClicks(dialog.findChild<QLineEdit *>("EditID"), "1234567");
    QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 4, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(store.pictures().size(), 4, 10000);
    QCOMPARE(store.pictures(),
             QStringList({ "/origin/0000001234/origin.jpg", "/origin/0000012345/origin.jpg",
                           "/origin/0000123456/origin.jpg", "/origin/0001234567/origin.jpg" }));
}

QTEST_MAIN(tst_imagepreview)
#include "tst_imagepreview.moc"

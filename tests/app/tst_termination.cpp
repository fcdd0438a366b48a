// The program ended from outside, by a signal or the session manager, as a
// logout, `kill` or Ctrl+C in a terminal end it: the same path as the close
// box, so the options, the settings and the unsaved page are all kept.
#include "ImageForm.h"
#include "Memo.h"
#include "NickForm.h"
#include "OptionsForm.h"
#include "VXApplication.h"
#include "VXEditor.h"
#include "WebBrowser.h"
#include "messagelog.h"
#include "paths.h"
#include "startup.h"
#include "testenv.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QSessionManager>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>

class tst_termination : public QObject
{
    Q_OBJECT
private slots:
    // First: the runs ended by a signal before it leave the engine's start-up
    // ending the next run's loop, in this process of many runs only.
    void endsAfterTheWebViews_data();
    void endsAfterTheWebViews();
    void endsLikeTheCloseBox_data();
    void endsLikeTheCloseBox();

private:
    QStringList m_messages;
};

namespace {

template<typename Form> Form *window(const char *name)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String(name))
            return qobject_cast<Form *>(w);
    }
    return nullptr;
}

#ifdef Q_OS_WIN
// On Windows the end from outside is the session's end; the console's Ctrl+C
// reaches a test under Wine, which has no console, as a debugger's exception.
bool listening()
{
    return true;
}

void endFromOutside(int)
{
    emit qApp->commitDataRequest(*qApp->findChild<QSessionManager *>());
}
#else
bool listening()
{
    struct sigaction current
    {
    };
    ::sigaction(SIGTERM, nullptr, &current);
    return current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN;
}

void endFromOutside(int signal)
{
    ::raise(signal);
}
#endif

} // namespace

void tst_termination::endsLikeTheCloseBox_data()
{
    QTest::addColumn<int>("signal"); // 0: the session manager's end of session
#ifndef Q_OS_WIN
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGINT") << int(SIGINT);
#endif
    QTest::newRow("end of session") << 0;
}

void tst_termination::endsLikeTheCloseBox()
{
    QFETCH(int, signal);
    QSessionManager *session = qApp->findChild<QSessionManager *>();
    if (!signal && !session)
        QSKIP("this build of the toolkit has no session management");
    {
        QSettings store("VX DodiRaderi", "Options");
        store.clear();
    }
    QFile::remove(Paths::settingsFile());
    QDir(Paths::tempFolder()).removeRecursively();
    TestEnv::recordMessages(m_messages);

    // Once the program runs its loop and listens, the page gets unsaved text
    // and the options a login; then the end comes from outside.
    bool sent = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *main = window<TForm1>("TForm1");
        auto *options = window<TOptionsF>("TOptionsF");
        if (sent || !main || !options || !main->isVisible() || !listening())
            return;
        sent = true;
        main->pageEditor()->insertPlainText(QStringLiteral("несохранённый текст"));
        TestEnv::child<QLineEdit>(options, "Edit1")->setText(QStringLiteral("member"));
        if (signal)
            endFromOutside(signal);
        else
            emit qApp->commitDataRequest(*session);
    });
    poll.start(10);
    Startup::run(*static_cast<VXApplication *>(qApp));
    poll.stop();

    QVERIFY(sent);
    QVERIFY(!window<TForm1>("TForm1"));
    QCOMPARE(QSettings("VX DodiRaderi", "Options").value("Program/L"), QVariant("member"));
    QVERIFY(QFileInfo(Paths::settingsFile()).size() > 0);
    const QStringList copies = QDir(Paths::tempFolder()).entryList({ "*.vx" }, QDir::Files);
    QCOMPARE(copies.size(), 1);
    QVERIFY(QString::fromUtf8(TestEnv::readAll(Paths::tempFolder() + u'/' + copies.constFirst()))
                    .contains(QStringLiteral("несохранённый текст")));
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(u'|')));
}

void tst_termination::endsAfterTheWebViews_data()
{
    QTest::addColumn<bool>("bySignal");
    QTest::newRow("Выход") << false;
#ifdef Q_OS_WIN
    QTest::newRow("end of session") << true;
#else
    QTest::newRow("SIGTERM") << true;
#endif
}

// The nick builder and the image dialog have each shown a page and been
// closed; the end then comes at once, whatever windows their page areas left.
void tst_termination::endsAfterTheWebViews()
{
    QFETCH(bool, bySignal);
    {
        QSettings store("VX DodiRaderi", "Options");
        store.clear();
    }
    QFile::remove(Paths::settingsFile());
    TestEnv::recordMessages(m_messages);

    bool sent = false;
    bool hung = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *main = window<TForm1>("TForm1");
        auto *options = window<TOptionsF>("TOptionsF");
        auto *nick = window<TNickF>("TNickF");
        auto *image = window<TImageF>("TImageF");
        if (sent || !main || !options || !nick || !image || !main->isVisible() || !listening())
            return;
        sent = true;
        poll.stop();
        TestEnv::child<QLineEdit>(options, "Edit1")->setText(QStringLiteral("member"));

        // The nick builder shows its page, and its own button closes it.
        auto nickPage = TestEnv::child<WebBrowser>(nick, "WebBrowser1");
        QSignalSpy nickLoaded(nickPage, &WebBrowser::loadFinished);
        main->findChild<QAction *>("Nick1")->trigger();
        QVERIFY(nickLoaded.wait(30000) || !nickLoaded.isEmpty());
        TestEnv::child<QPushButton>(nick, "Button1")->click();
        QVERIFY(!nick->isVisible());

        // The image dialog previews a picture, then is closed.
        auto imagePage = TestEnv::child<WebBrowser>(image, "WebBrowser1");
        QSignalSpy imageLoaded(imagePage, &WebBrowser::loadFinished);
        QTimer::singleShot(0, image, [&] {
            TestEnv::child<QLineEdit>(image, "EditID")->setText(QStringLiteral("1234"));
            QVERIFY(QTest::qWaitFor([&] { return !imageLoaded.isEmpty(); }, 30000));
            image->close();
        });
        main->findChild<QAction *>("Image1")->trigger();
        QVERIFY(!image->isVisible());

        // Were the end ignored, the loop would go on: this ends it and says so.
        QTimer::singleShot(10000, qApp, [&hung] {
            hung = true;
            QCoreApplication::exit(1);
        });
        if (bySignal)
            endFromOutside(SIGTERM);
        else
            main->findChild<QAction *>("close1")->trigger();
    });
    poll.start(10);
    Startup::run(*static_cast<VXApplication *>(qApp));
    poll.stop();

    QVERIFY(sent);
    QVERIFY(!hung);
    QVERIFY(!window<TForm1>("TForm1"));
    QCOMPARE(QSettings("VX DodiRaderi", "Options").value("Program/L"), QVariant("member"));
    QVERIFY(QFileInfo(Paths::settingsFile()).size() > 0);
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(u'|')));
}

int main(int argc, char *argv[])
{
    // An empty language folder: nothing to apply, nothing missing.
    const QString home = TestEnv::isolate();
    QDir().mkpath(home + "/Language");
    Paths::setLanguageFolder(home + "/Language");
    // The site is nowhere: the browser pane's start-up load fails at once.
    qputenv("VX_SITE_ADDRESS", "http://127.0.0.1:9");
    qputenv("VX_IMAGE_STORE", "http://127.0.0.1:9");
    VXApplication app(argc, argv);
    tst_termination test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_termination.moc"

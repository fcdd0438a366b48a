#include "Keyring.h"
#include "OptionsForm.h"
#include "messages.h"
#include "paths.h"
#include "messagelog.h"
#include "testenv.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSettings>
#include <QThread>
#include <QtTest>

#include <signal.h>

// The password in a real keyring: run by keyring-session.sh, which starts
// gnome-keyring-daemon on a private session bus.
class tst_keyring : public QObject
{
    Q_OBJECT
public:
    static void initMain()
    {
        const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        const QString home = TestEnv::isolate();
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
        // An empty language folder: the dialog lists it and applies no file.
        QDir().mkpath(home + "/Language");
        Paths::setLanguageFolder(home + "/Language");
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void readAndWrite();
    void passwordLivesInTheKeyring();
    void plainPasswordIsSealed();
    void keyringThatHangs();
    void exitDoesNotWaitOnAHungKeyring();
    void keyringThatWouldAsk_data();
    void keyringThatWouldAsk();

private:
    bool stopDaemon() const;
    static QVariant stored(const QString &key)
    {
        return QSettings("VX DodiRaderi", "Options").value(key);
    }
    static QString storeFile() { return QSettings("VX DodiRaderi", "Options").fileName(); }

    QStringList m_messages;
    uint m_daemon = 0;
};

void tst_keyring::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"),
             "run through keyring-session.sh");
    auto bus = QDBusConnection::sessionBus().interface();
    QVERIFY(bus);
    const auto pid = bus->servicePid("org.freedesktop.secrets");
    QVERIFY2(pid.isValid(), "no keyring daemon on the bus");
    // Signals go to this one process only, never to a group.
    QVERIFY(pid.value() > 1 && pid.value() != uint(QCoreApplication::applicationPid()));
    m_daemon = pid.value();
}

void tst_keyring::init()
{
    QSettings s("VX DodiRaderi", "Options");
    s.clear();
    s.sync();
    TestEnv::recordMessages(m_messages);
}

void tst_keyring::cleanup()
{
    if (m_daemon)
        ::kill(pid_t(m_daemon), SIGCONT);
    Messages::setHandler({});
}

// Stops the daemon and waits until every thread of it has stopped: the signal
// takes effect a moment after kill() returns.
bool tst_keyring::stopDaemon() const
{
    if (::kill(pid_t(m_daemon), SIGSTOP) != 0)
        return false;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(m_daemon);
    const auto allStopped = [&] {
        for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QByteArray stat = TestEnv::readAll(tasks + u'/' + task + QStringLiteral("/stat"));
            // The state follows the command name in parentheses.
            if (stat.mid(stat.lastIndexOf(')') + 2, 1) != "T")
                return false;
        }
        return true;
    };
    QDeadlineTimer deadline(5000);
    while (!allStopped()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(1);
    }
    return true;
}

void tst_keyring::readAndWrite()
{
    DesktopKeyring keyring("VX DodiRaderi test");
    QVERIFY(keyring.available());
    QCOMPARE(keyring.read("absent").status, Keyring::Status::NotFound);
    QCOMPARE(keyring.write("entry", "пароль").status, Keyring::Status::Ok);
    const auto r = DesktopKeyring("VX DodiRaderi test").read("entry");
    QCOMPARE(r.status, Keyring::Status::Ok);
    QCOMPARE(r.secret, "пароль");
}

void tst_keyring::passwordLivesInTheKeyring()
{
    {
        TOptionsF f(nullptr);
        QCOMPARE(TestEnv::child<QLineEdit>(&f, "Edit2")->text(), QString());
        TestEnv::child<QLineEdit>(&f, "Edit2")->setText("s3cret-in-keyring");
        f.close(); // handed to the keyring as the dialog closes
    }
    QCOMPARE(m_messages, QStringList());
    QVERIFY(!stored("Program/P").isValid()); // the store keeps no copy
    QVERIFY(stored("Program/Images").isValid());
    QCOMPARE(DesktopKeyring("VX DodiRaderi").read("Options/Program/P").secret, "s3cret-in-keyring");
    TOptionsF again(nullptr);
    QCOMPARE(TestEnv::child<QLineEdit>(&again, "Edit2")->text(), "s3cret-in-keyring");
}

void tst_keyring::plainPasswordIsSealed()
{
    {
        QSettings s("VX DodiRaderi", "Options");
        s.setValue("Program/P", "plain-s3cret");
    }
    {
        TOptionsF f(nullptr);
        QCOMPARE(TestEnv::child<QLineEdit>(&f, "Edit2")->text(), "plain-s3cret");
    }
    // Unchanged, it is sealed at the end of the run rather than handed to the keyring then.
    QVERIFY(!TestEnv::readAll(storeFile()).contains("plain-s3cret"));
    QCOMPARE(stored("Program/P").typeId(), QMetaType::QByteArray);
    TOptionsF again(nullptr);
    QCOMPARE(TestEnv::child<QLineEdit>(&again, "Edit2")->text(), "plain-s3cret");
    QCOMPARE(m_messages, QStringList());
}

void tst_keyring::keyringThatHangs()
{
    QCOMPARE(DesktopKeyring("VX DodiRaderi").write("Options/Program/P", "kept").status,
             Keyring::Status::Ok);
    QSettings("VX DodiRaderi", "Options").setValue("Program/PInKeyring", "1"); // as the dialog notes it
    DesktopKeyring keyring("VX DodiRaderi", 1000);
    QVERIFY(keyring.available());
    QVERIFY(stopDaemon());
    QElapsedTimer clock;
    clock.start();
    {
        TOptionsF f(nullptr, nullptr, &keyring);
        QVERIFY(clock.elapsed() < 5000);
        QCOMPARE(TestEnv::child<QLineEdit>(&f, "Edit2")->text(), QString());
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages.first().contains("связка ключей не ответила вовремя"));
    }
    QCOMPARE(::kill(pid_t(m_daemon), SIGCONT), 0);
    // The run that could not read the password did not overwrite it.
    QCOMPARE(DesktopKeyring("VX DodiRaderi").read("Options/Program/P").secret, "kept");
    // A keyring that hangs from the start is passed over: the secret box keeps the password.
    QVERIFY(stopDaemon());
    clock.restart();
    DesktopKeyring hung("VX DodiRaderi", 1000);
    QVERIFY(!hung.available());
    QVERIFY(clock.elapsed() < 5000);
}

// The keyring answered at start and hangs by the end of the run: the end
// does not wait for it, whether the password changed or not.
void tst_keyring::exitDoesNotWaitOnAHungKeyring()
{
    QCOMPARE(DesktopKeyring("VX DodiRaderi").write("Options/Program/P", "kept").status,
             Keyring::Status::Ok);
    for (const bool change : { false, true }) {
        DesktopKeyring keyring("VX DodiRaderi");
        QElapsedTimer clock;
        {
            TOptionsF f(nullptr, nullptr, &keyring);
            QCOMPARE(TestEnv::child<QLineEdit>(&f, "Edit2")->text(), "kept");
            if (change)
                TestEnv::child<QLineEdit>(&f, "Edit2")->setText("changed");
            QVERIFY(stopDaemon());
            clock.start();
        }
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(::kill(pid_t(m_daemon), SIGCONT), 0);
        QCOMPARE(m_messages, QStringList());
        // A changed password was sealed beside the options, the keyring's copy left alone.
        QCOMPARE(stored("Program/P").isValid(), change);
    }
    QCOMPARE(DesktopKeyring("VX DodiRaderi").read("Options/Program/P").secret, "kept");
}

void tst_keyring::keyringThatWouldAsk_data()
{
    QTest::addColumn<bool>("locked");
    QTest::newRow("no default keyring") << false;
    QTest::newRow("locked") << true; // last: only a prompt could unlock it again
}

// A keyring that could only answer through a prompt (making a first keyring,
// unlocking one) counts as absent: no prompt comes up, nothing waits, and the
// secret box keeps the password.
void tst_keyring::keyringThatWouldAsk()
{
    QFETCH(bool, locked);
    auto bus = QDBusConnection::sessionBus();
    const QString service = "org.freedesktop.secrets";
    const QString path = "/org/freedesktop/secrets";
    const QString iface = "org.freedesktop.Secret.Service";
    QDBusMessage alias = QDBusMessage::createMethodCall(service, path, iface, "ReadAlias");
    alias << QString("default");
    const QDBusMessage reply = bus.call(alias);
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    const auto login = qvariant_cast<QDBusObjectPath>(reply.arguments().value(0));
    QVERIFY(login.path() != "/");
    QDBusMessage change = locked
            ? QDBusMessage::createMethodCall(service, path, iface, "Lock")
                    << QVariant::fromValue(QList<QDBusObjectPath>({ login }))
            : QDBusMessage::createMethodCall(service, path, iface, "SetAlias")
                    << QString("default") << QVariant::fromValue(QDBusObjectPath("/"));
    QCOMPARE(bus.call(change).type(), QDBusMessage::ReplyMessage);

    QElapsedTimer clock;
    clock.start();
    DesktopKeyring keyring("VX DodiRaderi");
    QVERIFY(!keyring.available());
    QVERIFY(clock.elapsed() < 2000);
    {
        TOptionsF f(nullptr, nullptr, &keyring);
        TestEnv::whenModal([&](QWidget *dialog) {
            TestEnv::child<QLineEdit>(&f, "Edit2")->setText("typed");
            clock.restart();
            dialog->close();
        });
        f.exec();
        QVERIFY(clock.elapsed() < 1000);
        clock.restart();
    }
    QVERIFY(clock.elapsed() < 1000);
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(stored("Program/P").typeId(), QMetaType::QByteArray);
    TOptionsF again(nullptr, nullptr, &keyring);
    QCOMPARE(TestEnv::child<QLineEdit>(&again, "Edit2")->text(), "typed");

    if (!locked) {
        QDBusMessage restore = QDBusMessage::createMethodCall(service, path, iface, "SetAlias");
        restore << QString("default") << QVariant::fromValue(login);
        QCOMPARE(bus.call(restore).type(), QDBusMessage::ReplyMessage);
    }
}

QTEST_MAIN(tst_keyring)
#include "tst_keyring.moc"

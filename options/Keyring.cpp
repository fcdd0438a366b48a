#include "Keyring.h"

#include "catalogue.h"

#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>
#endif

namespace {

// Starts `job` and waits for it at most `timeoutMs`. A job that does not finish
// in time is left to finish (and delete itself) on its own.
Keyring::Result run(QKeychain::Job *job, int timeoutMs)
{
    Keyring::Result result;
    result.error = Catalogue::text("KeyringTimeout");
    QEventLoop loop;
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job *done) {
        finished = true;
        switch (done->error()) {
        case QKeychain::NoError:
            result.status = Keyring::Status::Ok;
            result.error.clear();
            if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(done))
                result.secret = read->textData();
            break;
        case QKeychain::EntryNotFound:
            result.status = Keyring::Status::NotFound;
            result.error.clear();
            break;
        default:
            result.status = Keyring::Status::Failed;
            result.error = done->errorString();
            break;
        }
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->setAutoDelete(true);
    job->start();
    // Windows still paint meanwhile, but no click or key re-enters the program.
    if (!finished) // a job may finish inside start()
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return result;
}

} // namespace

DesktopKeyring::DesktopKeyring(QString service, int timeoutMs)
    : m_service(std::move(service)), m_timeoutMs(timeoutMs)
{
}

bool DesktopKeyring::available()
{
    if (!m_available) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
        // QtKeychain speaks to the Secret Service here; it answers when the
        // session bus has it running or can start it. Without a session bus of
        // the user's own, none is launched for us: that would be a private bus
        // whose keyring no one unlocks, and start-up would wait for it.
        const QString runtimeBus = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus");
        const bool sessionBus = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")
                || (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR") && QFileInfo::exists(runtimeBus));
        bool answers = false;
        QDBusConnection bus = sessionBus ? QDBusConnection::sessionBus()
                                         : QDBusConnection(QStringLiteral("none"));
        const QString secrets = QStringLiteral("org.freedesktop.secrets");
        QDBusConnectionInterface *names = bus.isConnected() ? bus.interface() : nullptr;
        // Ask the bus first, which answers at once; only a service that runs or
        // can be started is asked further.
        if (names
            && (names->isServiceRegistered(secrets).value()
                || names->activatableServiceNames().value().contains(secrets))) {
            // Starting the service on demand takes a moment; a hung one is not waited for long.
            const int timeout = qMin(m_timeoutMs, 2000);
            // Entries go to the default keyring. Without one, the first write
            // asks the user to make one; a locked one asks to be unlocked.
            // Neither prompt may come up for the program's own options.
            auto alias = QDBusMessage::createMethodCall(
                    secrets, QStringLiteral("/org/freedesktop/secrets"),
                    QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("ReadAlias"));
            const QDBusMessage reply =
                    bus.call(alias << QStringLiteral("default"), QDBus::BlockWithGui, timeout);
            const QString collection =
                    reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
                    ? qvariant_cast<QDBusObjectPath>(reply.arguments().constFirst()).path()
                    : QString();
            if (!collection.isEmpty() && collection != QLatin1String("/")) {
                auto locked = QDBusMessage::createMethodCall(
                        secrets, collection, QStringLiteral("org.freedesktop.DBus.Properties"),
                        QStringLiteral("Get"));
                const QDBusMessage state =
                        bus.call(locked << QStringLiteral("org.freedesktop.Secret.Collection")
                                        << QStringLiteral("Locked"),
                                 QDBus::BlockWithGui, timeout);
                answers = state.type() == QDBusMessage::ReplyMessage && !state.arguments().isEmpty()
                        && !qvariant_cast<QDBusVariant>(state.arguments().constFirst())
                                    .variant()
                                    .toBool();
            }
        }
        m_available = answers;
#else
        m_available = true;
#endif
    }
    return *m_available;
}

Keyring::Result DesktopKeyring::read(const QString &key)
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    return run(job, m_timeoutMs);
}

Keyring::Result DesktopKeyring::write(const QString &key, const QString &secret)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(secret);
    return run(job, m_timeoutMs);
}

#pragma once

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace TestEnv {

// Points the configuration, cache and data folders at a private temporary
// folder; call from initMain(), before the application object exists.
inline QString isolate()
{
    static QTemporaryDir home;
    for (const char *var : { "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME" }) {
        const QString dir = home.path() + u'/' + QString::fromLatin1(var).toLower();
        QDir().mkpath(dir);
        qputenv(var, QFile::encodeName(dir));
    }
#ifdef Q_OS_WIN
    // The application data folder as the session names it; the options'
    // registry key is cleared where the run has a Wine prefix of its own.
    const QString appData = home.path() + QStringLiteral("/appdata");
    QDir().mkpath(appData);
    qputenv("APPDATA", QDir::toNativeSeparators(appData).toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
    if (qEnvironmentVariableIsSet("VX_TEST_WINE_PREFIX"))
        QSettings(QStringLiteral("HKEY_CURRENT_USER\\Software\\VX DodiRaderi"),
                  QSettings::NativeFormat)
                .clear();
#endif
    // No test reaches the desktop's keyring: the session bus points nowhere.
    qputenv("DBUS_SESSION_BUS_ADDRESS", QFile::encodeName("unix:path=" + home.path() + "/no-bus"));
    // The browser engine, where a test starts it, runs headless and, as root, unsandboxed.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
    return home.path();
}

// Runs `act` on the next modal widget that opens, from inside its own loop.
inline void whenModal(std::function<void(QWidget *)> act, int triesLeft = 1000)
{
    QTimer::singleShot(10, qApp, [act, triesLeft] {
        if (QWidget *modal = QApplication::activeModalWidget())
            act(modal);
        else if (triesLeft > 0)
            whenModal(act, triesLeft - 1);
    });
}

// A form's widget by its name; a missing one ends the test run at once.
template<typename T> T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no %s", name);
    return c;
}

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace TestEnv

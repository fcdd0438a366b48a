// Loaded into the installed program by the install test (QT_QPA_GENERIC_PLUGINS):
// reports what the user would see once start-up is over, then ends the program.
// Lines on standard output: "message: <text>" for each message box (closed at
// once), then "title: ", "panel: " and "page: " (line breaks as \n), then the
// messages of the program's end, if any.

#include <QApplication>
#include <QGenericPlugin>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {

void say(const QString &key, const QString &value)
{
    QString line = value;
    line.replace(u'\n', QStringLiteral("\\n"));
    std::fputs((key + QStringLiteral(": ") + line + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

QMainWindow *mainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("TForm1") && w->isVisible())
            return qobject_cast<QMainWindow *>(w);
    }
    return nullptr;
}

class Probe : public QObject
{
public:
    Probe()
    {
        m_timer.setInterval(50);
        connect(&m_timer, &QTimer::timeout, this, &Probe::tick);
        m_timer.start();
    }

private:
    void tick()
    {
        if (++m_ticks > 60 * 20) {
            say(QStringLiteral("probe"), QStringLiteral("timed out"));
            QCoreApplication::exit(3);
            return;
        }
        if (auto box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            say(QStringLiteral("message"), box->text());
            box->done(QMessageBox::Ok);
            return;
        }
        // Start-up's last steps wait for the window to be on the screen.
        QMainWindow *window = mainWindow();
        if (m_reported || m_reportPending || QApplication::activeModalWidget() || !window
            || !window->windowHandle() || !window->windowHandle()->isExposed())
            return;
        // Anything start-up queued for the running loop comes before this.
        m_reportPending = true;
        QMetaObject::invokeMethod(this, &Probe::report, Qt::QueuedConnection);
    }

    void report()
    {
        m_reportPending = false;
        QMainWindow *window = mainWindow();
        if (!window || QApplication::activeModalWidget())
            return; // a message box came up: the next tick answers it first
        // The timer goes on: a message box while the program ends is answered too.
        m_reported = true;
        say(QStringLiteral("title"), window->windowTitle());
        if (auto panel = window->findChild<QLabel *>(QStringLiteral("StatusPanel0")))
            say(QStringLiteral("panel"), panel->text());
        if (auto page = window->findChild<QPlainTextEdit *>(QStringLiteral("Memo1")))
            say(QStringLiteral("page"), page->toPlainText());
        QCoreApplication::quit();
    }

    QTimer m_timer;
    int m_ticks = 0;
    bool m_reportPending = false;
    bool m_reported = false;
};

} // namespace

class ProbePlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "probe.json")
public:
    QObject *create(const QString &, const QString &) override { return new Probe; }
};

#include "probe.moc"

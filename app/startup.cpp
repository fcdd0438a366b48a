#include "startup.h"

#include "Forms.h"
#include "SplashForm.h"
#include "VXApplication.h"
#include "VXEditor.h"
#include "termination.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace Startup {

namespace {

// Runs a step from the event loop once a window is on the screen where the
// window manager put it, so that what the step shows is placed over the
// window; at the latest after two seconds.
class WhenOnScreen : public QObject
{
public:
    WhenOnScreen(QWindow *window, std::function<void()> then)
        : QObject(window), m_then(std::move(then))
    {
        if (window->isExposed())
            QMetaObject::invokeMethod(this, &WhenOnScreen::fire, Qt::QueuedConnection);
        else
            window->installEventFilter(this);
        QTimer::singleShot(2000, this, &WhenOnScreen::fire);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed())
            QMetaObject::invokeMethod(this, &WhenOnScreen::fire, Qt::QueuedConnection);
        return false;
    }

private:
    void fire()
    {
        if (!m_then)
            return;
        const std::function<void()> then = std::move(m_then);
        m_then = nullptr;
        then();
        deleteLater();
    }

    std::function<void()> m_then;
};

} // namespace

int run(VXApplication &app, const QString &file)
{
    auto splash = new TSplashF;
    splash->show();
    splash->repaint();
    Forms forms(splash);
    splash->hide();
    splash->deleteLater();
    TForm1 *main = forms.Form1.get();
    main->show();
    // One after the other: a huge page's progress dialog lets queued calls
    // run, and the offer must not come in the middle of putting the page in.
    QMetaObject::invokeMethod(
            main,
            [main, file] {
                new WhenOnScreen(main->windowHandle(), [main, file] {
                    if (!file.isEmpty())
                        main->openPage(file);
                    main->offerRecovery();
                });
            },
            Qt::QueuedConnection);
    // A signal or the session's end closes the main window like its close box.
    Termination::install([window = QPointer<TForm1>(main)] {
        if (window)
            window->close();
        QCoreApplication::exit(0);
    });
    const int code = app.exec();
    // The loop was left at once: a quit the closing windows asked for is
    // still queued, and would end the next loop run in this process.
    QCoreApplication::removePostedEvents(&app, QEvent::Quit);
    return code;
}

} // namespace Startup

#include "startup.h"

#include "Forms.h"
#include "SplashForm.h"
#include "VXApplication.h"
#include "VXEditor.h"
#include "termination.h"

#include <QPointer>

namespace Startup {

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
                if (!file.isEmpty())
                    main->openPage(file);
                main->offerRecovery();
            },
            Qt::QueuedConnection);
    // A signal or the session's end closes the main window like its close box.
    Termination::install([window = QPointer<TForm1>(main)] {
        if (window)
            window->close();
        QCoreApplication::quit();
    });
    return app.exec();
}

} // namespace Startup

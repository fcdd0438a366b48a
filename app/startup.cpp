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
    if (!file.isEmpty())
        QMetaObject::invokeMethod(main, [main, file] { main->openPage(file); },
                                  Qt::QueuedConnection);
    QMetaObject::invokeMethod(main, &TForm1::offerRecovery, Qt::QueuedConnection);
    // A signal or the session's end closes the main window like its close box.
    Termination::install([window = QPointer<TForm1>(main)] {
        if (window)
            window->close();
        QCoreApplication::quit();
    });
    return app.exec();
}

} // namespace Startup

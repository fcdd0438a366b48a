#include "startup.h"

#include "Forms.h"
#include "SplashForm.h"
#include "VXApplication.h"
#include "VXEditor.h"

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
    return app.exec();
}

} // namespace Startup

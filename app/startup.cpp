#include "startup.h"

#include "FinishForm.h"
#include "SplashForm.h"
#include "VXApplication.h"
#include "VXEditor.h"
#include "forms.h"

namespace Startup {

void createForms(TSplashF *splash)
{
    splash->setProgress(1);
    QApplication::setApplicationName(TForm1::applicationTitle());
    splash->setProgress(5);
    Form1 = new TForm1;
    splash->setProgress(35);
    splash->setProgress(40); // link dialog
    splash->setProgress(45); // image dialog
    splash->setProgress(50); // image dialog with width
    splash->setProgress(55); // image-link dialog
    splash->setProgress(60); // running-line dialog
    splash->setProgress(70); // about dialog
    FinishF = new TFinishF;
    splash->setProgress(80); // line-format dialog to come
    splash->setProgress(90); // nick builder
    splash->setProgress(99); // options dialog
}

void destroyForms()
{
    delete FinishF;
    FinishF = nullptr;
    if (Form1) {
        Form1->FormDestroy();
        delete Form1;
        Form1 = nullptr;
    }
}

int run(VXApplication &app)
{
    auto splash = new TSplashF;
    splash->show();
    splash->repaint();
    createForms(splash);
    splash->hide();
    splash->deleteLater();
    Form1->show();
    Form1->FormShow();
    const int result = app.exec();
    destroyForms();
    return result;
}

} // namespace Startup

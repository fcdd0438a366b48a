#include "startup.h"

#include "AboutForm.h"
#include "BrowserPane.h"
#include "FinishForm.h"
#include "FormatForm.h"
#include "ImageForm.h"
#include "ImageLinkForm.h"
#include "ImageWidthForm.h"
#include "LinkForm.h"
#include "NickForm.h"
#include "OptionsForm.h"
#include "RunLineForm.h"
#include "SplashForm.h"
#include "VXApplication.h"
#include "VXEditor.h"
#include "Memo.h"
#include "forms.h"
#include "termination.h"

#include <QCheckBox>
#include <QLineEdit>

namespace Startup {

void createForms(TSplashF *splash)
{
    splash->setProgress(1);
    QApplication::setApplicationName(TForm1::applicationTitle());
    splash->setProgress(5);
    Form1 = new TForm1;
    splash->setProgress(35);
    TMemo *page = Form1->pageEditor();
    LinkF = new TLinkF(page, Form1);
    splash->setProgress(40);
    ImageF = new TImageF(page, Form1);
    splash->setProgress(45);
    ImageWidthF = new TImageWidthF(page, Form1);
    splash->setProgress(50);
    ImageLinkF = new TImageLinkF(page, Form1);
    splash->setProgress(55);
    RunLineF = new TRunLineF(page, Form1);
    splash->setProgress(60);
    AboutF = new TAboutF(Form1);
    splash->setProgress(70);
    FinishF = new TFinishF(Form1);
    FormatF = new TFormatF(page, Form1);
    splash->setProgress(80);
    NickF = new TNickF(Form1);
    splash->setProgress(90);
    // Last of all: reading the options may switch the main window's browser.
    OptionsF = new TOptionsF(Form1->browser(), Form1);
    // The browser tab and the Help menu read the options at the moment of use.
    const auto account = [] {
        if (!OptionsF)
            return BrowserPane::Account();
        return BrowserPane::Account { OptionsF->Edit1()->text(), OptionsF->Edit2()->text() };
    };
    Form1->browserPane()->setAccountSource(account);
    Form1->setAccountSource(account);
    Form1->browserPane()->setRefreshAtStartSource(
            [] { return OptionsF && OptionsF->CheckBox2()->isChecked(); });
    splash->setProgress(99);
}

namespace {
template<typename Form>
void destroy(Form *&form)
{
    delete form;
    form = nullptr;
}
} // namespace

void destroyForms()
{
    // The last created first; the main window goes last and writes the settings.
    destroy(OptionsF); // writes the options store
    destroy(NickF);
    destroy(FormatF);
    destroy(FinishF);
    destroy(AboutF);
    destroy(RunLineF);
    destroy(ImageLinkF);
    destroy(ImageWidthF);
    destroy(ImageF);
    destroy(LinkF);
    if (Form1)
        Form1->FormDestroy();
    destroy(Form1);
}

int run(VXApplication &app, const QString &file)
{
    auto splash = new TSplashF;
    splash->show();
    splash->repaint();
    createForms(splash);
    splash->hide();
    splash->deleteLater();
    Form1->show();
    Form1->FormShow();
    if (!file.isEmpty())
        QMetaObject::invokeMethod(Form1, [file] { Form1->openPage(file); }, Qt::QueuedConnection);
    // A signal or the session's end closes the main window like its close box.
    Termination::install([] {
        if (Form1)
            Form1->close();
        QCoreApplication::quit();
    });
    const int result = app.exec();
    destroyForms();
    return result;
}

} // namespace Startup

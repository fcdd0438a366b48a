/*
 * Creates the main window first and then each dialog, with the main window as parent. It reports
 * percentages to the splash screen when there is one. Every dialog that inserts text gets the same
 * callback, which forwards the text to the main window's replaceSelection. The main window then
 * gets pointers to all the dialogs, and the account and refresh-at-start settings come from
 * lambdas that read the options dialog at the time of each call. The destructor takes all of these
 * away again.
 */
#include "Forms.h"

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
#include "VXEditor.h"

#include <QApplication>

Forms::Forms(TSplashF *splash)
{
    const auto progress = [splash](int value) {
        // A null splash is allowed, and then every progress call does nothing.
        if (splash)
            splash->setProgress(value);
    };
    progress(1);
    // The application name is set before the main window is constructed.
    QApplication::setApplicationName(TForm1::applicationTitle());
    progress(5);
    Form1 = std::make_unique<TForm1>();
    progress(35);
    TForm1 *main = Form1.get();
    // The raw main pointer stays valid for every dialog, since Form1 is destroyed after all of
    // them.
    const ReplaceSelection page = [main](const QString &text) { main->replaceSelection(text); };
    LinkF = std::make_unique<TLinkF>(page, main);
    progress(40);
    ImageF = std::make_unique<TImageF>(page, main);
    progress(45);
    ImageWidthF = std::make_unique<TImageWidthF>(page, main);
    progress(50);
    ImageLinkF = std::make_unique<TImageLinkF>(page, main);
    progress(55);
    RunLineF = std::make_unique<TRunLineF>(page, main);
    progress(60);
    AboutF = std::make_unique<TAboutF>(main);
    progress(70);
    FinishF = std::make_unique<TFinishF>(main);
    FormatF = std::make_unique<TFormatF>(page, main);
    progress(80);
    NickF = std::make_unique<TNickF>(main);
    progress(90);
    // The options dialog also receives the main window's browser.
    OptionsF = std::make_unique<TOptionsF>(main->browser(), main);

    TForm1::Dialogs dialogs;
    dialogs.link = LinkF.get();
    dialogs.image = ImageF.get();
    dialogs.imageWidth = ImageWidthF.get();
    dialogs.imageLink = ImageLinkF.get();
    dialogs.runLine = RunLineF.get();
    dialogs.format = FormatF.get();
    dialogs.finish = FinishF.get();
    dialogs.about = AboutF.get();
    dialogs.nick = NickF.get();
    dialogs.options = OptionsF.get();
    main->setDialogs(dialogs);

    // The browser tab and the Help menu read the options at the moment of use.
    TOptionsF *options = OptionsF.get();
    // This lambda and the refresh one hold a raw pointer to the options dialog, so they must be
    // cleared before that dialog is destroyed, as the destructor does.
    const auto account = [options] { return options->account(); };
    main->browserPane()->setAccountSource(account);
    main->setAccountSource(account);
    main->browserPane()->setRefreshAtStartSource(
            [options] { return options->refreshBrowserAtStart(); });
    progress(99);
}

Forms::~Forms()
{
    // The main window must not reach a dialog that is already gone.
    if (!Form1)
        return;
    // The destructor body runs before any member is destroyed, so the main window lets go of the
    // dialogs and lambdas while every dialog still exists.
    Form1->setDialogs({});
    Form1->setAccountSource({});
    Form1->browserPane()->setAccountSource({});
    Form1->browserPane()->setRefreshAtStartSource({});
}

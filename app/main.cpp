#include "VXApplication.h"
#include "commandline.h"
#include "fontsetup.h"
#include "formfont.h"
#include "icons.h"
#include "startup.h"

int main(int argc, char *argv[])
{
    // Help and version answer before the application object asks for a display.
    const CommandLine::Request request = CommandLine::parse(CommandLine::arguments(argc, argv));
    if (request.action != CommandLine::Action::Run)
        return CommandLine::answer(request, argc, argv);
    const FontSetup fonts({ FormFont::requested() });
    VXApplication app(argc, argv);
    FontSetup::nameTheDesktopFont();
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(VX_DESKTOP_ID));
    QApplication::setWindowIcon(Icons::application());
    return Startup::run(app, request.file);
}

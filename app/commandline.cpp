/*
 * Turns the process arguments into a Request and, for anything but a plain run, answers on the
 * terminal. parse builds a parser with setUp, which registers help, version, one positional FILE
 * and the toolkit's own options (hidden from the help) so that these parse instead of failing as
 * unknown. parse then settles on the first that applies: a parse error, help, version, too many
 * files, or a run. answer makes a core application only so the program's name is known. For help
 * it first loads the desktop language's messages into the catalogue, then builds a fresh parser so
 * the descriptions come out in that language.
 */
#include "commandline.h"

#include "catalogue.h"
#include "language.h"
#include "paths.h"
#include "processargs.h"
#include "profile.h"
#include "toolkitlanguage.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <cstdio>
#include <cstdlib>

namespace {

// The options QGuiApplication, QApplication and the X11 platform read for
// themselves; the first group takes a value.
constexpr const char *qtValueOptions[] = {
    "platform",
    "platformpluginpath",
    "platformtheme",
    "plugin",
    "qwindowgeometry",
    "qwindowtitle",
    "qwindowicon",
    "geometry",
    "title",
    "icon",
    "session",
    "display",
    "name",
    "visual",
    "style",
    "stylesheet",
    "qmljsdebugger",
};
// These take no value; registering them lets "-reverse" pass the parse instead of being reported
// as an unknown option.
constexpr const char *qtFlagOptions[] = {
    "reverse", "widgetcount", "testability", "nograb", "dograb", "sync",
};

void setUp(QCommandLineParser &parser)
{
    // Qt's options start with one dash and are words, not bundles of letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(Catalogue::text("HelpDescription"));
    parser.addOption(
            { { QStringLiteral("h"), QStringLiteral("help") }, Catalogue::text("HelpHelp") });
    parser.addOption(
            { { QStringLiteral("v"), QStringLiteral("version") }, Catalogue::text("HelpVersion") });
    parser.addPositionalArgument(QStringLiteral("FILE"), Catalogue::text("HelpFile"),
                                 QStringLiteral("[FILE]"));
    // Each is given a value name so the next argument is taken as its value; "-style Fusion" then
    // leaves no stray positional argument to trip the one-file check.
    for (const char *name : qtValueOptions) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : qtFlagOptions) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// The help speaks the language the interface takes at a first start: the
// shipped language file for the desktop's language, the toolkit's own words
// ("Usage:") included.
void speakTheDesktopsLanguage()
{
    // Only the desktop's first preferred language is consulted.
    const QString name = Language::shippedFileFor(QLocale::system().uiLanguages().value(0));
    const auto path = Language::filePath(Paths::languageFolder(), name);
    // With no shipped file the help keeps whatever texts the catalogue already holds.
    if (!path)
        return;
    const Profile::File file(*path);
    ToolkitLanguage::use(Language::locale(file.document()));
    // Only message texts go into the catalogue; the file's other assignments are ignored here.
    for (const Language::Assignment &a : Language::texts(file.document()))
        if (a.property == Language::Property::Message)
            Catalogue::set(a.object, a.text);
}

} // namespace

namespace CommandLine {

QStringList arguments(int argc, char **argv)
{
    return ProcessArgs::arguments(argc, argv);
}

Request parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    setUp(parser);
    Request request;
    // Unknown options or missing values end here with the parser's own error text, before help or
    // version are looked at.
    if (!parser.parse(arguments)) {
        request.action = Action::Fail;
        request.error = parser.errorText();
        return request;
    }
    // Help is checked before version, so giving both prints the help.
    if (parser.isSet(QStringLiteral("help"))) {
        request.action = Action::Help;
        return request;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        request.action = Action::Version;
        return request;
    }
    const QStringList files = parser.positionalArguments();
    // For example "a.vx b.vx" fails.
    if (files.size() > 1) {
        request.action = Action::Fail;
        request.error = QStringLiteral("Only one page file can be opened at a time.");
        return request;
    }
    // The caption and the status bar show the full path, as after "Открыть".
    if (!files.isEmpty() && !files.constFirst().isEmpty())
        request.file = QDir::cleanPath(QFileInfo(files.constFirst()).absoluteFilePath());
    // An empty FILE argument leaves file empty, so no page is opened, the same as giving none.
    return request;
}

QString versionText()
{
    // VX_VERSION must be a string literal, joined to the name at compile time.
    return QStringLiteral("Vextori Dodi Raderi " VX_VERSION);
}

int answer(const Request &request, int &argc, char **argv)
{
    // A core application names the program in the usage line; it needs no display.
    QCoreApplication core(argc, argv);
    switch (request.action) {
    case Action::Help: {
        // Must come before setUp, which reads the descriptions from the catalogue.
        speakTheDesktopsLanguage();
        QCommandLineParser parser;
        setUp(parser);
        ProcessArgs::print(stdout,
                           parser.helpText() + u'\n' + Catalogue::text("HelpManual") + u'\n');
        return EXIT_SUCCESS;
    }
    case Action::Version: ProcessArgs::print(stdout, versionText() + u'\n'); return EXIT_SUCCESS;
    case Action::Fail:
        // The program's file name, stripped of its folders, fills both %1 places.
        ProcessArgs::print(
                stderr,
                QStringLiteral("%1: %2\nTry '%1 --help'.\n")
                        .arg(QFileInfo(QCoreApplication::arguments().value(0)).fileName(),
                             request.error));
        return EXIT_FAILURE;
    // main calls answer only for the other actions; Run prints nothing and reports success.
    case Action::Run: break;
    }
    return EXIT_SUCCESS;
}

} // namespace CommandLine

/*
 * Checks that CommandLine::parse turns the program's arguments into a Request holding an action
 * (Run, Help, Version or Fail), an absolute, cleaned page file and an error text. parse_data lists
 * each case as a row of arguments, expected action and expected file. parse prepends a program
 * name, runs each row, and also requires an error text exactly when the action is Fail.
 * fileNameThatIsNoUtf8 starts at the level main sees: it builds a raw argv, sends it through
 * CommandLine::arguments and parse, and checks that FileName::encode gives back the very bytes
 * that were passed.
 */
#include "commandline.h"
#include "filename.h"

#include <QDir>
#include <QtTest>

using CommandLine::Action;
// QTest columns and QFETCH can hold Action only once it is a declared metatype.
Q_DECLARE_METATYPE(CommandLine::Action)

class tst_commandline : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void fileNameThatIsNoUtf8();
};

void tst_commandline::parse_data()
{
    // Relative names are expected to be resolved against the current directory, so the expected
    // files are built from it.
    const QString here = QDir::currentPath();
    // The Cyrillic letters and the blank check that such names pass through parse unchanged.
    const QString absolute = QDir::rootPath() + "tmp/Мои страницы/a b.vx"; // "C:/..." on Windows
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("file");

    // With no page named, parse still asks to run, with an empty file and no error.
    QTest::newRow("nothing") << QStringList() << Action::Run << "";
    QTest::newRow("relative page made absolute")
            << QStringList{ "page.vx" } << Action::Run << here + "/page.vx";
    QTest::newRow("absolute page") << QStringList{ absolute } << Action::Run << absolute;
    QTest::newRow("dots cleaned") << QStringList{ "sub/../page.vx" } << Action::Run
                                  << here + "/page.vx";
    QTest::newRow("name like an option after --")
            << QStringList{ "--", "-page.vx" } << Action::Run << here + "/-page.vx";
    QTest::newRow("empty argument opens nothing") << QStringList{ "" } << Action::Run << "";
    // Qt's own options are skipped together with their values, so "fusion" is not taken as a
    // second page, which would Fail as in the "two pages" row.
    QTest::newRow("Qt option with value let through")
            << QStringList{ "-style", "fusion", "page.vx" } << Action::Run << here + "/page.vx";
    QTest::newRow("Qt option with equals let through")
            << QStringList{ "-style=fusion", "page.vx" } << Action::Run << here + "/page.vx";
    QTest::newRow("Qt flag let through")
            << QStringList{ "-reverse", "page.vx" } << Action::Run << here + "/page.vx";
    QTest::newRow("--help") << QStringList{ "--help" } << Action::Help << "";
    QTest::newRow("-h") << QStringList{ "-h" } << Action::Help << "";
    // A help or version request carries no file, even when a page is named beside it.
    QTest::newRow("help wins over a page")
            << QStringList{ "page.vx", "--help" } << Action::Help << "";
    QTest::newRow("--version") << QStringList{ "--version" } << Action::Version << "";
    QTest::newRow("-v") << QStringList{ "-v" } << Action::Version << "";
    QTest::newRow("version beside a Qt option")
            << QStringList{ "-platform", "offscreen", "--version" } << Action::Version << "";
    QTest::newRow("unknown option") << QStringList{ "--frobnicate" } << Action::Fail << "";
    // "-hv" is refused as one unknown option rather than read as -h followed by -v.
    QTest::newRow("letters are not bundled") << QStringList{ "-hv" } << Action::Fail << "";
    // A Qt option that needs a value fails when nothing follows it.
    QTest::newRow("Qt option without its value") << QStringList{ "-style" } << Action::Fail << "";
    QTest::newRow("two pages") << QStringList{ "a.vx", "b.vx" } << Action::Fail << "";
}

void tst_commandline::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(QString, file);
    // parse skips the first argument as the program name, as in argv; without this prefix the
    // first test argument would be lost.
    arguments.prepend(QStringLiteral("vextori-dodi-raderi"));
    const CommandLine::Request request = CommandLine::parse(arguments);
    QCOMPARE(request.action, action);
    QCOMPARE(request.file, file);
    // A refusal always says why.
    QCOMPARE(request.error.isEmpty(), action != Action::Fail);
}

// Every byte of the name reaches the file functions as it was typed.
void tst_commandline::fileNameThatIsNoUtf8()
{
#ifdef Q_OS_WIN
    // On Windows the names never arrive as raw bytes, so this case has nothing to test there.
    QSKIP("Windows hands the program its names in UTF-16, read from the wide command line");
#endif
    QByteArray program("vextori-dodi-raderi");
    // These bytes go in untouched; the test only requires that the same bytes come back out of
    // FileName::encode.
    QByteArray file("/tmp/\xF1\xF2\xF0.vx");
    // Like the argv that main receives, the array ends with a null pointer, and the count of 2
    // leaves that null out.
    char *argv[] = { program.data(), file.data(), nullptr };
    const CommandLine::Request request = CommandLine::parse(CommandLine::arguments(2, argv));
    QCOMPARE(request.action, Action::Run);
    // The page's QString must be decodable back to the original bytes, so opening the file reaches
    // the name exactly as given.
    QCOMPARE(FileName::encode(request.file), file);
}

// The parser needs no widgets, so a core application is enough.
QTEST_GUILESS_MAIN(tst_commandline)
#include "tst_commandline.moc"

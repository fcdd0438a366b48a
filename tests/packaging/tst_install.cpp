/*
 * Installs the build once in initTestCase and checks the resulting tree from several sides: which
 * files exist, whether the icon credits and language files came along, whether outside validators
 * accept the desktop entry, MIME and AppStream files, and whether those files name one another
 * consistently. run starts every outside program under a two-minute limit and gathers its output;
 * tool finds validators on PATH. The last tests run the MIME and desktop database updaters over
 * the prefix, then launch the installed program. Rows that need a window load the probe plugin on
 * an offscreen platform, and the expected lines are sought in the output in order.
 */
#include "testenv.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

// Installs the build into a private prefix, as `cmake --install` would for a
// user or the Debian package, and checks what lands there.
class tst_install : public QObject
{
    Q_OBJECT
public:
    static void initMain() { TestEnv::isolate(); }

private slots:
    void initTestCase();
    void installedFiles_data();
    void installedFiles();
    void bundledIconsAreCredited();
    void languageFiles();
    void metadataIsValid_data();
    void metadataIsValid();
    void entryMatchesTheInstall();
    void pageFilesOpenWithTheProgram();
    void installedProgram_data();
    void installedProgram();

private:
    // finished is false when the process outlasts the limit; exitCode stays -1 after a crash or a
    // kill, so it never matches any code a row expects.
    struct Result
    {
        bool finished = false;
        int exitCode = -1;
        QString out;
        QString err;
    };

    static Result run(const QString &program, const QStringList &arguments,
                      const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
                      const QString &folder = QString());
    static QString tool(const QString &name);
    QString installed(const QString &relative) const { return m_prefix.path() + u'/' + relative; }
    static QString id() { return QStringLiteral(VX_DESKTOP_ID); }
    QString desktopFile() const { return installed("share/applications/" + id() + ".desktop"); }
    QString mimeFile() const { return installed("share/mime/packages/" + id() + ".xml"); }
    QString metainfoFile() const { return installed("share/metainfo/" + id() + ".metainfo.xml"); }
    QString iconFile() const
    {
        return installed("share/icons/hicolor/scalable/apps/" + id() + ".svg");
    }
    QMap<QString, QString> desktopEntry() const;
    QString declaredMimeType() const;

    QTemporaryDir m_prefix;
    QTemporaryDir m_pages;
};

tst_install::Result tst_install::run(const QString &program, const QStringList &arguments,
                                     const QProcessEnvironment &env, const QString &folder)
{
    QProcess process;
    process.setProcessEnvironment(env);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    Result result;
    // Two minutes at most; a hung process is killed so the test can go on, and whatever it printed
    // before is still read below.
    result.finished = process.waitForFinished(120000);
    if (!result.finished)
        process.kill();
    // The exit code of a crashed process means nothing, so -1 stands in its place.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QString tst_install::tool(const QString &name)
{
    // Looked up on PATH; an empty result means the tool is absent, and callers turn that into a
    // failure after this warning names it.
    const QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        qWarning("%s is missing; scripts/vx installs it", qPrintable(name));
    return path;
}

QMap<QString, QString> tst_install::desktopEntry() const
{
    QMap<QString, QString> entry;
    const QStringList lines = QString::fromUtf8(TestEnv::readAll(desktopFile())).split(u'\n');
    bool inMainGroup = false;
    // Each line splits at its first '=': "Exec=vx a=b" gives the key Exec and the value "vx a=b",
    // and localized keys such as Name[ru] keep their brackets.
    for (const QString &line : lines) {
        // A group header sets the flag, so lines before any header and lines in any other group
        // are ignored.
        if (line.startsWith(u'['))
            inMainGroup = line == QLatin1String("[Desktop Entry]");
        else if (inMainGroup && line.contains(u'='))
            entry.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
    }
    return entry;
}

QString tst_install::declaredMimeType() const
{
    QXmlStreamReader xml(TestEnv::readAll(mimeFile()));
    // readNextStartElement enters the mime-info root rather than skipping it, so its children are
    // reached; any other element is skipped whole. The first mime-type's type attribute is
    // returned, or an empty string if there is none or the XML cannot be read.
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("mime-type"))
            return xml.attributes().value(QLatin1String("type")).toString();
        if (xml.name() != QLatin1String("mime-info"))
            xml.skipCurrentElement();
    }
    return QString();
}

void tst_install::initTestCase()
{
    QVERIFY(m_prefix.isValid());
    QVERIFY(m_pages.isValid());
    // A failure here ends the whole run, since every other test reads the installed tree.
    const Result r =
            run(QStringLiteral(VX_CMAKE),
                { "--install", QStringLiteral(VX_BUILD_DIR), "--prefix", m_prefix.path() });
    QVERIFY2(r.finished && r.exitCode == 0, qPrintable(r.err));
}

void tst_install::installedFiles_data()
{
    QTest::addColumn<QString>("path");
    // folder says whether the path must be a directory; a file where a folder is expected fails,
    // and so does the reverse.
    QTest::addColumn<bool>("folder");
    QTest::newRow("program") << "bin/vextori-dodi-raderi" << false;
    QTest::newRow("menu entry") << "share/applications/" + id() + ".desktop" << false;
    QTest::newRow("MIME type") << "share/mime/packages/" + id() + ".xml" << false;
    QTest::newRow("icon") << "share/icons/hicolor/scalable/apps/" + id() + ".svg" << false;
    QTest::newRow("icon 16") << "share/icons/hicolor/16x16/apps/" + id() + ".png" << false;
    QTest::newRow("icon 256") << "share/icons/hicolor/256x256/apps/" + id() + ".png" << false;
    QTest::newRow("copyright") << "share/doc/vextori-dodi-raderi/copyright" << false;
    QTest::newRow("change log") << "share/doc/vextori-dodi-raderi/changelog.Debian.gz" << false;
    QTest::newRow("manual page") << "share/man/man1/vextori-dodi-raderi.1.gz" << false;
    QTest::newRow("AppStream metadata") << "share/metainfo/" + id() + ".metainfo.xml" << false;
    QTest::newRow("language folder") << "share/vextori-dodi-raderi/Language" << true;
}

void tst_install::installedFiles()
{
    QFETCH(QString, path);
    QFETCH(bool, folder);
    const QFileInfo info(installed(path));
    QVERIFY2(info.exists(), qPrintable(info.filePath()));
    QCOMPARE(info.isDir(), folder);
    // Only the program under bin has to be executable.
    if (path.startsWith(QLatin1String("bin/")))
        QVERIFY(info.isExecutable());
}

void tst_install::bundledIconsAreCredited()
{
    const QByteArray version =
            TestEnv::readAll(QStringLiteral(VX_SOURCE_DIR "/widgets/icons/VERSION")).trimmed();
    QVERIFY(!version.isEmpty());
    const QByteArray copyright =
            TestEnv::readAll(installed("share/doc/vextori-dodi-raderi/copyright"));
    QVERIFY(copyright.contains("breeze-icon-theme " + version));
    QVERIFY(copyright.contains("License: LGPL-3+"));
}

void tst_install::languageFiles()
{
    const QStringList filter{ QStringLiteral("*.lng") };
    // Both lists are sorted by name, so any missing or extra .lng file breaks the comparison;
    // other files are ignored.
    const QStringList shipped = QDir(QStringLiteral(VX_SOURCE_DIR "/Language"))
                                        .entryList(filter, QDir::Files, QDir::Name);
    const QStringList present = QDir(installed("share/vextori-dodi-raderi/Language"))
                                        .entryList(filter, QDir::Files, QDir::Name);
    QCOMPARE(present, shipped);
}

void tst_install::metadataIsValid_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("silent");
    QTest::newRow("menu entry") << "desktop-file-validate" << QStringList{ desktopFile() } << true;
    QTest::newRow("AppStream metadata")
            << "appstreamcli" << QStringList{ "validate", "--no-net", metainfoFile() } << false;
    QTest::newRow("AppStream install tree")
            << "appstreamcli" << QStringList{ "validate-tree", "--no-net", m_prefix.path() }
            << false;
    QTest::newRow("MIME type XML") << "xmllint" << QStringList{ "--noout", mimeFile() } << true;
    QTest::newRow("AppStream XML") << "xmllint" << QStringList{ "--noout", metainfoFile() } << true;
    QTest::newRow("icon XML") << "xmllint" << QStringList{ "--noout", iconFile() } << true;
}

void tst_install::metadataIsValid()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(bool, silent);
    const QString path = tool(program);
    // A missing validator fails the row instead of letting it pass unchecked.
    QVERIFY(!path.isEmpty());
    const Result r = run(path, arguments);
    const QString said = r.out + r.err;
    QVERIFY2(r.finished && r.exitCode == 0, qPrintable(said));
    // These tools print only what they object to, warnings included.
    if (silent)
        QVERIFY2(said.trimmed().isEmpty(), qPrintable(said));
}

void tst_install::entryMatchesTheInstall()
{
    const QMap<QString, QString> entry = desktopEntry();
    // The %f code lets the desktop pass one file path to the program.
    QCOMPARE(entry.value("Exec"), QStringLiteral("vextori-dodi-raderi %f"));
    QCOMPARE(entry.value("TryExec"), QStringLiteral("vextori-dodi-raderi"));
    QVERIFY(QFileInfo(installed("bin/" + entry.value("TryExec"))).isExecutable());
    // completeBaseName drops only the last suffix, so a dotted id keeps all its parts and must
    // equal Icon exactly.
    QCOMPARE(entry.value("Icon"), QFileInfo(iconFile()).completeBaseName());
    QVERIFY(!declaredMimeType().isEmpty());
    // MimeType is a ';'-separated list; a trailing ';' only adds an empty item, which does not
    // affect the search.
    QVERIFY(entry.value("MimeType").split(u';').contains(declaredMimeType()));
    // The default and the Russian name and comment must all be filled in.
    for (const char *key : { "Name", "Name[ru]", "Comment", "Comment[ru]" })
        QVERIFY2(!entry.value(QLatin1String(key)).isEmpty(), key);

    // The AppStream component launches this very entry.
    const QString metainfo = QString::fromUtf8(TestEnv::readAll(metainfoFile()));
    QVERIFY(metainfo.contains("<id>" + id() + "</id>"));
    QVERIFY(metainfo.contains("<launchable type=\"desktop-id\">" + id() + ".desktop</launchable>"));
    // The media type must be the same type the MIME package declares.
    QVERIFY(metainfo.contains("<mediatype>" + declaredMimeType() + "</mediatype>"));
}

void tst_install::pageFilesOpenWithTheProgram()
{
    // What the Debian triggers run after the package is installed, with the
    // prefix where the desktop looks for it.
    const QString share = installed("share");
    // qputenv changes this process's environment, and run reads the system environment afresh on
    // each call, so the tools see the prefix's share folder first.
    qputenv("XDG_DATA_DIRS",
            QFile::encodeName(share + QStringLiteral(":/usr/local/share:/usr/share")));
    for (const auto &[program, folder] :
         { std::pair{ "update-mime-database", "mime" },
           std::pair{ "update-desktop-database", "applications" } }) {
        const QString path = tool(QLatin1String(program));
        QVERIFY(!path.isEmpty());
        const Result r = run(path, { share + u'/' + QLatin1String(folder) });
        // Any output on standard error fails the test, warnings included.
        QVERIFY2(r.finished && r.exitCode == 0 && r.err.isEmpty(), qPrintable(r.err));
    }

    // The menu database sends the page type to this program.
    const QString cache =
            QString::fromUtf8(TestEnv::readAll(share + "/applications/mimeinfo.cache"));
    // update-desktop-database writes mimeinfo.cache with lines of the form type=desktop-file; the
    // declared type must map to this program's entry.
    QVERIFY2(cache.contains(declaredMimeType() + '=' + id() + ".desktop"), qPrintable(cache));

    // The MIME database names *.vx files, also in upper case, as text pages.
    const QMimeDatabase db;
    // Matching is by extension alone, so the files need not exist; the upper-case name checks that
    // the pattern ignores case.
    for (const char *name : { "page.vx", "PAGE.VX" }) {
        const QMimeType type =
                db.mimeTypeForFile(QLatin1String(name), QMimeDatabase::MatchExtension);
        QCOMPARE(type.name(), declaredMimeType());
        // The declared type must have text/plain as a parent.
        QVERIFY(type.inherits(QStringLiteral("text/plain")));
    }
}

void tst_install::installedProgram_data()
{
    // Pages live in their own temporary folder, which is also the program's working directory.
    const QString dir = m_pages.path();
    // The desktop speaks English (LANGUAGE=en), so the first start chose the English file.
    const QString untitled = QStringLiteral("Untitled.vx");
    // A LANGUAGE=... item in arguments is not passed to the program; installedProgram moves it
    // into the environment.
    QTest::addColumn<QStringList>("arguments");
    // Rows with display false run with no display variables at all, so they must answer without
    // opening a window.
    QTest::addColumn<bool>("display");
    QTest::addColumn<int>("exitCode");
    // Substrings expected, in this order, in standard output and standard error joined together.
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("version without a display")
            << QStringList{ "--version" } << false << 0
            << QStringList{ QStringLiteral("Vextori Dodi Raderi " VX_VERSION) };
    QTest::newRow("help without a display")
            << QStringList{ "--help" } << false << 0
            << QStringList{ "Usage: ", "[FILE]", "--version", "Show the version and exit.",
                            "man vextori-dodi-raderi" };
    // LANGUAGE names the desktop's language; the help follows it.
    QTest::newRow("help in Russian")
            << QStringList{ "--help", "LANGUAGE=ru_RU" } << false << 0
            << QStringList{ "[FILE]", "Редактор страниц", "--version", "Показать версию и выйти.",
                            "Подробнее: man vextori-dodi-raderi" };
    QTest::newRow("help in Ukrainian")
            << QStringList{ "--help", "LANGUAGE=uk_UA" } << false << 0
            << QStringList{ "Редактор сторінок", "--version", "Показати версію й вийти.",
                            "Докладніше: man vextori-dodi-raderi" };
    // Expects exit code 1 and output that names the unknown option and points to --help.
    QTest::newRow("unknown option without a display")
            << QStringList{ "--frobnicate" } << false << 1 << QStringList{ "frobnicate", "--help" };
    // The file's CR LF line end comes back as the two characters backslash and n, since the probe
    // escapes line breaks in what it reports.
    QTest::newRow("page") << QStringList{ dir + "/page.vx" } << true << 0
                          << QStringList{ "title: page.vx - Vextori Dodi Raderi",
                                          "panel: " + dir + "/page.vx",
                                          "page: Привет, ^b^мир^\\n^br^" };
    // A bare file name resolves against the working directory, so the panel shows the full path.
    QTest::newRow("relative page")
            << QStringList{ "page.vx" } << true << 0
            << QStringList{ "title: page.vx - Vextori Dodi Raderi", "panel: " + dir + "/page.vx" };
    // The probe closes the message box, and the program goes on with an empty untitled page;
    // "page: " followed by the probe's line end means the text is empty.
    QTest::newRow("missing page") << QStringList{ dir + "/missing.vx" } << true << 0
                                  << QStringList{ "message: Cannot open file \"" + dir
                                                          + "/missing.vx\". ",
                                                  "title: " + untitled + " - Vextori Dodi Raderi",
                                                  "panel: " + untitled, "page: \n" };
    // A folder passed as a page gets its own reason in the message.
    QTest::newRow("folder for a page")
            << QStringList{ dir } << true << 0
            << QStringList{ "message: Cannot open file \"" + dir + "\". It is a folder.",
                            "title: " + untitled + " - Vextori Dodi Raderi" };
    // With no argument, the program opens the untitled page.
    QTest::newRow("no page") << QStringList() << true << 0
                             << QStringList{ "title: " + untitled + " - Vextori Dodi Raderi" };
}

void tst_install::installedProgram()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, display);
    QFETCH(int, exitCode);
    QFETCH(QStringList, lines);

    // Rewritten before every row, so each row starts from the same page content.
    QVERIFY(TestEnv::writeAll(m_pages.filePath("page.vx"),
                              "\xCF\xF0\xE8\xE2\xE5\xF2, ^b^\xEC\xE8\xF0^\r\n^br^"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Any display the test itself runs under is removed, so only the rows that set the offscreen
    // platform below get one.
    for (const char *var : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        env.remove(QLatin1String(var));
    env.insert("LANGUAGE", "en");
    for (const QString &a : std::as_const(arguments)) {
        if (a.startsWith(QLatin1String("LANGUAGE=")))
            env.insert("LANGUAGE", a.section(u'=', 1));
    }
    // Once copied into LANGUAGE, these items are dropped from the argument list.
    arguments.removeIf([](const QString &a) { return a.startsWith(QLatin1String("LANGUAGE=")); });
    if (display) {
        // The probe reports what the window shows once start-up is over, then ends the program.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QT_PLUGIN_PATH", QStringLiteral(VX_PROBE_DIR));
        // QT_PLUGIN_PATH points at the probe's build folder, and this name loads the probe into
        // the program as a generic plugin.
        env.insert("QT_QPA_GENERIC_PLUGINS", "vxprobe");
    }
    // The working directory is the pages folder, which the relative-page row depends on.
    const Result r = run(installed("bin/vextori-dodi-raderi"), arguments, env, m_pages.path());
    const QString said = r.out + r.err;
    QVERIFY2(r.finished, qPrintable(said));
    QVERIFY2(r.exitCode == exitCode, qPrintable(said));
    // from moves past each match, so the lines must occur in the listed order and one stretch of
    // output cannot serve for two lines; the missing-page row, for example, needs its message
    // before the title.
    qsizetype from = 0;
    for (const QString &line : lines) {
        const qsizetype at = said.indexOf(line, from);
        QVERIFY2(at >= 0, qPrintable(QStringLiteral("\"%1\" missing from:\n%2").arg(line, said)));
        from = at + line.size();
    }
}

// No QApplication is created: the test only drives other processes and uses core classes.
QTEST_GUILESS_MAIN(tst_install)
#include "tst_install.moc"

// Start-up against a bare Qt window and a window with the program's frame, in
// one run under the same X server: the time from starting the process to its
// window being mapped (for the program also to its splash screen), and the
// memory it holds 2 s later; medians of alternating runs. Not run by CI.
//   xvfb-run -a build/bench/bench_startup [runs]   (or on a desktop with a window manager)
#include "mapwatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace {

// One program under test and what its runs gathered: mapMs, rssMb and pssMb get one entry for each
// successful run, and splashMs gets one only when splashTitle is set.
struct Program
{
    QString name;
    QString path;
    QStringList arguments;
    // Text looked for in the title of a mapped window; a window counts once its title contains it.
    QString titlePart;
    QString splashTitle = {}; // a window mapped first, timed on its own
    QList<double> splashMs = {}, mapMs = {}, rssMb = {}, pssMb = {};
    // The highest machine-wide count seen after any run; main subtracts the count taken before the
    // first run.
    int engineProcesses = 0;
};

// A field of /proc/<pid>/<file> in kB, as MB.
double procMb(qint64 pid, const char *file, const char *field)
{
    // Takes the first line that starts with the field, drops the field, and reads the first word
    // as kB: "VmRSS:   51200 kB" gives 51200 / 1024 = 50. A file that cannot be opened, or a
    // missing field, gives 0.
    QFile f(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(file)));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// Processes of the web engine anywhere on the machine.
int engineProcesses()
{
    int count = 0;
    // A /proc entry that has no comm file to open adds nothing; only processes whose command name
    // starts with the engine's name count.
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(entry));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("QtWebEngineProc"))
            ++count;
    }
    return count;
}

bool runOnce(Program &p)
{
    // Each run starts as a first start, with nothing of the user's touched.
    QTemporaryDir home;
    // Config, cache and data go under the temporary directory, which is removed when the run
    // returns, so nothing carries over between runs.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *var : { "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME" })
        env.insert(QLatin1String(var), home.path() + u'/' + QLatin1String(var));
    // Forces X11, so the window appears on the display the watch listens to.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

    MapWatch watch;
    if (!watch.connected()) {
        std::fprintf(stderr, "X display lost\n");
        return false;
    }
    // Armed before the start, so a window that maps quickly is not missed.
    watch.arm();
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProgram(p.path);
    process.setArguments(p.arguments);
    // Started right before the process, so the times include creating it.
    QElapsedTimer clock;
    clock.start();
    process.start();
    // The splash screen maps before the main window. The later map event stays queued on the
    // watch's connection for the second wait.
    if (!p.splashTitle.isEmpty()) {
        if (!process.waitForStarted() || !watch.waitForMap(p.splashTitle, 20000)) {
            std::fprintf(stderr, "%s: no splash screen mapped\n", qPrintable(p.name));
            return false;
        }
        p.splashMs << clock.nsecsElapsed() / 1e6;
    }
    if (!process.waitForStarted() || !watch.waitForMap(p.titlePart, 20000)) {
        std::fprintf(stderr, "%s: no window mapped\n", qPrintable(p.name));
        return false;
    }
    p.mapMs << clock.nsecsElapsed() / 1e6;
    // Memory is read 2 s after the map, once start-up work has had time to run. PSS divides each
    // shared page among the processes that map it.
    QThread::msleep(2000);
    p.rssMb << procMb(process.processId(), "status", "VmRSS:");
    p.pssMb << procMb(process.processId(), "smaps_rollup", "Pss:");
    p.engineProcesses = std::max(p.engineProcesses, engineProcesses());
    // Asks the program to end, and kills it if it has not exited within 5 s.
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
    process.waitForFinished();
    return true;
}

double median(QList<double> v)
{
    // Sorts a copy: {3, 1, 2} gives 2, {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5, and an empty list
    // gives 0.
    std::sort(v.begin(), v.end());
    return v.isEmpty()     ? 0
            : v.size() % 2 ? v[v.size() / 2]
                           : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Five runs by default; an argument that is not a number reads as 0 runs.
    const int runs = argc > 1 ? QByteArray(argv[1]).toInt() : 5;
    // Exit code 2 without a display, 1 when a run fails, 0 otherwise.
    if (!MapWatch().connected()) {
        std::fprintf(stderr, "No X display: run under xvfb-run -a\n");
        return 2;
    }
    const QString dir = QCoreApplication::applicationDirPath();
    Program bare{ QStringLiteral("bare Qt window"),
                  dir + QStringLiteral("/bench_bare_window"),
                  {},
                  QStringLiteral("Bare Qt window") };
    Program text{ QStringLiteral("bare window, text and an icon"),
                  dir + QStringLiteral("/bench_bare_window"),
                  { QStringLiteral("--text") },
                  QStringLiteral("Bare Qt window with text") };
    Program frame{ QStringLiteral("window with the frame"),
                   dir + QStringLiteral("/bench_bare_window"),
                   { QStringLiteral("--frame") },
                   QStringLiteral("Qt window with the frame") };
    Program linked{ QStringLiteral("bare window, engine linked"),
                    dir + QStringLiteral("/bench_bare_window_engine"),
                    {},
                    QStringLiteral("Bare Qt window") };
    Program main{ QStringLiteral("main window, start-up load off"),
                  QDir::cleanPath(dir + QStringLiteral("/../app/vextori-dodi-raderi")),
                  {},
                  QStringLiteral(" - Vextori Dodi Raderi"),
                  QStringLiteral("Загрузка...") };
    // Each round runs every program once, in this order, so slow drift over the whole run touches
    // each program alike.
    const QList<Program *> programs{ &bare, &text, &frame, &linked, &main };
    // Engine processes already running elsewhere, subtracted from each program's count in the
    // table.
    const int before = engineProcesses();
    for (int i = 0; i < runs; ++i)
        for (Program *p : programs)
            if (!runOnce(*p))
                return 1;

    std::printf("%-32s %12s %12s %12s %16s\n", "median of runs", "map (ms)", "RSS (MB)", "PSS (MB)",
                "engine processes");
    for (const Program *p : programs)
        std::printf("%-32s %12.1f %12.1f %12.1f %16d\n", qPrintable(p->name), median(p->mapMs),
                    median(p->rssMb), median(p->pssMb), p->engineProcesses - before);
    std::printf("main window, splash screen mapped: %.1f ms\n", median(main.splashMs));
    // Each ratio divides the main window's median by the base program's; 2.00 means twice the time
    // or memory.
    for (const Program *base : { &bare, &text, &frame })
        std::printf("main / %s: map %.2f, RSS %.2f, PSS %.2f\n", qPrintable(base->name),
                    median(main.mapMs) / median(base->mapMs),
                    median(main.rssMb) / median(base->rssMb),
                    median(main.pssMb) / median(base->pssMb));
    for (const Program *p : programs) {
        std::printf("%s, each run:", qPrintable(p->name));
        for (int i = 0; i < p->mapMs.size(); ++i)
            std::printf(" %.0f ms/%.1f MB", p->mapMs[i], p->rssMb[i]);
        std::printf("\n");
    }
    return 0;
}

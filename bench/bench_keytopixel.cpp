// The time from a key pressed to the first change of the window's pixels, for
// this program with the markup check on (also with a problem on the page's
// last line) and off, and for another Qt text editor (FeatherPad, when
// installed) on the same small page, in alternating runs under the same X
// server. Not run by CI.
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_keytopixel [runs] [keys]
// or under a desktop session with a window manager, the same without xvfb-run.
#include "cp1251.h"
#include "keyprobe.h"
#include "mapwatch.h"
#include "samplepage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace {

// Lower-case letters and blanks only: no modifier is ever pressed.
constexpr char Typed[] = "the quick brown fox jumps over a lazy dog ";
constexpr int PaceMs = 100; // each key once the window has been still this long

struct Program
{
    QString name;
    QString path;
    QString page; // the file it opens, in the run's folder
    QString titlePart; // of its main window when it maps; empty for any window
    QString markupCheck; // "1" or "0" in its settings file; empty for another program
    bool problemAtEnd = false; // a misspelt tag word on the page's last line
    QList<double> keyMs = {};
    QList<double> runMedians = {};
};

double quantile(QList<double> v, double q)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    const double at = q * (v.size() - 1);
    const qsizetype below = qsizetype(at);
    const qsizetype above = std::min(below + 1, v.size() - 1);
    return v[below] + (v[above] - v[below]) * (at - below);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The CPU time of a process and all its threads, in clock ticks.
qint64 cpuTicks(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    // Fields after the command's closing parenthesis: utime and stime are 14th and 15th.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
}

// Start-up work on other threads (dictionaries, fonts) is done once the
// process has used no CPU for half a second.
bool waitUntilIdle(qint64 pid, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = cpuTicks(pid);
    while (clock.elapsed() < timeoutMs) {
        QThread::msleep(500);
        const qint64 now = cpuTicks(pid);
        if (now < 0)
            return false;
        if (now - last <= 1)
            return true;
        last = now;
    }
    return false;
}

bool runOnce(Program &p, int keys)
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *var : { "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME" })
        env.insert(QLatin1String(var), home.path() + u'/' + QLatin1String(var));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

    // About forty lines of tags, Latin and Cyrillic text; the other editor
    // gets the same text in UTF-8.
    // With a problem below the keys, every key moves its mark.
    const QString text = samplePage(3000, true) + (p.problemAtEnd ? "\n^bodl^" : "");
    const QString page = home.path() + u'/' + p.page;
    const bool ours = !p.markupCheck.isEmpty();
    if (ours) {
        QString crlf = text;
        crlf.replace(u'\n', QStringLiteral("\r\n"));
        const QString settings = home.path()
                + QStringLiteral("/XDG_CONFIG_HOME/Derrow SoftWare/Programs/Vextori Dodi Raderi/"
                                 "Settings/Settings.ini");
        if (!writeFile(page, Cp1251::encode(crlf))
            || !writeFile(settings,
                          // The other editor's first window is 700 by 500: the same area to paint.
                          "[Position]\r\nLeft=0\r\nTop=0\r\nWidth=700\r\nHeight=500\r\n"
                          "[Settings]\r\nCheckMarkup="
                                  + p.markupCheck.toLatin1() + "\r\n"))
            return false;
    } else if (!writeFile(page, text.toUtf8())) {
        return false;
    }

    MapWatch watch;
    KeyProbe probe;
    if (!watch.connected() || !probe.usable()) {
        std::fprintf(stderr, "X display lost\n");
        return false;
    }
    watch.arm();
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProgram(p.path);
    process.setArguments({ page });
    process.setWorkingDirectory(home.path());
    process.start();
    const auto stop = [&process] {
        process.terminate();
        if (!process.waitForFinished(3000))
            process.kill();
        process.waitForFinished();
    };
    if (!process.waitForStarted() || !watch.waitForMap(p.titlePart, 20000)) {
        std::fprintf(stderr, "%s: no window mapped\n", qPrintable(p.name));
        stop();
        return false;
    }
    if (!waitUntilIdle(process.processId(), 20000) || !probe.attach(watch.window(), 5000)
        || !probe.settle(500, 10000)) {
        std::fprintf(stderr, "%s: the window did not come to rest with the focus\n",
                     qPrintable(p.name));
        stop();
        return false;
    }
    QList<double> times;
    for (int i = 0; i < keys; ++i) {
        const double ms = probe.type(Typed[i % (sizeof Typed - 1)], 2000);
        if (ms < 0) {
            std::fprintf(stderr, "%s: key %d changed nothing on screen\n", qPrintable(p.name),
                         i + 1);
            stop();
            return false;
        }
        times << ms;
        probe.settle(PaceMs, 5000);
    }
    stop();
    p.keyMs << times;
    p.runMedians << quantile(times, 0.5);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? QByteArray(argv[1]).toInt() : 3;
    const int keys = argc > 2 ? QByteArray(argv[2]).toInt() : 30;
    if (!KeyProbe().usable()) {
        std::fprintf(stderr, "No X display with XTest and DAMAGE: run under xvfb-run -a\n");
        return 2;
    }
    const QString program = QDir::cleanPath(QCoreApplication::applicationDirPath()
                                            + QStringLiteral("/../app/vextori-dodi-raderi"));
    const QString title = QStringLiteral(" - Vextori Dodi Raderi");
    Program on{ QStringLiteral("this program, markup check on"), program, QStringLiteral("page.vx"),
                title, QStringLiteral("1") };
    Program off{ QStringLiteral("this program, markup check off"), program,
                 QStringLiteral("page.vx"), title, QStringLiteral("0") };
    Program other{ QStringLiteral("FeatherPad"),
                   QStringLiteral("/usr/bin/featherpad"),
                   QStringLiteral("page.txt"),
                   {},
                   {} }; // titled once mapped
    Program problem{ QStringLiteral("markup check on, a problem below"),
                     program,
                     QStringLiteral("page.vx"),
                     title,
                     QStringLiteral("1"),
                     true };
    QList<Program *> programs{ &on, &problem, &off };
    if (QFile::exists(other.path))
        programs << &other;
    else
        std::fprintf(stderr, "FeatherPad is not installed: measuring this program only\n");

    for (int i = 0; i < runs; ++i)
        for (Program *p : programs)
            if (!runOnce(*p, keys))
                return 1;

    std::printf("%d runs of %d keys, each key once the window had been still for %d ms\n", runs,
                keys, PaceMs);
    std::printf("%-34s %10s %10s %10s %10s %10s\n", "key to pixels (ms)", "median", "min", "25 %",
                "75 %", "max");
    for (const Program *p : programs)
        std::printf("%-34s %10.2f %10.2f %10.2f %10.2f %10.2f\n", qPrintable(p->name),
                    quantile(p->keyMs, 0.5), quantile(p->keyMs, 0), quantile(p->keyMs, 0.25),
                    quantile(p->keyMs, 0.75), quantile(p->keyMs, 1));
    for (const Program *p : programs) {
        std::printf("%s, median of each run:", qPrintable(p->name));
        for (double m : p->runMedians)
            std::printf(" %.2f", m);
        std::printf("\n");
    }
    return 0;
}

#include "webengine.h"

#include "catalogue.h"
#include "messages.h"
#include "textview.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <QOpenGLContext>
#include <QPluginLoader>

#include <cerrno>
#include <cstdio>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#ifndef Q_OS_WIN
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
Q_GUI_EXPORT QOpenGLContext *qt_gl_global_share_context();
QT_END_NAMESPACE
#endif

namespace {

struct State
{
    bool tried = false;
    bool text = false;
    WebEngine::Module *module = nullptr;
    bool foldersSet = false;
    QStringList folders;
};

State &state()
{
    static State s;
    return s;
}

#ifndef Q_OS_WIN
constexpr auto ModuleName = "vxwebengine";

QOpenGLContext *ownShareContext = nullptr;
QtMessageHandler previousHandler = nullptr;

void withoutAttributeWarning(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (!text.contains(QLatin1String("AA_ShareOpenGLContexts")))
        previousHandler(type, context, text);
}

void deleteShareContext()
{
    if (qt_gl_global_share_context() == ownShareContext)
        qt_gl_set_global_share_context(nullptr);
    delete ownShareContext;
    ownShareContext = nullptr;
}

// The engine draws through a context that every other context shares. Made at
// start it would bring up the whole OpenGL stack before the first window shows;
// loaded without it, the engine crashes. So it is made here, right before the
// engine is loaded.
void createShareContext()
{
    if (qt_gl_global_share_context())
        return;
    ownShareContext = new QOpenGLContext;
    // Without OpenGL (the offscreen platform) this fails and the engine draws in
    // software, but it still needs the context to exist.
    ownShareContext->create();
    qt_gl_set_global_share_context(ownShareContext);
    qAddPostRoutine(deleteShareContext);
    // Qt warns that the attribute belongs before the application object; with
    // the context above in place it is set exactly when the engine needs it.
    previousHandler = qInstallMessageHandler(withoutAttributeWarning);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qInstallMessageHandler(previousHandler);
}

WebEngine::Module *load(QString *error)
{
    const QStringList folders = WebEngine::moduleFolders();
    QPluginLoader loader;
    for (const QString &folder : folders) {
        loader.setFileName(QDir(folder).filePath(QLatin1String(ModuleName)));
        if (!loader.fileName().isEmpty())
            break;
    }
    if (loader.fileName().isEmpty()) {
        *error = Catalogue::text("BrowserModuleMissing").arg(QLatin1String(ModuleName)) + u'\n'
                + folders.join(u'\n');
        return nullptr;
    }
    createShareContext();
    WebEngine::avoidSandboxFailure();
    // Never unloaded: the engine cannot be shut down and started again.
    QObject *root = loader.instance();
    auto *module = qobject_cast<WebEngine::Module *>(root);
    if (!module) {
        *error = Catalogue::text("BrowserModuleNotLoaded")
                         .arg(QDir::toNativeSeparators(loader.fileName()))
                + u'\n' + (root ? Catalogue::text("BrowserModuleForeign") : loader.errorString());
    }
    return module;
}
#endif

} // namespace

namespace WebEngine {

Module *module(QWidget *parent)
{
    State &s = state();
    if (!s.tried) {
        s.tried = true;
#ifdef Q_OS_WIN
        // No engine is built for Windows: its pages are shown as text.
        Q_UNUSED(parent);
        s.module = textModule();
#else
        if (s.text) {
            s.module = textModule();
        } else {
            QString error;
            s.module = load(&error);
            if (!s.module)
                Messages::error(parent, error);
        }
#endif
    }
    return s.module;
}

void useTextModule()
{
    State &s = state();
    s.text = true;
    if (s.tried)
        s.module = textModule();
}

bool moduleLoaded()
{
    return state().module != nullptr;
}

QStringList moduleFolders()
{
    if (state().foldersSet)
        return state().folders;
    const QString dir = QCoreApplication::applicationDirPath();
    return { dir, QDir::cleanPath(dir + QStringLiteral("/../lib/vextori-dodi-raderi")) };
}

void setModuleFolders(const QStringList &folders)
{
    state().foldersSet = true;
    state().folders = folders;
}

bool follows(bool followsLinks, const QUrl &url, bool byProgram, bool mainFrame)
{
    if (!followsLinks)
        return byProgram && mainFrame;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return true;
    // A page the program made itself.
    if (byProgram && mainFrame && scheme == QLatin1String("data"))
        return true;
    // A frame's own empty document leaves nothing.
    return !mainFrame && scheme == QLatin1String("about")
            && (url.path() == QLatin1String("blank") || url.path() == QLatin1String("srcdoc"));
}

QString sandboxObstacle(bool root, bool userNamespaces)
{
    if (root)
        return QStringLiteral("running as root");
    if (!userNamespaces)
        return QStringLiteral("this system gives no user namespaces");
    return QString();
}

#ifndef Q_OS_WIN
namespace {

// The engine's sandbox is built on user namespaces; a child tries to make one.
bool userNamespacesWork()
{
    const pid_t child = ::fork();
    if (child < 0)
        return true; // nothing known: leave the engine its default
    if (child == 0)
        ::_exit(::unshare(CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNET) == 0 ? 0 : 1);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool sandboxAlreadyOff()
{
    return qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")
            || qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS")
                       .contains(QLatin1String("--no-sandbox"));
}

} // namespace

#endif

QString avoidSandboxFailure()
{
#ifdef Q_OS_WIN
    // No engine, no sandbox to fail.
    return QString();
#else
    if (sandboxAlreadyOff())
        return QString();
    const bool root = ::geteuid() == 0;
    const QString obstacle = sandboxObstacle(root, root || userNamespacesWork());
    if (obstacle.isEmpty())
        return QString();
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    const QString line =
            QStringLiteral("%1: %2: the browser engine runs without its sandbox\n")
                    .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName(), obstacle);
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    return line;
#endif
}

} // namespace WebEngine

#include "webengine.h"

#include "messages.h"
#include "texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QOpenGLContext>
#include <QPluginLoader>

QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
Q_GUI_EXPORT QOpenGLContext *qt_gl_global_share_context();
QT_END_NAMESPACE

namespace {

constexpr auto ModuleName = "vxwebengine";

struct State {
    bool tried = false;
    WebEngine::Module *module = nullptr;
    bool foldersSet = false;
    QStringList folders;
};

State &state()
{
    static State s;
    return s;
}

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
        *error = Texts::browserModuleMissing()
                     .arg(QLatin1String(ModuleName), folders.join(u'\n'));
        return nullptr;
    }
    createShareContext();
    // Never unloaded: the engine cannot be shut down and started again.
    QObject *root = loader.instance();
    auto *module = qobject_cast<WebEngine::Module *>(root);
    if (!module) {
        *error = Texts::browserModuleNotLoaded()
                     .arg(QDir::toNativeSeparators(loader.fileName()),
                         root ? Texts::browserModuleForeign()
                              : loader.errorString());
    }
    return module;
}

} // namespace

namespace WebEngine {

Module *module(QWidget *parent)
{
    State &s = state();
    if (!s.tried) {
        s.tried = true;
        QString error;
        s.module = load(&error);
        if (!s.module)
            Messages::error(parent, error);
    }
    return s.module;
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

} // namespace WebEngine

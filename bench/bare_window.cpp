// The yardsticks for start-up: a bare Qt window of the main window's size and,
// with --text, the same window drawing a line of text and a toolbar icon, which
// brings in the fonts and image plugins every real window needs. Built with
// VX_LINK_ENGINE it is linked against the web engine, which it never uses, and
// shares OpenGL contexts from the start, as the program once did.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStyle>
#include <QToolBar>

#ifdef VX_LINK_ENGINE
#include <QWebEngineView>
#endif

int main(int argc, char *argv[])
{
#ifdef VX_LINK_ENGINE
    // Keeps the engine linked.
    [[maybe_unused]] volatile auto engine = &QWebEngineView::staticMetaObject;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#endif
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(535, 368);
    if (app.arguments().contains(QStringLiteral("--text"))) {
        window.setWindowTitle(QStringLiteral("Bare Qt window with text"));
        window.addToolBar(QStringLiteral("bar"))
                ->addAction(window.style()->standardIcon(QStyle::SP_FileIcon), QStringLiteral("new"));
        window.setCentralWidget(new QLabel(QStringLiteral("Без имени.vx - Vextori Dodi Raderi")));
    } else {
        window.setWindowTitle(QStringLiteral("Bare Qt window"));
    }
    window.show();
    return app.exec();
}

// The yardsticks for start-up: a bare Qt window of the main window's size and,
// with --text, the same window drawing a line of text and a toolbar icon, which
// brings in the fonts and image plugins every real window needs. With --frame
// it has the program's frame: six menus of ten items, a toolbar of sixteen theme
// icons, three tabs, a status bar of four panels and a plain-text editor. Built with
// VX_LINK_ENGINE it is linked against the web engine, which it never uses, and
// shares OpenGL contexts from the start, as the program once did.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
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
    if (app.arguments().contains(QStringLiteral("--frame"))) {
        window.setWindowTitle(QStringLiteral("Qt window with the frame"));
        for (int m = 0; m < 6; ++m) {
            QMenu *menu = window.menuBar()->addMenu(QStringLiteral("Меню %1").arg(m));
            for (int i = 0; i < 10; ++i)
                menu->addAction(QStringLiteral("Команда %1").arg(i));
        }
        const char *icons[] = { "document-new",
                                "document-open",
                                "document-save",
                                "edit-cut",
                                "edit-copy",
                                "edit-paste",
                                "edit-undo",
                                "edit-find",
                                "format-text-bold",
                                "format-text-italic",
                                "format-text-underline",
                                "format-text-strikethrough",
                                "format-justify-left",
                                "format-justify-center",
                                "format-justify-right",
                                "insert-link" };
        QToolBar *bar = window.addToolBar(QStringLiteral("bar"));
        for (const char *icon : icons)
            bar->addAction(QIcon::fromTheme(QLatin1String(icon)), QLatin1String(icon));
        auto tabs = new QTabWidget;
        tabs->addTab(new QPlainTextEdit, QStringLiteral("Редактор"));
        tabs->addTab(new QWidget, QStringLiteral("Браузер"));
        tabs->addTab(new QPlainTextEdit, QStringLiteral("Сообщение"));
        window.setCentralWidget(tabs);
        for (int i = 0; i < 4; ++i)
            window.statusBar()->addWidget(new QLabel(QString::number(i)), 1);
    } else if (app.arguments().contains(QStringLiteral("--text"))) {
        window.setWindowTitle(QStringLiteral("Bare Qt window with text"));
        window.addToolBar(QStringLiteral("bar"))
                ->addAction(window.style()->standardIcon(QStyle::SP_FileIcon),
                            QStringLiteral("new"));
        window.setCentralWidget(new QLabel(QStringLiteral("Без имени.vx - Vextori Dodi Raderi")));
    } else {
        window.setWindowTitle(QStringLiteral("Bare Qt window"));
    }
    window.show();
    return app.exec();
}

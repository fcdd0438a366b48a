#include "icons.h"
#include "testenv.h"
#include "xserver.h"

#include <QAction>
#include <QMainWindow>
#include <QtTest>

// The program asks for its own icon before any window gets its pictures. On a
// bare window manager, with no icon theme of the desktop's, the bundled set
// must still answer afterwards: the icon loader settles its themes at the
// first look-up. Needs the real xcb platform and a fresh process.
class tst_iconorder : public QObject
{
    Q_OBJECT
public:
    static void initMain()
    {
        TestEnv::isolate();
        TestEnv::startXServer();
        qunsetenv("XDG_CURRENT_DESKTOP");
    }

private slots:
    void bundledIconsAfterTheApplicationIcon();
};

void tst_iconorder::bundledIconsAfterTheApplicationIcon()
{
    // As the program does: its icon is looked up in the theme by its desktop id.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.derrow.dodiraderi"));
    QVERIFY(!Icons::application().isNull());
    QMainWindow window;
    auto action = new QAction(&window);
    action->setObjectName(QStringLiteral("new1"));
    Icons::apply(&window, { { "new1", "document-new" } });
    QVERIFY(!action->icon().isNull());
}

QTEST_MAIN(tst_iconorder)
#include "tst_iconorder.moc"

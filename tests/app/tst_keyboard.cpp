#include "Memo.h"
#include "VXEditor.h"
#include "messages.h"
#include "testenv.h"
#include "xserver.h"

#include <QAction>
#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QLineEdit>
#include <QtTest>

// Where the keys go, on a real X server: the offscreen platform has no
// keyboard grabs, so it cannot show a popup that takes every key.
class tst_keyboard : public QObject
{
    Q_OBJECT
public:
    static void initMain()
    {
        TestEnv::isolate();
        TestEnv::startXServer();
    }

private slots:
    void init();
    void cleanup();
    void pageEditorHasTheKeysAtStart();
    void keysComeBackAfterTheFileDialogs_data();
    void keysComeBackAfterTheFileDialogs();

private:
    // Xvfb runs without a window manager, so the test activates what a window manager would.
    static bool showActive(QWidget *w)
    {
        w->show();
        w->activateWindow();
        return QTest::qWaitForWindowActive(w);
    }

    static void type(QWindow *window, const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(window, c.toLatin1());
    }

    QStringList m_messages;
};

void tst_keyboard::init()
{
    m_messages.clear();
    Messages::setHandler([this](Messages::Icon, const QString &, const QString &text) { m_messages << text; });
}

void tst_keyboard::cleanup()
{
    Messages::setHandler({});
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

void tst_keyboard::pageEditorHasTheKeysAtStart()
{
    TForm1 w;
    QVERIFY(showActive(&w));
    QCOMPARE(QApplication::focusWidget(), w.pageEditor());
    type(w.windowHandle(), "hi");
    QCOMPARE(w.pageEditor()->text(), "hi");
}

void tst_keyboard::keysComeBackAfterTheFileDialogs_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Открыть") << "open1";
    QTest::newRow("Сохранить как") << "saveas1";
}

void tst_keyboard::keysComeBackAfterTheFileDialogs()
{
    QFETCH(QString, command);
    QTemporaryDir dir;
    QVERIFY(TestEnv::writeAll(dir.filePath("page.vx"), "page"));
    QVERIFY(TestEnv::writeAll(dir.filePath("pages.vx"), "pages"));
    TForm1 w;
    QVERIFY(showActive(&w));
    w.pageEditor()->setFocus();

    bool completed = false;
    TestEnv::whenModal([&](QWidget *modal) {
        auto dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        QVERIFY(showActive(dialog));
        auto edit = dialog->findChild<QLineEdit *>("fileNameEdit");
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        // Typed as a member types a path: the completion list opens on the way.
        type(dialog->windowHandle(), dir.path() + "/pa");
        QTRY_VERIFY(edit->completer()->popup()->isVisible());
        completed = true;
        type(dialog->windowHandle(), "ge.vx");
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
    });
    QAction *action = w.findChild<QAction *>(command);
    action->trigger();
    QVERIFY(completed);
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(w.CurrentFileName(), dir.filePath("page.vx"));

    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QCOMPARE(QApplication::focusWidget(), w.pageEditor());
    w.pageEditor()->moveCursor(QTextCursor::End);
    const QString before = w.pageEditor()->text();
    type(w.windowHandle(), "x");
    QCOMPARE(w.pageEditor()->text(), before + "x");
}

QTEST_MAIN(tst_keyboard)
#include "tst_keyboard.moc"

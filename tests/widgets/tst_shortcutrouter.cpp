/*
 * Checks that a ShortcutRouter, given a main window, its menu bar and the page editor, sends each
 * key to one place: a main menu item, the popup item bound to one widget, or the focused control
 * itself. Each row of the routing table names the focused widget, the key, the action expected to
 * fire (empty for none) and whether the control should receive text. Every test builds a fresh
 * Fixture. A second test checks that keys typed in another top-level window trigger nothing.
 */
#include "ShortcutRouter.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

// A window like the editor's: a main menu, a page editor, a message memo with
// its own popup menu, a line edit and a button.
struct Fixture
{
    // Owns every widget below once they are laid into the central widget.
    QMainWindow window;
    QPlainTextEdit *page = new QPlainTextEdit;
    QPlainTextEdit *message = new QPlainTextEdit;
    QLineEdit *address = new QLineEdit;
    QPushButton *button = new QPushButton("b");
    // br and popupBr share Ctrl+Return, and find and font share Alt+F, so in these cases the
    // router has to choose between two items.
    QAction *br = nullptr, *copy = nullptr, *find = nullptr, *font = nullptr, *popupBr = nullptr;
    QMenu *popup = nullptr;
    ShortcutRouter *router = nullptr;

    Fixture()
    {
        auto central = new QWidget;
        auto layout = new QVBoxLayout(central);
        for (QWidget *w :
             { (QWidget *)page, (QWidget *)message, (QWidget *)address, (QWidget *)button })
            layout->addWidget(w);
        window.setCentralWidget(central);
        QMenu *edit = window.menuBar()->addMenu("Edit");
        copy = edit->addAction("Copy");
        copy->setShortcut(QKeySequence("Ctrl+C"));
        find = edit->addAction("Find");
        find->setShortcut(QKeySequence("Alt+F"));
        QMenu *insert = window.menuBar()->addMenu("Insert");
        QMenu *sub = insert->addMenu("More");
        br = sub->addAction("Break");
        br->setShortcut(QKeySequence("Ctrl+Return"));
        QMenu *settings = window.menuBar()->addMenu("Settings");
        font = settings->addAction("Font");
        font->setShortcut(QKeySequence("Alt+F"));
        // The test never opens this menu. It exists only so that its item can be bound to the
        // message memo.
        popup = new QMenu(&window);
        popupBr = popup->addAction("Break here");
        popupBr->setShortcut(QKeySequence("Ctrl+Return"));
        // The page editor is passed on its own: the rows expect Ctrl+C to run the menu's copy
        // there, but to stay with the message memo.
        router = new ShortcutRouter(&window, window.menuBar(), page);
        // Binds the popup to the message memo, where Ctrl+Return must run popupBr instead of br.
        router->setPopupMenu(message, popup);
        window.show();
        window.activateWindow();
    }
};

class tst_shortcutrouter : public QObject
{
    Q_OBJECT
private slots:
    void routing_data();
    void routing();
    void keysInOtherWindowsAreLeftAlone();
};

void tst_shortcutrouter::routing_data()
{
    // "runs" is a key of the actions hash in routing(), or empty when no action may fire; "typed"
    // says whether the focused control should end up holding text.
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("runs");
    QTest::addColumn<bool>("typed");
    QTest::newRow("ctrl+enter in message memo runs its popup item") << "message"
                                                                    << "Ctrl+Return"
                                                                    << "popupBr" << false;
    QTest::newRow("ctrl+enter in page editor runs main menu item") << "page"
                                                                   << "Ctrl+Return"
                                                                   << "br" << false;
    // The line edit does not get this key; the main menu's br fires.
    QTest::newRow("ctrl+enter in address box never reaches it") << "address"
                                                                << "Ctrl+Return"
                                                                << "br" << false;
    QTest::newRow("ctrl+c on a button runs the menu copy") << "button"
                                                           << "Ctrl+C"
                                                           << "copy" << false;
    QTest::newRow("ctrl+c in page editor runs the menu copy") << "page"
                                                              << "Ctrl+C"
                                                              << "copy" << false;
    QTest::newRow("ctrl+c in another text control is its own") << "message"
                                                               << "Ctrl+C"
                                                               << "" << false;
    QTest::newRow("ctrl+c in a line edit is its own") << "address"
                                                      << "Ctrl+C"
                                                      << "" << false;
    // Edit comes before Settings in the menu bar, so Find wins over Font.
    QTest::newRow("same key twice: first in menu order") << "button"
                                                         << "Alt+F"
                                                         << "find" << false;
    QTest::newRow("plain letter is typed") << "page"
                                           << "Q"
                                           << "" << true;
}

void tst_shortcutrouter::routing()
{
    QFETCH(QString, focus);
    QFETCH(QString, key);
    QFETCH(QString, runs);
    QFETCH(bool, typed);

    Fixture f;
    // Keys are only delivered once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    const QHash<QString, QWidget *> widgets = { { "page", f.page },
                                                { "message", f.message },
                                                { "address", f.address },
                                                { "button", f.button } };
    const QHash<QString, QAction *> actions = { { "br", f.br },
                                                { "copy", f.copy },
                                                { "find", f.find },
                                                { "font", f.font },
                                                { "popupBr", f.popupBr } };
    QHash<QString, int> fired;
    for (auto it = actions.cbegin(); it != actions.cend(); ++it) {
        const QString name = it.key();
        // The name is captured by value because it is a loop local; fired is shared by reference.
        QObject::connect(it.value(), &QAction::triggered, [&fired, name] { ++fired[name]; });
    }
    QWidget *target = widgets.value(focus);
    target->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), target);

    const QKeySequence seq(key);
    // Only the first key combination of the sequence is sent, which is enough because every row
    // holds a single one.
    QTest::keyClick(target, Qt::Key(seq[0].key()), seq[0].keyboardModifiers());

    int total = 0;
    for (int n : fired)
        total += n;
    // Exactly one trigger is expected when a row names an action, and none otherwise, so two
    // actions firing, or one firing twice, fails.
    QCOMPARE(total, runs.isEmpty() ? 0 : 1);
    if (!runs.isEmpty())
        QCOMPARE(fired.value(runs), 1);
    // A button holds no text, so a row that focuses it always expects typed to be false; only the
    // plain letter row expects text.
    const QString text = qobject_cast<QLineEdit *>(target) ? f.address->text()
            : qobject_cast<QPlainTextEdit *>(target)
            ? static_cast<QPlainTextEdit *>(target)->toPlainText()
            : QString();
    QCOMPARE(!text.isEmpty(), typed);
}

// The other window is not under the router, so neither Ctrl+Return nor Ctrl+C typed in its editor
// may trigger the menu's copy.
void tst_shortcutrouter::keysInOtherWindowsAreLeftAlone()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QSignalSpy spy(f.copy, &QAction::triggered);
    QWidget other;
    auto edit = new QPlainTextEdit(&other);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(spy.count(), 0);
}

QTEST_MAIN(tst_shortcutrouter)
#include "tst_shortcutrouter.moc"

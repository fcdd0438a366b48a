/*
 * Tests the nick builder in two layers: data-driven rows check the pure Nick functions that build
 * the nick string, its length, the preview text and the encoded preview page, and scripted steps
 * drive a real TNickF through its buttons, list, box and colour dialogs. After the steps, the
 * form's fields, list selection, preview file on disk and recorded preview addresses are compared
 * with the expected row. init clears the recorded loads, routes message boxes into m_messages and
 * deletes the preview file, so each test starts with no page written. showBuilder records preview
 * addresses instead of navigating. The tests that skip it show the real browser, and one of them
 * serves pages from a local test server.
 */
#include "ColorSelect.h"
#include "NickForm.h"
#include "WebBrowser.h"
#include "WebLabel.h"
#include "messagelog.h"
#include "messages.h"
#include "nick.h"
#include "previewfile.h"
#include "shell.h"
#include "testenv.h"
#include "testserver.h"

#include <QClipboard>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

using Parts = QList<Nick::Part>;
// Registers the part list with the meta-type system so QTest data columns can hold it.
Q_DECLARE_METATYPE(Parts)

using TestEnv::child;

class tst_nick : public QObject
{
    Q_OBJECT
public:
    // QTest calls this before the application object is built, so the isolated environment and the
    // site address are in place for every test.
    static void initMain()
    {
        TestEnv::isolate();
        qputenv("VX_SITE_ADDRESS", "http://site.test");
    }

private slots:
    void init();
    void cleanup();
    void nickString_data();
    void nickString();
    void previewBytes_data();
    void previewBytes();
    void builder_data();
    void builder();
    void selectingLoadsThePart();
    void createdHiddenAndOnlyHidden();
    void colorButtonsShareOneFont();
    void copyAndEnterCopy();
    void unwritableCacheFolder();
    void previewRendersWithoutScript();
    void previewFetchesNothing_data();
    void previewFetchesNothing();

private:
    // Shows a fresh builder whose preview loads are recorded, not started.
    std::unique_ptr<TNickF> showBuilder();
    void run(TNickF *form, const QString &step);
    // Splits the written preview file at each LF and drops the byte before it. A page of eight
    // CRLF-ended lines gives nine pieces, the last one empty, and chop on that empty piece leaves
    // it empty.
    static QList<QByteArray> fileLines()
    {
        QList<QByteArray> lines = TestEnv::readAll(PreviewFile::path()).split('\n');
        for (QByteArray &line : lines)
            line.chop(1); // the CR
        return lines;
    }

    // Addresses handed to the recording navigator, in order.
    QStringList m_loaded;
    // Texts of message boxes raised during the current test, filled by the handler set in init.
    QStringList m_messages;
};

void tst_nick::init()
{
    m_loaded.clear();
    TestEnv::recordMessages(m_messages);
    // Ensures a test can tell whether the form wrote the page itself, as
    // createdHiddenAndOnlyHidden and builder rely on.
    QFile::remove(PreviewFile::path());
}

void tst_nick::cleanup()
{
    // An empty handler undoes the recording set in init, so no later code writes into m_messages.
    Messages::setHandler({});
}

void tst_nick::nickString_data()
{
    QTest::addColumn<Parts>("parts");
    QTest::addColumn<QString>("nick");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("preview");
    const Nick::Part user{ "User", "Black", "White" };
    // The length counts every character of the nick string: "User" 4, ":" 1, "Black" 5, ":" 1,
    // "White" 5, ";" 1, giving 17. The added "Ab:000000:FFFFFF;" row adds another 17, giving 34.
    QTest::newRow("starting part") << Parts{ user } << "User:Black:White;" << 17 << "User";
    QTest::newRow("added part") << Parts{ user, { "Ab", "000000", "FFFFFF" } }
                                << "User:Black:White;Ab:000000:FFFFFF;" << 34 << "UserAb";
    // With no parts, all three results are empty and the length is zero.
    QTest::newRow("no parts") << Parts{} << "" << 0 << "";
    QTest::newRow("empty text") << Parts{ { "", "000000", "FFFFFF" } } << ":000000:FFFFFF;" << 15
                                << "";
    QTest::newRow("colon and semicolon kept")
            << Parts{ { "a:b;c", "FF0000", "FFFFFF" } } << "a:b;c:FF0000:FFFFFF;" << 20 << "a:b;c";
    // The emoji is a surrogate pair, so the QString holds 18 UTF-16 units. The expected 17 shows
    // that Nick::length counts code points, not units.
    QTest::newRow("character beyond the basic plane counts once")
            << Parts{ { "x\U0001F600", "000000", "FFFFFF" } } << "x\U0001F600:000000:FFFFFF;" << 17
            << "x\U0001F600";
}

void tst_nick::nickString()
{
    QFETCH(Parts, parts);
    QFETCH(QString, nick);
    QFETCH(int, length);
    QFETCH(QString, preview);
    QCOMPARE(Nick::nickString(parts), nick);
    QCOMPARE(Nick::length(nick), length);
    QCOMPARE(Nick::previewText(parts), preview);
}

void tst_nick::previewBytes_data()
{
    QTest::addColumn<Parts>("parts");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("starting part, no background")
            << Parts{ { "User", "Black", "White" } } << ""
            << QByteArray("<html>\r\n<head>\r\n<title>Nick</title>\r\n</head>\r\n<body>\r\n"
                          "<span style=\" color:Black;background-color:White;\">User</span>\r\n"
                          "</body>\r\n</html>\r\n");
    QTest::newRow("no parts, red browser background")
            << Parts{} << "FF0000"
            << QByteArray("<html>\r\n<head>\r\n<title>Nick</title>\r\n</head>\r\n"
                          "<body bgcolor=\"FF0000\">\r\n\r\n</body>\r\n</html>\r\n");
    QTest::newRow("two parts on one line, text unescaped")
            << Parts{ { "<b>", "FF0000", "FFFFFF" }, { "&", "0000FF", "FFFF00" } } << ""
            << QByteArray("<html>\r\n<head>\r\n<title>Nick</title>\r\n</head>\r\n<body>\r\n"
                          "<span style=\" color:FF0000;background-color:FFFFFF;\"><b></span>"
                          "<span style=\" color:0000FF;background-color:FFFF00;\">&</span>\r\n"
                          "</body>\r\n</html>\r\n");
}

void tst_nick::previewBytes()
{
    QFETCH(Parts, parts);
    QFETCH(QString, background);
    QFETCH(QByteArray, bytes);
    // The document is built first and then encoded to bytes. The rows show that every line ends in
    // CRLF, that the body gets a bgcolor attribute only when a background code is given, and that
    // part text is inserted without escaping.
    QCOMPARE(Nick::previewBytes(Nick::previewDocument(parts, background)), bytes);

    // Russian text goes out in code page 1251, checked against the system's codec.
    const Parts russian{ { "Ник", "000000", "FFFFFF" } };
    // Runs for every row, so the encoding is checked both with and without a browser background.
    const QByteArray encoded = Nick::previewBytes(Nick::previewDocument(russian, background));
    QStringDecoder decode("windows-1251");
    // Decoding with the system's windows-1251 codec must give back the Russian text, placed just
    // before the body's closing line.
    QVERIFY(QString(decode(encoded)).contains(">Ник</span>\r\n</body>"));
    // Also checks the raw bytes themselves, so a decoder that tolerates other encodings cannot
    // hide a wrong encoding.
    QVERIFY(encoded.contains(QByteArray(">\xCD\xE8\xEA</span>")));
}

// Each step drives the real widgets: "add", "delete", "up", "down", "select N",
// "type TEXT" (replaces the box), "text colour [CODE]", "background CODE",
// "browser background CODE" (no code: the dialog accepted as preset), "reopen".
void tst_nick::run(TNickF *form, const QString &step)
{
    // The last space-separated word of the step: the row index for "select", the colour code for
    // the colour steps.
    const QString arg = step.section(u' ', -1);
    auto acceptColor = [&](const char *selector, const QString &code) {
        // The handler is set before the click because the colour button opens a modal dialog whose
        // event loop blocks the click. The callback runs inside that loop and closes it.
        TestEnv::whenModal([code](QWidget *modal) {
            auto dialog = qobject_cast<QColorDialog *>(modal);
            QVERIFY(dialog);
            // Only a six-character code is applied as #RRGGBB. Otherwise the dialog is accepted
            // with whatever colour it opened with.
            if (code.size() == 6)
                dialog->setCurrentColor(QColor(u'#' + code));
            dialog->accept();
        });
        QTest::mouseClick(child<ColorSelect>(form, selector), Qt::LeftButton);
    };
    // Memo1 is the list of parts; its rows line up one-to-one with the parts.
    auto list = child<QListWidget>(form, "Memo1");
    if (step == "add")
        QTest::mouseClick(child<QPushButton>(form, "Button5"), Qt::LeftButton);
    else if (step == "delete")
        QTest::mouseClick(child<QPushButton>(form, "Button4"), Qt::LeftButton);
    else if (step == "up")
        QTest::mouseClick(child<QPushButton>(form, "Button3"), Qt::LeftButton);
    else if (step == "down")
        QTest::mouseClick(child<QPushButton>(form, "Button6"), Qt::LeftButton);
    else if (step.startsWith("select ")) {
        // Clicks the centre of the row on the viewport, so the selection arrives as a user click
        // rather than a call from code. selectingLoadsThePart depends on that difference.
        const QRect r = list->visualItemRect(list->item(arg.toInt()));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    } else if (step.startsWith("type ")) {
        auto box = child<QLineEdit>(form, "Edit1");
        // Selecting everything first makes the typed text replace the box. keyClicks sends one key
        // per character, and unwritableCacheFolder counts one rebuild per key.
        box->selectAll();
        QTest::keyClicks(box, step.mid(5));
    } else if (step.startsWith("text colour"))
        acceptColor("ColorText", arg);
    else if (step.startsWith("background "))
        acceptColor("ColorBg", arg);
    else if (step.startsWith("browser background "))
        acceptColor("ColorWB", arg);
    else if (step == "reopen") {
        // Button1 must hide the form rather than destroy it; the form is then shown again in
        // place.
        QTest::mouseClick(child<QPushButton>(form, "Button1"), Qt::LeftButton);
        QVERIFY(!form->isVisible());
        form->show();
    } else
        QFAIL(qPrintable("unknown step " + step));
}

std::unique_ptr<TNickF> tst_nick::showBuilder()
{
    auto form = std::make_unique<TNickF>();
    // Records each preview address instead of loading it, so these tests never need the browser
    // engine to navigate.
    form->setPreviewNavigator([this](const QString &address) { m_loaded << address; });
    form->show();
    return form;
}

void tst_nick::builder_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("nick");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("preview");
    QTest::addColumn<int>("selected");
    // Compared with fileLines().at(4); the bgcolor attribute appears here when a browser
    // background is set.
    QTest::addColumn<QByteArray>("body"); // line 5 of the preview page
    QTest::addColumn<QByteArray>("spans"); // line 6

    // Builds the expected span bytes for one part, in the same attribute order that
    // previewBytes_data shows.
    const auto span = [](const QByteArray &text, const QByteArray &fg, const QByteArray &bg) {
        return "<span style=\" color:" + fg + ";background-color:" + bg + ";\">" + text + "</span>";
    };
    const QByteArray body = "<body>";
    const QByteArray user = span("User", "Black", "White");
    const QString userNick = "User:Black:White;";

    QTest::newRow("first showing")
            << QStringList() << userNick << 17 << "User" << 0 << body << user;
    QTest::newRow("add and type") << QStringList{ "add", "type Ab" }
                                  << "User:Black:White;Ab:000000:FFFFFF;" << 34 << "UserAb" << 1
                                  << body << user + span("Ab", "000000", "FFFFFF");
    // Trace: [User] becomes [User,B]; selecting 0 and adding inserts at row 1, giving [User,C,B]
    // with row 1 selected. The length is 17+16+16=49.
    QTest::newRow("add goes after the selected part")
            << QStringList{ "add", "type B", "select 0", "add", "type C" }
            << "User:Black:White;C:000000:FFFFFF;B:000000:FFFFFF;" << 49 << "UserCB" << 1 << body
            << user + span("C", "000000", "FFFFFF") + span("B", "000000", "FFFFFF");
    // Delete removes B and leaves no row selected, so the add inserts at row 0: [C,User], length
    // 16+17=33.
    QTest::newRow("add with nothing selected goes to the top")
            << QStringList{ "add", "type B", "delete", "add", "type C" }
            << "C:000000:FFFFFF;User:Black:White;" << 33 << "CUser" << 0 << body
            << span("C", "000000", "FFFFFF") + user;
    QTest::newRow("delete the only part")
            << QStringList{ "delete" } << "" << 0 << "" << -1 << body << QByteArray();
    // The second delete finds nothing selected and changes nothing.
    QTest::newRow("two deletes delete one part")
            << QStringList{ "add", "type B", "delete", "delete" } << userNick << 17 << "User" << -1
            << body << user;
    QTest::newRow("no part selected: the box and the colours change nothing")
            << QStringList{ "add", "delete", "type X", "text colour FF0000", "background 00FF00" }
            << userNick << 17 << "User" << -1 << body << user;
    // Moving B up carries its own colours with it, which shows that the text, foreground and
    // background lists move together.
    QTest::newRow("up takes the colours along")
            << QStringList{ "type A", "text colour FF0000", "background FFFFFF", "add",
                            "type B", "text colour 0000FF", "background FFFF00", "up" }
            << "B:0000FF:FFFF00;A:FF0000:FFFFFF;" << 32 << "BA" << 0 << body
            << span("B", "0000FF", "FFFF00") + span("A", "FF0000", "FFFFFF");
    QTest::newRow("up on the first part") << QStringList{ "add", "type B", "select 0", "up" }
                                          << "User:Black:White;B:000000:FFFFFF;" << 33 << "UserB"
                                          << 0 << body << user + span("B", "000000", "FFFFFF");
    QTest::newRow("down") << QStringList{ "add", "type B", "select 0", "down" }
                          << "B:000000:FFFFFF;User:Black:White;" << 33 << "BUser" << 1 << body
                          << span("B", "000000", "FFFFFF") + user;
    QTest::newRow("down on the last part")
            << QStringList{ "add", "type B", "down" } << "User:Black:White;B:000000:FFFFFF;" << 33
            << "UserB" << 1 << body << user + span("B", "000000", "FFFFFF");
    // Accepting the dialog turns the colour word Black into the code 000000, so the length grows
    // by one to 18.
    QTest::newRow("text colour accepted unchanged")
            << QStringList{ "text colour" } << "User:000000:White;" << 18 << "User" << 0 << body
            << span("User", "000000", "White");
    QTest::newRow("colon and semicolon in the text")
            << QStringList{ "type a:b;c" } << "a:b;c:Black:White;" << 18 << "a:b;c" << 0 << body
            << span("a:b;c", "Black", "White");
    QTest::newRow("browser background")
            << QStringList{ "browser background FF0000" } << userNick << 17 << "User" << 0
            << QByteArray("<body bgcolor=\"FF0000\">") << user;
    QTest::newRow("browser background with no parts")
            << QStringList{ "delete", "browser background 00FF00" } << "" << 0 << "" << -1
            << QByteArray("<body bgcolor=\"00FF00\">") << QByteArray();
    QTest::newRow("reopening selects the first part")
            << QStringList{ "add", "type B", "reopen" } << "User:Black:White;B:000000:FFFFFF;" << 33
            << "UserB" << 0 << body << user + span("B", "000000", "FFFFFF");
}

// Each row starts from a freshly shown builder, so the steps alone decide the state.
void tst_nick::builder()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, nick);
    QFETCH(int, length);
    QFETCH(QString, preview);
    QFETCH(int, selected);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, spans);

    auto form = showBuilder();
    for (const QString &step : steps) {
        run(form.get(), step);
        // A failing QVERIFY or QFAIL inside run returns only from run, so the loop has to stop
        // here itself.
        if (QTest::currentTestFailed())
            return;
    }

    QCOMPARE(child<QLineEdit>(form.get(), "EditPreview")->text(), nick);
    QCOMPARE(child<QLabel>(form.get(), "LabelCount")->text(), QString::number(length));
    QCOMPARE(child<QLabel>(form.get(), "LabelPreview")->text(), preview);
    auto list = child<QListWidget>(form.get(), "Memo1");
    const QList<QListWidgetItem *> chosen = list->selectedItems();
    // Encodes "nothing selected" as -1, so rows can state that case.
    QCOMPARE(chosen.isEmpty() ? -1 : list->row(chosen.first()), selected);

    // The three lists stay in step.
    const Parts parts = form->parts();
    // MemoText and MemoBg must keep exactly one entry per list row, or a move or delete would pair
    // text with the wrong colours.
    QCOMPARE(form->MemoText().size(), list->count());
    QCOMPARE(form->MemoBg().size(), list->count());
    QCOMPARE(Nick::nickString(parts), nick);

    const QList<QByteArray> lines = fileLines();
    // Eight CRLF-ended lines give nine pieces, the ninth empty (see fileLines).
    QCOMPARE(lines.size(), 9); // eight lines, each ended
    QCOMPARE(lines.at(4), body);
    QCOMPARE(lines.at(5), spans);
    QCOMPARE(lines.at(8), QByteArray());
    // The file on disk must be the exact encoding of the form's current document, MemoTemp.
    QCOMPARE(TestEnv::readAll(PreviewFile::path()), Nick::previewBytes(form->MemoTemp()));
    QVERIFY(!m_loaded.isEmpty());
    // The last navigation must target the address derived from the page's bytes, so every change
    // of content produces a fresh address.
    QCOMPARE(m_loaded.last(), Nick::previewAddress(TestEnv::readAll(PreviewFile::path())));
    QVERIFY(m_messages.isEmpty());
}

// The first part starts as User, Black on White. Those are colour words, not codes.
void tst_nick::selectingLoadsThePart()
{
    auto form = showBuilder();
    auto box = child<QLineEdit>(form.get(), "Edit1");
    auto text = child<ColorSelect>(form.get(), "ColorText");
    auto background = child<ColorSelect>(form.get(), "ColorBg");
    QCOMPARE(box->text(), "User");
    QCOMPARE(text->colorValue(), QColor(Qt::black));
    QCOMPARE(background->colorValue(), QColor(Qt::white));

    // A new part leaves the selectors as they were and takes the focus to the box.
    run(form.get(), "text colour FF0000");
    // The add keeps red in the text selector. The later "select 1" shows it is the new part's
    // stored 000000 that loads black.
    run(form.get(), "add");
    QCOMPARE(box->text(), "");
    QCOMPARE(form->focusWidget(), box);
    QCOMPARE(text->colorValue(), QColor(Qt::red));
    run(form.get(), "type B");
    run(form.get(), "background 0000FF");

    // Selecting loads the text and the colours that are codes; the words leave the selector be.
    run(form.get(), "select 0");
    QCOMPARE(box->text(), "User");
    // Part 0 stores the words Black and White, so both selectors keep their current values: red,
    // and the blue set on part 1.
    QCOMPARE(text->colorValue(), QColor(Qt::red));
    QCOMPARE(background->colorValue(), QColor(Qt::blue));
    run(form.get(), "select 1");
    QCOMPARE(box->text(), "B");
    QCOMPARE(text->colorValue(), QColor(Qt::black));
    QCOMPARE(background->colorValue(), QColor(Qt::blue));

    // The keyboard selects too; selecting from code (a move) reloads nothing.
    auto list = child<QListWidget>(form.get(), "Memo1");
    list->setFocus();
    // A key press selects like a click and loads User again.
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(box->text(), "User");
    QCOMPARE(text->colorValue(), QColor(Qt::red));
    run(form.get(), "down");
    QCOMPARE(box->text(), "User");
    QCOMPARE(form->parts().at(1).text, "User");

    // Reopening loads the first part into the box and the selectors.
    run(form.get(), "reopen");
    // After the move, row 0 is B with codes 000000 and 0000FF, so reopening loads B, black and
    // blue.
    QCOMPARE(box->text(), "B");
    QCOMPARE(text->colorValue(), QColor(Qt::black));
    QCOMPARE(background->colorValue(), QColor(Qt::blue));
}

void tst_nick::createdHiddenAndOnlyHidden()
{
    // Not shown yet: constructing the form must not write the page, load anything or start the
    // browser engine.
    TNickF form;
    form.setPreviewNavigator([this](const QString &address) { m_loaded << address; });
    QVERIFY(!form.isVisible());
    QVERIFY(!form.isModal());
    QCOMPARE(form.windowTitle(), "Создание ника");
    QVERIFY(!QFile::exists(PreviewFile::path()));
    QVERIFY(m_loaded.isEmpty());
    QVERIFY(!child<WebBrowser>(&form, "WebBrowser1")->engineStarted());

    const QStringList captions[] = {
        { "Button5", "Добавить" }, { "Button4", "Удалить" },     { "Button3", "Вверх" },
        { "Button6", "Вниз" },     { "Button2", "Скопировать" }, { "Button1", "Закрыть" },
        { "ColorText", "Текст" },  { "ColorBg", "Фон" },         { "ColorWB", "Фон браузера" },
    };
    // Every named button, including the three colour selectors, is looked up as a QPushButton and
    // its caption checked.
    for (const QStringList &c : captions)
        QCOMPARE(child<QPushButton>(&form, qPrintable(c[0]))->text(), c[1]);
    QCOMPARE(child<QLabel>(&form, "Label1")->text(), "Просмотр:");
    QCOMPARE(child<QLabel>(&form, "Label2")->text(), "Таги:");
    QCOMPARE(child<QLabel>(&form, "LabelCount")->toolTip(), "Длина ника");
    QVERIFY(child<QLineEdit>(&form, "EditPreview")->isReadOnly());
    QVERIFY(child<QPushButton>(&form, "Button2")->isDefault());
    QVERIFY(child<WebLabel>(&form, "sWebLabel1")->text() == "Помощь");

    QStringList opened;
    // Routes link opening into the list for the click, and removes the opener again right after
    // it.
    Shell::setOpener([&](const QString &a) { opened << a; });
    form.show();
    QTest::mouseClick(child<WebLabel>(&form, "sWebLabel1"), Qt::LeftButton);
    Shell::setOpener({});
    QCOMPARE(opened, QStringList("http://site.test/vx?rid=32&id=60907"));

    // A part's text is shown as typed, never as markup.
    run(&form, "type <b>x</b>");
    // The label must show markup as literal text.
    QCOMPARE(child<QLabel>(&form, "LabelPreview")->textFormat(), Qt::PlainText);

    // Closing hides; the parts stay.
    run(&form, "add");
    run(&form, "type B");
    // Button1 hides the form; showing it again must still present both parts.
    QTest::mouseClick(child<QPushButton>(&form, "Button1"), Qt::LeftButton);
    QVERIFY(!form.isVisible());
    form.show();
    QCOMPARE(child<QLineEdit>(&form, "EditPreview")->text(),
             "<b>x</b>:Black:White;B:000000:FFFFFF;");
}

void tst_nick::colorButtonsShareOneFont()
{
    TNickF form;
    const QFont font = child<ColorSelect>(&form, "ColorText")->font();
    QCOMPARE(child<ColorSelect>(&form, "ColorBg")->font(), font);
    QCOMPARE(child<ColorSelect>(&form, "ColorWB")->font(), font);
}

void tst_nick::copyAndEnterCopy()
{
    auto form = showBuilder();
    QGuiApplication::clipboard()->setText("before");
    // Button2 copies the nick to the clipboard and leaves it selected in EditPreview.
    QTest::mouseClick(child<QPushButton>(form.get(), "Button2"), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), "User:Black:White;");
    QCOMPARE(child<QLineEdit>(form.get(), "EditPreview")->selectedText(), "User:Black:White;");

    run(form.get(), "add");
    run(form.get(), "type Ab");
    // Return in the box fires the default button (Button2, checked in createdHiddenAndOnlyHidden),
    // and the form stays visible.
    QTest::keyClick(child<QLineEdit>(form.get(), "Edit1"), Qt::Key_Return);
    QCOMPARE(QGuiApplication::clipboard()->text(), "User:Black:White;Ab:000000:FFFFFF;");
    QVERIFY(form->isVisible());
}

void tst_nick::unwritableCacheFolder()
{
    const QString cache = QFileInfo(PreviewFile::path()).path();
    // Replaces the cache folder with a plain file of the same name, so the preview file cannot be
    // written inside it.
    QVERIFY(QDir(cache).removeRecursively());
    QVERIFY(TestEnv::writeAll(cache, "a file where the folder was"));

    auto form = showBuilder();
    auto nick = child<QLineEdit>(form.get(), "EditPreview");
    // Showing the form does one rebuild, which fails with one message naming the preview path. The
    // nick fields are still filled, but nothing is navigated.
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.first().contains(PreviewFile::path()), qPrintable(m_messages.first()));
    QVERIFY(m_loaded.isEmpty());
    QCOMPARE(nick->text(), "User:Black:White;");
    QCOMPARE(child<QLabel>(form.get(), "LabelCount")->text(), "17");

    // One message for each rebuild: two keys, two rebuilds.
    run(form.get(), "type xy");
    // 1 message from showing + 2 from typing "x" and "y" = 3.
    QCOMPARE(m_messages.size(), 3);
    QCOMPARE(nick->text(), "xy:Black:White;");
    QCOMPARE(child<QLabel>(form.get(), "LabelPreview")->text(), "xy");
    QCOMPARE(child<QLabel>(form.get(), "LabelCount")->text(), "15");

    // The add stops at the failed rebuild: the part is in, not yet selected.
    run(form.get(), "add");
    QCOMPARE(m_messages.size(), 4);
    // The new part, with empty text, is already in the nick string even though its rebuild failed.
    QCOMPARE(nick->text(), "xy:Black:White;:000000:FFFFFF;");
    QCOMPARE(child<QListWidget>(form.get(), "Memo1")->currentRow(), 0);
    QVERIFY(m_loaded.isEmpty());

    // Once the folder can be made, the preview follows again.
    QVERIFY(QFile::remove(cache));
    run(form.get(), "down");
    QCOMPARE(m_messages.size(), 4);
    // "down" moves row 0 ("xy") below the empty part. This rebuild succeeds, so no message is
    // added and exactly one load is recorded.
    QCOMPARE(nick->text(), ":000000:FFFFFF;xy:Black:White;");
    QCOMPARE(m_loaded.size(), 1);
    QCOMPARE(TestEnv::readAll(PreviewFile::path()), Nick::previewBytes(form->MemoTemp()));
}

// The one test that starts the browser engine: the ".tmp" page is shown as a
// page, in code page 1251, with its script not run.
void tst_nick::previewRendersWithoutScript()
{
    // No navigator is set here, so showing the form loads the page in the real view.
    TNickF form;
    form.show();
    auto browser = child<WebBrowser>(&form, "WebBrowser1");
    QVERIFY(browser->engineStarted());
    auto view = browser->findChild<QWebEngineView *>();
    QVERIFY(view);
    // The title comes from the page's <title>, which shows the page was rendered as HTML.
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), "Nick", 30000);
    const QByteArray page = TestEnv::readAll(PreviewFile::path());
    // The browser stays on the address derived from the written page.
    QCOMPARE(browser->url().toString(), Nick::previewAddress(page));

    QSignalSpy loaded(browser, &WebBrowser::loadFinished);
    // The script goes into the page unescaped; if it ran, the title would change.
    child<QLineEdit>(&form, "Edit1")->setText("Ник<script>document.title='script ran'</script>");
    // Waits for a successful load, since a failed one would also append to the spy.
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty() && loaded.last().first().toBool(), 30000);
    QString text;
    bool done = false;
    view->page()->toPlainText([&](const QString &t) {
        text = t;
        done = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done, 30000);
    // Only the Russian text remains visible, which also shows it was decoded with the right code
    // page.
    QCOMPARE(text.trimmed(), "Ник");
    QCOMPARE(view->title(), "Nick");
}

void tst_nick::previewFetchesNothing_data()
{
    // %1 is the server's address, %2 who asks.
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("path");
    QTest::newRow("style sheet") << "<link rel=stylesheet href='%1/s.css?%2'>x"
                                 << "/s.css";
    QTest::newRow("imported style") << "<style>@import url(%1/i.css?%2);</style>x"
                                    << "/i.css";
    QTest::newRow("font") << "<style>@font-face{font-family:f;src:url(%1/f.woff?%2)}</style>"
                             "<span style='font-family:f'>x</span>"
                          << "/f.woff";
    QTest::newRow("frame") << "<iframe src='%1/f.html?%2'></iframe>"
                           << "/f.html";
    QTest::newRow("video") << "<video src='%1/v.mp4?%2' autoplay></video>"
                           << "/v.mp4";
    QTest::newRow("refresh away") << "<meta http-equiv=refresh content='0;url=%1/r.html?%2'>"
                                  << "/r.html";
    // No path here: the refresh leaves for another URL scheme rather than the server, and %1 is
    // only placed inside an HTML comment.
    QTest::newRow("refresh to another program")
            << "<meta http-equiv=refresh content='0;url=vxtest://run/%2'><!-- %1 -->"
            << "";
}

// The same part in a plain browser shows that the part would fetch; the preview fetches nothing.
void tst_nick::previewFetchesNothing()
{
    QFETCH(QString, part);
    QFETCH(QString, path);
    TestServer server;
    QStringList handed;
    // QDesktopServices calls the handler by method name, so open must be Q_INVOKABLE.
    struct Recorder : QObject
    {
        QStringList *handed;
        Q_INVOKABLE void open(const QUrl &url) { *handed << url.toString(); }
    } recorder;
    recorder.handed = &handed;
    QDesktopServices::setUrlHandler("vxtest", &recorder, "open");
    // The scope guard removes the handler on every exit, including an early return from a failed
    // check.
    const auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler("vxtest"); });

    TNickF form;
    form.show();
    auto preview = child<WebBrowser>(&form, "WebBrowser1");
    QSignalSpy loaded(preview, &WebBrowser::loadFinished);
    // "nick" marks every request or handed URL that comes from the preview.
    child<QLineEdit>(&form, "Edit1")->setText(part.arg(server.address(), "nick"));
    // A refresh refused ends a load of its own, unsuccessful.
    const auto shown = [&loaded] {
        for (const QList<QVariant> &load : loaded)
            if (load.first().toBool())
                return true;
        return false;
    };
    // Waits until the preview has shown at least one page successfully, so the checks below run
    // only after it had its chance to fetch.
    QTRY_VERIFY_WITH_TIMEOUT(shown(), 30000);

    WebBrowser plain;
    QSignalSpy plainLoaded(&plain, &WebBrowser::loadFinished);
    plain.show();
    server.setPage("/plain.html",
                   "<html><body>" + part.arg(server.address(), "plain").toUtf8()
                           + "</body></html>");
    plain.navigate(server.address() + "/plain.html");
    // Without a path, the plain browser's first finished load is enough. Otherwise the wait ends
    // once the server has seen the part's own request, which proves the part really fetches.
    if (path.isEmpty())
        QTRY_VERIFY_WITH_TIMEOUT(!plainLoaded.isEmpty(), 30000);
    else
        QTRY_VERIFY_WITH_TIMEOUT(server.requests().contains(path + "?plain"), 30000);

    // Neither the server nor the URL handler saw anything carrying "nick", so the preview fetched
    // and handed off nothing.
    QCOMPARE(server.requests().filter("nick"), QStringList());
    QCOMPARE(handed.filter("nick"), QStringList());
    // The preview must still be on its own page address, not redirected by a refresh.
    QCOMPARE(preview->url().toString(), Nick::previewAddress(Nick::previewBytes(form.MemoTemp())));
}

QTEST_MAIN(tst_nick)
#include "tst_nick.moc"

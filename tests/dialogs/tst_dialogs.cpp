/*
 * Drives the tag dialogs as a user would and checks the markup each one inserts into a TMemo page.
 * Each test gets a fresh page and an opener that records addresses instead of opening them. use()
 * puts a selection on the page, queues an action through TestEnv::whenModal, then runs the dialog
 * with execWith and returns the page text. The action has to be queued first because it runs while
 * the dialog is modal. The colour buttons, the help labels and the swatch menu's keyboard walk are
 * checked the same way.
 */
#include "ColorButton.h"
#include "ColorSelect.h"
#include "FormatForm.h"
#include "ImageForm.h"
#include "ImageLinkForm.h"
#include "ImageWidthForm.h"
#include "LinkForm.h"
#include "Memo.h"
#include "RunLineForm.h"
#include "WebLabel.h"
#include "addresses.h"
#include "messages.h"
#include "shell.h"
#include "pagetarget.h"
#include "testenv.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using TestEnv::child;

class tst_dialogs : public QObject
{
    Q_OBJECT
public:
    // initMain runs before the application object exists, so the environment is set before
    // anything reads it. The help addresses checked in helpLabels begin with the site address set
    // here.
    static void initMain()
    {
        TestEnv::isolate();
        qputenv("VX_SITE_ADDRESS", "http://site.test");
        qputenv("VX_IMAGE_STORE", "http://127.0.0.1:9");
    }

private slots:
    void init();
    void cleanup();
    void linkPreview_data();
    void linkPreview();
    void linkDialog();
    void linkKindChoice_data();
    void linkKindChoice();
    void linkPreviewKeepsItsSize();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void imageDialogTabOrder_data();
    void imageDialogTabOrder();
    void centredWithAFixedBorder_data();
    void centredWithAFixedBorder();
    void linkPreviewShowsThePageTextAsItStands();
    void editableListsTakeTextAsTyped_data();
    void editableListsTakeTextAsTyped();
    void imageTags_data();
    void imageTags();
    void imageDialogsKeepAllButTheTitle();
    void runningLine();
    void lineFormat();
    void helpLabels();
    void helpWithNoProgramSaysSo();
    void swatchesTakeTheKeys();

private:
    // Opens `dialog` with `selection`, runs `act` inside it, returns the page text after.
    QString use(TagDialog *dialog, const QString &selection, const std::function<void()> &act);
    std::unique_ptr<TagDialog> make(const QString &name);

    // Created in init and deleted in cleanup; every dialog is built with into(m_page), and use()
    // reads its text back.
    TMemo *m_page = nullptr;
    // Addresses handed to the opener during the current test; init clears it.
    QStringList m_opened;
};

// A new page for each test keeps text from one test out of the next. The opener appends each
// address to m_opened, which linkPreview and helpLabels compare.
void tst_dialogs::init()
{
    m_page = new TMemo;
    m_opened.clear();
    Shell::setOpener([this](const QString &a) { m_opened << a; });
}

// Deletes the page before the next init builds another, and clears the recording opener so nothing
// records after the test.
void tst_dialogs::cleanup()
{
    delete m_page;
    Shell::setOpener({});
}

// Selecting the whole selection makes an insertion replace it, so the returned text is only what
// the dialog wrote. If act leaves the dialog open, the callback closes it, which inserts nothing,
// so execWith still returns and the test cannot hang.
QString tst_dialogs::use(TagDialog *dialog, const QString &selection, const std::function<void()> &act)
{
    m_page->setText(selection);
    m_page->selectAll();
    TestEnv::whenModal([&](QWidget *) {
        act();
        if (dialog->isVisible())
            dialog->close();
    });
    dialog->execWith(selection);
    return m_page->text();
}

// Any name not listed, TFormatF included, yields a line-format dialog.
std::unique_ptr<TagDialog> tst_dialogs::make(const QString &name)
{
    if (name == "TLinkF")
        return std::make_unique<TLinkF>(into(m_page));
    if (name == "TImageF")
        return std::make_unique<TImageF>(into(m_page));
    if (name == "TImageWidthF")
        return std::make_unique<TImageWidthF>(into(m_page));
    if (name == "TImageLinkF")
        return std::make_unique<TImageLinkF>(into(m_page));
    if (name == "TRunLineF")
        return std::make_unique<TRunLineF>(into(m_page));
    return std::make_unique<TFormatF>(into(m_page));
}

void tst_dialogs::linkPreview_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("usable");
    QTest::newRow("bare http prefix") << "http://" << "Home" << false;
    QTest::newRow("bare mailto prefix") << "mailto:" << "Home" << false;
    QTest::newRow("one more character") << "http://x" << "Home" << true;
    QTest::newRow("no link text") << "http://x.example" << "" << false;
    QTest::newRow("any prefix will do") << "ftp://host" << "t" << true;
}

void tst_dialogs::linkPreview()
{
    QFETCH(QString, address);
    QFETCH(QString, text);
    QFETCH(bool, usable);
    TLinkF dialog(into(m_page));
    child<QLineEdit>(&dialog, "EditLink")->setText(address);
    child<QLineEdit>(&dialog, "EditText")->setText(text);
    QLabel *preview = child<QLabel>(&dialog, "LabelLink");
    QCOMPARE(preview->isEnabled(), usable);
    QCOMPARE(preview->text(), text);
    QCOMPARE(preview->font().underline(), usable);
    // A usable preview looks like a link: blue, underlined, with a pointing hand. An unusable one
    // is black with an arrow cursor.
    QCOMPARE(preview->palette().color(QPalette::WindowText), usable ? QColor(0, 0, 255) : QColor(0, 0, 0));
    QCOMPARE(preview->cursor().shape(), usable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QCOMPARE(preview->toolTip(), usable ? "Щелкните для перехода по ссылке" : "Ссылка недоступна");

    preview->show();
    // Clicking a usable preview passes the address to the opener; clicking an unusable one passes
    // nothing.
    QTest::mouseClick(preview, Qt::LeftButton);
    QCOMPARE(m_opened, usable ? QStringList(address) : QStringList());
}

// One dialog object serves all runs, so the test also shows what the dialog keeps between
// openings. The inserted tag has the form ^url^address^text^.
void tst_dialogs::linkDialog()
{
    TLinkF dialog(into(m_page));
    QLineEdit *address = child<QLineEdit>(&dialog, "EditLink");

    // Untouched, nothing selected.
    m_page->clear();
    TestEnv::whenModal([&](QWidget *) { child<QPushButton>(&dialog, "Button1")->click(); });
    dialog.execWith(QString());
    QCOMPARE(m_page->text(), "^url^http://^^");

    QString text = use(&dialog, "my page", [&] {
        QCOMPARE(child<QLineEdit>(&dialog, "EditText")->text(), "my page");
        address->setText("http://typed.example");
        // Switching to E-mail replaces the typed address with mailto:, and that bare prefix leaves
        // the preview disabled.
        child<QRadioButton>(&dialog, "RadioButton2")->click();
        QCOMPARE(address->text(), "mailto:");
        QVERIFY(!child<QLabel>(&dialog, "LabelLink")->isEnabled());
        QTest::keyClicks(address, "someone");
        QTest::keyClick(address, Qt::Key_Return); // OK is the default
    });
    QCOMPARE(text, "^url^mailto:someone^my page^");

    // The address stays; Cancel inserts nothing.
    text = use(&dialog, "again", [&] {
        QCOMPARE(address->text(), "mailto:someone");
        child<QPushButton>(&dialog, "Button2")->click();
    });
    QCOMPARE(text, "again");
    // Esc as the close box: nothing inserted, the fields kept.
    text = use(&dialog, "esc", [&] {
        QTest::keyClicks(address, "x");
        QTest::keyClick(address, Qt::Key_Escape);
    });
    QCOMPARE(text, "esc");
    QVERIFY(!dialog.isVisible());
    text = use(&dialog, "a^b", [&] {
        // The x typed before Esc is still there, so Esc keeps the fields just as Cancel does.
        QCOMPARE(address->text(), "mailto:someonex");
        child<QRadioButton>(&dialog, "RadioButton1")->click();
        QCOMPARE(address->text(), "http://");
        address->setText("http://x.example");
        child<QPushButton>(&dialog, "Button1")->click();
    });
    // The caret in the selection goes into the tag unchanged, as part of the text.
    QCOMPARE(text, "^url^http://x.example^a^b^");
}

// Clicking the kind that is already checked keeps what was typed; switching kind replaces it with
// the new kind's bare prefix.
void tst_dialogs::linkKindChoice_data()
{
    QTest::addColumn<QString>("before"); // the kind checked before the address is typed
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<QString>("address");
    QTest::newRow("URL again keeps the address") << "RadioButton1" << "RadioButton1" << "typed";
    QTest::newRow("E-mail again keeps the address") << "RadioButton2" << "RadioButton2" << "typed";
    QTest::newRow("URL to E-mail") << "RadioButton1" << "RadioButton2" << "mailto:";
    QTest::newRow("E-mail to URL") << "RadioButton2" << "RadioButton1" << "http://";
}

void tst_dialogs::linkKindChoice()
{
    QFETCH(QString, before);
    QFETCH(QString, clicked);
    QFETCH(QString, address);
    TLinkF dialog(into(m_page));
    dialog.show();
    QLineEdit *edit = child<QLineEdit>(&dialog, "EditLink");
    QTest::mouseClick(child<QRadioButton>(&dialog, qPrintable(before)), Qt::LeftButton);
    edit->setText("typed");
    QTest::mouseClick(child<QRadioButton>(&dialog, qPrintable(clicked)), Qt::LeftButton);
    QCOMPARE(edit->text(), address);
}

// The short run records both sizes. With 3000 characters the preview shows the whole text, but
// neither the preview nor the dialog grows.
void tst_dialogs::linkPreviewKeepsItsSize()
{
    TLinkF dialog(into(m_page));
    QLabel *preview = child<QLabel>(&dialog, "LabelLink");
    QSize dialogSize, previewSize;
    use(&dialog, "short", [&] {
        dialogSize = dialog.size();
        previewSize = preview->size();
    });
    const QString selection(3000, u'x');
    use(&dialog, selection, [&] {
        QCOMPARE(preview->text(), selection);
        QCOMPARE(preview->size(), previewSize);
        QCOMPARE(dialog.size(), dialogSize);
    });
}

// Each dialog gives four rows: Enter in the field or on OK accepts, and Enter on Cancel rejects.
// Enter in the field after Cancel had focus accepts again, so focus on Cancel must not stick.
void tst_dialogs::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("focused"); // in order; Enter goes to the last
    QTest::addColumn<bool>("inserted");
    // Object names of each dialog's text field, OK and Cancel buttons. In TFormatF, OK is sButton2
    // and Cancel is sButton1.
    const struct { const char *dialog, *field, *ok, *cancel; } forms[] = {
        { "TLinkF", "EditText", "Button1", "Button2" },
        { "TImageF", "Edit1", "Button1", "Button2" },
        { "TImageWidthF", "Edit1", "Button1", "Button2" },
        { "TImageLinkF", "Edit1", "Button1", "Button2" },
        { "TRunLineF", "EditText", "Button1", "Button2" },
        { "TFormatF", "sEdit1", "sButton2", "sButton1" },
    };
    for (const auto &f : forms) {
        const QString name = f.dialog;
        QTest::addRow("%s, field", f.dialog) << name << QStringList { f.field } << true;
        QTest::addRow("%s, OK", f.dialog) << name << QStringList { f.ok } << true;
        QTest::addRow("%s, Cancel", f.dialog) << name << QStringList { f.cancel } << false;
        QTest::addRow("%s, field after Cancel", f.dialog)
                << name << QStringList { f.cancel, f.field } << true;
    }
}

void tst_dialogs::enterPressesTheFocusedButton()
{
    QFETCH(QString, dialog);
    QFETCH(QStringList, focused);
    QFETCH(bool, inserted);
    std::unique_ptr<TagDialog> d = make(dialog);
    // Where a dialog has CheckBox1 it is unchecked, as imageTags does for the image dialog's
    // preview.
    if (auto preview = d->findChild<QCheckBox *>("CheckBox1"))
        preview->setChecked(false);
    // -1 stays if finished is never emitted, which fails both possible expectations.
    int result = -1;
    connect(d.get(), &QDialog::finished, this, [&](int r) { result = r; });
    const QString text = use(d.get(), "sel", [&] {
        // A widget gains focus only inside the active window, so the test waits for activation
        // first, then QTRY_VERIFY waits for each focus change to take effect.
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        QWidget *w = nullptr;
        for (const QString &name : focused) {
            w = child<QWidget>(d.get(), qPrintable(name));
            w->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(w->hasFocus());
        }
        QTest::keyClick(w, Qt::Key_Return);
    });
    // A changed page counts as an insertion, since the selection "sel" is replaced only on accept.
    QCOMPARE(text != "sel", inserted);
    QCOMPARE(result, inserted ? int(QDialog::Accepted) : int(QDialog::Rejected));
}

// The fields top to bottom, then the buttons, alike in the three.
void tst_dialogs::imageDialogTabOrder_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("image") << "TImageF"
                           << QStringList({ "EditID", "ComboBox2", "Edit1", "CheckBox2", "CheckBox1", "Button1", "Button2" });
    QTest::newRow("image with width") << "TImageWidthF"
                                      << QStringList({ "EditID", "EditW", "ComboBox2", "Edit1", "CheckBox2", "Button1", "Button2" });
    QTest::newRow("image link") << "TImageLinkF"
                                << QStringList({ "EditID", "ComboBox2", "Edit1", "CheckBox2", "Edit2", "Button1", "Button2" });
}

// Only widgets with an object name that take Tab focus are recorded.
void tst_dialogs::imageDialogTabOrder()
{
    QFETCH(QString, dialog);
    QFETCH(QStringList, expected);
    std::unique_ptr<TagDialog> d = make(dialog);
    QStringList order;
    QWidget *w = child<QWidget>(d.get(), "EditID");
    // The focus chain is a loop, so the walk stops after a fixed 40 steps. removeDuplicates then
    // keeps each name where it was first met, and only the leading names are compared.
    for (int i = 0; i < 40; ++i) {
        if (!w->objectName().isEmpty() && w->focusPolicy() & Qt::TabFocus)
            order << w->objectName();
        w = w->nextInFocusChain();
    }
    order.removeDuplicates();
    QCOMPARE(order.mid(0, expected.size()), expected);
}

void tst_dialogs::centredWithAFixedBorder_data()
{
    QTest::addColumn<QString>("dialog");
    for (const char *name : { "TLinkF", "TImageF", "TImageWidthF", "TImageLinkF", "TRunLineF", "TFormatF" })
        QTest::newRow(name) << name;
}

// The owner is small and near the screen corner, yet the dialog must sit at the centre of the
// screen's available area. It may be off by at most 4 pixels in x plus y, and its size must be
// fixed, equal to both its minimum and maximum.
void tst_dialogs::centredWithAFixedBorder()
{
    QFETCH(QString, dialog);
    QWidget owner;
    owner.setGeometry(10, 10, 200, 150);
    owner.show();
    std::unique_ptr<TagDialog> d = make(dialog);
    // Passing the dialog's own flags keeps it a separate window while giving it an owner; the
    // one-argument setParent would drop the window type.
    d->setParent(&owner, d->windowFlags());
    d->show();
    const QRect screen = d->screen()->availableGeometry();
    QVERIFY2((d->geometry().center() - screen.center()).manhattanLength() <= 4,
             qPrintable(QString("%1,%2").arg(d->geometry().center().x()).arg(d->geometry().center().y())));
    QCOMPARE(d->minimumSize(), d->maximumSize());
    QCOMPARE(d->size(), d->minimumSize());
}

// Markup in the selection is text: a picture named in it is never loaded.
void tst_dialogs::linkPreviewShowsThePageTextAsItStands()
{
    // A 300 by 300 picture is saved at the path the markup names. A preview height under 300 shows
    // it was not drawn, and the plain-text format shows the tags as written.
    QTemporaryDir dir;
    QImage picture(300, 300, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(dir.filePath("big.png")));
    const QString text = "<img src=\"" + dir.filePath("big.png") + "\"><b>bold</b>";
    std::unique_ptr<TagDialog> d = make("TLinkF");
    child<QLineEdit>(d.get(), "EditText")->setText(text);
    auto preview = child<QLabel>(d.get(), "LabelLink");
    QCOMPARE(preview->text(), text);
    QCOMPARE(preview->textFormat(), Qt::PlainText);
    QVERIFY(preview->sizeHint().height() < 300);
}

// The typed text is a prefix of a list entry, so completing it to the entry would change the tag.
// The tag must carry the prefix exactly as typed.
void tst_dialogs::editableListsTakeTextAsTyped_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("typed"); // a prefix of an entry
    QTest::addColumn<QString>("tag");
    QTest::newRow("image format") << "TImageF" << "ComboBox2" << "jp" << "^jp^^";
    QTest::newRow("image with width format") << "TImageWidthF" << "ComboBox2" << "pn" << "^pn:64^^";
    QTest::newRow("image link format") << "TImageLinkF" << "ComboBox2" << "gi" << "^url^http://^gi^^";
    // The running line tag reads type, background, position, 100 and text colour, in that order;
    // fields not typed keep their defaults.
    QTest::newRow("running line type") << "TRunLineF" << "ComboBoxType" << "Alt"
                                       << "^run:Alt:FFFFFF:left:100:000000^^";
    QTest::newRow("running line direction") << "TRunLineF" << "ComboBoxPosition" << "ri"
                                            << "^run:Scroll:FFFFFF:ri:100:000000^^";
}

void tst_dialogs::editableListsTakeTextAsTyped()
{
    QFETCH(QString, dialog);
    QFETCH(QString, list);
    QFETCH(QString, typed);
    QFETCH(QString, tag);
    std::unique_ptr<TagDialog> d = make(dialog);
    if (auto preview = d->findChild<QCheckBox *>("CheckBox1"))
        preview->setChecked(false);
    QComboBox *combo = child<QComboBox>(d.get(), qPrintable(list));
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i);
    const QString text = use(d.get(), "", [&] {
        combo->setFocus();
        combo->lineEdit()->clear();
        QTest::keyClicks(combo->lineEdit(), typed);
        QCOMPARE(combo->currentText(), typed);
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return); // OK, the default
    });
    QCOMPARE(text, tag);
    // The entries are compared with those taken before typing, so accepting must not add the typed
    // text to the list.
    QStringList after;
    for (int i = 0; i < combo->count(); ++i)
        after << combo->itemText(i);
    QCOMPARE(after, entries);
}

// Image tags hold the format, an o for original size when CheckBox2 is checked, the ID, the width
// in the width dialog, and the title. The image link form puts ^url^ and the address in front.
void tst_dialogs::imageTags_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("original");
    QTest::addColumn<QString>("tag");
    QTest::newRow("image") << "TImageF" << false << "^jpg12345^Sunset^";
    QTest::newRow("image, original size") << "TImageF" << true << "^jpgo12345^Sunset^";
    QTest::newRow("with width") << "TImageWidthF" << false << "^jpg12345:64^Sunset^";
    QTest::newRow("with width, original size") << "TImageWidthF" << true << "^jpgo12345:64^Sunset^";
    QTest::newRow("image link") << "TImageLinkF" << false << "^url^http://l.example^jpg12345^Sunset^";
    QTest::newRow("image link, original size") << "TImageLinkF" << true << "^url^http://l.example^jpgo12345^Sunset^";
}

void tst_dialogs::imageTags()
{
    QFETCH(QString, dialog);
    QFETCH(bool, original);
    QFETCH(QString, tag);
    std::unique_ptr<TagDialog> d = make(dialog);
    // The selection becomes the title in Edit1; the format starts at jpg and, in the width dialog,
    // the width at 64.
    const QString text = use(d.get(), "Sunset", [&] {
        QCOMPARE(child<QLineEdit>(d.get(), "Edit1")->text(), "Sunset");
        QCOMPARE(child<QComboBox>(d.get(), "ComboBox2")->currentText(), "jpg");
        if (dialog == "TImageWidthF")
            QCOMPARE(child<QLineEdit>(d.get(), "EditW")->text(), "64");
        if (dialog == "TImageLinkF")
            child<QLineEdit>(d.get(), "Edit2")->setText("http://l.example");
        if (dialog == "TImageF") // the preview has a test of its own
            child<QCheckBox>(d.get(), "CheckBox1")->setChecked(false);
        child<QLineEdit>(d.get(), "EditID")->setText("12345");
        child<QCheckBox>(d.get(), "CheckBox2")->setChecked(original);
        child<QPushButton>(d.get(), "Button1")->click();
    });
    QCOMPARE(text, tag);
}

// Values entered in a cancelled run stay for the next opening. The next run, with no selection,
// inserts ID 77, png, original size and the emptied width. Only the title differs, being taken
// from the new, empty selection.
void tst_dialogs::imageDialogsKeepAllButTheTitle()
{
    TImageWidthF dialog(into(m_page));
    use(&dialog, "first", [&] {
        child<QLineEdit>(&dialog, "EditID")->setText("77");
        child<QComboBox>(&dialog, "ComboBox2")->setEditText("png");
        child<QLineEdit>(&dialog, "EditW")->setText("");
        child<QCheckBox>(&dialog, "CheckBox2")->setChecked(true);
        child<QPushButton>(&dialog, "Button2")->click();
    });
    m_page->clear();
    TestEnv::whenModal([&](QWidget *) { child<QPushButton>(&dialog, "Button1")->click(); });
    dialog.execWith(QString());
    QCOMPARE(m_page->text(), "^pngo77:^^");
}

// One dialog serves all runs, so each run starts from the type, position and colours the last one
// left.
void tst_dialogs::runningLine()
{
    TRunLineF dialog(into(m_page));
    QCOMPARE(use(&dialog, "Hello", [&] { child<QPushButton>(&dialog, "Button1")->click(); }),
             "^run:Scroll:FFFFFF:left:100:000000^Hello^");

    auto *text = child<ColorButton>(&dialog, "ColText");
    auto *background = child<ColorButton>(&dialog, "ColBg");
    QString tag = use(&dialog, "t", [&] {
        // Index 0 of the type list gives Alternate and index 1 of the position list gives right,
        // as the tag below shows.
        child<QComboBox>(&dialog, "ComboBoxType")->setCurrentIndex(0);
        child<QComboBox>(&dialog, "ComboBoxPosition")->setCurrentIndex(1);
        // Each swatch in a colour button's drop-down is named Standard plus the hex code it puts
        // into the tag.
        child<QToolButton>(background->palette(), "StandardFFFF00")->click();
        child<QToolButton>(text->palette(), "Standard0000FF")->click();
        child<QPushButton>(&dialog, "Button1")->click();
    });
    QCOMPARE(tag, "^run:Alternate:FFFF00:right:100:0000FF^t^");
    QCOMPARE(dialog.backgroundCode(), "FFFF00");

    // "Автоматически" is the default colour, the same code as black; the rest stays.
    tag = use(&dialog, "", [&] {
        background->palette()->findChild<QAction *>("Automatic")->trigger();
        child<QPushButton>(&dialog, "Button1")->click();
    });
    QCOMPARE(tag, "^run:Alternate:000000:right:100:0000FF^^");

    // A system colour is taken at its RGB when the tag is built.
    background->setColorValue(ColorValue::system(QPalette::Highlight));
    QPalette p = QGuiApplication::palette();
    p.setColor(QPalette::Highlight, QColor(0x12, 0x34, 0x56));
    QGuiApplication::setPalette(p);
    tag = use(&dialog, "s", [&] { child<QPushButton>(&dialog, "Button1")->click(); });
    QCOMPARE(tag, "^run:Alternate:123456:right:100:0000FF^s^");

    // "Другие цвета..." opens a colour dialog for any colour.
    TestEnv::whenModal([](QWidget *modal) {
        auto colors = qobject_cast<QColorDialog *>(modal);
        colors->setCurrentColor(QColor(1, 2, 3));
        colors->accept();
    });
    text->palette()->findChild<QAction *>("Other")->trigger();
    QCOMPARE(dialog.textColorCode(), "010203");

    // The drop-down is filled when it first shows, as the member opens it.
    ColorButton fresh;
    fresh.show();
    bool swatches = false;
    // The check must run while the drop-down is open, so a 10 ms timer looks for the active popup.
    // It records whether the popup holds a swatch, then closes it so the test can go on.
    QTimer poll;
    connect(&poll, &QTimer::timeout, &fresh, [&] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            swatches = popup->findChild<QToolButton *>("StandardFFFF00") != nullptr;
            popup->close();
        }
    });
    poll.start(10);
    fresh.showMenu();
    QVERIFY(swatches);
}

// The tag has the form ^align:#background:#text^, with the selection after it and no closing
// caret.
void tst_dialogs::lineFormat()
{
    TFormatF dialog(into(m_page));
    QComboBox *align = child<QComboBox>(&dialog, "sComboBox1");
    // No alignment entry is chosen at first, and the tag still says center.
    QCOMPARE(align->currentIndex(), -1);
    QCOMPARE(use(&dialog, "Hello", [&] { child<QPushButton>(&dialog, "sButton2")->click(); }),
             "^center:#white:#black^Hello");

    auto accept = [](const QColor &color) {
        TestEnv::whenModal([color](QWidget *modal) {
            auto d = qobject_cast<QColorDialog *>(modal);
            d->setCurrentColor(color);
            d->accept();
        });
    };
    auto *background = child<ColorSelect>(&dialog, "sColorSelect1");
    auto *text = child<ColorSelect>(&dialog, "sColorSelect2");
    // Accepted through the colour dialog, even the preset white is written as the hex code FFFFFF
    // instead of the name white.
    accept(Qt::white); // the preset colour, accepted as it is
    background->click();
    QCOMPARE(use(&dialog, "", [&] { child<QPushButton>(&dialog, "sButton2")->click(); }),
             "^center:#FFFFFF:#black^");

    // Rejecting the colour dialog leaves the text colour at black.
    TestEnv::whenModal([](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); });
    text->click();
    QCOMPARE(dialog.textColor(), "black");

    // The word goes by the entry's index, whatever the entry says.
    align->setItemText(2, "Right-aligned");
    align->setCurrentIndex(2);
    accept(QColor(255, 255, 0));
    background->click();
    accept(QColor(0, 0, 255));
    text->click();
    QCOMPARE(use(&dialog, "x", [&] { child<QPushButton>(&dialog, "sButton2")->click(); }),
             "^right:#FFFF00:#0000FF^x");
    // sButton1 cancels, so the selection y stays on the page unchanged.
    QCOMPARE(use(&dialog, "y", [&] { child<QPushButton>(&dialog, "sButton1")->click(); }), "y");
}

// Each dialog's help label, shown and clicked in turn, sends one address to the opener. The list
// is compared in dialog order, and each address starts with the site address set in initMain.
void tst_dialogs::helpLabels()
{
    TLinkF link(into(m_page));
    TImageF image(into(m_page));
    TImageWidthF width(into(m_page));
    TImageLinkF imageLink(into(m_page));
    TRunLineF run(into(m_page));
    TFormatF format(into(m_page));
    for (QDialog *d : std::initializer_list<QDialog *> { &link, &image, &width, &imageLink, &run, &format }) {
        WebLabel *help = child<WebLabel>(d, "sWebLabel1");
        QCOMPARE(help->text(), "Помощь");
        d->show();
        QTest::mouseClick(help, Qt::LeftButton);
        d->hide();
    }
    QCOMPARE(m_opened, QStringList({ "http://site.test/vx?rid=32&id=60907",
                                     "http://site.test/vx?&rid=32&id=60907",
                                     "http://site.test/vx?rid=32&id=60907",
                                     "http://site.test/vx?rid=32&id=60907",
                                     "http://site.test/textdetailed?rid=32&text_id=311655",
                                     "http://site.test/vx?rid=32&id=146822" }));
}

void tst_dialogs::helpWithNoProgramSaysSo()
{
    // A desktop without xdg-open: nothing opens, and the member hears which address.
    Shell::setAnsweringOpener([](const QString &) { return false; });
    // The handler collects message texts instead of showing a box, and is cleared before the
    // checks so a failing check cannot leave it installed.
    QStringList messages;
    Messages::setHandler([&](Messages::Icon, const QString &, const QString &text) { messages << text; });
    TLinkF link(into(m_page));
    link.show();
    QTest::mouseClick(child<WebLabel>(&link, "sWebLabel1"), Qt::LeftButton);
    Messages::setHandler({});
    QCOMPARE(messages.size(), 1);
    // The single message must end with the help address on a line of its own.
    QVERIFY2(messages[0].endsWith("\nhttp://site.test/vx?rid=32&id=60907"), qPrintable(messages[0]));
}

// The keys are pressed from a zero-delay timer, which runs once the menu is open. After each key,
// walked records currentSwatch, which is -1 when no swatch is current.
void tst_dialogs::swatchesTakeTheKeys()
{
    ColorButton button;
    button.move(400, 300);
    button.show();
    QSignalSpy chosen(&button, &ColorButton::colorChanged);
    QList<int> walked;
    QString aboveTheSwatches;
    QTimer::singleShot(0, &button, [&] {
        auto menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        const auto key = [&](Qt::Key k) {
            QTest::keyClick(menu, k);
            walked << button.currentSwatch();
        };
        key(Qt::Key_Up); // "Другие цвета..."
        key(Qt::Key_Up); // "Системные цвета"
        key(Qt::Key_Up); // the bottom row of the swatches
        key(Qt::Key_Right);
        key(Qt::Key_Up);
        key(Qt::Key_Left);
        key(Qt::Key_Left); // the first column is the edge
        for (int row = 0; row < 3; ++row)
            key(Qt::Key_Up);
        key(Qt::Key_Up); // on to "Автоматически"
        aboveTheSwatches = menu->activeAction() ? menu->activeAction()->objectName() : QString();
        key(Qt::Key_Down); // the top row
        key(Qt::Key_Right);
        key(Qt::Key_Right);
        key(Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    button.showMenu();
    // Swatches run 8 to a row from 0 at the top left, with the bottom row starting at 32. Up from
    // 33 gives 25, and Left stops at 24 in the first column. Up from 0 leaves the swatches, and
    // Down returns to 0; Down from 2 gives 10.
    QCOMPARE(walked, QList<int>({ -1, -1, 32, 33, 25, 24, 24, 16, 8, 0, -1, 0, 1, 2, 10 }));
    QCOMPARE(aboveTheSwatches, "Automatic");
    QCOMPARE(chosen.size(), 1);
    // Return on swatch 10 chose it: one colorChanged signal, colour 808000, and the drop-down
    // closed.
    QCOMPARE(ColorCode::html(button.colorValue()), "808000");
    QVERIFY(!button.palette()->isVisible());
}

QTEST_MAIN(tst_dialogs)
#include "tst_dialogs.moc"

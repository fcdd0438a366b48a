/*
 * Qt Test suite for the language files: files of sections and keys in code page 1251 are read into
 * Assignments, each naming a window, an object, a property, an index and a text, and these are
 * applied to the live windows that Forms builds. initTestCase builds every window while no
 * language folder exists, records each target's built-in text in m_builtIn, and then points the
 * folder at a temporary Language folder that writeFile fills. targetOf finds the widget, action or
 * application an Assignment names, and textOf reads back what a user would see there, so each test
 * compares that with an expected text. Qt Test runs the slots in declaration order. Tests that
 * rebuild Forms, switch folders or apply other files restore the Russian file or the shared
 * folder, because later tests depend on that state.
 */
#include "ColorButton.h"
#include "Forms.h"
#include "Memo.h"
#include "OptionsForm.h"
#include "RunLineForm.h"
#include "SplashForm.h"
#include "VXEditor.h"
#include "accelerators.h"
#include "catalogue.h"
#include "cp1251.h"
#include "language.h"
#include "messages.h"
#include "paths.h"
#include "profile.h"
#include "recovery.h"
#include "testenv.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

using Language::Assignment;
using Language::Property;

// Holds the windows and the recorded texts that all slots share, so one test's changes carry into
// the next unless that test undoes them.
class tst_language : public QObject
{
    Q_OBJECT
public:
    // Runs before the application object exists, so the environment set here is what the first
    // construction of the windows sees.
    static void initMain()
    {
        TestEnv::isolate();
        qputenv("LANGUAGE", "ru_RU"); // the desktop's language, for a first start
    }

private slots:
    // Builds the windows once and records their built-in captions before any file is applied.
    void initTestCase();
    void cleanupTestCase();
    void readsInTheirOrder();
    void fileWithoutKeysGivesTheDefaults();
    void fileWithOnlyAutor();
    // Each slot with a _data companion runs once per row that the companion adds.
    void quotesKeepBlanks_data();
    void quotesKeepBlanks();
    void commonCancelReachesOnlyTheLineFormatDialog();
    void imageDialogTitles();
    void listing_data();
    void listing();
    void listingAFolder();
    void namesOutsideTheFolder_data();
    void namesOutsideTheFolder();
    void shippedFileForTheDesktop_data();
    void shippedFileForTheDesktop();
    void shippedFiles_data();
    void shippedFiles();
    void russianFileRestoresTheBuiltInTexts();
    void englishLeavesNoRussianText();
    void longTextsWidenFixedWindows();
    void optionsKeepTheirSize_data();
    void optionsKeepTheirSize();
    void missingFolderAtStart();
    void choosingALanguageAndARestart();
    void firstStartShowsEveryCaption_data();
    void firstStartShowsEveryCaption();
    void toolkitDialogsFollowTheLanguage();
    void labelsShowTheFileAsPlainText();
    void menusReachableWithAlt_data();
    void menusReachableWithAlt();

private:
    // Finds an Assignment's target: the application for a message, otherwise the top-level widget
    // whose object name matches the window, or its child with the object name; returns nullptr
    // when neither is found.
    static QObject *targetOf(const Assignment &a);
    static QString textOf(const Assignment &a);
    // Writes a file under the current language folder and creates any subfolder the name contains;
    // stops the run if the write fails.
    static QString writeFile(const QString &name, const QByteArray &content);
    // Every caption as built in, but for those no file can give back exactly.
    QStringList differencesFromTheBuiltInTexts(const QString &russianFile) const;

    // Temporary root holding "none" (never created), "Language" (the usual folder) and "choosing"
    // (one test's own folder).
    QTemporaryDir m_folder;
    // Owns every window; resetting it destroys them, and tests use that to make the program store
    // its choice before a rebuild.
    std::unique_ptr<Forms> m_forms;
    QList<Assignment> m_builtIn; // every target's text before any file was applied
    // Every message text passed to the handler since it was last cleared; tests clear it before a
    // rebuild to check that nothing was reported.
    QStringList m_messages;
    // Copy of the messages reported during the first construction, kept so that a later slot can
    // check them.
    QStringList m_startMessages;
};

QObject *tst_language::targetOf(const Assignment &a)
{
    // A text shown from code has no widget of its own: the application shows it.
    if (a.property == Property::Message)
        return qApp;
    // The first top-level window whose object name matches wins; a missing child makes findChild
    // return nullptr, which callers treat as missing.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == a.window)
            return a.object.isEmpty() ? w : w->findChild<QObject *>(a.object);
    }
    return nullptr;
}

// The text a user sees on the target; a hint is what its button shows on hover.
QString tst_language::textOf(const Assignment &a)
{
    // An Assignment with no target reads as an empty string, so it fails any comparison with a
    // non-empty expected text.
    QObject *o = targetOf(a);
    if (!o)
        return QString();
    switch (a.property) {
    // For messages the object field holds the catalogue key, so the text is looked up in the
    // catalogue rather than on a widget.
    case Property::Message: return Catalogue::text(a.object.toLatin1().constData());
    case Property::WindowTitle: return static_cast<QWidget *>(o)->windowTitle();
    case Property::Text: {
        // What is shown: accelerators are added once a language is applied.
        const QString text = o->property("text").toString();
        auto label = qobject_cast<QLabel *>(o);
        // A label with no buddy has no mnemonic, so its text is compared raw and an ampersand in
        // it counts as a character; everywhere else the marks are stripped so that comparisons do
        // not depend on which letter is marked.
        return (label && !label->buddy()) ? text : Accelerators::plain(text);
    }
    case Property::Title: return Accelerators::plain(o->property("title").toString());
    case Property::TabText: {
        auto page = static_cast<QWidget *>(o);
        // A tab page sits inside the QTabWidget's internal stacked widget, so its tab widget is
        // two parents up.
        auto tabs = qobject_cast<QTabWidget *>(page->parentWidget()->parentWidget());
        return Accelerators::plain(tabs->tabText(tabs->indexOf(page)));
    }
    case Property::ToolTip: {
        // A menu's hint is read from the status tip of the action that opens it, not from a tool
        // tip.
        if (auto menu = qobject_cast<QMenu *>(o))
            return menu->menuAction()->statusTip();
        QWidget *button = qobject_cast<QWidget *>(o);
        // An action has no geometry, so the hover goes to a tool button showing it; when several
        // are associated, the last one found is used.
        if (auto action = qobject_cast<QAction *>(o)) {
            for (QObject *associated : action->associatedObjects()) {
                if (qobject_cast<QToolButton *>(associated))
                    button = static_cast<QWidget *>(associated);
            }
        }
        // A tip stays up a moment after it is hidden, so a marker tip shows
        // whether hovering put up a new one.
        const QPoint at = button->mapToGlobal(QPoint(2, 2));
        const QString marker = QStringLiteral("\x01");
        // The marker replaces any tip still on screen; if the help event puts up nothing new, the
        // marker remains and the function returns empty.
        QToolTip::showText(at, marker, button);
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), at);
        QApplication::sendEvent(button, &help);
        const QString shown = QToolTip::text();
        return shown == marker ? QString() : shown;
    }
    // The index picks which combo box item the Assignment names.
    case Property::ItemText: return qobject_cast<QComboBox *>(o)->itemText(a.index);
    }
    // Reached only for a property value the switch does not handle.
    return QString();
}

// Builds a file that gives every known key a markup text, applies it, and checks that each label
// showing such a text keeps the markup as literal characters.
void tst_language::labelsShowTheFileAsPlainText()
{
    // Every key of a file from anyone holds markup that would open a local file if shown as HTML.
    QByteArray file;
    // Tracks the current section so that a header is written only when the section changes from
    // the previous key's section.
    QString section;
    for (const Language::Key &k : Language::keys()) {
        if (section != QLatin1String(k.section)) {
            section = QLatin1String(k.section);
            file += "[" + section.toLatin1() + "]\r\n";
        }
        // Each value wraps the key's name in markup whose image source names a device file, with
        // CR LF line ends as the shipped files use.
        file += QByteArray(k.key) + "=<img src=\"/dev/zero\"><b>" + k.key + "</b>\r\n";
    }
    Language::applyFile(writeFile("markup.lng", file));
    int labels = 0;
    for (const Language::Key &k : Language::keys()) {
        auto label = qobject_cast<QLabel *>(targetOf(
                { QLatin1String(k.window), QLatin1String(k.object), k.property, k.index, {} }));
        // Only label targets filled through the Text property are checked; other targets and
        // properties are skipped.
        if (!label || k.property != Property::Text)
            continue;
        ++labels;
        QVERIFY2(label->textFormat() == Qt::PlainText,
                 qPrintable(QLatin1String(k.window) + u'.' + label->objectName()));
        // The visible text still starts with the tag, which shows that the markup reached the
        // label unparsed.
        QVERIFY(label->text().startsWith(QLatin1String("<img")));
    }
    // Fails if no key targets a label, so the loop cannot pass vacuously.
    QVERIFY(labels > 0);
    // Restores the Russian file so that later tests start from its texts.
    Language::applyFile(QStringLiteral(VX_LANGUAGE_DIR "/Russian.lng"));
}

QString tst_language::writeFile(const QString &name, const QByteArray &content)
{
    const QString path = Paths::languageFolder() + u'/' + name;
    QDir().mkpath(QFileInfo(path).path());
    if (!TestEnv::writeAll(path, content))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void tst_language::initTestCase()
{
    // Collects every message instead of showing it, so construction and file switches can run
    // unattended and be checked afterwards.
    Messages::setHandler(
            [this](Messages::Icon, const QString &, const QString &text) { m_messages << text; });
    // No language folder while the windows are made, so they keep their built-in texts.
    Paths::setLanguageFolder(m_folder.filePath("none"));
    // The splash window is handed to Forms during construction and lives only for the rest of this
    // function.
    TSplashF splash;
    m_forms = std::make_unique<Forms>(&splash);
    // Snapshot taken right after construction, before any test can add messages.
    m_startMessages = m_messages;
    // An empty document gives every Assignment with its default text; that text is replaced by
    // what the window actually shows, so m_builtIn holds the built-in captions.
    for (Assignment a : Language::texts(Profile::Document())) {
        QVERIFY2(targetOf(a), qPrintable(a.window + u'.' + a.object + " missing"));
        a.text = textOf(a);
        m_builtIn.append(a);
    }
    // Creates the shared folder and makes it current, so writeFile and the file lookups of later
    // tests resolve inside it.
    QVERIFY(QDir().mkpath(m_folder.filePath("Language")));
    Paths::setLanguageFolder(m_folder.filePath("Language"));
}

void tst_language::cleanupTestCase()
{
    // The windows go first, while the folder and the handler, which captures this object, are
    // still set.
    m_forms.reset();
    Paths::setLanguageFolder(QString());
    Messages::setHandler({});
}

// Checks the key table: its size, the order its sections first appear in, and the order of the
// Assignments derived from it.
void tst_language::readsInTheirOrder()
{
    const auto &keys = Language::keys();
    QCOMPARE(keys.size(), size_t(176));
    QStringList sections;
    QSet<QString> distinct;
    for (const auto &k : keys) {
        if (!sections.contains(k.section))
            sections << k.section;
        // Keys are counted once per section and lower-cased name; 176 keys give 140 distinct ones,
        // so some keys are read for several targets.
        distinct.insert(QString(k.section) + u'/' + QString(k.key).toLower());
    }
    QCOMPARE(sections,
             QStringList({ "Autor", "Options", "General", "Tab", "Browser", "DAbout", "DFinish",
                           "DFormat", "DImage", "DLink", "DNick", "DRunLine", "Common" }));
    QCOMPARE(distinct.size(), 140);

    // The image dialogs' copies come right after the last image read, the hints last of all.
    const QList<Assignment> texts = Language::texts(Profile::Document());
    // The Assignment list is the 176 key reads, then 8 image-dialog copies, then 16 hints, then
    // the added keys, then one per catalogue entry.
    QCOMPARE(texts.size(),
             176 + 8 + 16 + int(Language::addedKeys().size()) + int(Catalogue::entries().size()));
    const auto at = [&](const char *window, const char *object) {
        for (int i = 0; i < texts.size(); ++i) {
            if (texts[i].window == QLatin1String(window)
                && texts[i].object == QLatin1String(object))
                return i;
        }
        return -1;
    };
    // The first image copy comes right after the width dialog's last read, and the link dialog's
    // title comes right after the last copy.
    QCOMPARE(at("TImageLinkF", "Label1"), at("TImageWidthF", "Label2") + 1);
    QCOMPARE(at("TLinkF", ""), at("TImageWidthF", "CheckBox2") + 1);
    // Index 184 (176 + 8) is where the hints begin.
    QCOMPARE(at("TForm1", "ToolButton8"), 176 + 8);
}

void tst_language::fileWithoutKeysGivesTheDefaults()
{
    const QList<Assignment> texts = Language::texts(Profile::Document());
    // The eight image copies take non-empty defaults, so the empty texts before
    // the hints are the 97 reads with an empty default.
    int emptyReads = 0;
    // Counts empty defaults among the first 184 Assignments; the copies take non-empty defaults,
    // so all 97 empty ones are key reads.
    for (int i = 0; i < 176 + 8; ++i)
        emptyReads += texts[i].text.isEmpty() ? 1 : 0;
    QCOMPARE(emptyReads, 97);
    // Every one of the 16 hints defaults to an empty string.
    for (int i = 176 + 8; i < 176 + 8 + 16; ++i)
        QCOMPARE(texts[i].text, QString());
    // What the program adds keeps its built-in texts.
    for (int i = 176 + 8 + 16; i < texts.size(); ++i)
        QVERIFY(!texts[i].text.isEmpty());

    // A file that names no key at all.
    const auto path = Language::filePath(Paths::languageFolder(), "bare.lng");
    QCOMPARE(path, std::nullopt);
    writeFile("bare.lng", "; nothing here\r\n");
    // Now that the file exists, the same name resolves and its lack of keys leaves every target on
    // its default.
    Language::applyFile(*Language::filePath(Paths::languageFolder(), "bare.lng"));
    const auto expect = [](const char *window, const char *object, Property property,
                           const QString &text) {
        return Assignment{ window, object, property, 0, text };
    };
    const QList<Assignment> checks = {
        expect("TForm1", "file1", Property::Title, ""),
        expect("TForm1", "new1", Property::Text, ""),
        expect("TForm1", "mundo1", Property::Text, ""),
        expect("TForm1", "options1", Property::Text, "Настройки..."),
        expect("TForm1", "settings1", Property::Title, "Установки"),
        expect("TForm1", "font1", Property::Text, "Шрифт..."),
        expect("TForm1", "about1", Property::Text, "О программе..."),
        expect("TForm1", "help1", Property::Title, ""),
        expect("TForm1", "TabSheet2", Property::TabText, " Редактор"),
        expect("TForm1", "TabSheet3", Property::TabText, " Браузер"),
        expect("TForm1", "TabSheet4", Property::TabText, "Сообщение"),
        expect("TForm1", "ToolButton8", Property::ToolTip, ""),
        expect("TForm1", "ToolButton26", Property::ToolTip, ""),
        expect("TRunLineF", "Label6", Property::Text, ""),
        expect("TRunLineF", "", Property::WindowTitle, "Бегущая строка"),
        expect("TAboutF", "", Property::WindowTitle, "О программе"),
        expect("TFormatF", "sComboBox1", Property::ItemText, "По левому краю"),
    };
    for (const Assignment &a : checks)
        QCOMPARE(textOf(a), a.text);
    // Every target exists and shows what the defaults give.
    QCOMPARE(Language::missingTargets(texts), QList<Assignment>());
    for (const Assignment &a : texts)
        QVERIFY2(textOf(a) == a.text, qPrintable(a.window + u'.' + a.object));
    // The first two Assignments are the author's name and address, whose defaults are both "n/a".
    QCOMPARE(texts[0].text, "n/a");
    QCOMPARE(texts[1].text, "n/a");
    // The main window's title is no target.
    QCOMPARE(textOf({ "TForm1", "", Property::WindowTitle, 0, {} }),
             "Без имени.vx - Vextori Dodi Raderi");
}

// Only the first two Assignments depend on the author section; every other Assignment must equal
// the defaults.
void tst_language::fileWithOnlyAutor()
{
    const Profile::Document file("[Autor]\r\nName=Иван Петров\r\nEmail=ivan@example.org\r\n");
    QList<Assignment> expected = Language::texts(Profile::Document());
    expected[0].text = "Иван Петров";
    expected[1].text = "ivan@example.org";
    QCOMPARE(Language::texts(file), expected);
    QList<Assignment> noEmail = Language::texts(Profile::Document("[Autor]\r\nName=Иван\r\n"));
    // An author section without the address key keeps that key's "n/a" default.
    QCOMPARE(noEmail[1].text, "n/a");
}

// Rows for how a value is cut from its line: matching outer quotes are removed and the blanks
// inside them kept, an unquoted value is trimmed, and quotes inside a value stay.
void tst_language::quotesKeepBlanks_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("tab");
    QTest::newRow("double quotes") << QByteArray("Editor=\" Editor \"") << " Editor ";
    QTest::newRow("single quotes") << QByteArray("Editor=' Editor '") << " Editor ";
    QTest::newRow("no quotes") << QByteArray("Editor=  Editor  ") << "Editor";
    QTest::newRow("quotes inside stay") << QByteArray("Editor=Press \"OK\"") << "Press \"OK\"";
}

void tst_language::quotesKeepBlanks()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, tab);
    // Each row overwrites the same file, so only its own line is in effect when it is applied.
    const QString path = writeFile("quotes.lng", "[Tab]\r\n" + line + "\r\n");
    Language::applyFile(path);
    QCOMPARE(textOf({ "TForm1", "TabSheet2", Property::TabText, 0, {} }), tab);
}

void tst_language::commonCancelReachesOnlyTheLineFormatDialog()
{
    // Common/Cancel reaches the line-format dialog's button; the five other dialogs' Button2 keep
    // the Russian default.
    Language::applyFile(writeFile("cancel.lng", "[Common]\r\nCancel=Abbrechen\r\n"));
    QCOMPARE(textOf({ "TFormatF", "sButton1", Property::Text, 0, {} }), "Abbrechen");
    for (const char *window : { "TImageF", "TImageLinkF", "TImageWidthF", "TLinkF", "TRunLineF" })
        QCOMPARE(textOf({ window, "Button2", Property::Text, 0, {} }), "Отмена");
    // The same document read without applying it still leaves the thirteenth Assignment on its
    // Russian default.
    QCOMPARE(Language::texts(Profile::Document("[Common]\r\nCancel=Abbrechen\r\n"))[12].text,
             "Отмена");

    // Common/Text feeds Button2 of those five dialogs, and sButton1 falls back to its default,
    // because a key missing from the applied file gives its default rather than the previous
    // file's value.
    Language::applyFile(writeFile("text.lng", "[Common]\r\nText=Abbrechen\r\n"));
    QCOMPARE(textOf({ "TFormatF", "sButton1", Property::Text, 0, {} }), "Отмена");
    for (const char *window : { "TImageF", "TImageLinkF", "TImageWidthF", "TLinkF", "TRunLineF" })
        QCOMPARE(textOf({ window, "Button2", Property::Text, 0, {} }), "Abbrechen");
}

void tst_language::imageDialogTitles()
{
    // Window feeds both the image and the image-width dialogs, and Window2 feeds only the
    // image-link dialog.
    Language::applyFile(writeFile("image.lng",
                                  "[DImage]\r\nWindow=Bild\r\nWindow2=Bildlink\r\nID=Bild-ID:\r\n"
                                  "OrigSize=Originalgroesse\r\nWidth=Breite:\r\n"));
    QCOMPARE(textOf({ "TImageF", "", Property::WindowTitle, 0, {} }), "Bild");
    QCOMPARE(textOf({ "TImageWidthF", "", Property::WindowTitle, 0, {} }), "Bild");
    QCOMPARE(textOf({ "TImageLinkF", "", Property::WindowTitle, 0, {} }), "Bildlink");
    for (const char *window : { "TImageF", "TImageLinkF", "TImageWidthF" }) {
        QCOMPARE(textOf({ window, "Label1", Property::Text, 0, {} }), "Bild-ID:");
        QCOMPARE(textOf({ window, "CheckBox2", Property::Text, 0, {} }), "Originalgroesse");
        // Label4 has no key in the file, so all three dialogs keep its default.
        QCOMPARE(textOf({ window, "Label4", Property::Text, 0, {} }), "Формат рисунка:");
    }
    // Width reaches only the width dialog's Label2; the link dialog's Label2 keeps its own
    // default.
    QCOMPARE(textOf({ "TImageWidthF", "Label2", Property::Text, 0, {} }), "Breite:");
    QCOMPARE(textOf({ "TImageLinkF", "Label2", Property::Text, 0, {} }), "Ссылка:");
}

void tst_language::listing_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("entries");
    // Only names ending in ".lng", in any letter case, are listed; a bare "lng" and a ".lng.bak"
    // are not, and the order ignores case.
    QTest::newRow("any letter case, sorted without case")
            << QStringList({ "b.LNG", "C.Lng", "a.lng", "readme.txt", "lng", "x.lng.bak" })
            << QStringList({ "a.lng", "b.LNG", "C.Lng" });
    // Ignoring case puts "армянский" before "Русский", because the lower-case а comes before р.
    QTest::newRow("Cyrillic names")
            << QStringList({ "Русский.lng", "English.lng", "армянский.LNG" })
            << QStringList({ "English.lng", "армянский.LNG", "Русский.lng" });
    // An empty input gives an empty listing.
    QTest::newRow("nothing") << QStringList() << QStringList();
}

void tst_language::listing()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, entries);
    QCOMPARE(Language::listing(names), entries);
}

// Lists a real folder: hidden files, folders named like language files and files in subfolders are
// left out.
void tst_language::listingAFolder()
{
    QTemporaryDir dir;
    for (const char *name : { "b.LNG", "A.lng", ".hidden.lng", "notes.txt" })
        QVERIFY(TestEnv::writeAll(dir.filePath(name), "[Autor]\r\n"));
    QVERIFY(QDir().mkpath(dir.filePath("Folder.lng")));
    QVERIFY(QDir().mkpath(dir.filePath("sub")));
    QVERIFY(TestEnv::writeAll(dir.filePath("sub/deep.lng"), ""));
    QCOMPARE(Language::list(dir.path()), std::optional(QStringList({ "A.lng", "b.LNG" })));
    // A folder that does not exist gives no list at all, not an empty one.
    QCOMPARE(Language::list(dir.filePath("missing")), std::nullopt);
}

void tst_language::namesOutsideTheFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    // Only an existing file directly in the folder resolves; empty or partial names, subfolders,
    // parent paths, absolute paths, a backslash path and folder names do not.
    QTest::newRow("a file of the folder") << "inside.lng" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("half typed") << "insi" << false;
    QTest::newRow("a subfolder") << "sub/Deutsch.lng" << false;
    QTest::newRow("the parent folder") << "../outside.lng" << false;
    QTest::newRow("far up") << "../../../../../../../../tmp/outside.lng" << false;
    QTest::newRow("absolute") << "/outside.lng" << false;
    QTest::newRow("a Windows folder part") << "..\\outside.lng" << false;
    QTest::newRow("the folder itself") << "." << false;
    QTest::newRow("a subfolder's name") << "sub" << false;
}

// Names are file names inside the language folder: nothing else is read.
void tst_language::namesOutsideTheFolder()
{
    QFETCH(QString, name);
    QFETCH(bool, found);
    const QString folder = Paths::languageFolder();
    const QByteArray file = "[DLink]\r\nWindow=Verweis\r\n";
    writeFile("inside.lng", file);
    writeFile("sub/Deutsch.lng", file);
    // Puts a file in the parent folder and one whose name holds a backslash, so a name that
    // escaped the folder would find an actual file.
    QVERIFY(TestEnv::writeAll(folder + "/../outside.lng", file));
    QVERIFY(TestEnv::writeAll(folder + "/..\\outside.lng", file));
    const auto path = Language::filePath(folder, name);
    QCOMPARE(path.has_value(), found);
    if (found)
        QCOMPARE(*path, folder + u'/' + name);

    // Through the list, as a stored or typed name reaches it.
    Language::applyFile(QStringLiteral(VX_LANGUAGE_DIR "/Russian.lng"));
    // Setting the list's text applies the name at once, the same way a stored or typed choice is
    // applied.
    TestEnv::child<QComboBox>(m_forms->OptionsF.get(), "ComboBox1")->setCurrentText(name);
    QCOMPARE(textOf({ "TLinkF", "", Property::WindowTitle, 0, {} }), found ? "Verweis" : "Ссылка");
    // Removes what the row wrote inside the folder; the file in the parent stays in the temporary
    // root.
    QFile::remove(folder + "/inside.lng");
    QFile::remove(folder + "/..\\outside.lng");
    QDir(folder + "/sub").removeRecursively();
}

void tst_language::shippedFileForTheDesktop_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("file");
    // Only the language decides, written with an underscore or a hyphen; unknown languages, "C"
    // and an empty locale get the Russian file.
    QTest::newRow("Ukrainian") << "uk_UA"
                               << "Ukrainian.lng";
    QTest::newRow("Ukrainian, BCP 47") << "uk-UA"
                                       << "Ukrainian.lng";
    QTest::newRow("English, Britain") << "en_GB"
                                      << "English.lng";
    QTest::newRow("English, bare") << "en"
                                   << "English.lng";
    QTest::newRow("Russian") << "ru_RU"
                             << "Russian.lng";
    QTest::newRow("German") << "de_DE"
                            << "Russian.lng";
    QTest::newRow("C") << "C"
                       << "Russian.lng";
    QTest::newRow("nothing") << ""
                             << "Russian.lng";
}

void tst_language::shippedFileForTheDesktop()
{
    QFETCH(QString, locale);
    QFETCH(QString, file);
    QCOMPARE(Language::shippedFileFor(locale), file);
}

void tst_language::shippedFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("cyrillic");
    QTest::newRow("Russian") << "Russian.lng" << true;
    QTest::newRow("English") << "English.lng" << false;
    QTest::newRow("Ukrainian") << "Ukrainian.lng" << true;
}

void tst_language::shippedFiles()
{
    QFETCH(QString, name);
    QFETCH(bool, cyrillic);
    const QByteArray bytes = TestEnv::readAll(QStringLiteral(VX_LANGUAGE_DIR) + u'/' + name);
    QVERIFY(!bytes.isEmpty());
    // Code page 1251 with CR LF line ends, as the files have always been.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString asUtf8 = utf8(bytes);
    QCOMPARE(utf8.hasError(), cyrillic);
    // Every LF is part of a CR LF pair.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    const QString content = Cp1251::decode(bytes);
    // Decoding and then encoding again gives back the same bytes, so no character is lost in code
    // page 1251.
    QCOMPARE(Cp1251::encode(content), bytes);

    const Profile::Document file(content);
    const QString missing = QStringLiteral("\x01");
    // The full key set is the read keys, the added keys and one key per catalogue entry in the
    // Texts section.
    std::vector<Language::Key> all = Language::keys();
    all.insert(all.end(), Language::addedKeys().begin(), Language::addedKeys().end());
    for (const Catalogue::Entry &e : Catalogue::entries())
        all.push_back({ "Texts", e.key, "", "", Language::Property::Message, 0, e.builtIn });
    for (const Language::Key &k : all) {
        // The marker default tells a missing key apart from a key whose value is empty.
        const QString value = file.readString(k.section, k.key, missing);
        QVERIFY2(value != missing, qPrintable(QString("%1/%2 missing").arg(k.section, k.key)));
        QVERIFY2(!value.isEmpty(), qPrintable(QString("%1/%2 empty").arg(k.section, k.key)));
        // Russian and Ukrainian letters; the English file must contain none of them.
        static const QRegularExpression letters("[А-Яа-яЁёІіЇїЄєҐґ]");
        if (!cyrillic)
            QVERIFY2(!value.contains(letters),
                     qPrintable(QString("%1/%2 untranslated").arg(k.section, k.key)));
    }
}

void tst_language::menusReachableWithAlt_data()
{
    // Reuses the shipped files' rows and adds one that stands for the Russian file with an
    // ampersand in the File caption; the cyrillic column is not read here.
    shippedFiles_data();
    QTest::newRow("an ampersand in a caption") << "&" << true;
}

void tst_language::menusReachableWithAlt()
{
    QFETCH(QString, name);
    const auto read = [](const QString &file) {
        return Cp1251::decode(TestEnv::readAll(QStringLiteral(VX_LANGUAGE_DIR) + u'/' + file));
    };
    QString content = read(name == "&" ? "Russian.lng" : name);
    // Every line starting with File= gets a caption holding a literal ampersand.
    if (name == "&")
        content.replace(QRegularExpression("^File=.*$", QRegularExpression::MultilineOption),
                        "File=Save & Exit");
    const QList<Assignment> texts = Language::texts(Profile::Document(content));
    Language::apply(texts);
    QMenuBar *bar = TestEnv::child<QMenuBar>(m_forms->Form1.get(), "MainMenu1");
    // Alt and a letter a command's shortcut uses runs that command, never opens a menu.
    QString altKeys;
    // Collects the letters of the single-key Alt shortcuts of the main window's actions; those
    // letters must not mark a top-level menu.
    for (QAction *a : m_forms->Form1->findChildren<QAction *>())
        for (const QKeySequence &k : a->shortcuts())
            if (k.count() == 1 && k[0].keyboardModifiers() == Qt::AltModifier
                && k[0].key() >= Qt::Key_A && k[0].key() <= Qt::Key_Z)
                altKeys += QChar(k[0].key()).toLower();
    // The file command's Alt+F is expected among them.
    QVERIFY(altKeys.contains(u'f'));
    // Each caption shows its text with one letter marked, none marked twice in one menu.
    const std::function<void(const QList<QAction *> &)> check =
            [&](const QList<QAction *> &actions) {
                // Top-level menus start out barring the shortcut letters, and each submenu starts
                // with an empty set.
                QString used = actions == bar->actions() ? altKeys : QString();
                for (QAction *a : actions) {
                    if (a->isSeparator())
                        continue;
                    const QString shown = Accelerators::plain(a->text());
                    const Assignment *given = nullptr;
                    // The last Assignment naming this action or its menu decides the expected
                    // caption.
                    for (const Assignment &t : texts)
                        if (t.window == "TForm1"
                            && (t.property == Property::Text || t.property == Property::Title)
                            && (t.object == a->objectName()
                                || (a->menu() && t.object == a->menu()->objectName())))
                            given = &t;
                    // Empty given texts are skipped, since their captions keep what the window
                    // had.
                    if (given && !given->text.isEmpty())
                        QCOMPARE(shown, given->text);
                    // Matches a single ampersand after the start or a non-ampersand, past any
                    // doubled ones, and captures the letter it marks: "&Save && Exit" gives S, and
                    // "Save && Exit" gives no match.
                    static const QRegularExpression mark("(?:^|[^&])(?:&&)*&([^&])");
                    const QRegularExpressionMatch m = mark.match(a->text());
                    QVERIFY2(m.hasMatch(), qPrintable(a->text()));
                    const QChar key = m.captured(1).at(0).toLower();
                    // The marked character must be a letter or digit and unused among its
                    // siblings.
                    QVERIFY2(key.isLetterOrNumber() && !used.contains(key), qPrintable(a->text()));
                    used += key;
                    if (a->menu())
                        check(a->menu()->actions());
                }
            };
    check(bar->actions());
    if (name == "&")
        QCOMPARE(bar->actions().first()->text(), "&Save && Exit");
    // Restores the Russian texts for the next rows and tests.
    Language::apply(Language::texts(Profile::Document(read("Russian.lng"))));
}

QStringList tst_language::differencesFromTheBuiltInTexts(const QString &russianFile) const
{
    // One key serves targets whose built-in texts differ, and a copied hint
    // takes its menu command's caption: no file can give these back exactly.
    QMap<QString, QString> shared = {
        { "TForm1.mundo1", "Отменить" },
        { "TForm1.runline2", "Бегущая строка..." },
        { "TForm1.ToolButton8", "Создать страницу" },
    };
    // The built-in contact address is a setting of the build; the file names one.
    shared.insert("TOptionsF.LabelEmail",
                  Profile::File(russianFile).document().readString("Autor", "Email", ""));
    QStringList wrong;
    for (const Assignment &a : m_builtIn) {
        const QString name = a.window + u'.' + a.object;
        // Every other target is expected to show its recorded built-in text.
        const QString expected = shared.value(name, a.text);
        // Each mismatch is written as name, shown text and expected text, so a failure lists all
        // of them at once.
        if (textOf(a) != expected)
            wrong << QString("%1: \"%2\" instead of \"%3\"").arg(name, textOf(a), expected);
    }
    return wrong;
}

void tst_language::russianFileRestoresTheBuiltInTexts()
{
    // Switches to English first, so that the Russian file must actually change both the captions
    // and the catalogue back.
    Language::applyFile(QStringLiteral(VX_LANGUAGE_DIR "/English.lng"));
    QCOMPARE(textOf({ "TForm1", "file1", Property::Title, 0, {} }), "File");
    QCOMPARE(Catalogue::text("MarkupUnknownTag"), "Unknown tag");
    Language::applyFile(QStringLiteral(VX_LANGUAGE_DIR "/Russian.lng"));
    QCOMPARE(Catalogue::text("MarkupUnknownTag"), "Неизвестный тег");
    QVERIFY(!m_builtIn.isEmpty());
    // After the Russian file, every recorded caption is back, except the listed ones that take the
    // file's texts.
    QCOMPARE(differencesFromTheBuiltInTexts(VX_LANGUAGE_DIR "/Russian.lng"), QStringList());
}

void tst_language::englishLeavesNoRussianText()
{
    // The whole Cyrillic block, covering Russian and Ukrainian letters.
    static const QRegularExpression cyrillic("[\\x{0400}-\\x{04FF}]");
    // Texts from the catalogue already on show before the file is applied.
    auto colour = TestEnv::child<ColorButton>(m_forms->RunLineF.get(), "ColText");
    const auto shown = [&] {
        QStringList texts = { m_forms->Form1->windowTitle(), colour->text() };
        for (QLabel *label : m_forms->Form1->statusBar()->findChildren<QLabel *>())
            texts << label->text();
        // Every caption of every window the program made.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            texts << window->windowTitle();
            for (QWidget *widget : window->findChildren<QWidget *>())
                texts << widget->toolTip();
            // A tool tip still up shows what it was given.
            for (QLabel *label : window->findChildren<QLabel *>())
                if (!label->inherits("QTipLabel"))
                    texts << label->text();
            for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
                // A button that shows only its icon shows its tool tip instead.
                auto tool = qobject_cast<QToolButton *>(button);
                texts << (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly
                                  ? tool->toolTip()
                                  : button->text());
            }
            for (QGroupBox *box : window->findChildren<QGroupBox *>())
                texts << box->title();
            for (QTabWidget *tabs : window->findChildren<QTabWidget *>())
                for (int i = 0; i < tabs->count(); ++i)
                    texts << tabs->tabText(i);
            // The language list names files.
            for (QComboBox *list : window->findChildren<QComboBox *>())
                if (list != m_forms->OptionsF->findChild<QComboBox *>("ComboBox1"))
                    for (int i = 0; i < list->count(); ++i)
                        texts << list->itemText(i);
            // A tool bar short of room shows its actions' captions in a menu.
            for (QToolBar *bar : window->findChildren<QToolBar *>())
                for (QAction *action : bar->actions())
                    texts << action->text();
            for (QMenu *menu : window->findChildren<QMenu *>())
                for (QAction *action : menu->actions())
                    texts << action->text();
        }
        // The list grows as submenus are appended and the loop follows its size, so nested palette
        // menus are covered too.
        QList<QAction *> actions = colour->palette()->actions();
        for (int i = 0; i < actions.size(); ++i) {
            texts << actions[i]->text() << actions[i]->toolTip();
            if (QMenu *menu = actions[i]->menu())
                actions << menu->actions();
        }
        return texts;
    };
    // Before the switch, at least three of the shown texts are Cyrillic.
    QVERIFY(shown().filter(cyrillic).size() > 2);

    Language::applyFile(QStringLiteral(VX_LANGUAGE_DIR "/English.lng"));
    QStringList russian = shown().filter(cyrillic);
    // Catalogue texts that are not on screen count as well, recorded by their keys.
    for (const Catalogue::Entry &e : Catalogue::entries())
        if (Catalogue::text(e.key).contains(cyrillic))
            russian << QLatin1String(e.key);
    QVERIFY2(russian.isEmpty(), qPrintable(russian.join(u'\n')));
    QVERIFY(m_forms->Form1->windowTitle().startsWith("Untitled.vx - "));

    // The page is still untitled under its new name: Save asks where to write it.
    QString asked;
    // Records the name of the first modal window to open and rejects it, so the save does not
    // block the test.
    TestEnv::whenModal([&asked](QWidget *modal) {
        asked = modal->objectName();
        static_cast<QDialog *>(modal)->reject();
    });
    // An untitled page has no file yet, so Save opens the save dialog.
    m_forms->Form1->findChild<QAction *>("save1")->trigger();
    QCOMPARE(asked, "SaveDialog1");
    // Its copy of unsaved text goes by that name too.
    RecoveryCopies *copies = m_forms->Form1->recovery();
    m_forms->Form1->pageEditor()->setPlainText("typed");
    copies->flush();
    // The recovery copy is written asynchronously, so the check retries until a file name appears.
    QTRY_VERIFY(!copies->currentCopy().isEmpty());
    QVERIFY2(QFileInfo(copies->currentCopy()).fileName().startsWith("Untitled "),
             qPrintable(copies->currentCopy()));
    // Marks the text as saved, clears the page and starts a fresh copy, so later tests begin with
    // an empty untitled page.
    copies->saved("typed", "Untitled.vx");
    m_forms->Form1->pageEditor()->clear();
    copies->begin(QString(), "Untitled.vx");

    Language::applyFile(QStringLiteral(VX_LANGUAGE_DIR "/Russian.lng"));
    QVERIFY(m_forms->Form1->windowTitle().startsWith("Без имени.vx - "));
    QVERIFY(shown().contains("Автоматически"));
}

void tst_language::optionsKeepTheirSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Russian") << "Russian.lng";
    QTest::newRow("English") << "English.lng";
    QTest::newRow("Ukrainian") << "Ukrainian.lng";
}

// The shipped texts fit the options dialog at its own size: it does not grow for them.
void tst_language::optionsKeepTheirSize()
{
    QFETCH(QString, name);
    Language::applyFile(QStringLiteral(VX_LANGUAGE_DIR) + u'/' + name);
    QWidget *options = m_forms->OptionsF.get();
    // The dialog's size is 456 by 199 before it is shown and must stay the same once it is shown.
    QCOMPARE(options->size(), QSize(456, 199));
    // Shown, every caption has the room it needs.
    options->show();
    QVERIFY(QTest::qWaitForWindowExposed(options));
    QCOMPARE(options->size(), QSize(456, 199));
    for (QWidget *w : options->findChildren<QWidget *>()) {
        // Only visible labels and buttons are checked against their size hints.
        if (!w->isVisible() || !(qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w)))
            continue;
        QVERIFY2(w->width() >= w->sizeHint().width() && w->height() >= w->sizeHint().height(),
                 qPrintable(w->objectName()));
    }
    options->hide();
}

void tst_language::longTextsWidenFixedWindows()
{
    // A 150-letter caption is given to one key in each of the three fixed-size dialogs.
    const QByteArray longText(150, 'W');
    Language::applyFile(writeFile("long.lng",
                                  "[DFinish]\r\nHelp=" + longText
                                          + "\r\n[Options]\r\nRefreshBrowser=" + longText
                                          + "\r\n[DNick]\r\nCopy=" + longText + "\r\n"));
    for (const char *name : { "TFinishF", "TOptionsF", "TNickF" }) {
        auto window = static_cast<QWidget *>(targetOf({ name, "", Property::WindowTitle, 0, {} }));
        // Each dialog has widened to at least its minimum size hint.
        QVERIFY2(window->width() >= window->minimumSizeHint().width(), name);
        QCOMPARE(window->minimumSize(), window->maximumSize()); // still not resizable
    }
}

void tst_language::missingFolderAtStart()
{
    // Reported once; the list keeps its built-in entry and nothing was applied.
    QCOMPARE(m_startMessages.size(), 1);
    // The message names the missing folder in native separators.
    QVERIFY(m_startMessages[0].contains(QDir::toNativeSeparators(m_folder.filePath("none"))));
    // Without a folder the list holds only its single built-in entry.
    QCOMPARE(TestEnv::child<QComboBox>(m_forms->OptionsF.get(), "ComboBox1")->count(), 1);
    QCOMPARE(TestEnv::child<QComboBox>(m_forms->OptionsF.get(), "ComboBox1")->itemText(0),
             "Русский");
    // The first recorded Assignment is the author's name; index 14 is the file menu's title.
    QCOMPARE(m_builtIn[0].text, "Derrow SoftWare");
    QCOMPARE(m_builtIn[14].object, "file1");
    QCOMPARE(m_builtIn[14].text, "Файл");

    // Choosing the entry names a file that is not there: the texts stay as they are.
    Language::applyFile(QStringLiteral(VX_LANGUAGE_DIR "/Russian.lng"));
    // Moving to no item and back forces a change, so the built-in entry is applied again, and it
    // names no file.
    TestEnv::child<QComboBox>(m_forms->OptionsF.get(), "ComboBox1")->setCurrentIndex(-1);
    TestEnv::child<QComboBox>(m_forms->OptionsF.get(), "ComboBox1")->setCurrentIndex(0);
    QCOMPARE(textOf({ "TForm1", "file1", Property::Title, 0, {} }), "Файл");
    // A file that is there but lacks the keys gives their defaults, empty ones too.
    writeFile("cancel.lng", "[Common]\r\nCancel=Abbrechen\r\n");
    TestEnv::child<QComboBox>(m_forms->OptionsF.get(), "ComboBox1")->setCurrentText("cancel.lng");
    QCOMPARE(textOf({ "TForm1", "file1", Property::Title, 0, {} }), QString());
    QCOMPARE(textOf({ "TForm1", "about1", Property::Text, 0, {} }), "О программе...");
}

void tst_language::choosingALanguageAndARestart()
{
    // A folder of its own: the list below holds only what this function put there.
    const QString folder = m_folder.filePath("choosing");
    // A folder named like a language file, which the list must leave out.
    QVERIFY(QDir().mkpath(folder + "/sub.lng"));
    Paths::setLanguageFolder(folder);
    QVERIFY(QFile::copy(VX_LANGUAGE_DIR "/English.lng", folder + "/English.lng"));
    QVERIFY(QFile::copy(VX_LANGUAGE_DIR "/Ukrainian.lng", folder + "/ukrainian.LNG"));
    QVERIFY(TestEnv::writeAll(folder + "/bare.lng", "[Autor]\r\n"));
    QVERIFY(TestEnv::writeAll(folder + "/.hidden.lng", "[Tab]\r\nEditor=x\r\n"));

    // Every change of the list's text applies at once, whichever way the dialog closes.
    TestEnv::child<QComboBox>(m_forms->OptionsF.get(), "ComboBox1")->setCurrentText("English.lng");
    QCOMPARE(textOf({ "TForm1", "file1", Property::Title, 0, {} }), "File");
    QCOMPARE(textOf({ "TOptionsF", "", Property::WindowTitle, 0, {} }), "Options");
    QCOMPARE(textOf({ "TNickF", "Button5", Property::Text, 0, {} }), "Add");
    QCOMPARE(textOf({ "TForm1", "ToolButton19", Property::ToolTip, 0, {} }), "Back");

    // Destroying the windows stores the current choice in the settings.
    m_forms.reset();
    QCOMPARE(QSettings("VX DodiRaderi", "Options").value("Language/Current").toString(),
             "English.lng");
    // The rebuild reads the stored choice from this folder and must report nothing.
    m_messages.clear();
    TSplashF splash;
    m_forms = std::make_unique<Forms>(&splash);
    QCOMPARE(m_messages, QStringList());
    QComboBox *list = TestEnv::child<QComboBox>(m_forms->OptionsF.get(), "ComboBox1");
    QCOMPARE(list->currentText(), "English.lng");
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    // Any letter case, sorted without regard to it; the hidden file and the folder left out.
    QCOMPARE(entries, QStringList({ "bare.lng", "English.lng", "ukrainian.LNG" }));
    QCOMPARE(textOf({ "TForm1", "file1", Property::Title, 0, {} }), "File");
    QCOMPARE(textOf({ "TAboutF", "Button2", Property::Text, 0, {} }), "Report a bug");

    // Typing applies after every key; a partial name names no file and changes nothing.
    list->setCurrentText("ukr");
    QCOMPARE(textOf({ "TForm1", "file1", Property::Title, 0, {} }), "File");
    list->setCurrentText("ukrainian.LNG");
    QCOMPARE(textOf({ "TForm1", "file1", Property::Title, 0, {} }), "Файл");
    QCOMPARE(textOf({ "TForm1", "help1", Property::Title, 0, {} }), "Довідка");
    // Returns to the shared folder; the windows keep the Ukrainian texts until something else is
    // applied.
    Paths::setLanguageFolder(m_folder.filePath("Language"));
}

void tst_language::firstStartShowsEveryCaption_data()
{
    QTest::addColumn<bool>("emptyNameStored");
    QTest::newRow("nothing stored") << false;
    QTest::newRow("an empty name stored") << true;
}

// A new user sees full menus: with no language chosen yet, the shipped file
// for the desktop's language (Russian here) is applied and becomes the choice.
void tst_language::firstStartShowsEveryCaption()
{
    QFETCH(bool, emptyNameStored);
    m_forms.reset();
    {
        // Scoped so that the settings are written out before the windows are rebuilt.
        QSettings store("VX DodiRaderi", "Options");
        store.clear();
        // The second row stores empty values, which must act like no choice at all.
        if (emptyNameStored) { // as an earlier run left it
            store.setValue("Language/Current", QString());
            store.setValue("Program/P", QString());
        }
    }
    QTemporaryDir installed;
    // Installs the three shipped files in a fresh folder, as a new user would have them.
    for (const char *name : { "English.lng", "Russian.lng", "Ukrainian.lng" })
        QVERIFY(QFile::copy(QStringLiteral(VX_LANGUAGE_DIR "/") + name, installed.filePath(name)));
    Paths::setLanguageFolder(installed.path());
    m_messages.clear();
    TSplashF splash;
    // With no choice stored, the desktop language set in initMain selects the Russian file.
    m_forms = std::make_unique<Forms>(&splash);
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(TestEnv::child<QComboBox>(m_forms->OptionsF.get(), "ComboBox1")->currentText(),
             "Russian.lng");
    for (const char *menu : { "file1", "edit1", "insert1", "Format1", "settings1", "help1" })
        QVERIFY2(!textOf({ "TForm1", menu, Property::Title, 0, {} }).isEmpty(), menu);
    QCOMPARE(differencesFromTheBuiltInTexts(installed.filePath("Russian.lng")), QStringList());
    m_forms.reset();
    // The automatic choice is stored when the windows are destroyed.
    QCOMPARE(QSettings("VX DodiRaderi", "Options").value("Language/Current").toString(),
             "Russian.lng");
    Paths::setLanguageFolder(m_folder.filePath("Language"));
    // Rebuilds on the shared folder for the tests that follow; the splash is still in scope.
    m_forms = std::make_unique<Forms>(&splash);
}

void tst_language::toolkitDialogsFollowTheLanguage()
{
    // Made before any switch: dialogs already open follow at once.
    QFileDialog files(nullptr, QString(), m_folder.path());
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setAcceptMode(QFileDialog::AcceptOpen);
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Reads a standard button of the file dialog with its mnemonic marks removed.
    const auto filesButton = [&files](QDialogButtonBox::StandardButton which) {
        return TestEnv::child<QDialogButtonBox>(&files, "buttonBox")
                ->button(which)
                ->text()
                .remove(u'&');
    };

    const struct
    {
        const char *file;
        const char *open;
        const char *cancel;
    } steps[] = {
        { "Russian.lng", "Открыть", "Отмена" },       { "English.lng", "Open", "Cancel" },
        { "Ukrainian.lng", "Відкрити", "Скасувати" }, { "English.lng", "Open", "Cancel" },
        { "absent.lng", "Открыть", "Отмена" }, // the built-in texts are Russian
    };
    for (const auto &step : steps) {
        Language::applyFile(QStringLiteral(VX_LANGUAGE_DIR "/") + QLatin1String(step.file));
        // The toolkit posts the change to its windows; the loop delivers it.
        QTRY_COMPARE(filesButton(QDialogButtonBox::Open), QString::fromUtf8(step.open));
        QTRY_COMPARE(filesButton(QDialogButtonBox::Cancel), QString::fromUtf8(step.cancel));
        // A button box made outside any program window follows the language as well.
        QTRY_COMPARE(box.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8(step.cancel));
    }
}

// Creates the application, calls initMain first, and then runs the slots in their declared order.
QTEST_MAIN(tst_language)
#include "tst_language.moc"

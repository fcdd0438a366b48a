#include "OptionsForm.h"
#include "SplashForm.h"
#include "cp1251.h"
#include "Forms.h"
#include "language.h"
#include "messages.h"
#include "paths.h"
#include "profile.h"
#include "testenv.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QSettings>
#include <QHelpEvent>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

using Language::Assignment;
using Language::Property;

class tst_language : public QObject
{
    Q_OBJECT
public:
    static void initMain() { TestEnv::isolate(); }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void readsInTheirOrder();
    void firstStartWithAnEmptyName();
    void fileWithOnlyAutor();
    void quotesKeepBlanks_data();
    void quotesKeepBlanks();
    void commonCancelReachesOnlyTheLineFormatDialog();
    void imageDialogTitles();
    void listing_data();
    void listing();
    void listingAFolder();
    void listTextWithAFolderPart();
    void shippedFiles_data();
    void shippedFiles();
    void russianFileRestoresTheBuiltInTexts();
    void longTextsWidenFixedWindows();
    void missingFolderAtStart();
    void choosingALanguageAndARestart();
    void toolkitDialogsFollowTheLanguage();

private:
    static QObject *targetOf(const Assignment &a);
    static QString textOf(const Assignment &a);
    static QString writeFile(const QString &name, const QByteArray &content);

    QTemporaryDir m_folder;
    std::unique_ptr<Forms> m_forms;
    QList<Assignment> m_builtIn; // every target's text before any file was applied
    QStringList m_messages;
    QStringList m_startMessages;
};

QObject *tst_language::targetOf(const Assignment &a)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == a.window)
            return a.object.isEmpty() ? w : w->findChild<QObject *>(a.object);
    }
    return nullptr;
}

// The text a user sees on the target; a hint is what its button shows on hover.
QString tst_language::textOf(const Assignment &a)
{
    QObject *o = targetOf(a);
    if (!o)
        return QString();
    switch (a.property) {
    case Property::WindowTitle:
        return static_cast<QWidget *>(o)->windowTitle();
    case Property::Text:
        return o->property("text").toString();
    case Property::Title:
        return o->property("title").toString();
    case Property::TabText: {
        auto page = static_cast<QWidget *>(o);
        auto tabs = qobject_cast<QTabWidget *>(page->parentWidget()->parentWidget());
        return tabs->tabText(tabs->indexOf(page));
    }
    case Property::ToolTip: {
        QWidget *button = qobject_cast<QWidget *>(o);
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
        QToolTip::showText(at, marker, button);
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), at);
        QApplication::sendEvent(button, &help);
        const QString shown = QToolTip::text();
        return shown == marker ? QString() : shown;
    }
    case Property::ItemText:
        return qobject_cast<QComboBox *>(o)->itemText(a.index);
    }
    return QString();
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
    Messages::setHandler([this](Messages::Icon, const QString &, const QString &text) { m_messages << text; });
    // No language folder while the windows are made, so they keep their built-in texts.
    Paths::setLanguageFolder(m_folder.filePath("none"));
    TSplashF splash;
    m_forms = std::make_unique<Forms>(&splash);
    m_startMessages = m_messages;
    for (Assignment a : Language::texts(Profile::Document())) {
        QVERIFY2(targetOf(a), qPrintable(a.window + u'.' + a.object + " missing"));
        a.text = textOf(a);
        m_builtIn.append(a);
    }
    QVERIFY(QDir().mkpath(m_folder.filePath("Language")));
    Paths::setLanguageFolder(m_folder.filePath("Language"));
}

void tst_language::cleanupTestCase()
{
    m_forms.reset();
    Paths::setLanguageFolder(QString());
    Messages::setHandler({});
}

void tst_language::readsInTheirOrder()
{
    const auto &keys = Language::keys();
    QCOMPARE(keys.size(), size_t(176));
    QStringList sections;
    QSet<QString> distinct;
    for (const auto &k : keys) {
        if (!sections.contains(k.section))
            sections << k.section;
        distinct.insert(QString(k.section) + u'/' + QString(k.key).toLower());
    }
    QCOMPARE(sections, QStringList({ "Autor", "Options", "General", "Tab", "Browser", "DAbout", "DFinish",
                                     "DFormat", "DImage", "DLink", "DNick", "DRunLine", "Common" }));
    QCOMPARE(distinct.size(), 140);

    // The image dialogs' copies come right after the last image read, the hints last of all.
    const QList<Assignment> texts = Language::texts(Profile::Document());
    QCOMPARE(texts.size(), 176 + 8 + 16 + int(Language::addedKeys().size()));
    const auto at = [&](const char *window, const char *object) {
        for (int i = 0; i < texts.size(); ++i) {
            if (texts[i].window == QLatin1String(window) && texts[i].object == QLatin1String(object))
                return i;
        }
        return -1;
    };
    QCOMPARE(at("TImageLinkF", "Label1"), at("TImageWidthF", "Label2") + 1);
    QCOMPARE(at("TLinkF", "") , at("TImageWidthF", "CheckBox2") + 1);
    QCOMPARE(at("TForm1", "ToolButton8"), 176 + 8);
}

void tst_language::firstStartWithAnEmptyName()
{
    const QList<Assignment> texts = Language::texts(Profile::Document());
    // The eight image copies take non-empty defaults, so the empty texts before
    // the hints are the 97 reads with an empty default.
    int emptyReads = 0;
    for (int i = 0; i < 176 + 8; ++i)
        emptyReads += texts[i].text.isEmpty() ? 1 : 0;
    QCOMPARE(emptyReads, 97);
    for (int i = 176 + 8; i < 176 + 8 + 16; ++i)
        QCOMPARE(texts[i].text, QString());
    // What the program adds keeps its built-in texts.
    for (int i = 176 + 8 + 16; i < texts.size(); ++i)
        QVERIFY(!texts[i].text.isEmpty());

    // The name kept at first start is empty: the folder itself, which no reader opens.
    Language::applyFile(Language::filePath(Paths::languageFolder(), QString()));
    const auto expect = [](const char *window, const char *object, Property property, const QString &text) {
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
    QCOMPARE(texts[0].text, "n/a");
    QCOMPARE(texts[1].text, "n/a");
    // The main window's title is no target.
    QCOMPARE(textOf({ "TForm1", "", Property::WindowTitle, 0, {} }), "Без имени.vx - Vextori Dodi Raderi");
}

void tst_language::fileWithOnlyAutor()
{
    const Profile::Document file("[Autor]\r\nName=Иван Петров\r\nEmail=ivan@example.org\r\n");
    QList<Assignment> expected = Language::texts(Profile::Document());
    expected[0].text = "Иван Петров";
    expected[1].text = "ivan@example.org";
    QCOMPARE(Language::texts(file), expected);
    QList<Assignment> noEmail = Language::texts(Profile::Document("[Autor]\r\nName=Иван\r\n"));
    QCOMPARE(noEmail[1].text, "n/a");
}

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
    const QString path = writeFile("quotes.lng", "[Tab]\r\n" + line + "\r\n");
    Language::applyFile(path);
    QCOMPARE(textOf({ "TForm1", "TabSheet2", Property::TabText, 0, {} }), tab);
}

void tst_language::commonCancelReachesOnlyTheLineFormatDialog()
{
    Language::applyFile(writeFile("cancel.lng", "[Common]\r\nCancel=Abbrechen\r\n"));
    QCOMPARE(textOf({ "TFormatF", "sButton1", Property::Text, 0, {} }), "Abbrechen");
    for (const char *window : { "TImageF", "TImageLinkF", "TImageWidthF", "TLinkF", "TRunLineF" })
        QCOMPARE(textOf({ window, "Button2", Property::Text, 0, {} }), "Отмена");
    QCOMPARE(Language::texts(Profile::Document("[Common]\r\nCancel=Abbrechen\r\n"))[12].text, "Отмена");

    Language::applyFile(writeFile("text.lng", "[Common]\r\nText=Abbrechen\r\n"));
    QCOMPARE(textOf({ "TFormatF", "sButton1", Property::Text, 0, {} }), "Отмена");
    for (const char *window : { "TImageF", "TImageLinkF", "TImageWidthF", "TLinkF", "TRunLineF" })
        QCOMPARE(textOf({ window, "Button2", Property::Text, 0, {} }), "Abbrechen");
}

void tst_language::imageDialogTitles()
{
    Language::applyFile(writeFile("image.lng",
                                  "[DImage]\r\nWindow=Bild\r\nWindow2=Bildlink\r\nID=Bild-ID:\r\n"
                                  "OrigSize=Originalgroesse\r\nWidth=Breite:\r\n"));
    QCOMPARE(textOf({ "TImageF", "", Property::WindowTitle, 0, {} }), "Bild");
    QCOMPARE(textOf({ "TImageWidthF", "", Property::WindowTitle, 0, {} }), "Bild");
    QCOMPARE(textOf({ "TImageLinkF", "", Property::WindowTitle, 0, {} }), "Bildlink");
    for (const char *window : { "TImageF", "TImageLinkF", "TImageWidthF" }) {
        QCOMPARE(textOf({ window, "Label1", Property::Text, 0, {} }), "Bild-ID:");
        QCOMPARE(textOf({ window, "CheckBox2", Property::Text, 0, {} }), "Originalgroesse");
        QCOMPARE(textOf({ window, "Label4", Property::Text, 0, {} }), "Формат рисунка:");
    }
    QCOMPARE(textOf({ "TImageWidthF", "Label2", Property::Text, 0, {} }), "Breite:");
    QCOMPARE(textOf({ "TImageLinkF", "Label2", Property::Text, 0, {} }), "Ссылка:");
}

void tst_language::listing_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("any letter case, sorted without case")
            << QStringList({ "b.LNG", "C.Lng", "a.lng", "readme.txt", "lng", "x.lng.bak" })
            << QStringList({ "a.lng", "b.LNG", "C.Lng" });
    QTest::newRow("Cyrillic names") << QStringList({ "Русский.lng", "English.lng", "армянский.LNG" })
                                    << QStringList({ "English.lng", "армянский.LNG", "Русский.lng" });
    QTest::newRow("nothing") << QStringList() << QStringList();
}

void tst_language::listing()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, entries);
    QCOMPARE(Language::listing(names), entries);
}

void tst_language::listingAFolder()
{
    QTemporaryDir dir;
    for (const char *name : { "b.LNG", "A.lng", ".hidden.lng", "notes.txt" })
        QVERIFY(TestEnv::writeAll(dir.filePath(name), "[Autor]\r\n"));
    QVERIFY(QDir().mkpath(dir.filePath("Folder.lng")));
    QVERIFY(QDir().mkpath(dir.filePath("sub")));
    QVERIFY(TestEnv::writeAll(dir.filePath("sub/deep.lng"), ""));
    QCOMPARE(Language::list(dir.path()), std::optional(QStringList({ "A.lng", "b.LNG" })));
    QCOMPARE(Language::list(dir.filePath("missing")), std::nullopt);
}

void tst_language::listTextWithAFolderPart()
{
    writeFile("sub/Deutsch.lng", "[DLink]\r\nWindow=Verweis\r\n");
    const QString path = Language::filePath(Paths::languageFolder(), "sub/Deutsch.lng");
    QCOMPARE(path, Paths::languageFolder() + "/sub/Deutsch.lng");
    Language::applyFile(path);
    QCOMPARE(textOf({ "TLinkF", "", Property::WindowTitle, 0, {} }), "Verweis");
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
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    const QString content = Cp1251::decode(bytes);
    QCOMPARE(Cp1251::encode(content), bytes);

    const Profile::Document file(content);
    const QString missing = QStringLiteral("\x01");
    std::vector<Language::Key> all = Language::keys();
    all.insert(all.end(), Language::addedKeys().begin(), Language::addedKeys().end());
    for (const Language::Key &k : all) {
        const QString value = file.readString(k.section, k.key, missing);
        QVERIFY2(value != missing, qPrintable(QString("%1/%2 missing").arg(k.section, k.key)));
        QVERIFY2(!value.isEmpty(), qPrintable(QString("%1/%2 empty").arg(k.section, k.key)));
        static const QRegularExpression letters("[А-Яа-яЁёІіЇїЄєҐґ]");
        if (!cyrillic)
            QVERIFY2(!value.contains(letters), qPrintable(QString("%1/%2 untranslated").arg(k.section, k.key)));
    }
}

void tst_language::russianFileRestoresTheBuiltInTexts()
{
    Language::applyFile(QStringLiteral(VX_LANGUAGE_DIR "/English.lng"));
    QCOMPARE(textOf({ "TForm1", "file1", Property::Title, 0, {} }), "File");
    Language::applyFile(QStringLiteral(VX_LANGUAGE_DIR "/Russian.lng"));
    // One key serves targets whose built-in texts differ, and a copied hint
    // takes its menu command's caption: no file can give these back exactly.
    QMap<QString, QString> shared = {
        { "TForm1.mundo1", "Отменить" },
        { "TForm1.runline2", "Бегущая строка..." },
        { "TForm1.ToolButton8", "Создать страницу" },
    };
    // The built-in contact address is a setting of the build; the file names one.
    shared.insert("TOptionsF.LabelEmail",
                  Profile::File(VX_LANGUAGE_DIR "/Russian.lng").document().readString("Autor", "Email", ""));
    QVERIFY(!m_builtIn.isEmpty());
    for (const Assignment &a : m_builtIn) {
        const QString name = a.window + u'.' + a.object;
        const QString expected = shared.value(name, a.text);
        QVERIFY2(textOf(a) == expected,
                 qPrintable(QString("%1: \"%2\" instead of \"%3\"").arg(name, textOf(a), expected)));
    }
}

void tst_language::longTextsWidenFixedWindows()
{
    const QByteArray longText(150, 'W');
    Language::applyFile(writeFile("long.lng", "[DFinish]\r\nHelp=" + longText + "\r\n[Options]\r\nRefreshBrowser="
                                                      + longText + "\r\n[DNick]\r\nCopy=" + longText + "\r\n"));
    for (const char *name : { "TFinishF", "TOptionsF", "TNickF" }) {
        auto window = static_cast<QWidget *>(targetOf({ name, "", Property::WindowTitle, 0, {} }));
        QVERIFY2(window->width() >= window->sizeHint().width(), name);
        QCOMPARE(window->minimumSize(), window->maximumSize()); // still not resizable
    }
}

void tst_language::missingFolderAtStart()
{
    // Reported once; the list keeps its built-in entry and nothing was applied.
    QCOMPARE(m_startMessages.size(), 1);
    QVERIFY(m_startMessages[0].contains(m_folder.filePath("none")));
    QCOMPARE(m_forms->OptionsF->ComboBox1()->count(), 1);
    QCOMPARE(m_forms->OptionsF->ComboBox1()->itemText(0), "Русский");
    QCOMPARE(m_builtIn[0].text, "Derrow SoftWare");
    QCOMPARE(m_builtIn[14].object, "file1");
    QCOMPARE(m_builtIn[14].text, "Файл");

    // Choosing the entry applies a file of that name, which is absent: the defaults.
    m_forms->OptionsF->ComboBox1()->setCurrentIndex(-1);
    m_forms->OptionsF->ComboBox1()->setCurrentIndex(0);
    QCOMPARE(textOf({ "TForm1", "file1", Property::Title, 0, {} }), QString());
    QCOMPARE(textOf({ "TForm1", "about1", Property::Text, 0, {} }), "О программе...");
}

void tst_language::choosingALanguageAndARestart()
{
    const QString folder = Paths::languageFolder();
    QVERIFY(QFile::copy(VX_LANGUAGE_DIR "/English.lng", folder + "/English.lng"));
    QVERIFY(QFile::copy(VX_LANGUAGE_DIR "/Ukrainian.lng", folder + "/ukrainian.LNG"));
    QVERIFY(TestEnv::writeAll(folder + "/.hidden.lng", "[Tab]\r\nEditor=x\r\n"));

    // Every change of the list's text applies at once, whichever way the dialog closes.
    m_forms->OptionsF->ComboBox1()->setCurrentText("English.lng");
    QCOMPARE(textOf({ "TForm1", "file1", Property::Title, 0, {} }), "File");
    QCOMPARE(textOf({ "TOptionsF", "", Property::WindowTitle, 0, {} }), "Options");
    QCOMPARE(textOf({ "TNickF", "Button5", Property::Text, 0, {} }), "Add");
    QCOMPARE(textOf({ "TForm1", "ToolButton19", Property::ToolTip, 0, {} }), "Back");

    m_forms.reset();
    QCOMPARE(QSettings("VX DodiRaderi", "Options").value("Language/Current").toString(), "English.lng");
    m_messages.clear();
    TSplashF splash;
    m_forms = std::make_unique<Forms>(&splash);
    QCOMPARE(m_messages, QStringList());
    QComboBox *list = m_forms->OptionsF->ComboBox1();
    QCOMPARE(list->currentText(), "English.lng");
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    // Any letter case, sorted without regard to it; the hidden file and the folder "sub" left out.
    QCOMPARE(entries, QStringList({ "cancel.lng", "English.lng", "image.lng", "long.lng", "quotes.lng",
                                    "text.lng", "ukrainian.LNG" }));
    QCOMPARE(textOf({ "TForm1", "file1", Property::Title, 0, {} }), "File");
    QCOMPARE(textOf({ "TAboutF", "Button2", Property::Text, 0, {} }), "Report a bug");

    // Typing applies after every key: a partial name gives the defaults.
    list->setCurrentText("ukr");
    QCOMPARE(textOf({ "TForm1", "file1", Property::Title, 0, {} }), QString());
    list->setCurrentText("ukrainian.LNG");
    QCOMPARE(textOf({ "TForm1", "file1", Property::Title, 0, {} }), "Файл");
    QCOMPARE(textOf({ "TForm1", "help1", Property::Title, 0, {} }), "Довідка");
}

void tst_language::toolkitDialogsFollowTheLanguage()
{
    // Made before any switch: dialogs already open follow at once.
    QFileDialog files(nullptr, QString(), m_folder.path());
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setAcceptMode(QFileDialog::AcceptOpen);
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    const auto filesButton = [&files](QDialogButtonBox::StandardButton which) {
        return TestEnv::child<QDialogButtonBox>(&files, "buttonBox")->button(which)->text().remove(u'&');
    };

    const struct
    {
        const char *file;
        const char *open;
        const char *cancel;
    } steps[] = {
        { "Russian.lng", "Открыть", "Отмена" },
        { "English.lng", "Open", "Cancel" },
        { "Ukrainian.lng", "Відкрити", "Скасувати" },
        { "English.lng", "Open", "Cancel" },
        { "absent.lng", "Открыть", "Отмена" }, // the built-in texts are Russian
    };
    for (const auto &step : steps) {
        Language::applyFile(QStringLiteral(VX_LANGUAGE_DIR "/") + QLatin1String(step.file));
        // The toolkit posts the change to its windows; the loop delivers it.
        QTRY_COMPARE(filesButton(QDialogButtonBox::Open), QString::fromUtf8(step.open));
        QTRY_COMPARE(filesButton(QDialogButtonBox::Cancel), QString::fromUtf8(step.cancel));
        QTRY_COMPARE(box.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8(step.cancel));
    }
}

QTEST_MAIN(tst_language)
#include "tst_language.moc"

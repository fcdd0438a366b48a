/*
 * Drives the options dialog TOptionsF against a real QSettings store under the same organization
 * and application names, one test per behaviour: built-in captions, what a fresh or hand-edited
 * store reads as, how the password is sealed or handed to a fake keyring, and how write failures
 * show up. Before each test, init empties the store, points the language folder at an empty
 * directory and routes every reported message into m_messages and every address the shell is asked
 * to open into m_opened; cleanup detaches both hooks. Most tests write values with put, build a
 * dialog in an inner scope and, once it is destroyed, read what it wrote with stored or
 * storeBytes.
 */
#include "OptionsForm.h"
#include "SecretBox.h"
#include "WebBrowser.h"
#include "WebLabel.h"
#include "addresses.h"
#include "fakekeyring.h"
#include "messagelog.h"
#include "messages.h"
#include "paths.h"
#include "shell.h"
#include "testenv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QtTest>

#include <memory>

#include <sys/stat.h>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

// The options dialog against its store, with no keyring on the bus: the
// password rests in the secret box.
using TestEnv::child;

// A QtTest object whose private slots run in declaration order; each slot ending in _data supplies
// the rows for the slot of the same name without that suffix.
class tst_options : public QObject
{
    Q_OBJECT
public:
    // QTEST_MAIN calls this once, before the application object exists, so the isolated folder and
    // LANGUAGE (uk_UA first, then ru) are in place before anything reads them; freshStore relies
    // on that list to pick Ukrainian.lng.
    static void initMain()
    {
        // An empty language folder: the dialog lists it and applies no file.
        languageFolder() = TestEnv::isolate() + "/Language";
        // The desktop speaks Ukrainian.
        qputenv("LANGUAGE", "uk_UA:ru");
        QDir().mkpath(languageFolder());
    }
    // A function-local static because initMain is static and runs before any test object exists,
    // yet every test must read the same path.
    static QString &languageFolder()
    {
        static QString folder;
        return folder;
    }

private slots:
    void init();
    void cleanup();
    void controls_data();
    void controls();
    void freshStore();
    void imagesFlag_data();
    void imagesFlag();
    void refreshFlagAndLanguageRoundTrip();
    void plainPasswordIsSealedAtExit();
    void wrongKind_data();
    void wrongKind();
    void blobThatDoesNotOpen();
    void keyringThatRefuses();
    void keyringHoldingThePasswordIsGone();
    void noPasswordStoredNoComplaint_data();
    void noPasswordStoredNoComplaint();
    void changesHoldWhicheverButtonCloses_data();
    void changesHoldWhicheverButtonCloses();
    void imagesBoxSwitchesTheBrowser();
    void emailLabel_data();
    void emailLabel();
    void passwordGoesToTheKeyringWhenTheDialogCloses_data();
    void passwordGoesToTheKeyringWhenTheDialogCloses();
    void exitNeverAsksTheKeyring();
    void garbageStoreIsRewrittenWithoutAComplaint();
    void centredOnTheScreen();
    void startMessageIsCentred();
    void writeFailureIsReported();
    void passwordThatCannotBeSealed();
    void storeThatIsNoFile_data();
    void storeThatIsNoFile();

private:
    // Writes one key and syncs at once, so a dialog built next reads it from disk.
    static void put(const QString &key, const QVariant &value);
    // Uses a fresh QSettings on each call, so it sees what a dialog wrote after the previous read.
    static QVariant stored(const QString &key);
    // The native settings file path; on Windows QSettings reports the registry path here, which is
    // why the tests that work on files skip there.
    static QString storeFile() { return QSettings("VX DodiRaderi", "Options").fileName(); }
    // Every byte the store holds: its file, or on Windows its registry values.
    static QByteArray storeBytes();
    // Whether the value is kept as bytes (the password sealed), not as text.
    static bool storedAsBytes(const QString &key);

    // Filled through TestEnv::recordMessages in init; tests compare it with an exact list or a
    // count.
    QStringList m_messages;
    // Each address handed to the Shell opener, which records it instead of launching anything;
    // emailLabel compares it with the expected mailto link.
    QStringList m_opened;
};

#ifdef Q_OS_WIN
namespace {
// The registry key under HKEY_CURRENT_USER that matches the names QSettings is given; only its
// Program and Language subkeys are read back.
const wchar_t StoreKey[] = L"Software\\VX DodiRaderi\\Options";
}

// Concatenates the data of every value under the two groups in enumeration order; a group that
// cannot be opened is skipped, so a store with nothing written gives empty bytes.
QByteArray tst_options::storeBytes()
{
    QByteArray all;
    for (const wchar_t *group : { L"Program", L"Language" }) {
        HKEY key = nullptr;
        const std::wstring path = std::wstring(StoreKey) + L"\\" + group;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            continue;
        // Ends when RegEnumValueW reports anything but success, which includes running out of
        // values; this first call asks only for the data size.
        for (DWORD i = 0;; ++i) {
            wchar_t name[256];
            DWORD nameSize = 256, type = 0, size = 0;
            if (RegEnumValueW(key, i, name, &nameSize, nullptr, &type, nullptr, &size)
                != ERROR_SUCCESS)
                break;
            // The buffer is sized from the first call, and nameSize is reset because that call
            // overwrote it with the name's length.
            QByteArray data(int(size), '\0');
            nameSize = 256;
            RegEnumValueW(key, i, name, &nameSize, nullptr, &type,
                          reinterpret_cast<BYTE *>(data.data()), &size);
            // Text as the file would hold it, so a test looks for the same words.
            all += type == REG_SZ
                    ? QString::fromWCharArray(reinterpret_cast<const wchar_t *>(data.constData()),
                                              int(size / sizeof(wchar_t)))
                              .toUtf8()
                    : data;
        }
        RegCloseKey(key);
    }
    return all;
}

// Splits the key at its first slash, so 'Program/P' gives group Program and name P, and asks only
// for the value's type; a missing value makes RegGetValueW fail, which gives false.
bool tst_options::storedAsBytes(const QString &key)
{
    const QString group = key.section(u'/', 0, 0), name = key.section(u'/', 1);
    const std::wstring path = std::wstring(StoreKey) + L"\\" + group.toStdWString();
    DWORD type = 0;
    return RegGetValueW(HKEY_CURRENT_USER, path.c_str(), name.toStdWString().c_str(), RRF_RT_ANY,
                        &type, nullptr, nullptr)
            == ERROR_SUCCESS
            && type == REG_BINARY;
}
#else
// The raw file contents, so a test can search them for a password written in the clear.
QByteArray tst_options::storeBytes()
{
    return TestEnv::readAll(storeFile());
}

// Relies on QSettings reading a stored byte array back as QByteArray, while text reads back as
// QString.
bool tst_options::storedAsBytes(const QString &key)
{
    return stored(key).typeId() == QMetaType::QByteArray;
}
#endif

// Runs before every test row. The store is cleared and synced so nothing from an earlier test
// leaks in.
void tst_options::init()
{
    QSettings s("VX DodiRaderi", "Options");
    s.clear();
    s.sync();
    m_opened.clear();
    // Restores the empty folder, because controls and startMessageIsCentred point it at a missing
    // one.
    Paths::setLanguageFolder(languageFolder());
    TestEnv::recordMessages(m_messages);
    Shell::setOpener([this](const QString &a) { m_opened << a; });
}

// Clears both hooks so nothing keeps referring to this object's lists after the test.
void tst_options::cleanup()
{
    Messages::setHandler({});
    Shell::setOpener({});
}

void tst_options::put(const QString &key, const QVariant &value)
{
    QSettings s("VX DodiRaderi", "Options");
    s.setValue(key, value);
    s.sync();
}

QVariant tst_options::stored(const QString &key)
{
    return QSettings("VX DodiRaderi", "Options").value(key);
}

// Each row pairs an object name with the built-in caption expected when no language file applies;
// the support address comes from Addresses, so that row follows whatever it returns.
void tst_options::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("GroupBox1") << "GroupBox1"
                               << "Персональня страница";
    QTest::newRow("Label1") << "Label1"
                            << "Логин:";
    QTest::newRow("Label2") << "Label2"
                            << "Пароль:";
    QTest::newRow("GroupBox2") << "GroupBox2"
                               << "Другое";
    QTest::newRow("CheckBox1") << "CheckBox1"
                               << "Загружать изображения";
    QTest::newRow("CheckBox2") << "CheckBox2"
                               << "Обновлять браузер при запуске";
    QTest::newRow("GroupBox3") << "GroupBox3"
                               << "Язык";
    QTest::newRow("LabelAutor2") << "LabelAutor2"
                                 << "Автор:";
    QTest::newRow("LabelEmail2") << "LabelEmail2"
                                 << "E-mail:";
    QTest::newRow("LabelAutor") << "LabelAutor"
                                << "Derrow SoftWare";
    QTest::newRow("LabelEmail") << "LabelEmail" << Addresses::supportEmail();
    QTest::newRow("Button2") << "Button2"
                             << "OK";
    QTest::newRow("Button1") << "Button1"
                             << "Отмена";
}

void tst_options::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    // Without a language folder no file is applied: the built-in texts stay.
    Paths::setLanguageFolder(languageFolder() + "-missing");
    TOptionsF f(nullptr);
    // The missing folder is reported once, and that is the only message expected.
    QCOMPARE(m_messages.size(), 1);
    QWidget *w = f.findChild<QWidget *>(name);
    QVERIFY(w);
    QString shown;
    // Group boxes are tried first for their title; push buttons and check boxes share
    // QAbstractButton::text; labels come last.
    if (auto box = qobject_cast<QGroupBox *>(w))
        shown = box->title();
    else if (auto button = qobject_cast<QAbstractButton *>(w))
        shown = button->text();
    else if (auto label = qobject_cast<QLabel *>(w))
        shown = label->text();
    QCOMPARE(shown, text);
    QCOMPARE(f.windowTitle(), "Настройки");
    QVERIFY(child<QPushButton>(&f, "Button2")->isDefault());
    TestEnv::child<QLineEdit>(&f, "Edit2")->setText("pw");
    QCOMPARE(TestEnv::child<QLineEdit>(&f, "Edit2")->displayText(),
             "**"); // stars, whatever the style's own mask
    // The file list stays hidden, and the combo box is editable and holds one entry, the built-in
    // language name.
    QVERIFY(child<QWidget>(&f, "FileListBox1")->isHidden());
    QCOMPARE(TestEnv::child<QComboBox>(&f, "ComboBox1")->count(), 1);
    QCOMPARE(TestEnv::child<QComboBox>(&f, "ComboBox1")->itemText(0), "Русский");
    QVERIFY(TestEnv::child<QComboBox>(&f, "ComboBox1")->isEditable());
}

// With an empty store the dialog fills in defaults (no login or password, images on, refresh off,
// the desktop's language) and writes all of them back when destroyed.
void tst_options::freshStore()
{
    WebBrowser browser;
    {
        TOptionsF f(&browser);
        QCOMPARE(TestEnv::child<QLineEdit>(&f, "Edit1")->text(), QString());
        QCOMPARE(TestEnv::child<QLineEdit>(&f, "Edit2")->text(), QString());
        QVERIFY(TestEnv::child<QCheckBox>(&f, "CheckBox1")->isChecked());
        QVERIFY(!TestEnv::child<QCheckBox>(&f, "CheckBox2")->isChecked());
        // No language chosen yet: the one shipped for the desktop's language.
        QCOMPARE(TestEnv::child<QComboBox>(&f, "ComboBox1")->currentText(), "Ukrainian.lng");
        // The browser's image setting already follows the check box at construction.
        QVERIFY(browser.imagesEnabled());
    }
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(stored("Program/L"), QVariant(QString()));
    // Flags are written as the strings '1' and '0'.
    QCOMPARE(stored("Program/Images"), QVariant("1"));
    QCOMPARE(stored("Program/RefreshBrowser"), QVariant("0"));
    QCOMPARE(stored("Language/Current"), QVariant("Ukrainian.lng"));
    // Even an empty password is kept sealed.
    QVERIFY(storedAsBytes("Program/P"));
#ifndef Q_OS_WIN // the system's own blob there
    // On this platform even an empty password seals to 24 + 16 = 40 bytes.
    QCOMPARE(stored("Program/P").toByteArray().size(), 24 + 16);
#endif
}

// Only the exact string '0' turns images off; every other stored text, including '2', '-1', a word
// and the empty string, reads as on, and an absent key gives the default, on.
void tst_options::imagesFlag_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("checked");
    QTest::newRow("absent") << QVariant() << true;
    QTest::newRow("1") << QVariant("1") << true;
    QTest::newRow("0") << QVariant("0") << false;
    QTest::newRow("2") << QVariant("2") << true;
    QTest::newRow("-1") << QVariant("-1") << true;
    QTest::newRow("a word") << QVariant("yes") << true;
    QTest::newRow("empty") << QVariant("") << true;
}

void tst_options::imagesFlag()
{
    QFETCH(QVariant, value);
    QFETCH(bool, checked);
    // In the absent row nothing is written, so the store stays as empty as init left it.
    if (value.isValid()) {
        put("Program/P", QString()); // saved options always come with a password
        put("Program/Images", value);
    }
    WebBrowser browser;
    {
        TOptionsF f(&browser);
        QCOMPARE(TestEnv::child<QCheckBox>(&f, "CheckBox1")->isChecked(), checked);
        QCOMPARE(browser.imagesEnabled(), checked);
    }
    // What was read is normalised on write: '2' or 'yes' come back as '1'.
    QCOMPARE(stored("Program/Images"), QVariant(checked ? "1" : "0"));
    QCOMPARE(m_messages, QStringList());
}

// A non-zero refresh value such as '7' checks the box and is written back as '1'. The stored
// language shows as the combo's text even though the folder holds no files.
void tst_options::refreshFlagAndLanguageRoundTrip()
{
    put("Program/L", "member");
    put("Program/P", QString());
    put("Program/RefreshBrowser", "7");
    put("Language/Current", "English.lng");
    {
        TOptionsF f(nullptr);
        QCOMPARE(TestEnv::child<QLineEdit>(&f, "Edit1")->text(), "member");
        QVERIFY(TestEnv::child<QCheckBox>(&f, "CheckBox2")->isChecked());
        QCOMPARE(TestEnv::child<QComboBox>(&f, "ComboBox1")->currentText(), "English.lng");
        // The entries are the empty folder's listing; the stored text does not become one.
        QCOMPARE(TestEnv::child<QComboBox>(&f, "ComboBox1")->count(), 0);
    }
    QCOMPARE(stored("Program/L"), QVariant("member"));
    QCOMPARE(stored("Program/RefreshBrowser"), QVariant("1"));
    QCOMPARE(stored("Language/Current"), QVariant("English.lng"));
}

// A password kept as plain text is shown in the field, then replaced by a sealed byte value when
// the dialog is destroyed.
void tst_options::plainPasswordIsSealedAtExit()
{
    const QString password = QStringLiteral("Plain-s3cret-Пароль");
    put("Program/P", password);
    // Precondition: the plain text really shows in the store bytes before the dialog runs, so its
    // later absence proves the rewrite.
    QVERIFY(storeBytes().contains("Plain-s3cret"));
    {
        TOptionsF f(nullptr);
        QCOMPARE(TestEnv::child<QLineEdit>(&f, "Edit2")->text(), password);
    }
    const QByteArray bytes = storeBytes();
    QVERIFY(!bytes.isEmpty());
    QVERIFY(!bytes.contains("Plain-s3cret"));
    // Also checks the full UTF-8 form, whose Cyrillic tail the ASCII search above does not cover.
    QVERIFY(!bytes.contains(password.toUtf8()));
    QVERIFY(storedAsBytes("Program/P"));
    // A second dialog opens the sealed value back into the same text.
    TOptionsF again(nullptr);
    QCOMPARE(TestEnv::child<QLineEdit>(&again, "Edit2")->text(), password);
    QCOMPARE(m_messages, QStringList());
}

void tst_options::wrongKind_data()
{
    // The value of the wrong kind, and what was read before it stopped.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("login");
    QTest::addColumn<bool>("images");
    QTest::addColumn<bool>("refresh");
    // A byte array is the wrong kind for the text keys.
    const QVariant bytes = QByteArray("1");
    // Keys are read in the order L, P, Images, RefreshBrowser, Language/Current, and reading stops
    // at the bad one. For example, with refresh as bytes the login reads as member and images as
    // off from the stored '0', while refresh keeps its default, off.
    QTest::newRow("login as bytes") << "Program/L" << bytes << "" << true << false;
    QTest::newRow("password as a list")
            << "Program/P" << QVariant(QStringList{ "a", "b" }) << "member" << true << false;
    QTest::newRow("images as bytes") << "Program/Images" << bytes << "member" << true << false;
    QTest::newRow("refresh as bytes")
            << "Program/RefreshBrowser" << bytes << "member" << false << false;
    QTest::newRow("language as bytes") << "Language/Current" << bytes << "member" << false << true;
}

void tst_options::wrongKind()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(QString, login);
    QFETCH(bool, images);
    QFETCH(bool, refresh);
    put("Program/L", "member");
    put("Program/P", QString());
    put("Program/Images", "0");
    put("Program/RefreshBrowser", "1");
    put("Language/Current", "English.lng");
    // Overwrites one of the good values with the wrong kind.
    put(key, value);
    WebBrowser browser;
    TOptionsF f(&browser);
    // The message names only the part after the last slash, for example 'Images' for
    // 'Program/Images'.
    QCOMPARE(m_messages, QStringList("Invalid data type for '" + key.section('/', -1) + "'"));
    QCOMPARE(TestEnv::child<QLineEdit>(&f, "Edit1")->text(), login);
    QCOMPARE(TestEnv::child<QCheckBox>(&f, "CheckBox1")->isChecked(), images);
    QCOMPARE(browser.imagesEnabled(), images);
    QCOMPARE(TestEnv::child<QCheckBox>(&f, "CheckBox2")->isChecked(), refresh);
    QCOMPARE(TestEnv::child<QComboBox>(&f, "ComboBox1")->currentText(),
             "Русский"); // read last, never reached: the built-in text stays
}

void tst_options::blobThatDoesNotOpen()
{
    // 60 copies of one byte, which cannot open as a sealed password.
    const QByteArray garbage(60, '\x5a');
    put("Program/P", garbage);
    put("Program/L", "member");
    put("Program/Images", "0");
    {
        TOptionsF f(nullptr);
        QCOMPARE(TestEnv::child<QLineEdit>(&f, "Edit2")->text(), QString());
        // Exactly one message, beginning with the fixed text for a saved password that could not
        // be read.
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages.first().startsWith("Сохранённый пароль не удалось прочитать"));
        // The reading goes on past it.
        QVERIFY(!TestEnv::child<QCheckBox>(&f, "CheckBox1")->isChecked());
    }
    // Not replaced by nothing: still there for whoever can open it.
    QCOMPARE(stored("Program/P"), QVariant(garbage));
    QCOMPARE(stored("Program/L"), QVariant("member"));
    {
        // A password typed anew replaces the blob that does not open, and the third dialog reads
        // it back.
        TOptionsF f(nullptr);
        TestEnv::child<QLineEdit>(&f, "Edit2")->setText("typed anew");
    }
    TOptionsF f(nullptr);
    QCOMPARE(TestEnv::child<QLineEdit>(&f, "Edit2")->text(), "typed anew");
}

// The keyring holds the entry but refuses reads. Because PInKeyring is set, the store has no copy
// of its own, so the field stays empty and the single message mentions the denial.
void tst_options::keyringThatRefuses()
{
    FakeKeyring keyring;
    keyring.entries.insert("Options/Program/P", "s3cret");
    keyring.refuseRead = true;
    put("Program/PInKeyring", "1");
    {
        TOptionsF f(nullptr, nullptr, &keyring);
        QCOMPARE(TestEnv::child<QLineEdit>(&f, "Edit2")->text(), QString());
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages.first().contains("access denied"));
    }
    // The keyring's entry is left untouched, and no password is written into the store in its
    // place.
    QCOMPARE(keyring.entries.value("Options/Program/P"), "s3cret");
    QVERIFY(!stored("Program/P").isValid());
    QVERIFY(stored("Program/Images").isValid()); // the rest is written as always
}

void tst_options::keyringHoldingThePasswordIsGone()
{
    // Saved options without a password: it went to a keyring that is not on this bus.
    put("Program/L", "member");
    put("Program/PInKeyring", "1");
    {
        // Built without a fake keyring, so the dialog meets the absent one.
        TOptionsF f(nullptr);
        QCOMPARE(TestEnv::child<QLineEdit>(&f, "Edit1")->text(), "member");
        QCOMPARE(TestEnv::child<QLineEdit>(&f, "Edit2")->text(), QString());
        QCOMPARE(m_messages.size(), 1);
        // The message says the keyring does not answer.
        QVERIFY(m_messages.first().contains("связка ключей не отвечает"));
    }
    QVERIFY(!stored("Program/P").isValid()); // nothing put in its place
    QCOMPARE(stored("Program/L"), QVariant("member"));
    // The note is kept, so a later run that can reach the keyring can still find the password.
    QCOMPARE(stored("Program/PInKeyring"), QVariant("1"));
}

void tst_options::noPasswordStoredNoComplaint_data()
{
    // Options without a password, written by hand or by a version that kept none.
    QTest::addColumn<bool>("answers");
    QTest::addColumn<bool>("refuses");
    // The three rows cover a keyring that is silent, one that answers but refuses, and one that
    // answers but holds nothing.
    QTest::newRow("keyring does not answer") << false << false;
    QTest::newRow("keyring refuses") << true << true;
    QTest::newRow("keyring holds none") << true << false;
}

// Without PInKeyring in the store, none of the three keyring states produces a message, and
// PInKeyring stays unwritten.
void tst_options::noPasswordStoredNoComplaint()
{
    QFETCH(bool, answers);
    QFETCH(bool, refuses);
    FakeKeyring keyring;
    keyring.answers = answers;
    keyring.refuseRead = refuses;
    put("Program/L", "member");
    put("Program/Images", "0");
    {
        TOptionsF f(nullptr, nullptr, &keyring);
        QCOMPARE(TestEnv::child<QLineEdit>(&f, "Edit1")->text(), "member");
        QCOMPARE(TestEnv::child<QLineEdit>(&f, "Edit2")->text(), QString());
    }
    QCOMPARE(m_messages, QStringList());
    QVERIFY(!stored("Program/PInKeyring").isValid());
}

void tst_options::changesHoldWhicheverButtonCloses_data()
{
    QTest::addColumn<QString>("button"); // none: Esc
    QTest::newRow("Отмена") << "Button1";
    QTest::newRow("OK") << "Button2";
    QTest::newRow("Esc, as the close box") << "";
}

// Whether Cancel, OK or Escape closes the dialog, the edits stay in the fields and end up in the
// store.
void tst_options::changesHoldWhicheverButtonCloses()
{
    QFETCH(QString, button);
    FakeKeyring keyring;
    {
        TOptionsF f(nullptr, nullptr, &keyring);
        QWidget *focused = nullptr;
        // The callback receives the modal widget once exec has shown it, so the edits happen
        // inside the running event loop.
        TestEnv::whenModal([&](QWidget *dialog) {
            // Captured before any input, to show that Edit1 holds the focus when the dialog opens.
            focused = QApplication::focusWidget();
            // Typed through key events, while Edit2 is set directly.
            QTest::keyClicks(TestEnv::child<QLineEdit>(&f, "Edit1"), "member");
            TestEnv::child<QLineEdit>(&f, "Edit2")->setText("s3cret");
            TestEnv::child<QCheckBox>(&f, "CheckBox2")->click();
            if (button.isEmpty())
                QTest::keyClick(TestEnv::child<QLineEdit>(&f, "Edit1"), Qt::Key_Escape);
            else
                QTest::mouseClick(child<QPushButton>(dialog, qPrintable(button)), Qt::LeftButton);
        });
        f.exec();
        // Edit1 keeps the focus through exec.
        QCOMPARE(focused, TestEnv::child<QLineEdit>(&f, "Edit1"));
        QVERIFY(!f.isVisible());
        QCOMPARE(TestEnv::child<QLineEdit>(&f, "Edit1")->text(), "member");
        QVERIFY(TestEnv::child<QCheckBox>(&f, "CheckBox2")->isChecked());
        // Handed to the keyring as the dialog closed, not at the end of the run.
        QCOMPARE(keyring.entries.value("Options/Program/P"), "s3cret");
    }
    QCOMPARE(stored("Program/L"), QVariant("member"));
    QCOMPARE(stored("Program/RefreshBrowser"), QVariant("1"));
}

// The change from the check box reaches only the browser passed to the dialog; the other one keeps
// images on.
void tst_options::imagesBoxSwitchesTheBrowser()
{
    WebBrowser main;
    WebBrowser other;
    TOptionsF f(&main);
    // Clicking 4 pixels from the left edge at mid-height hits the indicator, so the click toggles
    // the box.
    QTest::mouseClick(TestEnv::child<QCheckBox>(&f, "CheckBox1"), Qt::LeftButton, {},
                      QPoint(4, TestEnv::child<QCheckBox>(&f, "CheckBox1")->height() / 2));
    QVERIFY(!TestEnv::child<QCheckBox>(&f, "CheckBox1")->isChecked());
    QVERIFY(!main.imagesEnabled());
    QVERIFY(other.imagesEnabled());
    // A second toggle turns the main browser's images back on.
    TestEnv::child<QCheckBox>(&f, "CheckBox1")->click();
    QVERIFY(main.imagesEnabled());
}

void tst_options::emailLabel_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("opened");
    // Only a single address is opened: one at sign, a host, and no blanks, control characters,
    // percent signs, commas or query characters. The default 'n/a' and empty text are not opened.
    QTest::newRow("built in") << Addresses::supportEmail() << true;
    QTest::newRow("plain") << "ivan.petrov+vx@mail.example.org" << true;
    QTest::newRow("Cyrillic") << "иван@почта.рф" << true;
    QTest::newRow("the default n/a") << "n/a" << false;
    QTest::newRow("a query") << "x@example.invalid?attach=/etc/passwd" << false;
    QTest::newRow("a second header") << "x@example.invalid&cc=y@example.invalid" << false;
    QTest::newRow("two addresses") << "x@example.invalid,y@example.invalid" << false;
    QTest::newRow("two at signs") << "x@y@example.invalid" << false;
    QTest::newRow("a blank") << "x @example.invalid" << false;
    QTest::newRow("a line break") << "x@example.invalid\n" << false;
    QTest::newRow("a control character") << "x\x01@example.invalid" << false;
    QTest::newRow("percent-encoded") << "x%3Fattach@example.invalid" << false;
    QTest::newRow("no host") << "x@" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_options::emailLabel()
{
    QFETCH(QString, text);
    QFETCH(bool, opened);
    TOptionsF f(nullptr);
    auto label = child<WebLabel>(&f, "LabelEmail");
    label->setText(text);
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(m_opened, opened ? QStringList("mailto:" + text) : QStringList());
}

void tst_options::passwordGoesToTheKeyringWhenTheDialogCloses_data()
{
    QTest::addColumn<bool>("answers");
    QTest::newRow("keyring") << true;
    // A keyring that does not answer; the password is then sealed into the store instead.
    QTest::newRow("no keyring") << false;
}

void tst_options::passwordGoesToTheKeyringWhenTheDialogCloses()
{
    QFETCH(bool, answers);
    FakeKeyring keyring;
    keyring.answers = answers;
    {
        TOptionsF f(nullptr, nullptr, &keyring);
        int writesWhenClosed = -1;
        TestEnv::whenModal([&](QWidget *dialog) {
            TestEnv::child<QLineEdit>(&f, "Edit2")->setText("s3cret");
            QTest::mouseClick(child<QPushButton>(dialog, "Button2"), Qt::LeftButton);
            // Read inside the callback right after OK, so a count of 1 proves the write happened
            // on close.
            writesWhenClosed = keyring.writes;
        });
        f.exec();
        QCOMPARE(writesWhenClosed, answers ? 1 : 0);
        // Reset before the dialog is destroyed, so the check below sees only the calls made by its
        // destruction.
        keyring.calls = 0;
    }
    QCOMPARE(keyring.calls, 0); // the end of the run asked nothing
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(keyring.entries.value("Options/Program/P"), answers ? "s3cret" : QString());
    // Where the keyring holds it the store keeps no copy, only a note that it
    // is there; elsewhere it is sealed.
    QCOMPARE(stored("Program/P").isValid(), !answers);
    QCOMPARE(stored("Program/PInKeyring").isValid(), answers);
    // Either way a new dialog reads the same password back, from the keyring or from the sealed
    // value.
    TOptionsF again(nullptr, nullptr, &keyring);
    QCOMPARE(TestEnv::child<QLineEdit>(&again, "Edit2")->text(), "s3cret");
}

// Destroying the dialog makes no keyring call in either case: an unchanged password is left where
// it is, and a changed one is sealed into the store while the keyring keeps 'held'.
void tst_options::exitNeverAsksTheKeyring()
{
    FakeKeyring keyring;
    keyring.entries.insert("Options/Program/P", "held");
    {
        TOptionsF f(nullptr, nullptr, &keyring);
        QCOMPARE(TestEnv::child<QLineEdit>(&f, "Edit2")->text(), "held");
        // Clears the calls made while reading, so only those made on destruction count.
        keyring.calls = 0;
    }
    QCOMPARE(keyring.calls, 0);
    QVERIFY(!stored("Program/P").isValid());
    {
        // Changed while the program ends with the dialog still open: sealed, not handed over.
        TOptionsF f(nullptr, nullptr, &keyring);
        TestEnv::child<QLineEdit>(&f, "Edit2")->setText("changed");
        keyring.calls = 0;
    }
    QCOMPARE(keyring.calls, 0);
    QVERIFY(storedAsBytes("Program/P"));
    QCOMPARE(keyring.entries.value("Options/Program/P"), "held");
    // The new dialog shows the sealed 'changed', not the keyring's 'held'.
    TOptionsF again(nullptr, nullptr, &keyring);
    QCOMPARE(TestEnv::child<QLineEdit>(&again, "Edit2")->text(), "changed");
    QCOMPARE(m_messages, QStringList());
}

// A store file of 3000 generated bytes must be read without a write error; afterwards the file
// parses without error and holds what the dialog wrote, including the default images flag.
void tst_options::garbageStoreIsRewrittenWithoutAComplaint()
{
    QVERIFY(QDir().mkpath(QFileInfo(storeFile()).path()));
    QByteArray garbage(3000, '\0');
    // Each byte is computed from its index, so the content is the same in every run.
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 7919 + 13) % 251);
    QVERIFY(TestEnv::writeAll(storeFile(), garbage));
    {
        TOptionsF f(nullptr);
        TestEnv::child<QLineEdit>(&f, "Edit1")->setText("member");
    }
    // (Garbage may read as keys without a password, which is reported on its own.)
    QVERIFY2(m_messages.filter("Unable to write").isEmpty(), qPrintable(m_messages.join('|')));
    QSettings s("VX DodiRaderi", "Options");
    // The rewritten file now parses without error.
    QCOMPARE(s.status(), QSettings::NoError);
    QCOMPARE(s.value("Program/L"), QVariant("member"));
    QCOMPARE(s.value("Program/Images"), QVariant("1"));
}

void tst_options::centredOnTheScreen()
{
    QWidget owner;
    owner.setGeometry(10, 10, 200, 150);
    owner.show();
    TOptionsF f(nullptr, &owner);
    // A fixed 456 by 199 size before showing. The check below wants the centre of the available
    // screen area, not of the small owner at 10,10, with two pixels of slack for rounding.
    QCOMPARE(f.size(), QSize(456, 199));
    f.show();
    const QRect screen = f.screen()->availableGeometry();
    QVERIFY2(qAbs(f.geometry().center().x() - screen.center().x()) <= 2
                     && qAbs(f.geometry().center().y() - screen.center().y()) <= 2,
             qPrintable(QString("%1,%2 on %3,%4")
                                .arg(f.geometry().center().x())
                                .arg(f.geometry().center().y())
                                .arg(screen.center().x())
                                .arg(screen.center().y())));
}

// A message while the dialog is still hidden (at start) sits in the middle of
// the screen, not at the corner where the hidden dialog would be.
void tst_options::startMessageIsCentred()
{
    // Without the recording handler the message appears as a real box, which whenModal catches,
    // measures and closes.
    Messages::setHandler({});
    // A missing folder is what makes the dialog report something while it is still being built.
    Paths::setLanguageFolder(languageFolder() + "-missing");
    QPoint centre;
    QString text;
    TestEnv::whenModal([&](QWidget *box) {
        centre = box->geometry().center();
        text = static_cast<QMessageBox *>(box)->text();
        box->close();
    });
    TOptionsF f(nullptr);
    // The text names the missing folder.
    QVERIFY(text.contains("-missing"));
    // The box is expected at the centre of the primary screen, within two pixels.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(qAbs(centre.x() - screen.center().x()) <= 2
                     && qAbs(centre.y() - screen.center().y()) <= 2,
             qPrintable(QString("%1,%2").arg(centre.x()).arg(centre.y())));
}

void tst_options::writeFailureIsReported()
{
#ifdef Q_OS_WIN
    QSKIP("the store is a registry key on Windows, which a file cannot stand in the way of");
#endif
    // Replaces the store's folder with a plain file, so QSettings cannot write; exactly one
    // 'Unable to write to' message with the store path is expected.
    const QString folder = QFileInfo(storeFile()).absolutePath();
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(TestEnv::writeAll(folder, "a file where the folder was"));
    {
        TOptionsF f(nullptr);
        TestEnv::child<QLineEdit>(&f, "Edit1")->setText("member");
    }
    // Removed before the comparison, so a failing check leaves no file in the way of later tests.
    QFile::remove(folder);
    QCOMPARE(m_messages, QStringList("Unable to write to " + storeFile()));
}

void tst_options::passwordThatCannotBeSealed()
{
    // Where the system keeps the key there is no folder to spoil, and the
    // empty name would stand for the working folder.
    if (SecretBox::defaultKeyFile().isEmpty())
        QSKIP("the system keeps the key");
    // The key file's folder is replaced by a plain file, so sealing the password fails.
    const QString folder = QFileInfo(SecretBox::defaultKeyFile()).absolutePath();
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(TestEnv::writeAll(folder, "a file where the key's folder was"));
    {
        TOptionsF f(nullptr);
        TestEnv::child<QLineEdit>(&f, "Edit1")->setText("member");
        TestEnv::child<QLineEdit>(&f, "Edit2")->setText("s3cret");
        TestEnv::child<QCheckBox>(&f, "CheckBox2")->setChecked(true);
    }
    QFile::remove(folder);
    // The sealing failure is the only message.
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_messages.first().startsWith("Не удалось сохранить пароль"));
    // What came before it is written, what comes after is not, and nothing in the clear.
    QCOMPARE(stored("Program/L"), QVariant("member"));
    // Writing stops at the password: the login before it is kept, and the refresh flag after it is
    // never written.
    QVERIFY(!stored("Program/P").isValid());
    QVERIFY(!stored("Program/RefreshBrowser").isValid());
    QVERIFY(!storeBytes().contains("s3cret"));
}

// Expands to main, which calls initMain, creates the application and then runs the slots.
QTEST_MAIN(tst_options)
void tst_options::storeThatIsNoFile_data()
{
    // Two kinds of special file stand at the store's path: a named pipe and a directory.
    QTest::addColumn<bool>("fifo");
    QTest::newRow("FIFO") << true;
    QTest::newRow("folder") << false;
}

// Such a store reads as empty without waiting for a writer, and is left as it is.
void tst_options::storeThatIsNoFile()
{
#ifdef Q_OS_WIN
    QSKIP("the store is a registry key on Windows");
#else
    QFETCH(bool, fifo);
    const QString file = storeFile();
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    // Removes a leftover regular file; it also passes when nothing is there.
    QVERIFY(QFile::remove(file) || !QFileInfo::exists(file));
    // The pipe is created with mode 0600; the directory takes the file's name itself.
    if (fifo)
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    else
        QVERIFY(QDir().mkpath(file));
    {
        FakeKeyring keyring;
        // A keyring that does not answer.
        keyring.answers = false;
        TOptionsF f(nullptr, nullptr, &keyring);
        QCOMPARE(TestEnv::child<QLineEdit>(&f, "Edit1")->text(), QString());
        QVERIFY(TestEnv::child<QCheckBox>(&f, "CheckBox1")->isChecked());
        TestEnv::child<QLineEdit>(&f, "Edit1")->setText("member");
    }
    // Zero-initialised before stat fills it.
    struct stat st
    {
    };
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
    // The special file keeps its kind after the dialog has tried to write.
    QVERIFY(fifo ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode));
    // Removed before the message checks, so a failure leaves nothing for later tests.
    QVERIFY(fifo ? QFile::remove(file) : QDir(file).removeRecursively());
    QCOMPARE(m_messages.size(), 1);
    // The message starts with the store path followed by '. ', so some detail follows it.
    QVERIFY2(m_messages.first().startsWith("Unable to write to " + file + ". "),
             qPrintable(m_messages.first()));
#endif
}

#include "tst_options.moc"

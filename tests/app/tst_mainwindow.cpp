/*
 * Qt Test cases that drive the main window (TForm1), the splash form and the start-up sequence the
 * way a user would, then read back the settings file, the recovery copies and the page files to
 * check what was kept. Each test starts from a clean state: init removes the settings file and the
 * temp folder and collects every reported message, and cleanup clears the message, chooser and
 * opener hooks again. Dialogs are answered by a callback registered with TestEnv::whenModal before
 * the action that opens them. Most tests call FormDestroy explicitly, because that call writes the
 * settings the test then reads back.
 */
#include "Forms.h"
#include "Memo.h"
#include "NickForm.h"
#include "OptionsForm.h"
#include "SpellChecker.h"
#include "SplashForm.h"
#include "TagCompleter.h"
#include "VXEditor.h"
#include "catalogue.h"
#include "messages.h"
#include "pagefile.h"
#include "paths.h"
#include "profile.h"
#include "recovery.h"
#include "shell.h"
#include "testenv.h"
#include "toolkitlanguage.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include <sys/stat.h>

class tst_mainwindow : public QObject
{
    Q_OBJECT
public:
    // QTest calls initMain before it constructs the application object, so the isolation takes
    // effect before any path or setting is first read.
    static void initMain() { TestEnv::isolate(); }

private slots:
    void init();
    void cleanup();
    void firstStart();
    void startFromSettingsFile_data();
    void startFromSettingsFile();
    void fontDialogUntouchedChangesNothing_data();
    void fontDialogUntouchedChangesNothing();
    void settingsSurviveARestart();
    void checkMarksKeptAndApplied_data();
    void checkMarksKeptAndApplied();
    void missingFontFamilyGivesTheDesktopsFixedFont();
    void unwritableSettingsAreReported();
    void startupProgress();
    void splashBarFillsToItsValue_data();
    void splashBarFillsToItsValue();
    void openSaveAndNew();
    void saveUntitledAsksForAName_data();
    void saveUntitledAsksForAName();
    void openFailureKeepsThePage();
    void pageSurvivesTheEditorByteForByte();
    void wordWrapScrollBars();
    void freshAccount();
    void windowKeepsItsStoredSize_data();
    void windowKeepsItsStoredSize();
    void allFilesListsEveryFile();
    void unsavedTextIsKept_data();
    void unsavedTextIsKept();
    void onlyAChangeWakesTheRecovery();
    void leftCopiesAreOffered_data();
    void leftCopiesAreOffered();
    void namedPageComesBackWhole();
    void offerLeadsWithEachPage();
    void reopenedPageKeepsItsPlace();
    void settingsFoldersAreTheUsersAlone();

private:
    // Looks up a named child of the window, by default an action, so tests can trigger menu items
    // the way a user would.
    template<typename T = QAction> static T *find(QWidget *w, const char *name)
    {
        return TestEnv::child<T>(w, name);
    }

    // Only plain files count, so a subfolder left in the temp folder is never taken for a recovery
    // copy.
    static QStringList recoveryCopies() { return QDir(Paths::tempFolder()).entryList(QDir::Files); }

    // Text of every message reported during the current test, collected by the handler installed
    // in init; most tests expect it to stay empty.
    QStringList m_messages;
};

void tst_mainwindow::init()
{
    m_messages.clear();
    // Messages are captured instead of shown, so a test never blocks on a message box and can
    // assert on the exact text.
    Messages::setHandler(
            [this](Messages::Icon, const QString &, const QString &text) { m_messages << text; });
    // Without these removals one test's stored settings or leftover copies would change the window
    // and the recovery offer in the next test.
    QFile::remove(Paths::settingsFile());
    QDir(Paths::tempFolder()).removeRecursively();
}

void tst_mainwindow::cleanup()
{
    // Empty functions are installed here so that no hook capturing this test's locals is called by
    // a later test.
    Messages::setHandler({});
    Messages::setChooser({});
    Shell::setOpener({});
}

// With no settings file, the window must come up with its built-in defaults and must write them
// out when FormDestroy runs.
void tst_mainwindow::firstStart()
{
    TForm1 w;
    // Placed by the window manager, as it places any new window.
    QVERIFY(!w.testAttribute(Qt::WA_Moved));
    QCOMPARE(w.size(), QSize(535, 368));
    QVERIFY(find(&w, "WordWrap1")->isChecked());
    QVERIFY(!find(&w, "readonly1")->isChecked());
    QVERIFY(find(&w, "visstbar1")->isChecked());
    QVERIFY(find(&w, "browser1")->isChecked());
    QCOMPARE(w.pageEditor()->font().family(), "Lucida Console");
    QCOMPARE(w.pageEditor()->font().pointSize(), 10);
    QCOMPARE(w.windowTitle(), "Без имени.vx - Vextori Dodi Raderi");
    QCOMPARE(w.statusPanel(0)->text(), "Без имени.vx");
    QCOMPARE(w.statusPanel(1)->text(), "1");
    QCOMPARE(w.statusPanel(2)->text(), "0");
    QCOMPARE(find<QTabWidget>(&w, "PageControl1")->currentWidget()->objectName(), "TabSheet2");
    QVERIFY(!find<QLabel>(&w, "Label1")->isVisibleTo(&w));
    // Reachable with Alt and a letter; the "Вставка" menu says what it holds.
    QCOMPARE(find<QMenu>(&w, "file1")->title(), "&Файл");
    QAction *insert = find<QMenu>(&w, "insert1")->menuAction();
    // Emitting hovered for the menu's own action stands in for the mouse resting on the menu
    // title, which is what sets the status bar message.
    emit find<QMenuBar>(&w, "MainMenu1")->hovered(insert);
    QCOMPARE(find<QStatusBar>(&w, "StatusBar1")->currentMessage(), "Вставка тега");
    QVERIFY(QFileInfo(Paths::productFolder() + "/Temp").isDir());
    QVERIFY(m_messages.isEmpty());
    // FormDestroy writes the settings file; the last checks read back the stored height and font
    // family.
    w.FormDestroy();
    const Profile::File ini(Paths::settingsFile());
    QCOMPARE(ini.document().readInteger("Position", "Height", 0), 368);
    QCOMPARE(ini.document().readString("Settings", "Font", ""), "Lucida Console");
}

void tst_mainwindow::startFromSettingsFile_data()
{
    // Each row gives the raw bytes of the settings file and the geometry, font size and read-only
    // state the window must show after reading it.
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<bool>("readOnly");
    // A top-left of INT_MIN in both coordinates marks rows that store no position: only the size
    // is compared, and the window must not count as moved.
    const QPoint wm(INT_MIN, INT_MIN); // no place stored: the window manager's
    QTest::newRow("only size 14") << QByteArray("[Settings]\r\nSize=14\r\n")
                                  << QRect(wm, QSize(535, 368)) << 14 << false;
    // Left=-100 is pulled onto the screen as 0, Width=0x1F4 is hex 500, and Height=abc does not
    // parse, so the default 368 stays: the expected rectangle is (0, 20, 500, 368).
    QTest::newRow("partly off screen, moved on")
            << QByteArray("[Position]\r\nLeft=-100\r\nTop=20\r\nWidth=0x1F4\r\nHeight=abc\r\n")
            << QRect(0, 20, 500, 368) << 10 << false;
    QTest::newRow("absurd font size ignored") << QByteArray("[Settings]\r\nSize=100000\r\n")
                                              << QRect(wm, QSize(535, 368)) << 10 << false;
    QTest::newRow("read-only applied at start") << QByteArray("[Settings]\r\nRead_Only=1\r\n")
                                                << QRect(wm, QSize(535, 368)) << 10 << true;
    // 5000 bytes following the pattern i*31 truncated to a char include NULs and byte values that
    // are not valid text; none of them may change a default or raise a message.
    QByteArray garbage(5000, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char(i * 31);
    QTest::newRow("binary garbage") << garbage << QRect(wm, QSize(535, 368)) << 10 << false;
    // Wholly on the screen, as wide as it is; null: see below.
    QTest::newRow("absurd place and size")
            << QByteArray("[Position]\r\nLeft=2147483647\r\nWidth=2147483647\r\nTop=-$"
                          "80000000\r\nHeight=$7FFFFFFF\r\n")
            << QRect() << 10 << false;
}

void tst_mainwindow::startFromSettingsFile()
{
    QFETCH(QByteArray, ini);
    QFETCH(QRect, geometry);
    QFETCH(int, fontSize);
    QFETCH(bool, readOnly);
    // The folders are made first so that writeAll can create the settings file even though init
    // has removed its predecessor.
    Paths::ensureSettingsFolders();
    QVERIFY(TestEnv::writeAll(Paths::settingsFile(), ini));
    TForm1 w;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // For the absurd row the window must lie wholly on the available screen, be exactly as wide as
    // it, and keep more than half of its height.
    if (geometry == QRect()) {
        QVERIFY(screen.contains(QRect(w.pos(), w.size())));
        QCOMPARE(w.width(), screen.width());
        QVERIFY(w.height() > screen.height() / 2);
    } else if (geometry.topLeft() == QPoint(INT_MIN, INT_MIN)) {
        QVERIFY(!w.testAttribute(Qt::WA_Moved));
        QCOMPARE(w.size(), geometry.size());
    } else {
        QCOMPARE(QRect(w.pos(), w.size()), geometry);
    }
    QCOMPARE(w.pageEditor()->font().pointSize(), fontSize);
    QCOMPARE(w.pageEditor()->isReadOnly(), readOnly);
    QCOMPARE(find(&w, "readonly1")->isChecked(), readOnly);
    QVERIFY(m_messages.isEmpty());
}

void tst_mainwindow::checkMarksKeptAndApplied_data()
{
    // Each row names a check-mark action and the section and key under which its state must be
    // written.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::newRow("Только чтение") << "readonly1"
                                   << "Settings"
                                   << "Read_Only";
    QTest::newRow("Строка состояния") << "visstbar1"
                                      << "Settings"
                                      << "StatusBar";
    QTest::newRow("Перенос по словам") << "WordWrap1"
                                       << "Settings"
                                       << "WordWrap";
    QTest::newRow("Браузер") << "browser1"
                             << "Settings"
                             << "Browser";
    QTest::newRow("Проверять орфографию") << "CheckSpelling1"
                                          << "Spelling"
                                          << "Check";
    QTest::newRow("Проверять разметку") << "CheckMarkup1"
                                        << "Settings"
                                        << "CheckMarkup";
    QTest::newRow("Подсказывать теги") << "TagHints1"
                                       << "Settings"
                                       << "TagHints";
    QTest::newRow("Просмотр страницы") << "Preview1"
                                       << "Settings"
                                       << "Preview";
}

// Each check mark of "Установки" is kept under its key and, read again, makes
// the window agree with it.
void tst_mainwindow::checkMarksKeptAndApplied()
{
    QFETCH(QString, item);
    QFETCH(QString, section);
    QFETCH(QString, key);
    // What each mark switches, as the window shows it.
    const auto applied = [&item](TForm1 &w) {
        if (item == "readonly1")
            return w.pageEditor()->isReadOnly();
        if (item == "visstbar1")
            return find<QStatusBar>(&w, "StatusBar1")->isVisibleTo(&w);
        if (item == "WordWrap1")
            return w.pageEditor()->wordWrap();
        if (item == "browser1")
            return find<QTabWidget>(&w, "PageControl1")->tabBar()->isVisibleTo(&w);
        if (item == "CheckSpelling1")
            return w.pageEditor()->spelling() != nullptr;
        if (item == "CheckMarkup1")
            return find(&w, "NextProblem1")->isEnabled();
        if (item == "TagHints1")
            return w.tagCompleter()->isEnabled();
        return find<QWidget>(&w, "PreviewPane1")->isVisibleTo(&w);
    };
    bool marked = false;
    {
        TForm1 w;
        // Without an installed dictionary the spelling mark cannot change state, so that row is
        // skipped instead of failing.
        if (item == "CheckSpelling1" && !w.spellChecker()->available())
            QSKIP("no dictionary is installed: the mark cannot be switched");
        QAction *mark = find(&w, qPrintable(item));
        const bool before = mark->isChecked();
        // The window must already agree with the mark before the toggle, so defaults and their
        // effect are checked together.
        QCOMPARE(applied(w), before);
        mark->trigger();
        marked = mark->isChecked();
        QCOMPARE(marked, !before);
        QCOMPARE(applied(w), marked);
        // The first window is destroyed inside this block so its settings are written before they
        // are read back and a second window is built.
        w.FormDestroy();
    }
    // Check marks are stored as the strings 1 and 0, not as true and false.
    QCOMPARE(Profile::File(Paths::settingsFile()).document().readString(section, key, ""),
             marked ? "1" : "0");
    TForm1 w;
    QCOMPARE(find(&w, qPrintable(item))->isChecked(), marked);
    QCOMPARE(applied(w), marked);
}

// A stored family the desktop lacks must survive a run unchanged, while drawing falls back to the
// desktop's fixed-pitch font.
void tst_mainwindow::missingFontFamilyGivesTheDesktopsFixedFont()
{
    // mkpath makes the settings folder directly, since init removed the file and this test does
    // not call ensureSettingsFolders.
    QVERIFY(QDir().mkpath(QFileInfo(Paths::settingsFile()).path()));
    QVERIFY(TestEnv::writeAll(Paths::settingsFile(),
                              "[Settings]\r\nFont=No Such Family\r\nSize=12\r\n"));
    TForm1 w;
    const QString fixed = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
    QVERIFY(QFontDatabase::hasFamily(fixed));
    // The stored name is kept for a desktop that has it; the desktop's fixed font draws.
    QCOMPARE(w.pageEditor()->font().family(), "No Such Family");
    // QFont keeps the requested family name, while QFontInfo reports the family actually used for
    // drawing, which is why the two checks differ.
    QCOMPARE(QFontInfo(w.pageEditor()->font()).family(), fixed);
    QString offered;
    TestEnv::whenModal([&](QWidget *modal) {
        offered = static_cast<QFontDialog *>(modal)->currentFont().family();
        static_cast<QDialog *>(modal)->reject();
    });
    find(&w, "font1")->trigger();
    // The offered family is compared only where the default family is not installed, since
    // otherwise the dialog may offer that family instead.
    if (!QFontDatabase::hasFamily("Lucida Console"))
        QCOMPARE(offered, fixed);
    w.FormDestroy();
    const Profile::File ini(Paths::settingsFile());
    QCOMPARE(ini.document().readString("Settings", "Font", ""), "No Such Family");
}

void tst_mainwindow::fontDialogUntouchedChangesNothing_data()
{
    // Each toolkit language is paired with a family that may be missing and one that is expected
    // to be installed, giving six rows.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("family");
    for (const char *locale : { "en", "ru", "uk" }) {
        QTest::addRow("%s, family missing", locale) << locale << "Lucida Console";
        QTest::addRow("%s, family installed", locale) << locale << "DejaVu Sans Mono";
    }
}

// Accepting the font dialog without touching it must not make the font bold or change the editor's
// font in any way, whatever the toolkit language.
void tst_mainwindow::fontDialogUntouchedChangesNothing()
{
    QFETCH(QString, locale);
    QFETCH(QString, family);
    ToolkitLanguage::use(locale);
    QVERIFY(TestEnv::writeAll(Paths::settingsFile(),
                              "[Settings]\r\nFont=" + family.toUtf8() + "\r\n"));
    TForm1 w;
    const QFont before = w.pageEditor()->font();
    // Starts as true so the check below fails if the dialog callback never ran.
    bool offeredBold = true;
    TestEnv::whenModal([&](QWidget *modal) {
        offeredBold = static_cast<QFontDialog *>(modal)->currentFont().bold();
        static_cast<QDialog *>(modal)->accept();
    });
    find(&w, "font1")->trigger();
    // The toolkit language is set back before any check, so a failing check cannot leave a later
    // test running in another language.
    ToolkitLanguage::use("en");
    QVERIFY(!offeredBold);
    QCOMPARE(w.pageEditor()->font(), before);
    QCOMPARE(w.pageEditor()->font().family(), family);
}

// Toggles four marks and picks a font, then starts a second window and expects every change to be
// in effect.
void tst_mainwindow::settingsSurviveARestart()
{
    QFont chosen;
    {
        TForm1 w;
        find(&w, "readonly1")->trigger();
        find(&w, "WordWrap1")->trigger();
        find(&w, "visstbar1")->trigger();
        find(&w, "browser1")->trigger();
        int offered = 0;
        TestEnv::whenModal([&](QWidget *modal) {
            auto dialog = static_cast<QFontDialog *>(modal);
            offered = dialog->currentFont().pointSize();
            QFont f("DejaVu Sans Mono");
            f.setPointSize(14);
            dialog->setCurrentFont(f);
            // The chosen font is read back from the dialog, which may resolve the family name
            // differently from what was asked for; later checks compare against this resolved
            // family.
            chosen = dialog->currentFont();
            dialog->accept();
        });
        find(&w, "font1")->trigger();
        QCOMPARE(offered, 10);
        QCOMPARE(w.pageEditor()->font().family(), chosen.family());
        QCOMPARE(w.pageEditor()->font().pointSize(), 14);
        // Only the page editor takes the chosen font; the message memo keeps size 10.
        QCOMPARE(w.messageMemo()->font().pointSize(), 10);

        // The dialog comes back with the font chosen last, not the editor's.
        w.pageEditor()->setFont(QFont("Serif", 20));
        TestEnv::whenModal([&](QWidget *modal) {
            auto dialog = static_cast<QFontDialog *>(modal);
            offered = dialog->currentFont().pointSize();
            dialog->reject();
        });
        find(&w, "font1")->trigger();
        QCOMPARE(offered, 14);
        QCOMPARE(w.pageEditor()->font().pointSize(), 20);
        // Restoring the chosen font before FormDestroy makes the stored font 14 points, whether
        // the window stores the editor's font or the one last picked in the dialog.
        w.pageEditor()->setFont(chosen);
        w.FormDestroy();
    }
    TForm1 w;
    QVERIFY(find(&w, "readonly1")->isChecked());
    QVERIFY(w.pageEditor()->isReadOnly());
    QVERIFY(!find(&w, "WordWrap1")->isChecked());
    QVERIFY(!w.pageEditor()->wordWrap());
    QVERIFY(!find(&w, "visstbar1")->isChecked());
    QVERIFY(!find<QStatusBar>(&w, "StatusBar1")->isVisibleTo(&w));
    QVERIFY(!find(&w, "browser1")->isChecked());
    QVERIFY(!find<QTabWidget>(&w, "PageControl1")->tabBar()->isVisibleTo(&w));
    QCOMPARE(w.pageEditor()->font().family(), chosen.family());
    QCOMPARE(w.pageEditor()->font().pointSize(), 14);
}

void tst_mainwindow::splashBarFillsToItsValue_data()
{
    QTest::addColumn<int>("value");
    // The filled share equals value / 100, so 55 fills 0.55 of the width.
    QTest::addColumn<double>("filledUpTo"); // share of the bar's width
    QTest::newRow("empty") << 0 << 0.0;
    QTest::newRow("step") << 55 << 0.55;
    QTest::newRow("last step") << 99 << 0.99;
    QTest::newRow("full") << 100 << 1.0;
}

void tst_mainwindow::splashBarFillsToItsValue()
{
    QFETCH(int, value);
    QFETCH(double, filledUpTo);
    TSplashF splash;
    splash.setProgress(value);
    auto bar = find<QProgressBar>(&splash, "Gauge1");
    const QImage image = bar->grab().toImage();
    const QColor highlight = bar->palette().color(QPalette::Highlight);
    const QColor base = bar->palette().color(QPalette::Base);
    // One row across the middle of the grabbed image is enough, since the bar fills column by
    // column.
    const int y = image.height() / 2;
    // Inside the frame, every column left of the value is filled and every one right of it is not.
    for (int x = 2; x < image.width() - 2; ++x) {
        const double at = double(x) / image.width();
        if (qAbs(at - filledUpTo) < 0.02)
            continue;
        const QColor expected = at < filledUpTo ? highlight : base;
        QVERIFY2(image.pixelColor(x, y) == expected, qPrintable(QString("column %1").arg(x)));
    }
}

// The settings folder is replaced by a plain file after the window starts, so FormDestroy cannot
// write the settings file and must report it.
void tst_mainwindow::unwritableSettingsAreReported()
{
    TForm1 w;
    QDir(Paths::productFolder() + "/Settings").removeRecursively();
    QVERIFY(TestEnv::writeAll(Paths::productFolder() + "/Settings", "a file where the folder was"));
    w.FormDestroy();
    // Exactly one message is expected, naming the settings file it could not write.
    QCOMPARE(m_messages, QStringList("Unable to write to " + Paths::settingsFile()));
    // The plain file is removed and the folders are made again so later tests can still write
    // their settings.
    QFile::remove(Paths::productFolder() + "/Settings");
    Paths::ensureSettingsFolders();
}

// Building Forms with the splash reports progress through the splash bar; the spy records every
// value in order.
void tst_mainwindow::startupProgress()
{
    TSplashF splash;
    QSignalSpy spy(find<QProgressBar>(&splash, "Gauge1"), &QProgressBar::valueChanged);
    auto forms = std::make_unique<Forms>(&splash);
    TForm1 *Form1 = forms->Form1.get();
    TNickF *NickF = forms->NickF.get();
    QList<int> values;
    for (const auto &args : spy)
        values << args.at(0).toInt();
    // The sequence ends at 99, not 100.
    QCOMPARE(values, QList<int>({ 1, 5, 35, 40, 45, 50, 55, 60, 70, 80, 90, 99 }));
    QCOMPARE(QApplication::applicationName(), "Vextori Dodi Raderi");
    // The nick builder is created hidden and shown beside the editor, not modally.
    QVERIFY(NickF && !NickF->isVisible());
    // The nick form is given a navigator that does nothing before it is shown.
    NickF->setPreviewNavigator([](const QString &) {});
    Form1->findChild<QAction *>("Nick1")->trigger();
    QVERIFY(NickF->isVisible());
    QVERIFY(!NickF->isModal());
    QWidget *options = nullptr;
    TestEnv::whenModal([&](QWidget *modal) {
        options = modal;
        modal->close();
    });
    find(Form1, "options1")->trigger();
    // The modal dialog that the options action opens must be the options form held by Forms, not a
    // new one.
    QCOMPARE(options, forms->OptionsF.get());
    // Destroying Forms must write the settings file and also leave keys in QSettings under the
    // given organisation and application names.
    forms.reset();
    QVERIFY(QFileInfo::exists(Paths::settingsFile()));
    QVERIFY(!QSettings("VX DodiRaderi", "Options").allKeys().isEmpty()); // a file or a registry key
}

// Opens a page, saves it in place, then starts a new one, checking the title, the status panel and
// the file on disk at each step.
void tst_mainwindow::openSaveAndNew()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("page.vx");
    QVERIFY(TestEnv::writeAll(path, "one\ntwo"));
    TForm1 w;
    QVERIFY(w.openPage(path));
    QCOMPARE(w.pageEditor()->text(), "one\ntwo");
    QCOMPARE(w.CurrentFileName(), path);
    QCOMPARE(w.statusPanel(0)->text(), QDir::toNativeSeparators(path));
    QCOMPARE(w.windowTitle(), "page.vx - Vextori Dodi Raderi");

    w.pageEditor()->appendPlainText("three");
    find(&w, "save1")->trigger(); // no dialog: it goes to the opened file
    // Line ends are written as CR LF even though the editor holds LF, so the saved file differs
    // from the editor text by its separators.
    QCOMPARE(TestEnv::readAll(path), QByteArray("one\r\ntwo\r\nthree"));

    find(&w, "new1")->trigger();
    QCOMPARE(w.pageEditor()->text(), "");
    QCOMPARE(w.CurrentFileName(), "Без имени.vx");
    QCOMPARE(w.statusPanel(0)->text(), "Без имени.vx");
    QCOMPARE(w.windowTitle(), "Без имени.vx - Vextori Dodi Raderi");
    // Starting a new page leaves the saved file exactly as it was.
    QCOMPARE(TestEnv::readAll(path), QByteArray("one\r\ntwo\r\nthree"));
    QVERIFY(m_messages.isEmpty());
}

void tst_mainwindow::saveUntitledAsksForAName_data()
{
    QTest::addColumn<QString>("typed");
    // The typed name goes into the dialog; an empty written name means the dialog is cancelled.
    QTest::addColumn<QString>("written"); // empty: cancelled
    QTest::newRow("default extension added") << "test"
                                             << "test.vx";
    QTest::newRow("own extension kept") << "notes.txt"
                                        << "notes.txt";
    QTest::newRow("cancel writes nothing") << "test"
                                           << "";
}

void tst_mainwindow::saveUntitledAsksForAName()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QTemporaryDir dir;
    TForm1 w;
    w.pageEditor()->setPlainText("a\nb\n");
    TestEnv::whenModal([&](QWidget *modal) {
        // qobject_cast fails on a native dialog, which has no Qt widgets to fill in; QVERIFY stops
        // the callback in that case.
        auto dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), "SaveDialog1");
        dialog->setDirectory(dir.path());
        // fileNameEdit is the name field of Qt's own file dialog; pressing Return in it accepts
        // the dialog as a user would.
        dialog->findChild<QLineEdit *>("fileNameEdit")->setText(typed);
        if (written.isEmpty())
            dialog->reject();
        else
            QTest::keyClick(dialog->findChild<QLineEdit *>("fileNameEdit"), Qt::Key_Return);
    });
    find(&w, "save1")->trigger();
    if (written.isEmpty()) {
        // On cancel no file appears in the folder and the page keeps its untitled name.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
        QCOMPARE(w.CurrentFileName(), PageFile::untitledName());
    } else {
        QCOMPARE(TestEnv::readAll(dir.filePath(written)), QByteArray("a\r\nb\r\n"));
        QCOMPARE(w.CurrentFileName(), dir.filePath(written));
    }
}

void tst_mainwindow::openFailureKeepsThePage()
{
    QTemporaryDir dir;
    TForm1 w;
    w.pageEditor()->setPlainText("my text");
    // A folder path and a missing file both fail, each with a message; the text, the untitled name
    // and the editor are left as they were.
    QVERIFY(!w.openPage(dir.path()));
    QVERIFY(!w.openPage(dir.filePath("missing.vx")));
    QCOMPARE(m_messages.size(), 2);
    // Only the start is compared: the message text is built with the path and an empty second
    // argument, and whatever follows it may vary.
    QVERIFY(m_messages.at(1).startsWith(
            Catalogue::text("FileNotOpened").arg(dir.filePath("missing.vx"), QString())));
    QCOMPARE(w.pageEditor()->text(), "my text");
    QCOMPARE(w.CurrentFileName(), PageFile::untitledName());

    // A page the code page cannot hold stays untitled and unwritten.
    w.pageEditor()->setPlainText("中");
    const QString target = dir.filePath("x.vx");
    QVERIFY(!w.savePage(target));
    QVERIFY(!QFileInfo::exists(target));
}

void tst_mainwindow::pageSurvivesTheEditorByteForByte()
{
    // NUL bytes, a no-break space, CR LF inside and at the end, Cyrillic.
    const QByteArray bytes("a\0b\xA0"
                           "c\r\n\xCF\xF0\xE8\xE2\xE5\xF2 ^br^\r\n",
                           20);
    QTemporaryDir dir;
    const QString path = dir.filePath("zero.vx"); // "nul" names a device on Windows
    QVERIFY(TestEnv::writeAll(path, bytes));
    TForm1 w;
    QVERIFY(w.openPage(path));
    // Saving an unchanged page must reproduce every byte, so none of them may be altered, dropped
    // or widened on the way through the editor.
    find(&w, "save1")->trigger();
    QCOMPARE(TestEnv::readAll(path), bytes);
}

// Turning word wrap off shows both scroll bars at all times, and turning it back on hides the
// horizontal one.
void tst_mainwindow::wordWrapScrollBars()
{
    TForm1 w;
    TMemo *memo = w.pageEditor();
    QAction *wrap = find(&w, "WordWrap1");
    wrap->trigger();
    QVERIFY(!wrap->isChecked());
    QVERIFY(!memo->wordWrap());
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    wrap->trigger();
    QVERIFY(wrap->isChecked());
    QVERIFY(memo->wordWrap());
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

// Points the configuration home at a folder that does not exist yet; the window must create its
// folders there without any message and write its settings file on FormDestroy.
void tst_mainwindow::freshAccount()
{
    // No configuration folder yet: the program makes it, and remembers.
    QTemporaryDir home;
    // The destructor puts the saved value back on every way out of the test, including a failed
    // check that returns early.
    struct Restore
    {
        QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        ~Restore() { qputenv("XDG_CONFIG_HOME", saved); }
    } restore;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("new/.config")));
    TForm1 w;
    QVERIFY(QFileInfo(Paths::tempFolder()).isDir());
    w.FormDestroy();
    QVERIFY(m_messages.isEmpty());
    QVERIFY(QFileInfo::exists(Paths::settingsFile()));
}

void tst_mainwindow::windowKeepsItsStoredSize_data()
{
    // Each row gives a settings file, an optional page name to open while the window is shown, and
    // the size the window must keep and store.
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("page"); // opened before the end
    QTest::addColumn<QSize>("size");
    QTest::newRow("first start") << QByteArray() << "" << QSize(535, 368);
    QTest::newRow("hex width 500")
            << QByteArray("[Position]\r\nWidth=0x1F4\r\n") << "" << QSize(500, 368);
    // A 203-character name shown in status panel 0 must not widen the window beyond the stored
    // 500.
    QTest::newRow("long path in panel 0") << QByteArray("[Position]\r\nWidth=0x1F4\r\n")
                                          << QString(200, u'x') + ".vx" << QSize(500, 368);
}

void tst_mainwindow::windowKeepsItsStoredSize()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, page);
    QFETCH(QSize, size);
    Paths::ensureSettingsFolders();
    QVERIFY(TestEnv::writeAll(Paths::settingsFile(), ini));
    QTemporaryDir dir;
    TForm1 w;
    // The window is shown and exposed so that layout, and any resize it might cause, really
    // happens.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    if (!page.isEmpty()) {
        QVERIFY(TestEnv::writeAll(dir.filePath(page), "x"));
        QVERIFY(w.openPage(dir.filePath(page)));
    }
    // Pending layout events are processed before the size is compared, so a late resize would be
    // caught.
    QCoreApplication::processEvents();
    QCOMPARE(w.size(), size);
    w.FormDestroy();
    const Profile::File written(Paths::settingsFile());
    // The stored width must equal the size the window kept, not one changed by the long name.
    QCOMPARE(written.document().readInteger("Position", "Width", 0), size.width());
}

// The open dialog must offer exactly two filters, and the second must list files of every name,
// including ones without an extension.
void tst_mainwindow::allFilesListsEveryFile()
{
    QTemporaryDir dir;
    for (const char *name : { "page.vx", "README", "notes.txt" })
        QVERIFY(TestEnv::writeAll(dir.filePath(name), "x"));
    TForm1 w;
    QStringList shownFilters;
    QStringList listed;
    TestEnv::whenModal([&](QWidget *modal) {
        auto dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        auto types = dialog->findChild<QComboBox *>("fileTypeCombo");
        for (int i = 0; i < types->count(); ++i)
            shownFilters << types->itemText(i);
        dialog->setDirectory(dir.path());
        // Index 1 is the second filter, the one that lists every file.
        dialog->selectNameFilter(dialog->nameFilters().at(1));
        auto view = dialog->findChild<QListView *>("listView");
        const auto names = [view] {
            QStringList n;
            for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
                n << view->model()->index(row, 0, view->rootIndex()).data().toString();
            n.sort();
            return n;
        };
        // What it lists is compared below, whether or not all three came.
        (void)QTest::qWaitFor([&] { return names().size() == 3; });
        listed = names();
        dialog->reject();
    });
    find(&w, "open1")->trigger();
    QCOMPARE(shownFilters, QStringList({ "Текстовый файл Vextori", "Все файлы (*.*)" }));
    QCOMPARE(listed, QStringList({ "README", "notes.txt", "page.vx" }));
}

void tst_mainwindow::unsavedTextIsKept_data()
{
    // Each row names a command run on a page that holds unsaved text, and whether a recovery copy
    // of that text must be left afterwards.
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("kept");
    QTest::newRow("Создать страницу") << "new1" << true;
    QTest::newRow("Открыть") << "open" << true;
    QTest::newRow("Выход") << "exit" << true;
    QTest::newRow("Сохранить") << "save1" << false;
}

void tst_mainwindow::unsavedTextIsKept()
{
    QFETCH(QString, command);
    QFETCH(bool, kept);
    QTemporaryDir dir;
    const QString path = dir.filePath("page.vx");
    QVERIFY(TestEnv::writeAll(path, "saved text"));
    TForm1 w;
    QVERIFY(w.openPage(path));
    w.pageEditor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(w.pageEditor(), " and typed");
    // The emoji is outside what the page file holds, so the kept copy has to store it in some
    // other way, and it is compared in full below.
    w.pageEditor()->insertPlainText(" 😀"); // more than a page file holds
    const QString typed = w.pageEditor()->text();
    // After typing, a copy is pending but not yet written.
    QVERIFY(w.recovery()->isPending());
    QVERIFY(recoveryCopies().isEmpty());

    // open reopens the same page and exit destroys the window; new1 and save1 are triggered as
    // actions below, after save1 has replaced the text with one the page file can store.
    if (command == "open")
        QVERIFY(w.openPage(path));
    else if (command == "exit")
        w.FormDestroy();
    else if (command == "save1")
        w.pageEditor()->setPlainText("saved 2"); // a character the page file can hold
    if (command == "new1" || command == "save1")
        find(&w, qPrintable(command))->trigger();

    // Every command settles the pending copy: it is either written to the temp folder or dropped
    // because the text was saved.
    QVERIFY(!w.recovery()->isPending());
    const QStringList copies = recoveryCopies();
    QCOMPARE(copies.size(), kept ? 1 : 0);
    if (kept) {
        QString text;
        // PageFile::load returns nullopt on success, and the copy must give back the typed text
        // exactly.
        QCOMPARE(PageFile::load(QDir(Paths::tempFolder()).filePath(copies.at(0)), text),
                 std::nullopt);
        QCOMPARE(text, typed);
        // The copy is named after the page it came from.
        QVERIFY(copies.at(0).startsWith("page "));
    }
    QVERIFY(m_messages.isEmpty());
}

// Neither a repaint nor a word-wrap relayout may mark a copy as pending; a keystroke in the editor
// must.
void tst_mainwindow::onlyAChangeWakesTheRecovery()
{
    TForm1 w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.pageEditor()->repaint();
    find(&w, "WordWrap1")->trigger();
    QVERIFY(!w.recovery()->isPending());
    QTest::keyClick(w.pageEditor(), 'a');
    QVERIFY(w.recovery()->isPending());
}

void tst_mainwindow::leftCopiesAreOffered_data()
{
    // choice is the button index the chooser returns for the first question; -1 means no copies
    // are made, so no question may be asked.
    QTest::addColumn<int>("choice"); // the button pressed, or -1: no question
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("copiesLeft");
    // Opening the newest copy shows its text with CR LF turned into LF, and the shown page gets a
    // recovery copy of its own, leaving three.
    QTest::newRow("open the newest") << 0 << "новее\nвторая строка" << 3; // and a copy of its own
    QTest::newRow("show the folder") << 1 << "" << 2;
    QTest::newRow("discard") << 2 << "" << 0;
    QTest::newRow("later") << 3 << "" << 2;
    QTest::newRow("none left") << -1 << "" << 0;
}

void tst_mainwindow::leftCopiesAreOffered()
{
    QFETCH(int, choice);
    QFETCH(QString, page);
    QFETCH(int, copiesLeft);
    const QDateTime now = QDateTime::currentDateTime();
    if (choice >= 0) {
        // Left by a run that crashed an hour ago.
        QVERIFY(QDir().mkpath(Paths::tempFolder()));
        // Two untitled copies are written with the same leading bytes before their text, the
        // second dated a minute after the first, so it is the newest.
        const QList<QPair<QString, QString>> left{ { "Без имени 1.vx", "старее" },
                                                   { "Без имени 2.vx", "новее\r\nвторая строка" } };
        for (int i = 0; i < left.size(); ++i) {
            const QString path = QDir(Paths::tempFolder()).filePath(left[i].first);
            QVERIFY(TestEnv::writeAll(path, "\xEF\xBB\xBF" + left[i].second.toUtf8()));
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // The file must be open for setFileTime to change its modification time.
            QVERIFY(f.setFileTime(now.addSecs(-3600 + 60 * i), QFileDevice::FileModificationTime));
        }
    }
    QStringList questions;
    Messages::setChooser([&](const QString &text, const QStringList &) {
        questions << text;
        // Only the first question gets the row's choice; any later question, such as one asked
        // when moving to the trash fails, gets button 0.
        return questions.size() == 1 ? choice : 0; // and "Удалить", where the trash fails
    });
    QStringList opened;
    Shell::setOpener([&](const QString &address) { opened << address; });
    TForm1 w;
    w.offerRecovery();
    // The question must count two copies and name the newest.
    QCOMPARE(questions.isEmpty(), choice < 0);
    if (!questions.isEmpty())
        QVERIFY2(questions[0].contains("2") && questions[0].contains("Без имени 2.vx"),
                 qPrintable(questions[0]));
    QCOMPARE(w.pageEditor()->text(), page);
    QCOMPARE(w.CurrentFileName(), "Без имени.vx");
    // Only the show-folder choice hands the temp folder to the shell, as a file URL.
    QCOMPARE(opened,
             choice == 1 ? QStringList(QUrl::fromLocalFile(Paths::tempFolder()).toString())
                         : QStringList());
    QCOMPARE(recoveryCopies().size(), copiesLeft);
    QVERIFY(m_messages.isEmpty());
    if (choice == 0) {
        // The copy left behind goes once its text is saved.
        const QString saved = QDir(Paths::productFolder()).filePath("saved.vx");
        QVERIFY(w.savePage(saved));
        QCOMPARE(recoveryCopies(), QStringList({ "Без имени 1.vx" }));
    }
}

// A run ended with a named page unsaved: its copy brings back the page, not an untitled one.
void tst_mainwindow::namedPageComesBackWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("dnevnik.vx");
    QVERIFY(TestEnv::writeAll(path, "saved text"));
    {
        TForm1 earlier;
        QVERIFY(earlier.openPage(path));
        earlier.pageEditor()->moveCursor(QTextCursor::End);
        QTest::keyClicks(earlier.pageEditor(), " and typed");
        earlier.recovery()->flush(); // what a kill -9 leaves behind
    }
    QStringList questions;
    Messages::setChooser([&](const QString &text, const QStringList &) {
        questions << text;
        return 0; // "Открыть последнюю"
    });
    TForm1 w;
    w.offerRecovery();
    QCOMPARE(questions.size(), 1);
    // The question names the page by its native path, and opening the copy restores that name and
    // title, not an untitled page.
    QVERIFY2(questions[0].contains(QDir::toNativeSeparators(path)), qPrintable(questions[0]));
    QCOMPARE(w.CurrentFileName(), path);
    QCOMPARE(w.windowTitle(), "dnevnik.vx - Vextori Dodi Raderi");
    QCOMPARE(w.pageEditor()->text(), "saved text and typed");
    // Still unsaved: nothing is written to the page until the member saves.
    QCOMPARE(TestEnv::readAll(path), QByteArray("saved text"));
    QVERIFY(!recoveryCopies().isEmpty());
    // Because the restored page keeps its name, saving writes straight to it and removes every
    // copy.
    find(&w, "save1")->trigger(); // no name asked for
    QCOMPARE(TestEnv::readAll(path), QByteArray("saved text and typed"));
    QCOMPARE(recoveryCopies(), QStringList());
    QVERIFY(m_messages.isEmpty());
}

// Texts left with "Создать страницу" one after another: the offer names each page once,
// its newest copy first, and says what each is.
void tst_mainwindow::offerLeadsWithEachPage()
{
    {
        TForm1 earlier;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClicks(earlier.pageEditor(), QString("text %1").arg(i));
            find(&earlier, "new1")->trigger();
        }
        QTemporaryDir dir;
        const QString path = dir.filePath("dnevnik.vx");
        QVERIFY(TestEnv::writeAll(path, "saved"));
        QVERIFY(earlier.openPage(path));
        QTest::keyClicks(earlier.pageEditor(), "typed");
    } // ends with the page unsaved
    QCOMPARE(recoveryCopies().size(), 5);
    QStringList questions;
    Messages::setChooser([&](const QString &text, const QStringList &) {
        questions << text;
        return 3; // "Позже"
    });
    TForm1 w;
    w.offerRecovery();
    QCOMPARE(questions.size(), 1);
    const QString q = questions[0];
    // The question counts all five copies but names each page once, newest first, and counts the
    // three older untitled copies in the untitled page's line.
    QVERIFY2(q.contains("копий: 5"), qPrintable(q));
    QCOMPARE(q.count("dnevnik.vx"), 1);
    QCOMPARE(q.count("Без имени.vx"), 1);
    QVERIFY2(q.contains("программа закрыта"), qPrintable(q));
    QVERIFY2(q.contains("ради другой страницы (и старых копий: 3)"), qPrintable(q));
    QVERIFY2(q.indexOf("dnevnik.vx") < q.indexOf("Без имени.vx"), qPrintable(q)); // newest first
    // Button 3 puts the offer off, so all five copies stay.
    QCOMPARE(recoveryCopies().size(), 5);
}

void tst_mainwindow::reopenedPageKeepsItsPlace()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("long.vx"), other = dir.filePath("other.vx");
    QByteArray lines;
    // 400 short lines make the page long enough to scroll well past its start.
    for (int i = 0; i < 400; ++i)
        lines += "line " + QByteArray::number(i) + "\r\n";
    QVERIFY(TestEnv::writeAll(path, lines));
    QVERIFY(TestEnv::writeAll(other, "other"));
    int caret = 0, top = 0;
    {
        TForm1 earlier;
        earlier.show();
        QVERIFY(QTest::qWaitForWindowExposed(&earlier));
        TMemo *memo = earlier.pageEditor();
        QVERIFY(earlier.openPage(path));
        // The caret goes three characters into block 300, and the view is scrolled so that its top
        // line lies beyond block 200.
        QTextCursor c(memo->document()->findBlockByNumber(300));
        c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 3);
        memo->setTextCursor(c);
        memo->verticalScrollBar()->setValue(280);
        caret = memo->textCursor().position();
        // The block at the view's top-left corner is taken as the top line, to compare after the
        // page is reopened.
        top = memo->cursorForPosition(QPoint(0, 0)).blockNumber();
        QVERIFY(top > 200);
        // Opening another page and then this one again must restore both the caret and the top
        // line.
        QVERIFY(earlier.openPage(other)); // and the place of the page left is kept
        QVERIFY(earlier.openPage(path));
        QCOMPARE(memo->textCursor().position(), caret);
        QCOMPARE(memo->cursorForPosition(QPoint(0, 0)).blockNumber(), top);
        // The caret is moved to the end before the window goes, and a new window must reopen the
        // page there.
        memo->moveCursor(QTextCursor::End);
    } // and at the end
    TForm1 w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.openPage(path));
    // characterCount includes the document's final paragraph separator, so the last caret position
    // is one less.
    QCOMPARE(w.pageEditor()->textCursor().position(),
             w.pageEditor()->document()->characterCount() - 1);
    QVERIFY(m_messages.isEmpty());
}

// The vendor folder, its subfolders, the product folder, its Settings folder and the temp folder
// must all be made with mode 0700.
void tst_mainwindow::settingsFoldersAreTheUsersAlone()
{
#ifdef Q_OS_WIN
    QSKIP("on Windows the user's application data is the user's alone by its access list");
#endif
    const QString top = Paths::systemFolder() + "/Derrow SoftWare";
    QVERIFY(QDir(top).removeRecursively());
    // With umask 022 a folder made with default permissions would be 0755, so a result of 0700
    // means the program sets the mode itself; the old mask is put back right after.
    const mode_t mask = ::umask(022);
    {
        TForm1 w;
    }
    ::umask(mask);
    for (const QString &folder : { top, top + "/Programs", Paths::productFolder(),
                                   Paths::productFolder() + "/Settings", Paths::tempFolder() }) {
        struct stat st;
        QVERIFY2(::stat(QFile::encodeName(folder).constData(), &st) == 0, qPrintable(folder));
        // Masking with 07777 keeps the permission bits and the setuid, setgid and sticky bits,
        // dropping the file type.
        QCOMPARE(int(st.st_mode & 07777), 0700);
    }
}

QTEST_MAIN(tst_mainwindow)
#include "tst_mainwindow.moc"

// Takes a picture of every window in one language and palette, on whatever
// platform and scale the environment gives (scripts/screenshots.sh runs it on a
// private X server at each scale).
//   vxshots OUTDIR LANGUAGE-FILE light|dark
#include "Forms.h"
#include "SplashForm.h"
#include "VXApplication.h"
#include "icons.h"
#include "paths.h"
#include "testenv.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <memory>

namespace {

// Builds a full dark palette from three base colours: window, base and text. The bevel roles are
// worked out from the window colour: Light is 1.5 times as bright and Dark is 1.5 times as dark,
// so frames keep their contrast. Text in disabled windows, buttons and fields is set to one grey
// so that disabled controls still look dimmed against the dark background.
QPalette darkPalette()
{
    QPalette p;
    const QColor window(0x2d, 0x2d, 0x30), base(0x1e, 0x1e, 0x1e), text(0xe6, 0xe6, 0xe6);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(0x90, 0x90, 0x90));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Link, QColor(0x5e, 0xa8, 0xff));
    p.setColor(QPalette::LinkVisited, QColor(0xb0, 0x8c, 0xff));
    p.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Light, window.lighter(150));
    p.setColor(QPalette::Midlight, window.lighter(125));
    p.setColor(QPalette::Mid, window.darker(120));
    p.setColor(QPalette::Dark, window.darker(150));
    p.setColor(QPalette::Shadow, Qt::black);
    for (auto role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        p.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    return p;
}

// Matches a top-level widget by object name or by its meta-object class name, so a form is found
// whether or not it was given an object name. The first match in the application's top-level list
// wins, and null comes back when nothing matches.
QWidget *topLevel(const char *name)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String(name)
            || qstrcmp(w->metaObject()->className(), name) == 0)
            return w;
    }
    return nullptr;
}

// The window as the X server shows it.
void shoot(QWidget *w, const QString &file)
{
    // Shows, raises and activates the window first, so it is on top and the grab does not pick up
    // another window's pixels.
    w->show();
    w->raise();
    w->activateWindow();
    // A window that never gets exposed is only warned about; the grab and save still run, so one
    // bad form does not stop the run.
    if (!QTest::qWaitForWindowExposed(w))
        qWarning("%s was not shown", qPrintable(file));
    QTest::qWait(300); // let the server draw what the window painted
    // Grabs from the screen by window id rather than rendering the widget, so the picture is what
    // the display server actually composed.
    const QPixmap shot = w->screen()->grabWindow(w->winId());
    if (!shot.save(file))
        qWarning("cannot write %s", qPrintable(file));
}

} // namespace

int main(int argc, char *argv[])
{
    // Any other argument count prints the usage line and exits with status 2.
    if (argc != 4) {
        fprintf(stderr, "usage: vxshots OUTDIR LANGUAGE-FILE light|dark\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString language = QString::fromLocal8Bit(argv[2]);
    // Only the exact word "dark" picks the dark palette; any other third argument gives the light
    // one.
    const bool dark = qstrcmp(argv[3], "dark") == 0;
    // Isolates the settings and home before the application object exists; the returned home is
    // the file dialog's starting folder.
    const QString home = TestEnv::isolate();

    VXApplication app(argc, argv);
    // Fusion looks the same on every platform, so pictures differ only by language, palette and
    // scale.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    if (dark)
        QApplication::setPalette(darkPalette());
    QApplication::setWindowIcon(Icons::application());
    QDir().mkpath(out);
    Paths::setLanguageFolder(QStringLiteral(VX_SOURCE_DIR "/Language"));

    // The splash is shot before the forms exist, at a fixed progress value; the forms are then
    // built with it and it is hidden.
    TSplashF splash;
    splash.setProgress(55);
    shoot(&splash, out + "/splash.png");
    auto forms = std::make_unique<Forms>(&splash);
    splash.hide();
    // setCurrentText changes the selection only when the text matches an item in the list, so the
    // language file name must match an entry exactly.
    auto list = topLevel("TOptionsF")->findChild<QComboBox *>(QStringLiteral("ComboBox1"));
    list->setCurrentText(language);

    QWidget *main = topLevel("TForm1");
    auto tabs = main->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    // A page with every kind of markup the editor colours.
    main->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"))
            ->setPlainText(QString::fromUtf8(
                    "^b^Vextori^b^ ^url^http://vextori.example/vx?rid=32^Помощь^^br^\n"
                    "^center^^color^FF0000^Текст^^hr^\n^img^12345^jpg^^br^ 2008"));
    shoot(main, out + "/main-editor.png");
    tabs->setCurrentIndex(tabs->indexOf(main->findChild<QWidget *>(QStringLiteral("TabSheet4"))));
    shoot(main, out + "/main-message.png");
    tabs->setCurrentIndex(tabs->indexOf(main->findChild<QWidget *>(QStringLiteral("TabSheet3"))));
    // The browser tab's engine starts late and loads asynchronously, so a fixed wait comes before
    // the shot.
    QTest::qWait(4000); // the engine starts and shows its page for the unreachable site
    shoot(main, out + "/main-browser.png");
    // The main window is left on another tab before it is hidden, so the browser page is no longer
    // the current tab.
    tabs->setCurrentIndex(tabs->indexOf(main->findChild<QWidget *>(QStringLiteral("TabSheet2"))));
    main->hide();

    // Each named form is shot and hidden in turn; a form that cannot be found is warned about and
    // skipped.
    for (const char *form : { "TLinkF", "TImageF", "TImageWidthF", "TImageLinkF", "TRunLineF",
                              "TFormatF", "TFinishF", "TNickF", "TOptionsF", "TAboutF" }) {
        QWidget *w = topLevel(form);
        if (!w) {
            qWarning("no %s", form);
            continue;
        }
        shoot(w, out + u'/' + QLatin1String(form) + ".png");
        w->hide();
    }
    // The find and replace dialogs are children of the main window and are skipped without a
    // warning when absent.
    for (const char *dialog : { "JvFindReplace1", "JvFindReplace2" }) {
        if (auto w = main->findChild<QWidget *>(QLatin1String(dialog))) {
            shoot(w, out + u'/' + QLatin1String(dialog) + ".png");
            w->hide();
        }
    }

    // The toolkit's own dialogs, as the commands open them; gone before the main window.
    {
        // Non-native dialogs are drawn by the toolkit's own widgets, so they take the style and
        // palette set above and can be grabbed like any window.
        QFileDialog files(main, QString(), home, QStringLiteral("*.vx"));
        files.setOption(QFileDialog::DontUseNativeDialog);
        shoot(&files, out + "/file-dialog.png");
        files.hide();
        QColorDialog colors(Qt::red, main);
        colors.setOption(QColorDialog::DontUseNativeDialog);
        shoot(&colors, out + "/colour-dialog.png");
        colors.hide();
        QFontDialog fonts(main->font(), main);
        fonts.setOption(QFontDialog::DontUseNativeDialog);
        shoot(&fonts, out + "/font-dialog.png");
        fonts.hide();
    }

    // The forms are destroyed explicitly while the application object still exists.
    forms.reset();
    return 0;
}

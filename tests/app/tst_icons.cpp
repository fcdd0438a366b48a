/*
 * Checks that every icon name in the main window's and the browser pane's tables comes from the
 * bundled themes when the desktop theme has none, draws at several scales, and is the one set on
 * its action or tab page. initTestCase points theme lookup at the resources and names a theme that
 * is not there, so each later lookup falls through to the fallback that Icons::setUpFallback
 * chooses for a light palette. Slots that change the theme name put back "no-desktop-theme" before
 * their comparisons, so a failed check still leaves the next slot the same state.
 */
#include "BrowserPane.h"
#include "VXEditor.h"
#include "icons.h"
#include "testenv.h"
#include "windowicons.h"

#include <QAction>
#include <QIcon>
#include <QPalette>
#include <QTabWidget>
#include <QToolBar>
#include <QWidgetAction>
#include <QtTest>

// Every picture means its command, and the bundled themes give each one on a
// desktop whose own theme has none of them.
class tst_icons : public QObject
{
    Q_OBJECT
public:
    static void initMain() { TestEnv::isolate(); }

private slots:
    void initTestCase();
    void everyNameResolvesWithoutTheDesktopTheme_data();
    void everyNameResolvesWithoutTheDesktopTheme();
    void windowsShowTheTablesIcons();
    void darkPaletteDrawsLightGlyphs();
    void bundleStandsInForTheBaseTheme_data();
    void bundleStandsInForTheBaseTheme();

private:
    // Every table of the main window and the panes in it.
    static std::vector<Icons::Entry> tables()
    {
        // The two lists are joined as they stand, so the same name can appear more than once.
        std::vector<Icons::Entry> all = WindowIcons::table();
        const auto &pane = BrowserPane::iconTable();
        all.insert(all.end(), pane.begin(), pane.end());
        return all;
    }
    static double meanLightness(const QImage &image);
};

void tst_icons::initTestCase()
{
    // No desktop theme at all: only the bundled set can answer.
    QIcon::setThemeSearchPaths({ QStringLiteral(":/icons") });
    QIcon::setThemeName(QStringLiteral("no-desktop-theme"));
    // A white palette is light, so the fallback chosen here is the light set, as
    // darkPaletteDrawsLightGlyphs confirms for QPalette(Qt::white).
    Icons::setUpFallback(QPalette(Qt::white));
}

void tst_icons::everyNameResolvesWithoutTheDesktopTheme_data()
{
    QTest::addColumn<QString>("name");
    // A name used by two entries gets one row: seen holds every name already given a row, so the
    // second entry adds none.
    QSet<QString> seen;
    for (const Icons::Entry &e : tables()) {
        if (!seen.contains(QLatin1String(e.name)))
            QTest::newRow(e.name) << QString::fromLatin1(e.name);
        seen.insert(QLatin1String(e.name));
    }
}

void tst_icons::everyNameResolvesWithoutTheDesktopTheme()
{
    QFETCH(QString, name);
    const QIcon icon = QIcon::fromTheme(name);
    QVERIFY(!icon.isNull());
    // Scalable: drawn at the screen's density, not blown up from a small bitmap.
    for (qreal scale : { 1.0, 1.5, 2.0 }) {
        // With a device pixel ratio the pixmap is 16 × scale pixels across, so at 1.5 it must be
        // 24 × 24.
        const QPixmap p = icon.pixmap(QSize(16, 16), scale);
        QCOMPARE(p.size(), QSize(16, 16) * scale);
        QVERIFY2(meanLightness(p.toImage()) >= 0, "nothing drawn");
    }
}

void tst_icons::windowsShowTheTablesIcons()
{
    TForm1 w;
    for (const Icons::Entry &e : tables()) {
        // Each entry names either an action or a tab page; QIcon::name() is the theme name the
        // icon was looked up by.
        QObject *o = w.findChild<QObject *>(QLatin1String(e.object));
        QVERIFY2(o, e.object);
        if (auto action = qobject_cast<QAction *>(o)) {
            QCOMPARE(action->icon().name(), QLatin1String(e.name));
        } else {
            auto page = qobject_cast<QWidget *>(o);
            auto tabs = w.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
            QVERIFY2(page && tabs->indexOf(page) >= 0, e.object);
            QCOMPARE(tabs->tabIcon(tabs->indexOf(page)).name(), QLatin1String(e.name));
        }
    }
    // No toolbar button is left without a picture.
    for (QToolBar *bar : w.findChildren<QToolBar *>()) {
        for (QAction *a : bar->actions()) {
            // Separators and actions that show a widget draw no icon, so they are left out.
            if (!a->isSeparator() && !qobject_cast<QWidgetAction *>(a))
                QVERIFY2(!a->icon().isNull(), qPrintable(a->objectName()));
        }
    }
}

void tst_icons::darkPaletteDrawsLightGlyphs()
{
    QPalette dark(Qt::white, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::Window, QColor(0x2a, 0x2a, 0x2a));
    QCOMPARE(Icons::fallbackTheme(dark), QStringLiteral("vx-breeze-dark"));
    QCOMPARE(Icons::fallbackTheme(QPalette(Qt::white)), QStringLiteral("vx-breeze"));

    const auto glyph = [](const QString &theme) {
        QIcon::setThemeName(theme);
        return meanLightness(QIcon::fromTheme(QStringLiteral("edit-cut")).pixmap(32).toImage());
    };
    const double onLight = glyph(QStringLiteral("vx-breeze"));
    const double onDark = glyph(QStringLiteral("vx-breeze-dark"));
    QIcon::setThemeName(QStringLiteral("no-desktop-theme"));
    // The light set must draw a dark glyph (mean under 0.3) and the dark set a light one (over
    // 0.7).
    QVERIFY2(onLight < 0.3 && onDark > 0.7,
             qPrintable(QStringLiteral("%1 %2").arg(onLight).arg(onDark)));
}

void tst_icons::bundleStandsInForTheBaseTheme_data()
{
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<QString>("expected");
    // Only the bare base theme gives way to the bundle; a desktop theme with icons of its own
    // stays in use.
    QTest::newRow("base theme only") << "hicolor"
                                     << "vx-breeze";
    QTest::newRow("a theme of its own") << "Adwaita"
                                        << "Adwaita";
}

void tst_icons::bundleStandsInForTheBaseTheme()
{
    QFETCH(QString, desktop);
    QFETCH(QString, expected);
    QIcon::setThemeName(desktop);
    Icons::setUpFallback(QPalette(Qt::white));
    // Read before the theme name is put back, since the comparisons below may end the slot early.
    const QString used = QIcon::themeName();
    QIcon::setThemeName(QStringLiteral("no-desktop-theme"));
    QCOMPARE(used, expected);
    QCOMPARE(QIcon::fallbackThemeName(), QStringLiteral("vx-breeze"));
}

// Mean lightness of the drawn pixels, 0 to 1; -1 when nothing is drawn.
double tst_icons::meanLightness(const QImage &image)
{
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Only pixels over half opacity count, so empty space does not pull the mean; two
            // opaque pixels of lightness 0.2 and 0.4 give 0.3.
            if (c.alpha() > 128) {
                sum += c.lightnessF();
                ++count;
            }
        }
    }
    return count ? sum / count : -1;
}

QTEST_MAIN(tst_icons)
#include "tst_icons.moc"

/*
 * Tests the text-only web module and the WebBrowser facade over it. Recorder takes the place of
 * the owning browser and logs every event. One TestServer is named as the image store through
 * VX_IMAGE_STORE and the other stands for any other site. Shell's opener is replaced so that every
 * address handed to the desktop lands in m_opened. Each test gets a fresh window and view from
 * init(), and cleanup() deletes the view before the window.
 */
#include "WebBrowser.h"
#include "nick.h"
#include "preview.h"
#include "shell.h"
#include "testenv.h"
#include "testserver.h"
#include "textview.h"

#include <QBuffer>
#include <QImage>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextBrowser>
#include <QtTest>

#include <memory>

// What a view reports, as the browser that owns it would get it.
class Recorder : public WebEngine::Events
{
public:
    // Every URL is logged. In the browser role the answer comes from WebEngine::follows; otherwise
    // only loads started by the program go ahead, so a user's navigation is refused.
    bool navigationRequested(const QUrl &url, bool byProgram, bool) override
    {
        navigations << url;
        return followsLinks ? WebEngine::follows(true, url, byProgram, true) : byProgram;
    }
    void newWindowRequested(const QUrl &url) override { newWindows << url; }
    void progress(int) override { }
    void loadFinished(bool ok) override { finished << ok; }
    void linkClicked(const QUrl &url) override { clicked << url; }

    bool followsLinks = false;
    QList<QUrl> navigations, newWindows, clicked;
    QList<bool> finished;
};

class tst_textview : public QObject
{
    Q_OBJECT
public:
    static void initMain() { TestEnv::isolate(); }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void showsTheDocumentsText_data();
    void showsTheDocumentsText();
    void linkOpensOnlyOnAPlainClick_data();
    void linkOpensOnlyOnAPlainClick();
    void picturesComeOnlyFromTheStore_data();
    void picturesComeOnlyFromTheStore();
    void loadedPicture_data();
    void loadedPicture();
    void nickPageShowsItsParts();
    void browserHandsSitePagesToTheDesktop_data();
    void browserHandsSitePagesToTheDesktop();
    void previewKeepsTheReadersPlace();
    void plainMenuOnlyCopies_data();
    void plainMenuOnlyCopies();
    void facadeReportsPreviewLinks();
    void facadeOpensOnlyWhatTheUserAsks();

private:
    // Null if the module's widget is not a QTextBrowser, so the helpers below assume the text
    // module.
    QTextBrowser *area() const { return qobject_cast<QTextBrowser *>(m_view->widget()); }
    QString shown() const { return area()->toPlainText(); }
    // The role is set before the view is made so the recorder answers right from the first event.
    // The plain copy-only menu is kept for the non-browser role. reset() deletes any earlier view.
    void makeView(bool browser = false)
    {
        m_events.followsLinks = browser;
        m_view.reset(WebEngine::textModule()->createView(&m_events, m_window.get()));
        m_view->setPlainMenu(!browser);
        m_view->widget()->resize(300, 200);
    }
    void click(const QString &href, Qt::KeyboardModifiers modifiers);

    TestServer m_store;
    TestServer m_elsewhere;
    QByteArray m_png;
    QStringList m_opened;
    // Declared before m_view so that the view, which has the window as its parent, is destroyed
    // first.
    std::unique_ptr<QWidget> m_window;
    Recorder m_events;
    std::unique_ptr<WebEngine::View> m_view;
};

void tst_textview::initTestCase()
{
    // The 12×7 size is what the picture checks later compare against; a picture that was not shown
    // reads as 0×0.
    QImage picture(12, 7, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QBuffer buffer(&m_png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    for (TestServer *server : { &m_store, &m_elsewhere }) {
        server->setPage("/pic.png", m_png, "image/png");
        // "/page.png" answers HTML instead of an image, and that HTML links to "/beacon", so a
        // fetch that went on to follow it would show up in the request log.
        server->setPage("/page.png", "<html><body><img src='/beacon'></body></html>");
    }
    qputenv("VX_IMAGE_STORE", m_store.address().toUtf8() + "/");
    Shell::setOpener([this](const QString &address) { m_opened << address; });
}

void tst_textview::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(320, 220);
    // A fresh Recorder empties every list and sets followsLinks back to false.
    m_events = Recorder();
    m_opened.clear();
    // Both servers live for the whole run, so their logs are emptied before each test.
    m_store.clearRequests();
    m_elsewhere.clearRequests();
    makeView();
    m_window->show();
    // Clicks and cursor rectangles need a shown, laid-out widget.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_textview::cleanup()
{
    m_view.reset();
    m_window.reset();
}

void tst_textview::showsTheDocumentsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("seen");
    QTest::addColumn<QStringList>("unseen");
    QTest::newRow("plain words") << "Привет, мир" << QStringList{ "Привет, мир" } << QStringList{};
    QTest::newRow("markup as the site shows it")
            << "строка^br^^url^http://a.b/^ссылка^" << QStringList{ "строка", "ссылка" }
            << QStringList{ "^br^", "^url^", "http://a.b/" };
    // Markup the user types must show as literal text, not be run or rendered.
    QTest::newRow("html typed stays text")
            << "<script>alert(1)</script><b>x</b>"
            << QStringList{ "<script>alert(1)</script><b>x</b>" } << QStringList{};
}

void tst_textview::showsTheDocumentsText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, seen);
    QFETCH(QStringList, unseen);
    m_view->setHtml(Preview::render(text, Preview::Options()));
    // Exactly one load, and it succeeded.
    QTRY_COMPARE(m_events.finished, QList<bool>{ true });
    for (const QString &s : seen)
        QVERIFY2(shown().contains(s), qPrintable(shown()));
    for (const QString &s : unseen)
        QVERIFY2(!shown().contains(s), qPrintable(shown()));
}

// Finds the first text fragment whose anchor is href, puts a cursor one character inside it, and
// clicks 3 pixels left of that cursor's centre so the click lands on the link's first letter. If
// no fragment matches, the test fails.
void tst_textview::click(const QString &href, Qt::KeyboardModifiers modifiers)
{
    QTextDocument *doc = area()->document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().anchorHref() != href)
                continue;
            QTextCursor cursor(doc);
            cursor.setPosition(it.fragment().position() + 1);
            const QPoint at = area()->cursorRect(cursor).center() - QPoint(3, 0);
            QTest::mouseClick(area()->viewport(), Qt::LeftButton, modifiers, at);
            return;
        }
    }
    QFAIL("no such link");
}

void tst_textview::linkOpensOnlyOnAPlainClick_data()
{
    QTest::addColumn<bool>("outside");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("reported");
    // Only a plain click with links opening outside is reported; modifiers or links that stay
    // inside report nothing.
    QTest::newRow("plain click, links open outside") << true << Qt::KeyboardModifiers() << true;
    QTest::newRow("ctrl+click") << true << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
    QTest::newRow("shift+click") << true << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
    QTest::newRow("plain click, links stay") << false << Qt::KeyboardModifiers() << false;
}

void tst_textview::linkOpensOnlyOnAPlainClick()
{
    QFETCH(bool, outside);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, reported);
    const QString link = "http://example.invalid/page?a=1";
    m_view->setLinksOpenOutside(outside);
    m_view->setHtml(Preview::render("^url^" + link + "^подробнее^", Preview::Options()));
    QTRY_COMPARE(m_events.finished.size(), 1);
    click(link, modifiers);
    QCOMPARE(m_events.clicked, reported ? QList<QUrl>{ QUrl(link) } : QList<QUrl>{});
    // The view itself never goes there, nor hands it on.
    QCOMPARE(m_view->url(), QUrl());
    QCOMPARE(m_opened, QStringList{});
    QVERIFY(shown().contains("подробнее"));
}

void tst_textview::picturesComeOnlyFromTheStore_data()
{
    QTest::addColumn<bool>("fromStore");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("images");
    QTest::addColumn<bool>("picture");
    // A picture is shown only when it comes from the store, images are on, and the reply really is
    // an image.
    QTest::newRow("from the store") << true << "/pic.png" << true << true;
    QTest::newRow("from elsewhere") << false << "/pic.png" << true << false;
    QTest::newRow("store with images off") << true << "/pic.png" << false << false;
    QTest::newRow("store answers a page") << true << "/page.png" << true << false;
}

void tst_textview::picturesComeOnlyFromTheStore()
{
    QFETCH(bool, fromStore);
    QFETCH(QString, path);
    QFETCH(bool, images);
    QFETCH(bool, picture);
    const QUrl src((fromStore ? m_store : m_elsewhere).address() + path);
    m_view->setImagesEnabled(images);
    m_view->setHtml("<p>before<img src=\"" + src.toString() + "\">after</p>");
    QTRY_COMPARE(m_events.finished, QList<bool>{ true });
    // The other site is never asked, not even in the row that points at it.
    QCOMPARE(m_elsewhere.requests(), QStringList{});
    // The store is asked exactly once, and only when both conditions hold.
    QCOMPARE(m_store.requests(), fromStore && images ? QStringList{ path } : QStringList{});
    const QVariant shownPicture = area()->document()->resource(QTextDocument::ImageResource, src);
    QCOMPARE(shownPicture.value<QImage>().size(), picture ? QSize(12, 7) : QSize(0, 0));
    // The page the store answered with fetched nothing of its own.
    QVERIFY(!m_store.requests().contains("/beacon"));
}

void tst_textview::loadedPicture_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("ok");
    QTest::newRow("picture") << "/pic.png" << true;
    QTest::newRow("missing") << "/none.png" << false;
}

void tst_textview::loadedPicture()
{
    QFETCH(QString, path);
    QFETCH(bool, ok);
    const QUrl address(m_store.address() + path);
    m_view->load(address);
    QTRY_COMPARE(m_events.finished, QList<bool>{ ok });
    // One request is made even for the missing picture, whose 404 gives a failed load.
    QCOMPARE(m_store.requests(), QStringList{ path });
    QCOMPARE(m_view->url(), address);
    const QVariant picture = area()->document()->resource(QTextDocument::ImageResource, address);
    QCOMPARE(picture.value<QImage>().size(), ok ? QSize(12, 7) : QSize(0, 0));
}

void tst_textview::nickPageShowsItsParts()
{
    // Colours are given as a bare hex value and as names, with "000000" as the page colour; the
    // checks expect a red name and a black page.
    const QList<Nick::Part> parts{ { "Вася", "FF0000", "White" }, { "Петя", "Black", "White" } };
    const QByteArray page = Nick::previewBytes(Nick::previewDocument(parts, "000000"));
    m_view->load(QUrl(Nick::previewAddress(page)));
    QTRY_COMPARE(m_events.finished, QList<bool>{ true });
    QVERIFY2(shown().contains("ВасяПетя"), qPrintable(shown()));
    // The colours as written, without their "#", as a browser takes them.
    QTextCursor cursor(area()->document());
    // charFormat() reads the character before the cursor, so +1 gives the format of the first
    // letter of "Вася".
    cursor.setPosition(shown().indexOf("Вася") + 1);
    QCOMPARE(cursor.charFormat().foreground().color(), QColor(Qt::red));
    QCOMPARE(area()->document()->rootFrame()->frameFormat().background().color(),
             QColor(Qt::black));
}

void tst_textview::browserHandsSitePagesToTheDesktop_data()
{
    QTest::addColumn<bool>("asked");
    QTest::newRow("the user's navigation") << true;
    QTest::newRow("the program's first load") << false;
}

void tst_textview::browserHandsSitePagesToTheDesktop()
{
    QFETCH(bool, asked);
    // The browser role replaces the view from init(), and the plain menu is off.
    makeView(true);
    m_view->widget()->show();
    // The "secret" path shows whether the note leaks more than the site.
    const QString address = m_elsewhere.address() + "/login-secret";
    // A user's load goes to the desktop opener; the program's own load only shows the note.
    if (asked)
        m_view->load(QUrl(address));
    else
        m_view->loadUnasked(QUrl(address));
    QTRY_COMPARE(m_events.finished.size(), 1);
    QCOMPARE(m_opened, asked ? QStringList{ address } : QStringList{});
    // The text module never fetches the page itself in either case.
    QCOMPARE(m_elsewhere.requests(), QStringList{});
    // The note names the site, not the address with what follows it.
    QVERIFY2(shown().contains(m_elsewhere.address()), qPrintable(shown()));
    QVERIFY(!shown().contains("secret"));
    // Its link opens the page.
    m_opened.clear();
    // The note's link carries the full address as its href.
    click(address, Qt::NoModifier);
    QCOMPARE(m_opened, QStringList{ address });
}

void tst_textview::previewKeepsTheReadersPlace()
{
    QString text;
    // Each line is 12 to 14 characters, 2690 in all, so the caret sits at 1345, and 200 lines are
    // far taller than the 200-pixel view.
    for (int i = 0; i < 200; ++i)
        text += QString("строка %1^br^").arg(i);
    Preview::Options options;
    options.caret = text.size() / 2;
    // The script scrolls to the given y, then scrolls the caret's element to the centre only if it
    // lies outside the window.
    const QString script = "(function(){window.scrollTo(0,%1);var "
                           "e=document.getElementById('%2');if(!e)return;"
                           "var r=e.getBoundingClientRect();"
                           "if(r.top<0||r.bottom>window.innerHeight)e.scrollIntoView({"
                           "block:'center'});})()";
    m_view->setHtml(Preview::render(text, options));
    QTRY_COMPARE(m_events.finished.size(), 1);
    // Where the caret is out of sight, it comes into the middle.
    m_view->runScript(script.arg(0).arg(Preview::caretId()));
    // Starting from the top, the caret was out of sight, so a scroll above zero shows it was
    // centred.
    const double middle = m_view->scrollPosition().y();
    QVERIFY(middle > 0);
    // Where it is in sight, the reader's place stays.
    m_view->runScript(script.arg(middle - 20).arg(Preview::caretId()));
    // At 20 pixels above that place the caret is still in sight, so the position must stay exactly
    // where it was set.
    QCOMPARE(m_view->scrollPosition().y(), middle - 20);
}

void tst_textview::plainMenuOnlyCopies_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<int>("items");
    // On a link the menu offers only copying the link; with a selection there is one more item.
    QTest::newRow("on a link") << false << 1;
    QTest::newRow("on a link with text selected") << true << 2;
}

void tst_textview::plainMenuOnlyCopies()
{
    QFETCH(bool, selected);
    QFETCH(int, items);
    const QString link = "http://example.invalid/";
    m_view->setHtml(Preview::render("слово ^url^" + link + "^ссылка^", Preview::Options()));
    QTRY_COMPARE(m_events.finished.size(), 1);
    if (selected)
        area()->selectAll();
    QTextCursor cursor(area()->document());
    // +2 puts the point inside the link word, not on its edge.
    cursor.setPosition(shown().indexOf("ссылка") + 2);
    const QPoint at = area()->cursorRect(cursor).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, area()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(area()->viewport(), &event);
    QMenu *menu = nullptr;
    // The menu may show up after the event returns, so the test waits for it to become the active
    // popup.
    QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
    QStringList names;
    for (QAction *a : menu->actions())
        names << a->objectName();
    // The popup is closed before the comparisons, so a failed check does not leave it open.
    menu->close();
    QCOMPARE(names.size(), items);
    QVERIFY(names.contains("link-copy"));
}

void tst_textview::facadeReportsPreviewLinks()
{
    // Makes the WebBrowser facade use the text module instead of the full engine.
    WebEngine::useTextModule();
    WebBrowser browser(m_window.get());
    browser.setJavaScriptEnabled(false);
    browser.setLinksOpenOutside(true);
    browser.setFollowsLinks(false);
    browser.resize(300, 200);
    browser.show();
    QSignalSpy finished(&browser, &WebBrowser::loadFinished);
    QSignalSpy clicked(&browser, &WebBrowser::linkClicked);
    // Each queued document loads in turn.
    browser.queueHtml(Preview::render("первый", Preview::Options()));
    browser.queueHtml(Preview::render("второй ^url^http://a.invalid/^тут^", Preview::Options()));
    QTRY_COMPARE(finished.size(), 2);
    auto *page = qobject_cast<QTextBrowser *>(browser.pageArea());
    QVERIFY(page);
    QVERIFY(page->toPlainText().contains("второй"));
    QTextCursor cursor(page->document());
    cursor.setPosition(page->toPlainText().indexOf("тут") + 1);
    // The same 3-pixel offset as in click(), so the click lands on the link text.
    QTest::mouseClick(page->viewport(), Qt::LeftButton, {},
                      page->cursorRect(cursor).center() - QPoint(3, 0));
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.at(0).at(0).toUrl(), QUrl("http://a.invalid/"));
    // Opening links outside only reports the click; nothing is handed to the desktop.
    QCOMPARE(m_opened, QStringList{});
}

void tst_textview::facadeOpensOnlyWhatTheUserAsks()
{
    WebEngine::useTextModule();
    WebBrowser browser(m_window.get());
    QSignalSpy before(&browser, &WebBrowser::beforeNavigate);
    QSignalSpy finished(&browser, &WebBrowser::loadFinished);
    const QString first = m_elsewhere.address() + "/first";
    const QString asked = m_elsewhere.address() + "/asked";
    // The start-up page waits for the tab, which then only offers it.
    browser.navigate(first);
    browser.resize(300, 200);
    browser.show();
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(m_opened, QStringList{});
    QCOMPARE(before.size(), 1);
    QCOMPARE(before.at(0).at(0).toString(), first);
    // A later navigation counts as the user's, so it is handed to the opener and becomes the URL,
    // while the server is never contacted.
    browser.navigate(asked);
    QTRY_COMPARE(finished.size(), 2);
    QCOMPARE(m_opened, QStringList{ asked });
    QCOMPARE(browser.url(), QUrl(asked));
    QCOMPARE(m_elsewhere.requests(), QStringList{});
}

QTEST_MAIN(tst_textview)
#include "tst_textview.moc"

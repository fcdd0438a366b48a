#include "WebBrowser.h"

#include "addresses.h"
#include "shell.h"
#include "termination.h"
#include "webengine.h"

#include <QEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <QWindow>

#include <utility>

namespace {

bool isBlank(const QString &address)
{
    for (QChar c : address)
        if (c.unicode() > ' ')
            return false;
    return true;
}

// The engine draws through the graphics stack, and a window with a page area
// in it is composed that way whole: every key typed in the editor beside it
// would pay for it, and the window would be made anew when the first page
// area appears in it, losing the keys typed meanwhile. So the page area lives
// in a window of its own, made once with the page area already in it, and
// shown inside the browser's place. This keeps that window the place's size.
class HostFitter : public QObject
{
public:
    HostFitter(QWidget *place, QWidget *host) : QObject(place), m_place(place), m_host(host)
    {
        place->installEventFilter(this);
        fit();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show
            || event->type() == QEvent::WinIdChange)
            fit();
        return false;
    }

private:
    void fit()
    {
        if (!m_host)
            return;
        m_host->setGeometry(QRect(QPoint(), m_place->size()));
        // Shown only inside the place's native window: shown before, the
        // desktop would take it for a window of its own.
        QWindow *own = m_host->windowHandle();
        QWindow *place = m_place->windowHandle();
        if (!own || !place || !m_place->isVisible())
            return;
        if (own->parent() != place)
            own->setParent(place);
        if (!m_host->isVisible())
            m_host->show();
    }

    QWidget *m_place;
    QPointer<QWidget> m_host;
};

} // namespace

class WebBrowser::Relay : public WebEngine::Events
{
public:
    explicit Relay(WebBrowser *browser) : m_browser(browser) { }

    bool navigationRequested(const QUrl &url, bool byProgram, bool mainFrame) override
    {
        if (!WebEngine::follows(m_browser->m_followsLinks, url, byProgram, mainFrame))
            return false;
        emit m_browser->beforeNavigate(url.toString());
        return true;
    }
    void newWindowRequested(const QUrl &url) override
    {
        // The page's new window is this one, as a phone browser has it.
        if (m_browser->m_followsLinks && WebEngine::follows(true, url, false, true))
            m_browser->navigate(url.toString(QUrl::FullyEncoded));
    }
    void progress(int percent) override { emit m_browser->progressChange(percent, 100); }
    void loadFinished(bool ok) override
    {
        // A finished load reports no progress, as the pane expects.
        emit m_browser->progressChange(0, 100);
        emit m_browser->loadFinished(ok);
    }
    void linkClicked(const QUrl &url) override
    {
        if (m_browser->m_linksOutside) {
            emit m_browser->linkClicked(url);
            return;
        }
        // The mail program gets the address alone, never what a page adds to it.
        const QString mail = Addresses::pageMailLink(url);
        if (!mail.isEmpty())
            Shell::open(mail);
    }

private:
    WebBrowser *m_browser;
};

WebBrowser::WebBrowser(QWidget *parent) : QWidget(parent)
{
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

WebBrowser::~WebBrowser()
{
    // The page area first, then its window, before the place that shows it.
    m_view.reset();
    delete m_host;
}

WebEngine::View *WebBrowser::view()
{
    if (!m_view) {
        WebEngine::Module *module = WebEngine::module(this);
        if (!module)
            return nullptr;
        // A window of its own; a parent widget would make the desktop treat it
        // as a window of the application's beside the browser's own.
        auto host = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
        m_host = host;
        // Not a window of the user's: the program ends with its last real window.
        host->setAttribute(Qt::WA_QuitOnClose, false);
        host->setObjectName(QStringLiteral("WebBrowserHost"));
        if (m_takesNoFocus)
            host->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
        auto hostLayout = new QVBoxLayout(host);
        hostLayout->setContentsMargins(0, 0, 0, 0);
        m_relay = std::make_unique<Relay>(this);
        m_view.reset(module->createView(m_relay.get(), host));
        // The first view starts the engine, which resets the signal handlers.
        Termination::keepHandlers();
        m_view->setImagesEnabled(m_images);
        m_view->setJavaScriptEnabled(m_javaScript);
        m_view->setLinksOpenOutside(m_linksOutside);
        m_view->setPlainMenu(!m_followsLinks);
        hostLayout->addWidget(m_view->widget());
        // The page area is in it already, so the window is made once, fit for it.
        host->winId();
        QWidget *place = QWidget::createWindowContainer(host->windowHandle(), this);
        place->setObjectName(QStringLiteral("WebBrowserPlace"));
        place->setFocusPolicy(m_takesNoFocus ? Qt::NoFocus : Qt::StrongFocus);
        // A native place of its own keeps the window where the place is,
        // however the widgets around it move, without making them native.
        place->setAttribute(Qt::WA_DontCreateNativeAncestors);
        place->setAttribute(Qt::WA_NativeWindow);
        // Placed and sized by the place, not by its own size hint.
        host->setAttribute(Qt::WA_Resized);
        host->setAttribute(Qt::WA_Moved);
        new HostFitter(place, host);
        layout()->addWidget(place);
    }
    return m_view.get();
}

void WebBrowser::navigate(const QString &address)
{
    if (isBlank(address))
        return;
    if (!m_view && !isVisible()) {
        m_waiting = address;
        m_waitingHtml.reset();
        return;
    }
    if (WebEngine::View *v = view())
        v->load(QUrl(address));
}

void WebBrowser::start()
{
    WebEngine::View *v = view();
    const QString waiting = std::exchange(m_waiting, QString());
    const std::optional<QString> html = std::exchange(m_waitingHtml, std::nullopt);
    if (v && !waiting.isEmpty())
        v->load(QUrl(waiting));
    else if (v && html)
        v->setHtml(*html);
}

void WebBrowser::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_view && (!m_waiting.isEmpty() || m_waitingHtml))
        start();
}

void WebBrowser::setHtml(const QString &html)
{
    if (!m_view && !isVisible()) {
        m_waiting.clear();
        m_waitingHtml = html;
        return;
    }
    if (WebEngine::View *v = view())
        v->setHtml(html);
}

void WebBrowser::setLinksOpenOutside(bool on)
{
    m_linksOutside = on;
    if (m_view)
        m_view->setLinksOpenOutside(on);
}

void WebBrowser::setFollowsLinks(bool on)
{
    m_followsLinks = on;
    if (m_view)
        m_view->setPlainMenu(!on);
}

void WebBrowser::runScript(const QString &script)
{
    if (m_view)
        m_view->runScript(script);
}

QPointF WebBrowser::scrollPosition() const
{
    return m_view ? m_view->scrollPosition() : QPointF();
}

bool WebBrowser::goBack()
{
    return m_view && m_view->back();
}

bool WebBrowser::goForward()
{
    return m_view && m_view->forward();
}

void WebBrowser::reload()
{
    if (m_view)
        m_view->reload();
}

void WebBrowser::stop()
{
    if (m_view)
        m_view->stop();
    else {
        m_waiting.clear();
        m_waitingHtml.reset();
    }
}

void WebBrowser::setImagesEnabled(bool on)
{
    m_images = on;
    if (m_view)
        m_view->setImagesEnabled(on);
}

void WebBrowser::setJavaScriptEnabled(bool on)
{
    m_javaScript = on;
    if (m_view)
        m_view->setJavaScriptEnabled(on);
}

QUrl WebBrowser::url() const
{
    return m_view ? m_view->url() : QUrl();
}

bool WebBrowser::engineLoaded()
{
    return WebEngine::moduleLoaded();
}

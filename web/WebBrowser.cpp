#include "WebBrowser.h"

#include "addresses.h"
#include "shell.h"
#include "termination.h"
#include "webengine.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

#ifndef Q_OS_WIN
#include <QOpenGLContext>
#include <QOpenGLWidget>
#endif

namespace {

bool isBlank(const QString &address)
{
    for (QChar c : address)
        if (c.unicode() > ' ')
            return false;
    return true;
}

// The engine draws through the window's graphics stack, so the toolkit makes
// the window anew when the first page area appears in it, at the first load.
// The new window is neither active nor has it a focus: the keys the user types
// on would be lost. This gives the window back what it had.
class WindowKeeper : public QObject
{
public:
    static constexpr auto Name = "WebBrowserWindowKeeper";

    explicit WindowKeeper(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(QLatin1String(Name));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::WindowDeactivate:
            // Taken away in this very turn of the loop, by the remaking.
            m_focus = m_window->focusWidget();
            m_deactivated = true;
            QTimer::singleShot(0, this, [this] { m_deactivated = false; });
            break;
        case QEvent::WinIdChange:
            if (m_deactivated && m_window->windowHandle() && m_window->isVisible()) {
                m_deactivated = false;
                m_window->activateWindow();
                if (m_focus)
                    m_focus->setFocus(Qt::ActiveWindowFocusReason);
            }
            break;
        default: break;
        }
        return false;
    }

private:
    QWidget *m_window;
    QPointer<QWidget> m_focus;
    bool m_deactivated = false;
};

// The page area of a browser beside an editor takes no keyboard: neither the
// view nor the widget the engine puts in it once the page has been made.
class NoFocus : public QObject
{
public:
    explicit NoFocus(QWidget *view) : QObject(view)
    {
        view->installEventFilter(this);
        apply(view);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished)
            apply(static_cast<QWidget *>(watched));
        return false;
    }

private:
    void apply(QWidget *view)
    {
        view->setFocusPolicy(Qt::NoFocus);
        for (QWidget *child : view->findChildren<QWidget *>())
            child->setFocusPolicy(Qt::NoFocus);
    }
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
        m_browser->queuedLoaded();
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
    // The page area reports to the relay until it is gone.
    m_view.reset();
}

WebEngine::View *WebBrowser::view()
{
    if (!m_view) {
        WebEngine::Module *module = WebEngine::module(this);
        if (!module)
            return nullptr;
        if (!window()->findChild<QObject *>(WindowKeeper::Name, Qt::FindDirectChildrenOnly))
            new WindowKeeper(window());
        m_relay = std::make_unique<Relay>(this);
        m_view.reset(module->createView(m_relay.get(), this));
        // The first view starts the engine, which resets the signal handlers.
        Termination::keepHandlers();
        m_view->setImagesEnabled(m_images);
        m_view->setJavaScriptEnabled(m_javaScript);
        m_view->setLinksOpenOutside(m_linksOutside);
        m_view->setPlainMenu(!m_followsLinks);
        QWidget *area = m_view->widget();
        area->setObjectName(QStringLiteral("WebBrowserArea"));
        if (m_takesNoFocus)
            new NoFocus(area);
        layout()->addWidget(area);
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
        v->loadUnasked(QUrl(waiting));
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

void WebBrowser::queueHtml(const QString &html)
{
    if (m_queueLoading) {
        if (m_queue.isEmpty() || m_queue.constLast() != html)
            m_queue << html;
        return;
    }
    if (!m_view && !isVisible()) {
        setHtml(html);
        return;
    }
    // Each load ends with loadFinished, the first one too, once the engine runs.
    if (WebEngine::View *v = view()) {
        m_queueLoading = true;
        v->setHtml(html);
    }
}

void WebBrowser::queuedLoaded()
{
    if (!m_queueLoading)
        return;
    if (m_queue.isEmpty()) {
        m_queueLoading = false;
        return;
    }
    if (m_view)
        m_view->setHtml(m_queue.takeFirst());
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
    m_queue.clear();
    m_queueLoading = false;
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

QWidget *WebBrowser::pageArea() const
{
    return m_view ? m_view->widget() : nullptr;
}

void WebBrowser::prepareWindow()
{
#ifndef Q_OS_WIN
    // Where the desktop has no OpenGL the engine draws without it, and the
    // window is not made anew.
    static const bool openGL = [] {
        QOpenGLContext context;
        return context.create();
    }();
    if (!openGL || findChild<QOpenGLWidget *>(QStringLiteral("WebBrowserWindowReady")))
        return;
    // The toolkit makes a window fit for the graphics stack when it finds a
    // widget drawn that way in it, shown or not.
    auto ready = new QOpenGLWidget(this);
    ready->setObjectName(QStringLiteral("WebBrowserWindowReady"));
    ready->hide();
#endif
}

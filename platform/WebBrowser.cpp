/*
 * Embeds a QWebEngineView, created by the first call that needs it and added to a zero-margin
 * layout. The image and JavaScript flags live on the widget. They are applied when the view is
 * created, and again on each change once it exists. A custom page emits beforeNavigate for every
 * request. Load progress is reported out of 100 and reset to 0 when a load ends.
 */
#include "WebBrowser.h"

#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// Reports every navigation, whoever starts it, and lets it go on.
class Page : public QWebEnginePage
{
public:
    Page(WebBrowser *browser, QObject *parent) : QWebEnginePage(parent), m_browser(browser) {}

protected:
    // The signal goes out before the load continues. Returning true lets every navigation proceed,
    // whatever its type or frame.
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override
    {
        emit m_browser->beforeNavigate(url.toString());
        return true;
    }

private:
    WebBrowser *m_browser;
};

// Returns true when every character is at or below the space code, so an empty text, or one made
// only of tabs and line breaks, is blank.
bool isBlank(const QString &address)
{
    for (QChar c : address)
        if (c.unicode() > ' ')
            return false;
    return true;
}

} // namespace

WebBrowser::WebBrowser(QWidget *parent) : QWidget(parent)
{
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

QWebEngineView *WebBrowser::view()
{
    if (!m_view) {
        m_view = new QWebEngineView(this);
        m_view->setPage(new Page(this, m_view));
        m_view->settings()->setAttribute(QWebEngineSettings::AutoLoadImages, m_images);
        m_view->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, m_javaScript);
        connect(m_view, &QWebEngineView::loadProgress, this,
                [this](int progress) { emit progressChange(progress, 100); });
        connect(m_view, &QWebEngineView::loadFinished, this, [this](bool ok) {
            // A finished load, whether ok or not, first reports progress 0, then loadFinished.
            emit progressChange(0, 100);
            emit loadFinished(ok);
        });
        layout()->addWidget(m_view);
    }
    return m_view;
}

void WebBrowser::navigate(const QString &address)
{
    if (isBlank(address))
        return;
    view()->load(QUrl(address));
}

void WebBrowser::goBack()
{
    view()->back();
}

void WebBrowser::goForward()
{
    view()->forward();
}

void WebBrowser::reload()
{
    view()->reload();
}

void WebBrowser::stop()
{
    // With no view yet there is nothing loading, so stop() leaves the engine unstarted.
    if (m_view)
        m_view->stop();
}

void WebBrowser::setImagesEnabled(bool on)
{
    m_images = on;
    if (m_view)
        m_view->settings()->setAttribute(QWebEngineSettings::AutoLoadImages, on);
}

void WebBrowser::setJavaScriptEnabled(bool on)
{
    m_javaScript = on;
    if (m_view)
        m_view->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, on);
}

QUrl WebBrowser::url() const
{
    return m_view ? m_view->url() : QUrl();
}

#include "webengine.h"

#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// Reports every navigation, whoever starts it, and lets it go on.
class Page : public QWebEnginePage
{
public:
    Page(WebEngine::Events *events, QObject *parent)
        : QWebEnginePage(parent)
        , m_events(events)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool) override
    {
        if (m_linksOutside && type == NavigationTypeLinkClicked) {
            m_events->linkClicked(url);
            return false;
        }
        m_events->beforeNavigate(url);
        return true;
    }

public:
    void setLinksOutside(bool on) { m_linksOutside = on; }

private:
    WebEngine::Events *m_events;
    bool m_linksOutside = false;
};

class EngineView : public QWebEngineView, public WebEngine::View
{
public:
    EngineView(WebEngine::Events *events, QWidget *parent)
        : QWebEngineView(parent)
    {
        m_page = new Page(events, this);
        setPage(m_page);
        connect(this, &QWebEngineView::loadProgress, this,
            [events](int percent) { events->progress(percent); });
        connect(this, &QWebEngineView::loadFinished, this,
            [events](bool ok) { events->loadFinished(ok); });
    }

    QWidget *widget() override { return this; }
    void load(const QUrl &url) override { QWebEngineView::load(url); }

    bool back() override
    {
        if (!history()->canGoBack())
            return false;
        QWebEngineView::back();
        return true;
    }

    bool forward() override
    {
        if (!history()->canGoForward())
            return false;
        QWebEngineView::forward();
        return true;
    }

    void reload() override { QWebEngineView::reload(); }
    void stop() override { QWebEngineView::stop(); }

    void setImagesEnabled(bool on) override
    {
        settings()->setAttribute(QWebEngineSettings::AutoLoadImages, on);
        settings()->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, on);
    }

    void setJavaScriptEnabled(bool on) override
    {
        settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, on);
    }

    QUrl url() const override { return QWebEngineView::url(); }

    void setHtml(const QString &html) override { QWebEngineView::setHtml(html); }
    void setLinksOpenOutside(bool on) override { m_page->setLinksOutside(on); }
    void runScript(const QString &script) override
    {
        m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld);
    }
    QPointF scrollPosition() const override { return m_page->scrollPosition(); }

private:
    Page *m_page;
};

} // namespace

class EngineModule : public QObject, public WebEngine::Module
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VX_WEBENGINE_MODULE_IID)
    Q_INTERFACES(WebEngine::Module)
public:
    WebEngine::View *createView(WebEngine::Events *events, QWidget *parent) override
    {
        return new EngineView(events, parent);
    }
};

#include "EngineModule.moc"

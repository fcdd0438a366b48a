#include "webengine.h"

#include <QWebEngineHistory>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// Asks about every navigation, whoever starts it. A navigation refused here
// never reaches the desktop either: an address of another program's scheme is
// handed to that program only when the page accepts it.
class Page : public QWebEnginePage
{
public:
    Page(WebEngine::Events *events, QObject *parent) : QWebEnginePage(parent), m_events(events)
    {
        // A new window opens nowhere of its own: the browser decides where.
        connect(this, &QWebEnginePage::newWindowRequested, this,
                [events](QWebEngineNewWindowRequest &request) {
                    events->newWindowRequested(request.requestedUrl());
                });
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (m_linksOutside && type == NavigationTypeLinkClicked) {
            m_events->linkClicked(url);
            return false;
        }
        return m_events->navigationRequested(url, type == NavigationTypeTyped, isMainFrame);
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
    EngineView(WebEngine::Events *events, QWidget *parent) : QWebEngineView(parent)
    {
        m_page = new Page(events, this);
        setPage(m_page);
        // The page never takes the keyboard by itself; a click into it does.
        settings()->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
        // As in any browser, a page opens windows only on the user's click.
        settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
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

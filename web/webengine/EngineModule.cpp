#include "webengine.h"

#include <QWebEngineHistory>
#include <QWebEnginePage>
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
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override
    {
        m_events->beforeNavigate(url);
        return true;
    }

private:
    WebEngine::Events *m_events;
};

class EngineView : public QWebEngineView, public WebEngine::View
{
public:
    EngineView(WebEngine::Events *events, QWidget *parent)
        : QWebEngineView(parent)
    {
        setPage(new Page(events, this));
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

#include "webengine.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineHistory>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <functional>
#include <optional>
#include <utility>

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
        // A mail link is never followed; the browser decides what the desktop gets.
        if (type == NavigationTypeLinkClicked
            && (m_linksOutside
                || url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0)) {
            m_events->linkClicked(url);
            return false;
        }
        const bool follows =
                m_events->navigationRequested(url, type == NavigationTypeTyped, isMainFrame);
        if (follows && isMainFrame && m_beforeLoad)
            m_beforeLoad();
        return follows;
    }

public:
    void setLinksOutside(bool on) { m_linksOutside = on; }
    // Called as a document of the page's own is about to load.
    void setBeforeLoad(std::function<void()> beforeLoad) { m_beforeLoad = std::move(beforeLoad); }

private:
    WebEngine::Events *m_events;
    bool m_linksOutside = false;
    std::function<void()> m_beforeLoad;
};

class EngineView : public QWebEngineView, public WebEngine::View
{
public:
    EngineView(WebEngine::Events *events, QWidget *parent)
        : QWebEngineView(parent), m_events(events)
    {
        newPage();
        // Makes the page area now rather than at the first load: the window it
        // goes into is then made once, already fit for it.
        history();
        connect(this, &QWebEngineView::loadProgress, this,
                [events](int percent) { events->progress(percent); });
        connect(this, &QWebEngineView::loadFinished, this, [this, events](bool ok) {
            // Each document of the program's own would stay in the history, whole.
            if (m_ownDocument)
                history()->clear();
            events->loadFinished(ok);
        });
    }

    QWidget *widget() override { return this; }
    void load(const QUrl &url) override
    {
        m_ownDocument = false;
        QWebEngineView::load(url);
    }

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

    // The page on display keeps what it was loaded with: turned on, images
    // would be fetched for it at once. Each next load takes the settings.
    void setImagesEnabled(bool on) override
    {
        m_images = on;
        settingsChanged();
    }

    void setJavaScriptEnabled(bool on) override
    {
        m_javaScript = on;
        settingsChanged();
    }

    QUrl url() const override { return QWebEngineView::url(); }

    void setHtml(const QString &html) override
    {
        // The engine keeps about a megabyte for every document a page has
        // shown, history cleared or not; a fresh page lets it all go.
        if (++m_documents % DocumentsPerPage == 0)
            newPage();
        m_ownDocument = true;
        history()->clear();
        QWebEngineView::setHtml(html);
    }
    void setLinksOpenOutside(bool on) override
    {
        m_linksOutside = on;
        m_page->setLinksOutside(on);
    }
    void runScript(const QString &script) override
    {
        m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld);
    }
    QPointF scrollPosition() const override { return m_page->scrollPosition(); }
    void setPlainMenu(bool on) override { m_plainMenu = on; }

protected:
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        if (!m_plainMenu) {
            QWebEngineView::contextMenuEvent(event);
            return;
        }
        // The stock menu would open links in new windows, save them, show the
        // source: none of it belongs to a page that only shows a document.
        const QWebEngineContextMenuRequest *request = lastContextMenuRequest();
        QMenu *menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        if (request && !request->selectedText().isEmpty())
            menu->addAction(pageAction(QWebEnginePage::Copy));
        if (request && request->linkUrl().isValid())
            menu->addAction(pageAction(QWebEnginePage::CopyLinkToClipboard));
        if (menu->isEmpty()) {
            delete menu;
            return;
        }
        menu->popup(event->globalPos());
    }

private:
    static constexpr int DocumentsPerPage = 10;

    void newPage()
    {
        // The view may delete the page it owned as the new one takes its place.
        const QPointer<Page> old = m_page;
        m_page = new Page(m_events, this);
        m_page->setLinksOutside(m_linksOutside);
        m_page->setBeforeLoad([this] {
            if (std::exchange(m_settingsWaiting, false))
                applySettings();
        });
        setPage(m_page);
        delete old.data();
        applySettings();
    }

    void settingsChanged()
    {
        if (m_page->url().isEmpty() && !m_page->isLoading())
            applySettings();
        else
            m_settingsWaiting = true;
    }

    void applySettings()
    {
        // The page never takes the keyboard by itself; a click into it does.
        settings()->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
        // As in any browser, a page opens windows only on the user's click.
        settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        if (m_images) {
            settings()->setAttribute(QWebEngineSettings::AutoLoadImages, *m_images);
            settings()->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, *m_images);
        }
        if (m_javaScript)
            settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, *m_javaScript);
    }

    WebEngine::Events *m_events;
    Page *m_page = nullptr;
    int m_documents = 0;
    std::optional<bool> m_images, m_javaScript;
    bool m_linksOutside = false;
    bool m_ownDocument = false;
    bool m_plainMenu = false;
    bool m_settingsWaiting = false;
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

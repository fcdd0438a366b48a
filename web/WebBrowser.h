#pragma once

#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <optional>

namespace WebEngine {
class View;
}

// The embedded browser: navigate, back, forward, reload, stop, a signal before
// each navigation with its address, load progress, image download and scripts
// on or off. The engine is a module loaded when a page is first needed, so a
// program that never shows a page never pays for it; if the module cannot be
// loaded the reason is shown once and the browser stays an empty area.
class WebBrowser : public QWidget
{
    Q_OBJECT
public:
    explicit WebBrowser(QWidget *parent = nullptr);
    ~WebBrowser() override;

    // A blank address (empty, or spaces and control characters only) is
    // ignored. Until the engine has started, an address asked for while the
    // browser is hidden waits until the browser is shown or start() is called;
    // stop() drops it.
    void navigate(const QString &address);
    // False, and nothing changes, when there is no earlier (later) page.
    bool goBack();
    bool goForward();
    void reload();
    void stop();
    // Starts the engine now and begins the address waiting, if any: a load of
    // the program's own, which a browser without an engine only offers.
    void start();

    // A document of the program's own instead of an address; it waits like one.
    void setHtml(const QString &html);
    // The same, shown once the documents queued before it have loaded: none
    // is dropped for a later one, even while the engine starts.
    void queueHtml(const QString &html);
    // While on, a clicked link is not followed: linkClicked reports it.
    void setLinksOpenOutside(bool on);
    // A script of the program's, run apart from the page's own (which may be off).
    void runScript(const QString &script);
    QPointF scrollPosition() const;

    // Both apply from the next load on: the page shown stays as it is.
    void setImagesEnabled(bool on);
    bool imagesEnabled() const { return m_images; }
    void setJavaScriptEnabled(bool on);
    bool javaScriptEnabled() const { return m_javaScript; }

    // A browser that follows links goes where the page's links, scripts and
    // new windows lead, on http and https; one that does not (a preview)
    // shows only what navigate() gives it, and its context menu only copies.
    // Either way no other program is started from a page, but for a clicked
    // "mailto:" link with one plain address (see linkClicked for a preview).
    void setFollowsLinks(bool on);
    bool followsLinks() const { return m_followsLinks; }

    // The page area never takes the keyboard, not even on a click (a preview
    // beside an editor); set before the engine starts.
    void setTakesNoFocus(bool on) { m_takesNoFocus = on; }

    // Makes the window the browser is in ready for a page area; called before
    // the window is first shown, the first page then does not make it anew,
    // which would lose the keys typed meanwhile. A window made ready is
    // composed through the graphics stack from the start.
    void prepareWindow();

    bool engineStarted() const { return m_view != nullptr; }
    // The page area, a child of the browser; null until the engine starts.
    QWidget *pageArea() const;
    QUrl url() const;

    // Whether this process has loaded the engine at all.
    static bool engineLoaded();

signals:
    // A navigation the browser has begun: only those it follows.
    void beforeNavigate(const QString &address);
    void progressChange(int progress, int progressMax);
    void loadFinished(bool ok);
    // A link clicked while links open outside; it was not followed.
    void linkClicked(const QUrl &url);

protected:
    void showEvent(QShowEvent *event) override;

private:
    class Relay;

    // Starts the engine on first use; null when it cannot be loaded.
    WebEngine::View *view();

    // The relay outlives the view, which reports to it until it is gone.
    std::unique_ptr<Relay> m_relay;
    std::unique_ptr<WebEngine::View> m_view;
    void queuedLoaded();

    QString m_waiting;
    QStringList m_queue;
    bool m_queueLoading = false;
    std::optional<QString> m_waitingHtml;
    bool m_linksOutside = false;
    bool m_images = true;
    bool m_javaScript = true;
    bool m_followsLinks = true;
    bool m_takesNoFocus = false;
};

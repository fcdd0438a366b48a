#pragma once

#include <QPointF>
#include <QStringList>
#include <QUrl>
#include <QtPlugin>

class QWidget;

// The web engine lives in a module of its own, loaded the first time a page is
// needed: the program does not link the engine, so it starts as fast and as
// lean as one without a browser. These are the two sides of that boundary.
namespace WebEngine {

// What the engine reports back to the browser that owns the view.
class Events
{
public:
    // Every navigation the engine is about to begin, whoever starts it: the
    // program (`byProgram`), a link, a script, a redirect or a frame. It goes
    // on only when this says so.
    virtual bool navigationRequested(const QUrl &url, bool byProgram, bool mainFrame) = 0;
    // A page asks for a new window (a link's target, a script).
    virtual void newWindowRequested(const QUrl &url) = 0;
    virtual void progress(int percent) = 0;
    virtual void loadFinished(bool ok) = 0;
    // A link the user clicked while links open outside, or a "mailto:" link
    // clicked in any page; it was not followed.
    virtual void linkClicked(const QUrl &url) { Q_UNUSED(url); }

protected:
    ~Events() = default;
};

// One page area; its widget is a child of the browser that asked for it.
class View
{
public:
    virtual ~View() = default;

    virtual QWidget *widget() = 0;
    virtual void load(const QUrl &url) = 0;
    // False, and nothing happens, when there is no earlier (later) page.
    virtual bool back() = 0;
    virtual bool forward() = 0;
    virtual void reload() = 0;
    virtual void stop() = 0;
    // Images and page icons are fetched only while images are on.
    virtual void setImagesEnabled(bool on) = 0;
    virtual void setJavaScriptEnabled(bool on) = 0;
    virtual QUrl url() const = 0;

    // A document of the program's own, with no address of its own. It keeps
    // no history: each one replaces the last, so memory does not grow with them.
    virtual void setHtml(const QString &html) = 0;
    // While on, a clicked link is not followed but reported.
    virtual void setLinksOpenOutside(bool on) = 0;
    // Runs a script of the program's, apart from the page's own scripts,
    // which may be off.
    virtual void runScript(const QString &script) = 0;
    virtual QPointF scrollPosition() const = 0;
    // A view that shows only the program's own documents: its context menu
    // offers copying and nothing that would open or fetch anything.
    virtual void setPlainMenu(bool on) = 0;
    // A load the program begins by itself, not at the user's asking: a view
    // that hands pages to the desktop only offers this one.
    virtual void loadUnasked(const QUrl &url) { load(url); }
};

// The module's root object.
class Module
{
public:
    virtual ~Module() = default;
    // The caller owns the view; `events` must outlive it.
    virtual View *createView(Events *events, QWidget *parent) = 0;
};

// The engine module, loaded on the first call; null when it cannot be loaded,
// in which case the reason is shown once, over `parent`. A build without the
// engine gives the text view (textview.h) instead.
Module *module(QWidget *parent);
bool moduleLoaded();

// Where the module is looked for: beside the executable, then in
// ../lib/vextori-dodi-raderi relative to it (the build tree and an installed
// program alike). Tests point it elsewhere.
QStringList moduleFolders();
void setModuleFolders(const QStringList &folders);

// Whether a view follows a navigation. A view that follows links follows
// http and https only (and a frame's blank document); one that does not shows
// only what the program loads into it.
bool follows(bool followsLinks, const QUrl &url, bool byProgram, bool mainFrame);

// Why the engine cannot use its sandbox here, or nothing when it can. Without
// one the engine ends the whole program at its first page.
QString sandboxObstacle(bool root, bool userNamespaces);

// Switches the sandbox off where it cannot work, before the engine starts;
// returns the line written on standard error, or nothing.
QString avoidSandboxFailure();

} // namespace WebEngine

#define VX_WEBENGINE_MODULE_IID "org.derrow.VextoriDodiRaderi.WebEngine/1.3"
Q_DECLARE_INTERFACE(WebEngine::Module, VX_WEBENGINE_MODULE_IID)

#pragma once

#include <QUrl>
#include <QWidget>

class QWebEngineView;

// The embedded browser: navigate, back, forward, reload, stop, a signal before
// each navigation with its address, load progress, and image download on or
// off. The engine starts only when a page is first asked for, so a program
// that never shows a page never pays for it.
class WebBrowser : public QWidget
{
    Q_OBJECT
public:
    explicit WebBrowser(QWidget *parent = nullptr);

    // A blank address (empty, or spaces and control characters only) is ignored.
    void navigate(const QString &address);
    void goBack();
    void goForward();
    void reload();
    void stop();

    void setImagesEnabled(bool on);
    bool imagesEnabled() const { return m_images; }
    void setJavaScriptEnabled(bool on);

    bool engineStarted() const { return m_view != nullptr; }
    QUrl url() const;

signals:
    void beforeNavigate(const QString &address);
    void progressChange(int progress, int progressMax);
    void loadFinished(bool ok);

private:
    QWebEngineView *view();

    QWebEngineView *m_view = nullptr;
    bool m_images = true;
    bool m_javaScript = true;
};

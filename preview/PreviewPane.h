#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <functional>

class QPlainTextEdit;
class WebBrowser;

// The page as the site will show it, beside the page editor. It follows the
// editor a moment after typing stops, never takes the focus, and starts the
// web engine only when it is first shown. Links open in the user's browser.
class PreviewPane : public QWidget
{
    Q_OBJECT
public:
    explicit PreviewPane(QWidget *parent = nullptr);

    static constexpr int RenderDelay = 300; // ms after the last change
    static constexpr int DefaultWidth = 256; // a 240 px column and its scroll bar

    void setEditor(QPlainTextEdit *editor);
    // The interface language ("ru", "uk", "en") at the moment of rendering.
    void setLanguageSource(std::function<QString()> source) { m_language = std::move(source); }

    WebBrowser *browser() const { return m_browser; }
    // The document last handed to the browser.
    QString html() const { return m_html; }
    bool renderPending() const { return m_timer.isActive(); }

    // The ready text of the page, at most Preview::ShownChars and one more
    // character, and the caret's offset in it.
    static QString readyTextStart(const QPlainTextEdit *editor, qsizetype *caret);

public slots:
    void renderNow();

signals:
    void rendered();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void changed();
    void openLink(const QUrl &url);
    void scrollToCaret();

    WebBrowser *m_browser;
    QPointer<QPlainTextEdit> m_editor;
    std::function<QString()> m_language;
    QTimer m_timer;
    QString m_html;
    bool m_stale = true;
    double m_lastScroll = 0;
    bool m_scrollWaiting = false;
    QUrl m_lastOpened;
    QElapsedTimer m_sinceOpened;
};

#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <functional>

class MarkupCheck;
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
    // The editor's markup check, whose reading of the page the preview renders
    // from while it is shown, rather than reading the page a second time.
    void setMarkupCheck(MarkupCheck *check);
    // The interface language ("ru", "uk", "en") at the moment of rendering.
    void setLanguageSource(std::function<QString()> source) { m_language = std::move(source); }

    WebBrowser *browser() const { return m_browser; }
    // The document last handed to the browser.
    QString html() const { return m_html; }
    bool renderPending() const { return m_timer.isActive() || m_waitsForCheck; }

    // The ready text of the page, at most Preview::ShownChars and one more
    // character, and the caret's offset in it.
    static QString readyTextStart(const QPlainTextEdit *editor, qsizetype *caret);

public slots:
    // Renders the page as it is now, from the check's reading where it has one.
    void renderNow();

signals:
    void rendered();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void changed();
    // Renders once the check's reading of the page as it is now is there.
    void renderWhenRead();
    void openLink(const QUrl &url);
    void scrollToCaret();

    WebBrowser *m_browser;
    QPointer<QPlainTextEdit> m_editor;
    QPointer<MarkupCheck> m_check;
    bool m_waitsForCheck = false; // renders when the check's reading comes
    std::function<QString()> m_language;
    QTimer m_timer;
    QString m_html;
    bool m_stale = true;
    double m_lastScroll = 0;
    bool m_scrollWaiting = false;
    QUrl m_lastOpened;
    QElapsedTimer m_sinceOpened;
};

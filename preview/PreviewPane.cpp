/*
 * Shows the rendered page beside an editor. Each edit marks the page stale and restarts a
 * single-shot timer; its timeout renders at once, or waits for the markup check's next reading
 * when one is pending and none is there. renderNow() takes its text from that reading or from the
 * editor's first blocks, passes it through Preview::render to the browser, and the browser's
 * loadFinished brings back the reader's scroll place and the caret's marker. Showing and hiding
 * tell the check whether to keep readings, and the focus never stays inside the pane.
 */
#include "PreviewPane.h"

#include "MarkupCheck.h"
#include "WebBrowser.h"
#include "addresses.h"
#include "preview.h"
#include "readytext.h"
#include "shell.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QStyleHints>
#include <QTextBlock>
#include <QUrl>
#include <QVBoxLayout>

PreviewPane::PreviewPane(QWidget *parent) : QWidget(parent), m_browser(new WebBrowser(this))
{
    setFocusPolicy(Qt::NoFocus);
    m_browser->setObjectName(QStringLiteral("PreviewBrowser"));
    // The pane and its browser both refuse the focus, so a click in the page does not take it from
    // the editor.
    m_browser->setFocusPolicy(Qt::NoFocus);
    m_browser->setTakesNoFocus(true);
    m_browser->setJavaScriptEnabled(false);
    m_browser->setLinksOpenOutside(true);
    // Middle clicks, Ctrl+clicks and the engine's own menu would open the link inside.
    m_browser->setFollowsLinks(false);
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);

    // Each change restarts the timer, so a render comes RenderDelay ms after the last of a run of
    // edits.
    m_timer.setSingleShot(true);
    m_timer.setInterval(RenderDelay);
    connect(&m_timer, &QTimer::timeout, this, &PreviewPane::renderWhenRead);
    connect(m_browser, &WebBrowser::linkClicked, this, &PreviewPane::openLink);
    // Runs after every load, but scrollToCaret acts only when renderNow() has set m_scrollWaiting.
    connect(m_browser, &WebBrowser::loadFinished, this, [this] { scrollToCaret(); });
    // A click in the page gives the focus straight back: the editor keeps it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        // Only a move of the focus into the pane matters; moves elsewhere are left alone.
        if (!now || !isAncestorOf(now))
            return;
        // Focus that came from outside goes back where it was; focus that moved within the pane,
        // or came from nowhere, goes to the editor if there is one.
        if (old && !isAncestorOf(old))
            old->setFocus(Qt::OtherFocusReason);
        else if (m_editor)
            m_editor->setFocus(Qt::OtherFocusReason);
    });
}

void PreviewPane::setEditor(QPlainTextEdit *editor)
{
    // Only the old document's signals to this pane are dropped, so the old editor's edits no
    // longer mark the page stale.
    if (m_editor)
        disconnect(m_editor->document(), nullptr, this, nullptr);
    m_editor = editor;
    if (editor)
        connect(editor->document(), &QTextDocument::contentsChanged, this, &PreviewPane::changed);
    // Marks the page stale even for a null editor, so the next render shows an empty page.
    changed();
}

void PreviewPane::setMarkupCheck(MarkupCheck *check)
{
    // The check being replaced no longer needs to keep readings for this pane.
    if (m_check) {
        disconnect(m_check, nullptr, this, nullptr);
        m_check->setKeepsReading(0);
    }
    m_check = check;
    if (!check)
        return;
    // A reading that comes in renders only while renderWhenRead() is waiting for it and the pane
    // is shown; other readings are ignored here.
    connect(check, &MarkupCheck::readingChanged, this, [this] {
        if (m_waitsForCheck && isVisible())
            renderNow();
    });
    // While hidden, showEvent() asks for the readings when the pane appears.
    if (isVisible())
        check->setKeepsReading(Preview::ShownChars);
}

void PreviewPane::changed()
{
    m_stale = true;
    // Nothing is rendered while hidden; showing renders at once.
    if (isVisible())
        m_timer.start();
}

void PreviewPane::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The check keeps its readings only while they are looked at.
    if (m_check)
        m_check->setKeepsReading(Preview::ShownChars);
    // From the event loop: the engine starts once the window is up.
    if (m_stale)
        QMetaObject::invokeMethod(this, &PreviewPane::renderWhenRead, Qt::QueuedConnection);
}

// The caret's place comes from readyPlace with the cursor's position and block number. Block texts
// are joined with nothing between them, and the loop stops after the block that takes the text
// past ShownChars, so the renderer is given more than it shows and adds its note about the rest.
QString PreviewPane::readyTextStart(const QPlainTextEdit *editor, qsizetype *caret)
{
    const QTextDocument *doc = editor->document();
    const QTextCursor cursor = editor->textCursor();
    *caret = readyPlace(cursor.position(), cursor.blockNumber());
    QString text;
    for (QTextBlock b = doc->begin(); b.isValid() && text.size() <= Preview::ShownChars;
         b = b.next())
        text += b.text();
    // A caret past the gathered text gets -1, and no caret marker is written.
    if (*caret > text.size())
        *caret = -1;
    return text;
}

void PreviewPane::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_check)
        m_check->setKeepsReading(0);
}

// Called by the timer and, queued, by showEvent().
void PreviewPane::renderWhenRead()
{
    // The check is reading the page as it is now: its reading serves both.
    m_waitsForCheck = m_editor && m_check && !m_check->reading() && m_check->readingPending();
    // Stopping the timer while waiting leaves m_waitsForCheck alone to keep renderPending() true
    // until the reading comes.
    if (m_waitsForCheck)
        m_timer.stop();
    else
        renderNow();
}

void PreviewPane::renderNow()
{
    m_timer.stop();
    m_waitsForCheck = false;
    // A reading is used only while there is also an editor, because the caret's place comes from
    // the editor.
    const std::shared_ptr<const Grammar::Reading> reading =
            m_editor && m_check ? m_check->reading() : nullptr;
    m_stale = false;
    Preview::Options options;
    options.imageStore = Addresses::imageStore();
    if (m_language)
        options.language = m_language();
    QString text;
    // The check's reading brings its own text and tags; the caret still comes from the editor's
    // cursor as it is now.
    if (reading) {
        text = reading->text;
        options.tags = &reading->tags;
        const QTextCursor cursor = m_editor->textCursor();
        options.caret = readyPlace(cursor.position(), cursor.blockNumber());
    } else if (m_editor) {
        text = readyTextStart(m_editor, &options.caret);
    }
    m_html = Preview::render(text, options);
    // The vertical scroll of the page about to be replaced, which scrollToCaret() goes back to
    // once the new page has loaded.
    m_lastScroll = m_browser->scrollPosition().y();
    m_scrollWaiting = true;
    m_browser->setHtml(m_html);
    emit rendered();
}

void PreviewPane::scrollToCaret()
{
    // Acts once for each render, not on every load the browser reports.
    if (!m_scrollWaiting)
        return;
    m_scrollWaiting = false;
    // Where the reader was, unless the caret's place is out of sight.
    m_browser->runScript(QStringLiteral("(function(){window.scrollTo(0,%1);var "
                                        "e=document.getElementById('%2');if(!e)return;"
                                        "var r=e.getBoundingClientRect();"
                                        "if(r.top<0||r.bottom>window.innerHeight)e.scrollIntoView({"
                                        "block:'center'});})()")
                                 .arg(m_lastScroll)
                                 .arg(Preview::caretId()));
}

void PreviewPane::openLink(const QUrl &url)
{
    // A double click is one gesture: the page reports each of its clicks,
    // and the link opens once.
    const int gesture = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    // Two reports of the same address within the double-click interval count as one: a double
    // click on a link reports two clicks, and only the first opens it.
    if (url == m_lastOpened && m_sinceOpened.isValid() && m_sinceOpened.elapsed() <= gesture)
        return;
    m_lastOpened = url;
    m_sinceOpened.start();
    // Web addresses open fully encoded; other schemes open only when Addresses::pageMailLink gives
    // them a non-empty address, and the rest do nothing.
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https")
        Shell::open(url.toString(QUrl::FullyEncoded));
    else if (const QString mail = Addresses::pageMailLink(url); !mail.isEmpty())
        Shell::open(mail);
}

/*
 * A text-only web view module: TextView shows documents in PageArea, a QTextBrowser that loads
 * nothing by itself and takes its pictures from a hash the view fills. Every load goes through
 * go() or setHtml(). go() first asks the events whether to navigate, then shows a data or blank
 * document, fetches a web page in preview mode, or otherwise offers the page to the user's own
 * browser. A generation counter, raised by abandon() whenever a new load begins, makes replies and
 * queued ends of earlier loads stale. Each shown document ends with a queued loadFinished that
 * waits until its image-store pictures have arrived.
 */
#include "textview.h"

#include "addresses.h"
#include "catalogue.h"
#include "cp1251.h"
#include "shell.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <optional>
#include <utility>

namespace {

// A picture or page that never answers would hold up every load queued after it.
constexpr int TransferTimeout = 30000; // ms

// The scheme is compared case-insensitively, so "HTTPS" counts as well.
bool isWeb(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

// Scheme, host and port.
QString origin(const QUrl &url)
{
    // Empty for an invalid, non-web or hostless address; fetchPictures also refuses an empty
    // store, so empty never matches.
    if (!url.isValid() || !isWeb(url) || url.host().isEmpty())
        return QString();
    return url.scheme().toLower() + QStringLiteral("://") + url.host(QUrl::FullyEncoded) + u':'
            + QString::number(
                    url.port(url.scheme().compare(u"https", Qt::CaseInsensitive) == 0 ? 443 : 80));
}

// Windows-1251 goes through the program's own decoder, and any other charset Qt knows goes through
// QStringDecoder. An empty, UTF-8 or unknown name falls back to UTF-8.
QString decodeText(const QByteArray &bytes, const QString &charset)
{
    const QString name = charset.trimmed().toLower();
    if (name == u"windows-1251" || name == u"cp1251")
        return Cp1251::decode(bytes);
    if (!name.isEmpty() && name != u"utf-8" && name != u"utf8") {
        QStringDecoder decoder(name.toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    return QString::fromUtf8(bytes);
}

// The charset parameter of a media type ("text/html; charset=windows-1251").
QString charsetOf(const QString &type)
{
    // The first charset parameter wins, with its quotes removed: "text/html; charset=\"koi8-r\""
    // gives koi8-r.
    for (const QString &part : type.split(u';')) {
        const QString p = part.trimmed();
        if (p.startsWith(QLatin1String("charset="), Qt::CaseInsensitive))
            return p.mid(8).remove(u'"');
    }
    return QString();
}

// A page's colours as a browser takes them without their "#" (the nick
// builder writes them so): the rich text would show no colour at all.
QString withColorQuirk(const QString &html)
{
    // Only colours inside style attributes, or six-hex-digit bgcolor values, are rewritten; the
    // same digits in the page's text stay as they are. For example, style="color:ff0000" becomes
    // style="color:#ff0000", and bgcolor="00ff00" becomes bgcolor="#00ff00" (bare matches the
    // "color" inside "bgcolor").
    static const QRegularExpression attribute(
            QStringLiteral(R"((\bstyle\s*=\s*"[^"]*"|\bbgcolor\s*=\s*"[0-9a-f]{6}"))"),
            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bare(QStringLiteral(R"((color\s*[:=]\s*"?)([0-9a-f]{6})\b)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype done = 0;
    for (auto it = attribute.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Copies the text between two attribute matches unchanged.
        out += QStringView(html).sliced(done, m.capturedStart() - done);
        out += m.captured().replace(bare, QStringLiteral("\\1#\\2"));
        done = m.capturedEnd();
    }
    out += QStringView(html).sliced(done);
    return out;
}

struct Data
{
    QString type;
    QByteArray bytes;
};

// A "data:" address: its media type and what it carries.
std::optional<Data> parseData(const QUrl &url)
{
    const QString whole = url.toString(QUrl::FullyEncoded);
    const qsizetype comma = whole.indexOf(u',');
    // "data:" is five characters long, so a missing comma (-1) or a comma before that point fails;
    // "data:,hi" gives an empty type and "hi".
    if (comma < 5)
        return std::nullopt;
    QString head = whole.mid(5, comma - 5);
    const QByteArray payload = QByteArray::fromPercentEncoding(whole.mid(comma + 1).toLatin1());
    // ";base64" is seven characters long and is cut off the type before the type is decoded.
    const bool base64 = head.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive);
    if (base64)
        head.chop(7);
    Data data;
    data.type = QByteArray::fromPercentEncoding(head.toLatin1());
    data.bytes = base64 ? QByteArray::fromBase64(payload) : payload;
    return data;
}

// Shows what the view gives it and loads nothing by itself, not even a file.
class PageArea : public QTextBrowser
{
public:
    // The hash belongs to the view and is read on each picture lookup, so it must outlive this
    // area.
    PageArea(const QHash<QUrl, QVariant> *pictures, QWidget *parent)
        : QTextBrowser(parent), m_pictures(pictures)
    {
        // Links are only reported through anchorClicked; the browser itself follows none.
        setOpenLinks(false);
        setOpenExternalLinks(false);
    }

    // A picture missing from the hash, and any resource that is not an image, come back as an
    // empty variant, so nothing is read from disk or the network.
    QVariant loadResource(int type, const QUrl &name) override
    {
        if (type == QTextDocument::ImageResource)
            return m_pictures->value(name);
        return QVariant();
    }

    // Whether the link just activated came by a plain click (or a key alone).
    bool plain() const { return m_plain; }
    void setPlainMenu(bool on) { m_plainMenu = on; }

protected:
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        if (!m_plainMenu) {
            QTextBrowser::contextMenuEvent(event);
            return;
        }
        // Copying the selection or the link's address, and nothing else.
        QMenu *menu = createStandardContextMenu(event->pos());
        // The menu frees itself once it closes after being shown.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (QAction *action : menu->actions()) {
            const QString name = action->objectName();
            // Copy Link stays whenever the standard menu offers it, and Copy stays only while it
            // is enabled, that is, when there is a selection.
            if (!(name == u"link-copy" || (name == u"edit-copy" && action->isEnabled())))
                menu->removeAction(action);
        }
        // A menu that was never shown never closes, so it is deleted here.
        if (menu->isEmpty()) {
            delete menu;
            return;
        }
        menu->popup(event->globalPos());
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Set before the base handler, which reports the clicked link, so that clicked() reads the
        // state of this very release.
        m_plain = event->button() == Qt::LeftButton && !held(event->modifiers());
        QTextBrowser::mouseReleaseEvent(event);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // The keypad flag is masked out, so Enter on the keypad still counts as plain.
        m_plain = !held(event->modifiers() & ~Qt::KeypadModifier);
        QTextBrowser::keyPressEvent(event);
    }

private:
    static bool held(Qt::KeyboardModifiers m)
    {
        return m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    }

    const QHash<QUrl, QVariant> *m_pictures;
    // Starts as true, so a link activated before any recorded click or key counts as plain.
    bool m_plain = true;
    bool m_plainMenu = false;
};

class TextView : public QObject, public WebEngine::View
{
public:
    // The events object is not owned; the area becomes a child of the given parent.
    TextView(WebEngine::Events *events, QWidget *parent)
        : m_events(events), m_area(new PageArea(&m_pictures, parent))
    {
        connect(m_area, &QTextBrowser::anchorClicked, this, &TextView::clicked);
    }

    ~TextView() override
    {
        // Raising the generation first means that replies aborted here, and ends still queued,
        // never reach the events after the view is gone.
        abandon();
        // The area may already have been deleted with its parent widget; the QPointer is then
        // null.
        delete m_area.data();
    }

    QWidget *widget() override { return m_area; }

    // Only an asked load opens a web address in the user's browser; an unasked one shows the link
    // alone.
    void load(const QUrl &url) override { go(url, true); }
    void loadUnasked(const QUrl &url) override { go(url, false); }

    // No history is kept.
    bool back() override { return false; }
    bool forward() override { return false; }

    // Repeats the last address unasked, so the outside browser is not opened again; with neither
    // an address nor a document, nothing happens.
    void reload() override
    {
        if (m_lastLoad.isValid())
            go(m_lastLoad, false);
        else if (m_lastHtml)
            setHtml(*m_lastHtml);
    }

    void stop() override
    {
        // Only a page request in flight counts as loading, and only then is a failed end reported;
        // abandon() also drops any end already queued.
        const bool loading = m_page != nullptr;
        abandon();
        if (loading)
            finishLater(false);
    }

    void setImagesEnabled(bool on) override { m_images = on; }
    // There is nothing to run scripts with.
    void setJavaScriptEnabled(bool) override { }
    QUrl url() const override { return m_url; }

    void setHtml(const QString &html) override
    {
        // Clearing the last address makes reload() repeat this document instead.
        m_lastLoad = QUrl();
        m_lastHtml = html;
        m_url = QUrl();
        display(html);
    }

    void setLinksOpenOutside(bool on) override { m_linksOutside = on; }

    // No script engine: of a script, only the scrolling it asks for is done,
    // the two calls the program uses to keep the reader's place.
    void runScript(const QString &script) override
    {
        // For example, "scrollTo(12, 340.6)" sets the horizontal bar to 12 and the vertical bar to
        // 341; the scroll bars clamp values outside their range.
        static const QRegularExpression scrollTo(
                QStringLiteral(R"(scrollTo\(\s*(-?\d+(?:\.\d+)?)\s*,\s*(-?\d+(?:\.\d+)?)\s*\))"));
        static const QRegularExpression intoView(
                QStringLiteral(R"(getElementById\(\s*'([^']*)'\s*\)[\s\S]*scrollIntoView)"));
        // The scroll bars know their range only once the whole document is laid out.
        m_area->document()->documentLayout()->documentSize();
        // A script may ask for both kinds of scroll; the plain scroll is done first.
        if (const auto m = scrollTo.match(script); m.hasMatch()) {
            m_area->horizontalScrollBar()->setValue(qRound(m.captured(1).toDouble()));
            m_area->verticalScrollBar()->setValue(qRound(m.captured(2).toDouble()));
        }
        if (const auto m = intoView.match(script); m.hasMatch())
            showElement(m.captured(1));
    }

    QPointF scrollPosition() const override
    {
        return QPointF(m_area->horizontalScrollBar()->value(),
                       m_area->verticalScrollBar()->value());
    }

    void setPlainMenu(bool on) override
    {
        m_plainMenu = on;
        m_area->setPlainMenu(on);
    }

private:
    // When the events refuse the navigation, nothing is shown and no end is reported; reload()
    // still repeats the refused address.
    void go(const QUrl &url, bool asked)
    {
        m_lastLoad = url;
        m_lastHtml.reset();
        if (!m_events->navigationRequested(url, true, true))
            return;
        const QString scheme = url.scheme().toLower();
        // A browser that follows links (no plain menu) sends the site's pages outside; a preview
        // fetches them itself.
        if (isWeb(url) && !m_plainMenu) {
            // A browser: the site's pages go to the user's own.
            showOutside(url, asked);
        } else if (isWeb(url)) {
            fetchPage(url);
        } else if (scheme == u"data") {
            const std::optional<Data> data = parseData(url);
            abandon();
            m_url = url;
            // A picture type is shown as that picture; any other type is decoded as a page, and an
            // unparsable address fails.
            if (data && data->type.startsWith(QLatin1String("image/"), Qt::CaseInsensitive))
                showPicture(url, data->bytes);
            else if (data)
                display(withColorQuirk(decodeText(data->bytes, charsetOf(data->type))));
            else
                finishLater(false);
        } else if (scheme == u"about" && url.path() == u"blank") {
            // about:blank shows an empty document and ends successfully.
            abandon();
            m_url = url;
            display(QString());
        } else {
            // Any other scheme, such as file, is never loaded and ends as a failure.
            finishLater(false);
        }
    }

    // The document, with no picture but those of the image store; the load
    // ends once they have come.
    void display(const QString &html)
    {
        abandon();
        // Cleared before the new document is set, so its pictures find nothing until fetchPictures
        // has fetched them.
        m_pictures.clear();
        m_area->setHtml(html);
        fetchPictures();
        // With no picture to wait for, the end is queued at once.
        if (m_picturesWaiting == 0)
            finishLater(true);
    }

    void showOutside(const QUrl &url, bool open)
    {
        abandon();
        m_url = url;
        // Only the site's own part of the address: the rest may hold a password.
        const QString shown = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath
                                           | QUrl::RemoveQuery | QUrl::RemoveFragment)
                                      .toString();
        const QString address = url.toString(QUrl::FullyEncoded);
        display(QStringLiteral("<p>") + Catalogue::text("BrowserOpensOutside").toHtmlEscaped()
                + QStringLiteral("</p><p><a href=\"") + address.toHtmlEscaped()
                + QStringLiteral("\">") + shown.toHtmlEscaped() + QStringLiteral("</a></p>"));
        // Clearing m_finishOk after display() has queued its end still works, because the end
        // reads the flag only when it fires.
        if (open && !Shell::open(address, shown))
            m_finishOk = false;
    }

    void showPicture(const QUrl &url, const QByteArray &bytes)
    {
        QImage image;
        // Bytes that do not decode give an empty document and a failed end.
        if (!image.loadFromData(bytes)) {
            display(QString());
            m_finishOk = false;
            return;
        }
        display(QString());
        // Added after the document is set: setting one clears the pictures.
        m_pictures.insert(url, image);
        QTextCursor cursor(m_area->document());
        QTextImageFormat format;
        // The image's name is the key that loadResource looks up in the picture hash.
        format.setName(url.toString(QUrl::FullyEncoded));
        cursor.insertImage(format);
    }

    void fetchPage(const QUrl &url)
    {
        abandon();
        m_url = url;
        QNetworkRequest request(url);
        request.setTransferTimeout(TransferTimeout);
        // The captured generation makes the progress and end of an abandoned request do nothing.
        m_page = network()->get(request);
        const quint64 generation = m_generation;
        connect(m_page, &QNetworkReply::downloadProgress, this,
                [this, generation](qint64 received, qint64 total) {
                    // An unknown size (total 0 or below) reports nothing; 512 of 2048 bytes
                    // reports 25.
                    if (generation == m_generation && total > 0)
                        m_events->progress(int(received * 100 / total));
                });
        connect(m_page, &QNetworkReply::finished, this, [this, generation, reply = m_page] {
            // A stale reply is freed too, before being ignored.
            reply->deleteLater();
            if (generation != m_generation)
                return;
            // Cleared before display(), whose abandon() would otherwise abort this finished reply.
            m_page = nullptr;
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // A transport error or an HTTP status such as 404 gives an empty document and a failed
            // end.
            if (reply->error() != QNetworkReply::NoError || status >= 400) {
                display(QString());
                m_finishOk = false;
                return;
            }
            const QByteArray bytes = reply->readAll();
            const QString type = reply->header(QNetworkRequest::ContentTypeHeader).toString();
            // Plain text is escaped into a pre block; a type that is neither picture nor text is
            // tried as a picture, and fails if it does not decode.
            if (type.startsWith(QLatin1String("image/"), Qt::CaseInsensitive))
                showPicture(reply->url(), bytes);
            else if (type.startsWith(QLatin1String("text/html"), Qt::CaseInsensitive))
                display(withColorQuirk(decodeText(bytes, charsetOf(type))));
            else if (type.startsWith(QLatin1String("text/"), Qt::CaseInsensitive))
                display(decodeText(bytes, charsetOf(type)).toHtmlEscaped().prepend(u"<pre>")
                        + QStringLiteral("</pre>"));
            else
                showPicture(reply->url(), bytes);
        });
    }

    // Every picture of the document that may be shown is fetched; the others
    // lose their address, so that not even a file of this computer is read.
    void fetchPictures()
    {
        // Empty when the image store is not a web address, and then every picture is blocked.
        const QString store = origin(QUrl(Addresses::imageStore()));
        // Formats are changed only after the walk, since changing them during it would change the
        // fragments being walked.
        QList<std::pair<QTextCursor, QTextImageFormat>> blocked;
        // A picture that appears several times is fetched only once.
        QSet<QUrl> wanted;
        for (QTextBlock block = m_area->document()->begin(); block.isValid();
             block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.charFormat().isImageFormat())
                    continue;
                QTextImageFormat format = fragment.charFormat().toImageFormat();
                const QUrl url(format.name());
                // With pictures off, or an address outside the store, the image loses its name,
                // and loadResource then finds nothing for it.
                if (m_images && !store.isEmpty() && origin(url) == store) {
                    wanted.insert(url);
                    continue;
                }
                QTextCursor cursor(m_area->document());
                cursor.setPosition(fragment.position());
                cursor.setPosition(fragment.position() + fragment.length(),
                                   QTextCursor::KeepAnchor);
                format.setName(QString());
                blocked.append({ cursor, format });
            }
        }
        for (auto &[cursor, format] : blocked)
            cursor.setCharFormat(format);
        for (const QUrl &url : std::as_const(wanted))
            fetchPicture(url);
    }

    void fetchPicture(const QUrl &url)
    {
        QNetworkRequest request(url);
        request.setTransferTimeout(TransferTimeout);
        // A redirect could lead anywhere; the store's pictures stay with the store.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::SameOriginRedirectPolicy);
        QNetworkReply *reply = network()->get(request);
        m_pictureReplies.append(reply);
        // display() reads this count right after fetchPictures returns, so it must already include
        // this request.
        ++m_picturesWaiting;
        const quint64 generation = m_generation;
        connect(reply, &QNetworkReply::finished, this, [this, generation, reply, url] {
            reply->deleteLater();
            if (generation != m_generation)
                return;
            m_pictureReplies.removeOne(reply);
            QImage image;
            // A store that answers with a page shows nothing of it.
            if (reply->error() == QNetworkReply::NoError && image.loadFromData(reply->readAll())) {
                m_pictures.insert(url, image);
                // Lays out the whole document again, so the picture takes its real size.
                m_area->document()->markContentsDirty(0, m_area->document()->characterCount());
            }
            // The last picture to arrive ends the load successfully, even if others failed.
            if (--m_picturesWaiting == 0)
                finishLater(true);
        });
    }

    void finishLater(bool ok)
    {
        // As the engine does, the load ends after the call that began it.
        m_finishOk = ok;
        const quint64 generation = m_generation;
        QTimer::singleShot(0, this, [this, generation] {
            // A newer load or abandon() raises the generation, and this end is then dropped.
            if (generation == m_generation)
                m_events->loadFinished(m_finishOk);
        });
    }

    // Drops what the last load still waits for; its end is not reported.
    void abandon()
    {
        // Every handler that captured the old generation now returns at once, including those run
        // while the aborts below emit their ends.
        ++m_generation;
        m_picturesWaiting = 0;
        m_finishOk = true;
        const QList<QPointer<QNetworkReply>> replies = m_pictureReplies;
        m_pictureReplies.clear();
        // QPointer skips replies that have already been deleted.
        for (const QPointer<QNetworkReply> &reply : replies)
            if (reply)
                reply->abort();
        // m_page is cleared before the abort, so stop() has to read it before it calls abandon().
        if (QNetworkReply *page = std::exchange(m_page, nullptr))
            page->abort();
    }

    QNetworkAccessManager *network()
    {
        // Created on the first fetch and owned by the view.
        if (!m_network)
            m_network = new QNetworkAccessManager(this);
        return m_network;
    }

    // Where an element of the document is out of sight, it comes to the middle.
    void showElement(const QString &id)
    {
        // The first fragment that carries the anchor name is used; an unknown id scrolls nothing.
        for (QTextBlock block = m_area->document()->begin(); block.isValid();
             block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.charFormat().anchorNames().contains(id))
                    continue;
                QTextCursor cursor(m_area->document());
                cursor.setPosition(fragment.position());
                const QRect r = m_area->cursorRect(cursor);
                const int height = m_area->viewport()->height();
                // For example, with a viewport 400 high and the element's centre at 900, the bar
                // moves down by 700, which brings the centre to 200.
                if (r.top() < 0 || r.bottom() > height)
                    m_area->verticalScrollBar()->setValue(m_area->verticalScrollBar()->value()
                                                          + r.center().y() - height / 2);
                return;
            }
        }
    }

    void clicked(const QUrl &url)
    {
        // Only a plain click opens a link: with a key held it would open
        // elsewhere in a browser, which this view does not do.
        if (!m_area->plain())
            return;
        // A link such as "#part" only scrolls within the document.
        if (url.scheme().isEmpty() && url.path().isEmpty() && url.hasFragment()) {
            m_area->scrollToAnchor(url.fragment());
            return;
        }
        // A mailto link is always reported to the events, whether or not links open outside.
        if (m_linksOutside || url.scheme().compare(u"mailto", Qt::CaseInsensitive) == 0) {
            m_events->linkClicked(url);
            return;
        }
        // A followed web link is shown outside and opened; a link with any other scheme does
        // nothing once the events accept it.
        if (m_events->navigationRequested(url, false, true) && isWeb(url)) {
            m_lastLoad = url;
            m_lastHtml.reset();
            showOutside(url, true);
        }
    }

    WebEngine::Events *m_events;
    QHash<QUrl, QVariant> m_pictures;
    // The area is a child of the parent widget and may be deleted before the view.
    QPointer<PageArea> m_area;
    QNetworkAccessManager *m_network = nullptr;
    QList<QPointer<QNetworkReply>> m_pictureReplies;
    // The page request in flight, or null when there is none.
    QNetworkReply *m_page = nullptr;
    // The count of pictures still to arrive for the current document; abandon() resets it.
    int m_picturesWaiting = 0;
    quint64 m_generation = 0;
    // The result the queued end will report, read only when that end fires.
    bool m_finishOk = true;
    QUrl m_url;
    QUrl m_lastLoad;
    std::optional<QString> m_lastHtml;
    bool m_images = true;
    bool m_linksOutside = false;
    bool m_plainMenu = false;
};

class TextModule : public WebEngine::Module
{
public:
    // The caller owns the returned view.
    WebEngine::View *createView(WebEngine::Events *events, QWidget *parent) override
    {
        return new TextView(events, parent);
    }
};

} // namespace

namespace WebEngine {

Module *textModule()
{
    // A single stateless module serves every view.
    static TextModule module;
    return &module;
}

} // namespace WebEngine

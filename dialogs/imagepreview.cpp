/*
 * Builds the page the image dialog shows as a preview: one picture, centred and scaled to fit. It
 * sits under a Content-Security-Policy that allows only inline styles and images from the store's
 * origin. An empty result means no preview address could be made.
 */
#include "imagepreview.h"

#include "tags.h"

#include <QUrl>

namespace {

// Scheme, host and port: the only source the policy names.
QString origin(const QString &store)
{
    const QUrl url(store, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        return QString();
    QString result = scheme + QStringLiteral("://") + url.host(QUrl::FullyEncoded);
    // port() is -1 when the address names none, and the default port then stays implicit.
    if (url.port() > 0)
        result += u':' + QString::number(url.port());
    return result;
}

} // namespace

namespace ImagePreview {

QString document(const QString &store, const QString &id)
{
    const QString address = Tags::imagePreviewAddress(store, id);
    if (address.isEmpty())
        return QString();
    const QString source = origin(store);
    // Without an origin the policy allows no images, and the img element is left out as well.
    const QString policy = QStringLiteral("default-src 'none'; style-src 'unsafe-inline'; img-src ")
            + (source.isEmpty() ? QStringLiteral("'none'") : source);
    // The address as the store spells it, escaped for the attribute.
    const QString src = QUrl(address).toString(QUrl::FullyEncoded).toHtmlEscaped();
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                          "<meta http-equiv=\"Content-Security-Policy\" content=\"")
            + policy
            + QStringLiteral("\"><style>html,body{margin:0;height:100%}"
                             "body{display:flex;align-items:center;justify-content:center}"
                             "img{max-width:100%;max-height:100%}</style></head><body>")
            + (source.isEmpty()
                       ? QString()
                       : QStringLiteral("<img alt=\"\" src=\"") + src + QStringLiteral("\">"))
            + QStringLiteral("</body></html>");
}

} // namespace ImagePreview

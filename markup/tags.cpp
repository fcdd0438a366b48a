/*
 * Builds the markup string of each tag by joining the given parts with carets, colons and tag
 * words; the parts go in as given. KeywordList gives the tag words of TagWords::All in their
 * order. imagePreviewAddress builds a picture's preview address on a store from its ID.
 */
#include "tags.h"

#include "tagwords.h"

#include <QUrl>

namespace Tags {

const QStringList &KeywordList()
{
    // Built on the first call from the UTF-16 words and reused after.
    static const QStringList list = [] {
        QStringList out;
        for (const TagWords::Word &w : TagWords::All)
            out.append(QString::fromUtf16(w.text));
        return out;
    }();
    return list;
}

QString userLink(const QString &login)
{
    return QStringLiteral("^u:") + login + u'^';
}

QString rubricLink(const QString &id)
{
    return QStringLiteral("^r") + id + u'^';
}

QString fileLink(const QString &id)
{
    return QStringLiteral("^f") + id + u'^';
}

QString articleLink(const QString &id)
{
    return QStringLiteral("^text") + id + u'^';
}

QString link(const QString &address, const QString &text)
{
    return QStringLiteral("^url^") + address + u'^' + text + u'^';
}

QString image(const QString &format, bool originalSize, const QString &id, const QString &title)
{
    // An "o" right after the format marks the original size: image("jpg", true, "123", "t") gives
    // "^jpgo123^t^".
    return u'^' + format + (originalSize ? QStringLiteral("o") : QString()) + id + u'^' + title
            + u'^';
}

QString imageWithWidth(const QString &format, bool originalSize, const QString &id,
                       const QString &width, const QString &title)
{
    return u'^' + format + (originalSize ? QStringLiteral("o") : QString()) + id + u':' + width
            + u'^' + title + u'^';
}

QString imageLink(const QString &link, const QString &format, bool originalSize, const QString &id,
                  const QString &title)
{
    // The image tag's opening caret also closes the address: imageLink("a", "jpg", false, "5",
    // "t") gives "^url^a^jpg5^t^".
    return QStringLiteral("^url^") + link + image(format, originalSize, id, title);
}

QString imagePreviewAddress(const QString &store, const QString &id)
{
    // An ID shorter than 4 or longer than 10 characters gets no address, only an empty string.
    if (id.size() < 4 || id.size() > 10)
        return {};
    // Whatever was typed stays one part of the path: a slash, "?" or "#" in it
    // must not lead the request elsewhere on the store.
    const QString part = QString(10 - id.size(), u'0') + id;
    return store + QStringLiteral("/origin/") + QString::fromLatin1(QUrl::toPercentEncoding(part))
            + QStringLiteral("/origin.jpg");
}

QString runningLine(const QString &type, const QString &background, const QString &direction,
                    const QString &duration, const QString &textColor, const QString &text)
{
    return QStringLiteral("^run:") + type + u':' + background + u':' + direction + u':' + duration
            + u':' + textColor + u'^' + text + u'^';
}

QString alignment(int index)
{
    static const char *const words[] = { "left", "center", "right", "justify" };
    // Any index outside 0 to 3 falls back to "center".
    return QLatin1String(index >= 0 && index < 4 ? words[index] : "center");
}

QString lineFormat(const QString &alignment, const QString &background, const QString &textColor,
                   const QString &text)
{
    // The colours come without '#', and the text follows the head with no closing caret.
    return u'^' + alignment + QStringLiteral(":#") + background + QStringLiteral(":#") + textColor
            + u'^' + text;
}

} // namespace Tags

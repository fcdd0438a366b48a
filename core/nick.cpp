/*
 * Builds a nick's stored string and its HTML preview from the same parts. nickString joins one
 * segment per part. previewDocument puts one span per part between fixed lines. previewBytes ends
 * each line with CR LF and encodes the text in code page 1251. previewAddress puts a policy meta
 * tag ahead of those bytes and turns the result into a base64 data address.
 */
#include "nick.h"

#include "cp1251.h"

namespace Nick {

QString segment(const Part &part)
{
    // Example: text "Bob", colours "FF0000" and "Black" give "Bob:FF0000:Black;".
    return part.text + u':' + part.textColor + u':' + part.backgroundColor + u';';
}

QString nickString(const QList<Part> &parts)
{
    QString nick;
    for (const Part &part : parts)
        nick += segment(part);
    return nick;
}

QString previewText(const QList<Part> &parts)
{
    QString text;
    for (const Part &part : parts)
        text += part.text;
    return text;
}

int length(const QString &nick)
{
    int count = 0;
    for (qsizetype i = 0; i < nick.size(); ++i) {
        // A high surrogate followed by a low one counts once; a lone surrogate counts once by
        // itself. "a" plus an emoji is three units and two characters.
        if (nick.at(i).isHighSurrogate() && i + 1 < nick.size() && nick.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

QString span(const Part &part)
{
    return QStringLiteral("<span style=\" color:") + part.textColor
            + QStringLiteral(";background-color:") + part.backgroundColor + QStringLiteral(";\">")
            + part.text + QStringLiteral("</span>");
}

QString bodyLine(const QString &browserBackground)
{
    // An empty background means none was chosen, so no bgcolor attribute is written.
    if (browserBackground.isEmpty())
        return QStringLiteral("<body>");
    return QStringLiteral("<body bgcolor=\"") + browserBackground + QStringLiteral("\">");
}

QStringList previewDocument(const QList<Part> &parts, const QString &browserBackground)
{
    QString spans;
    for (const Part &part : parts)
        spans += span(part);
    return {
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        QStringLiteral("<title>Nick</title>"),
        QStringLiteral("</head>"),
        bodyLine(browserBackground),
        spans,
        QStringLiteral("</body>"),
        QStringLiteral("</html>"),
    };
}

QByteArray previewBytes(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return Cp1251::encode(text);
}

QString previewAddress(const QByteArray &page)
{
    // The parts' texts are markup as typed: the page may style itself and
    // nothing else, so it fetches nothing from anywhere. Ahead of the page the
    // policy joins its head and leaves the page's own lines as they are.
    static const QByteArray policy = "<meta http-equiv=\"Content-Security-Policy\" content=\""
            + contentSecurityPolicy().toLatin1() + "\">";
    // The charset in the address makes the engine read the bytes as code page 1251, and base64
    // carries the CR LF line ends and high bytes unchanged.
    return QStringLiteral("data:text/html;charset=windows-1251;base64,")
            + QString::fromLatin1((policy + page).toBase64());
}

QString contentSecurityPolicy()
{
    return QStringLiteral("default-src 'none'; style-src 'unsafe-inline'");
}

} // namespace Nick

/*
 * Resolves the program's outside addresses and screens mail links. The site and the image store
 * take an environment variable when it is set and non-empty, else the build-time value; the other
 * addresses come only from the build. pageMailLink lets a link through only when its decoded path
 * passes isPlainEmail, and rebuilds it without any query.
 */
#include "addresses.h"

#include <QRegularExpression>
#include <QtGlobal>

namespace {

QString fromEnvironment(const char *name, const char *builtIn)
{
    const QString value = qEnvironmentVariable(name);
    // A variable that is unset, or set to an empty string, falls back to the build-time text.
    return value.isEmpty() ? QString::fromUtf8(builtIn) : value;
}

} // namespace

namespace Addresses {

QString site()
{
    return fromEnvironment("VX_SITE_ADDRESS", VX_SITE_ADDRESS);
}

QString imageStore()
{
    return fromEnvironment("VX_IMAGE_STORE", VX_IMAGE_STORE);
}

QString makerSite()
{
    return QString::fromUtf8(VX_MAKER_SITE);
}

QString homePage()
{
    return QString::fromUtf8(VX_HOME_PAGE);
}

QString makerWap()
{
    return QString::fromUtf8(VX_MAKER_WAP);
}

QString supportEmail()
{
    return QString::fromUtf8(VX_SUPPORT_EMAIL);
}

QString personalPage(const QString &login, const QString &password)
{
    // Calls site() each time, so an environment override applies. Example: login "ann" gives
    // site() + "/ann-" followed by the password.
    return site() + u'/' + login + u'-' + password;
}

bool isPlainEmail(const QString &text)
{
    // Letters of any script are allowed (international addresses); "?", "&",
    // "%", "/", ",", ";" and blanks would make the address say more than one address.
    static const QRegularExpression plain(
            QStringLiteral("^[\\p{L}\\p{N}_+\\-]+(\\.[\\p{L}\\p{N}_+\\-]+)*"
                           "@[\\p{L}\\p{N}](?:[\\p{L}\\p{N}\\-]*[\\p{L}\\p{N}])?"
                           "(\\.[\\p{L}\\p{N}](?:[\\p{L}\\p{N}\\-]*[\\p{L}\\p{N}])?)+\\z"));
    // Texts longer than 254 characters are refused before the pattern is run at all.
    return text.size() <= 254 && plain.match(text).hasMatch();
}

QString pageMailLink(const QUrl &url)
{
    // The scheme compares without case, so "MAILTO:" passes; every other scheme gives an empty
    // string.
    if (url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) != 0)
        return QString();
    const QString address = url.path(QUrl::FullyDecoded);
    return isPlainEmail(address) ? QStringLiteral("mailto:") + address : QString();
}

} // namespace Addresses

#pragma once

#include <QString>
#include <QUrl>

// The outside addresses, fixed by the build; the site and the image store can
// be moved at run time with the environment variables of the same names.
namespace Addresses {

QString site(); // VX_SITE_ADDRESS, no trailing slash
QString imageStore(); // VX_IMAGE_STORE

QString makerSite(); // VX_MAKER_SITE
QString homePage(); // VX_HOME_PAGE
QString makerWap(); // VX_MAKER_WAP
QString supportEmail(); // VX_SUPPORT_EMAIL

// The member's login and password, as the options dialog holds them.
struct Account
{
    QString login;
    QString password;
};

// The member's own page: site, "/", login, "-", password, nothing trimmed or encoded.
QString personalPage(const QString &login, const QString &password);

// Whether text is one plain e-mail address (local part, "@", host) that a
// "mailto:" address can carry as it stands: no query, no second address, no
// blanks or control characters.
bool isPlainEmail(const QString &text);

// What a "mailto:" link from a page may hand the desktop: "mailto:" and its
// one plain address, without a query (a page could attach files or write the
// body); empty for any other link.
QString pageMailLink(const QUrl &url);

} // namespace Addresses

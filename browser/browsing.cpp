/*
 * Turns browser-pane state into what the pane shows and sends: progress percentages, the address
 * box's fixed list, and the personal page's address with its password masked by stars and then
 * restored. shownAddress and sentAddress undo each other over two forms of the personal page, the
 * one Addresses::personalPage builds and its canonical round trip, so a masked address the member
 * sends back gets its password again.
 */
#include "browsing.h"

#include "addresses.h"

#include <QUrl>

namespace {

// The engine reports addresses in its own canonical form; comparing both sides
// after the same round trip finds the personal page in either form.
QString canonical(const QString &address)
{
    return QUrl(address).toString(QUrl::FullyEncoded);
}

} // namespace

namespace Browsing {

int progressPosition(int progress, int progressMax)
{
    if (progress < 1 || progressMax < 2)
        return 1;
    // For example, progress 37 of 200 gives 18; widening to qint64 keeps progress * 100 from
    // overflowing int.
    return int(qint64(progress) * 100 / progressMax);
}

QStringList addressList(const QString &site)
{
    QStringList list{ site };
    for (const char *rid : { "4", "50", "8522", "4040", "42" })
        list << site + QStringLiteral("/rub?rid=") + QLatin1String(rid);
    return list;
}

QString shownAddress(const QString &address, const QString &login, const QString &password)
{
    if (password.isEmpty())
        return address;
    const QString stars(password.size(), u'*');
    const QString page = Addresses::personalPage(login, password);
    // The password's characters end the personal page, so only they are starred and whatever
    // follows the page is kept.
    if (address.startsWith(page))
        return page.chopped(password.size()) + stars + address.mid(page.size());

    const QString head = canonical(page.chopped(password.size()));
    const QString canonicalPage = canonical(page);
    const QString canonicalAddress = canonical(address);
    if (canonicalPage.startsWith(head) && canonicalAddress.startsWith(canonicalPage))
        return QUrl(head).toString() + stars + canonicalAddress.mid(canonicalPage.size());
    return address;
}

QString sentAddress(const QString &shown, const QString &login, const QString &password)
{
    if (password.isEmpty())
        return shown;
    const QString stars(password.size(), u'*');
    const QString head = Addresses::personalPage(login, QString());
    for (const QString &form : { head, QUrl(canonical(head)).toString() }) {
        // The raw form is tried first, then the decoded canonical form that shownAddress's second
        // branch puts before the stars.
        if (shown.startsWith(form + stars))
            return form + password + shown.mid(form.size() + stars.size());
    }
    return shown;
}

QString typedAddress(const QString &typed)
{
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty())
        return typed;
    const QUrl url = QUrl::fromUserInput(trimmed);
    return url.isValid() ? url.toString(QUrl::FullyEncoded) : typed;
}

} // namespace Browsing

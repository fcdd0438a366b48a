#pragma once

#include <QString>
#include <QStringList>

// The rules of the browser pane that need no widget.
namespace Browsing {

// The progress bar's position for a progress report: 1 while nothing is
// known (progress below 1 or maximum below 2), else the whole percentage.
int progressPosition(int progress, int progressMax);

// The address box's fixed entries, in order.
QStringList addressList(const QString &site);

// The member's personal page as the pane shows it: wherever an address starts
// with it, the password is replaced by one star per character. Any other
// address, and one with an empty password, is shown as it is.
QString shownAddress(const QString &address, const QString &login, const QString &password);

// The reverse, for an address the member sends from the address box: a shown
// personal page gets its password back.
QString sentAddress(const QString &shown, const QString &login, const QString &password);

// What a browser makes of an address typed into its address box: one without
// a scheme gets the web's ("vextori.example/page", "localhost:8080/x"). A
// blank text stays as it is; a text no address can be made of goes on as typed.
QString typedAddress(const QString &typed);

} // namespace Browsing

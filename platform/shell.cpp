#include "shell.h"

#include "catalogue.h"
#include "messages.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

namespace {
std::function<bool(const QString &)> &opener()
{
    static std::function<bool(const QString &)> o;
    return o;
}
} // namespace

namespace Shell {

bool open(const QString &address, const QString &shown)
{
    if (tryOpen(address))
        return true;
    // A desktop without xdg-open (or whatever opens the address) does nothing
    // visible at all; the address is named so it can be copied elsewhere.
    Messages::show(QApplication::activeWindow(), Messages::Icon::Warning,
                   QApplication::applicationDisplayName(),
                   Catalogue::text("NoProgramForAddress") + QStringLiteral("\n\n")
                           + (shown.isEmpty() ? address : shown));
    return false;
}

bool tryOpen(const QString &address)
{
    if (opener())
        return opener()(address);
    // Tolerant parsing encodes what a URL may not hold (blanks, letters beyond
    // ASCII) and keeps escapes already there, such as a mail body's "%0d";
    // nothing is trimmed, so a password ending in a blank keeps it.
    QUrl url(address, QUrl::TolerantMode);
    if (url.scheme().isEmpty())
        url = QUrl::fromUserInput(address); // a bare "www.host" as typed into a dialog
    return url.isValid() && QDesktopServices::openUrl(url);
}

void setOpener(std::function<void(const QString &)> o)
{
    if (!o) {
        opener() = nullptr;
        return;
    }
    opener() = [o = std::move(o)](const QString &address) {
        o(address);
        return true;
    };
}

void setAnsweringOpener(std::function<bool(const QString &)> o)
{
    opener() = std::move(o);
}

} // namespace Shell

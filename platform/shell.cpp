#include "shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
std::function<void(const QString &)> &opener()
{
    static std::function<void(const QString &)> o;
    return o;
}
} // namespace

namespace Shell {

void open(const QString &address)
{
    if (opener()) {
        opener()(address);
        return;
    }
    // The result is not ours to report: a failed open leaves everything as it was.
    QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

void setOpener(std::function<void(const QString &)> o)
{
    opener() = std::move(o);
}

} // namespace Shell

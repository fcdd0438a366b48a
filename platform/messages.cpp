#include "messages.h"

#include <QApplication>
#include <QMessageBox>

namespace {
Messages::Handler &handler()
{
    static Messages::Handler h;
    return h;
}
} // namespace

namespace Messages {

void show(QWidget *parent, Icon icon, const QString &caption, const QString &text)
{
    if (handler()) {
        handler()(icon, caption, text);
        return;
    }
    const auto boxIcon = icon == Icon::Information ? QMessageBox::Information
            : icon == Icon::Warning                ? QMessageBox::Warning
            : icon == Icon::Plain                  ? QMessageBox::NoIcon
                                                   : QMessageBox::Critical;
    // A box over a window not yet (or no longer) shown would sit where that
    // window would be, the screen's corner at start: such a box goes to the
    // middle of the screen.
    if (parent && !parent->window()->isVisible())
        parent = nullptr;
    QMessageBox box(boxIcon, caption, text, QMessageBox::Ok, parent);
    // Messages quote file names and texts from outside, never markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void error(QWidget *parent, const QString &text)
{
    show(parent, Icon::Critical, QApplication::applicationDisplayName(), text);
}

void setHandler(Handler h)
{
    handler() = std::move(h);
}

} // namespace Messages

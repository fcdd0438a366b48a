#include "messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {
Messages::Handler &handler()
{
    static Messages::Handler h;
    return h;
}

Messages::Chooser &chooser()
{
    static Messages::Chooser c;
    return c;
}

QMessageBox::Icon boxIcon(Messages::Icon icon)
{
    return icon == Messages::Icon::Information ? QMessageBox::Information
            : icon == Messages::Icon::Warning  ? QMessageBox::Warning
            : icon == Messages::Icon::Plain    ? QMessageBox::NoIcon
                                               : QMessageBox::Critical;
}
} // namespace

namespace Messages {

void show(QWidget *parent, Icon icon, const QString &caption, const QString &text)
{
    if (handler()) {
        handler()(icon, caption, text);
        return;
    }
    // A box over a window not yet (or no longer) shown would sit where that
    // window would be, the screen's corner at start: such a box goes to the
    // middle of the screen.
    if (parent && !parent->window()->isVisible())
        parent = nullptr;
    QMessageBox box(boxIcon(icon), caption, text, QMessageBox::Ok, parent);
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

int choose(QWidget *parent, Icon icon, const QString &caption, const QString &text,
           const QStringList &choices, int escape)
{
    if (chooser())
        return chooser()(text, choices);
    if (parent && !parent->window()->isVisible())
        parent = nullptr;
    QMessageBox box(boxIcon(icon), caption, text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QList<QPushButton *> buttons;
    for (const QString &choice : choices)
        buttons << box.addButton(choice, QMessageBox::ActionRole);
    if (!buttons.isEmpty())
        box.setDefaultButton(buttons.first());
    if (escape >= 0 && escape < buttons.size())
        box.setEscapeButton(buttons[escape]);
    box.exec();
    const int chosen = int(buttons.indexOf(static_cast<QPushButton *>(box.clickedButton())));
    return chosen >= 0 ? chosen : escape;
}

void setChooser(Chooser c)
{
    chooser() = std::move(c);
}

} // namespace Messages

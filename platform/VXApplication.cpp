/*
 * Wraps every event delivery in a handler that shows the exception's text over the active window.
 */
#include "VXApplication.h"

#include "messages.h"

#include <exception>

VXApplication::VXApplication(int &argc, char **argv) : QApplication(argc, argv) { }

bool VXApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        Messages::error(activeWindow(), QString::fromUtf8(e.what()));
    } catch (...) {
        Messages::error(activeWindow(), QStringLiteral("Unknown error"));
    }
    // An event whose handler threw is reported to Qt as not handled.
    return false;
}

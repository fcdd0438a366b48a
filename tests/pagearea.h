#pragma once

#include "WebBrowser.h"

#include <QTest>
#include <QWidget>

// What shows a browser's page: a child of the browser.
inline QWidget *pageArea(WebBrowser *browser)
{
    return browser->pageArea();
}

// The widget of a browser that takes the mouse: the innermost one in the
// page area.
inline QWidget *pageInput(WebBrowser *browser)
{
    QWidget *input = pageArea(browser);
    while (input && !input->findChildren<QWidget *>().isEmpty())
        input = input->findChildren<QWidget *>().constLast();
    return input;
}

// A page takes clicks only once it has been laid out, a moment after it has
// loaded: click again, a second apart, until the click has done its work.
template<typename Done> bool clickUntil(QWidget *input, const QPoint &at, Done done)
{
    for (int tries = 0; tries < 30; ++tries) {
        QTest::mouseClick(input, Qt::LeftButton, {}, at);
        if (QTest::qWaitFor(done, 1000))
            return true;
    }
    return false;
}

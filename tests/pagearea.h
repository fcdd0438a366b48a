#pragma once

#include "WebBrowser.h"

#include <QWidget>

// The window of its own that holds a browser's page area: what shows the page.
inline QWidget *pageArea(WebBrowser *browser)
{
    return browser->pageWindow();
}

// The widget of a browser that takes the mouse: the innermost one in the
// window of its own that holds the page area.
inline QWidget *pageInput(WebBrowser *browser)
{
    QWidget *input = pageArea(browser);
    while (input && !input->findChildren<QWidget *>().isEmpty())
        input = input->findChildren<QWidget *>().constLast();
    return input;
}

#pragma once

#include <QApplication>

// Shows the text of any exception a handler lets through and goes on, so a
// failing command never takes the program down.
class VXApplication : public QApplication
{
public:
    VXApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

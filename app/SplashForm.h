#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class TSplashF;
}

class TSplashF : public QWidget
{
    Q_OBJECT
public:
    explicit TSplashF(QWidget *parent = nullptr);
    ~TSplashF() override;

    // Sets the progress bar and repaints at once: the event loop is not running yet.
    void setProgress(int value);

private:
    std::unique_ptr<Ui::TSplashF> ui;
};

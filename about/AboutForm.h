#pragma once

#include "VXDialog.h"

#include <memory>

namespace Ui {
class TAboutF;
}

class LinkLabel;

// The about dialog: the program's name and version, the maker's links and
// the error report.
class TAboutF : public VXDialog
{
    Q_OBJECT
public:
    explicit TAboutF(QWidget *parent = nullptr);
    ~TAboutF() override;

public slots:
    void Label4Click();
    void Label9Click();
    void Label10Click();
    void Label11Click();
    void Label4MouseMove();
    void Label9MouseMove();
    void Label10MouseMove();
    void Label11MouseMove();
    void Label4MouseLeave();
    void Label9MouseLeave();
    void Label10MouseLeave();
    void Label11MouseLeave();
    void Button1Click();
    void Button2Click();

    void setVisible(bool visible) override;

private:
    std::unique_ptr<Ui::TAboutF> ui;
    bool m_laidOut = false;
};

#pragma once

#include "VXDialog.h"
#include "addresses.h"

#include <QPointer>

#include <memory>

namespace Ui {
class TOptionsF;
}

class Keyring;
class OptionsStore;
class QCheckBox;
class QComboBox;
class QLineEdit;
class WebBrowser;

// The options: login and password for the personal page, image download of
// the main window's browser, the start-up load, the language. Its controls
// are the only copy while the program runs: a change is in effect at once,
// whichever button closes the dialog, and the store is written once, when the
// dialog is destroyed.
class TOptionsF : public VXDialog
{
    Q_OBJECT
public:
    // `mainBrowser` is the browser whose image download CheckBox1 switches (may
    // be null); `keyring` replaces the desktop's keyring, for tests.
    explicit TOptionsF(WebBrowser *mainBrowser, QWidget *parent = nullptr,
                       Keyring *keyring = nullptr);
    ~TOptionsF() override;

    // Read by the rest of the program at the moment of use.
    Addresses::Account account() const;
    bool refreshBrowserAtStart() const;

    QLineEdit *Edit1() const; // login
    QLineEdit *Edit2() const; // password
    QCheckBox *CheckBox1() const; // the main window's browser downloads images
    QCheckBox *CheckBox2() const; // the browser's start-up load is left to run
    QComboBox *ComboBox1() const; // the language file in use

    // Writes the store; runs once, at the end (the destructor runs it if nobody did).
    void FormDestroy();

public slots:
    void FormShow();
    void Button1Click();
    void Button2Click();
    void CheckBox1Click();
    void ComboBox1Change();
    void LabelEmailClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    // Fills the language list from the language folder; false, with a message, when it is missing.
    bool listLanguages();

    std::unique_ptr<Ui::TOptionsF> ui;
    std::unique_ptr<OptionsStore> m_store;
    QPointer<WebBrowser> m_mainBrowser;
    bool m_destroyed = false;
};

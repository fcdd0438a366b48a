#pragma once

#include "addresses.h"
#include "icons.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace Ui {
class BrowserPane;
}

class QComboBox;
class QFrame;
class QProgressBar;
class WebBrowser;

// The browser tab of the main window: the toolbar with the address box and the
// progress bar, the page area, and the header that shows the address of the
// last navigation begun.
class BrowserPane : public QWidget
{
    Q_OBJECT
public:
    explicit BrowserPane(QWidget *parent = nullptr);
    ~BrowserPane() override;

    using Account = Addresses::Account;
    // The options dialog holds these; the pane reads them at the moment of use.
    void setAccountSource(std::function<Account()> source);
    void setRefreshAtStartSource(std::function<bool()> source);

    WebBrowser *browser() const;

    // The pictures of the pane's toolbar; scripts/update-icons.sh reads the names here too.
    static const std::vector<Icons::Entry> &iconTable();

    // The main window's show handler: the start-up load goes on only when the
    // option asks for it; otherwise it is dropped before the engine starts.
    void FormShow();

public slots:
    void ToolButton19Click();
    void ToolButton21Click();
    void ToolButton4Click();
    void ToolButton5Click();
    void ToolButton1Click();
    void ToolButton6Click();
    void IEAddress1Select();
    void IEAddress1KeyDown(int key);
    void WebBrowser1BeforeNavigate2(const QString &address);
    void WebBrowser1ProgressChange(int progress, int progressMax);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setUpToolBar();
    void go();
    QList<Account> accountsShown() const;

    std::unique_ptr<Ui::BrowserPane> ui;
    QComboBox *m_address = nullptr;
    QFrame *m_splitter = nullptr;
    QProgressBar *m_progressBar = nullptr;
    std::function<Account()> m_account;
    std::function<bool()> m_refreshAtStart;
    Account m_lastPersonal;
};

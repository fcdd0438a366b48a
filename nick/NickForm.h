#pragma once

#include "VXDialog.h"
#include "nick.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace Ui {
class TNickF;
}

// The nick builder: a modeless dialog that composes a coloured nick part by
// part, shows it rendered, and copies the nick string. Closing only hides it,
// so the parts last for the whole run.
class TNickF : public VXDialog
{
    Q_OBJECT
public:
    explicit TNickF(QWidget *parent = nullptr);
    ~TNickF() override;

    // The parts' colours, one line per entry of Memo1.
    QStringList MemoText() const { return m_memoText; }
    QStringList MemoBg() const { return m_memoBg; }
    // The preview page as last built.
    QStringList MemoTemp() const { return m_memoTemp; }
    QList<Nick::Part> parts() const;

    // Rebuilds the string, the preview text and the preview page; false when
    // the page could not be written (the user has been told).
    bool refreshNick();

    // How the preview page is loaded; tests record addresses here instead of
    // starting the browser engine. Empty restores the preview browser.
    void setPreviewNavigator(std::function<void(const QString &address)> navigate);

public slots:
    void Memo1Click();
    void Edit1Change();
    void ColorTextChange();
    void ColorBgChange();
    void ColorWBChange();
    void Button5Click();
    void Button4Click();
    void Button3Click();
    void Button6Click();
    void Button2Click();
    void Button1Click();
    void EditPreviewChange();
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    int selectedPart() const;
    void selectPart(int row);
    void loadPart(int row);
    void exchange(int row, int other);

    std::unique_ptr<Ui::TNickF> ui;
    QStringList m_memoText;
    QStringList m_memoBg;
    QStringList m_memoTemp;
    QString m_browserBackground; // empty until one is chosen
    std::function<void(const QString &)> m_navigate;
    bool m_selectingFromCode = false;
    bool m_placed = false;
};

#pragma once

#include "TagDialog.h"

#include <memory>

namespace Ui {
class TFormatF;
}

// The line-format dialog: ^alignment:#background:#textcolour^text, no caret after the text.
// Until a colour is accepted its value is the word "white" or "black".
class TFormatF : public TagDialog
{
    Q_OBJECT
public:
    explicit TFormatF(ReplaceSelection target, QWidget *parent = nullptr);
    ~TFormatF() override;

    QString alignment() const { return m_alignment; }
    QString background() const { return m_background; }
    QString textColor() const { return m_textColor; }

public slots:
    void sComboBox1Change(int index);
    void sColorSelect1Change();
    void sColorSelect2Change();
    void sButton2Click();

protected:
    void setSelectionField(const QString &selection) override;

private:
    void FormCreate();

    std::unique_ptr<Ui::TFormatF> ui;
    QString m_alignment;
    QString m_background;
    QString m_textColor;
};

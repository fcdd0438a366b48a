#pragma once

#include "TagDialog.h"

#include <memory>

namespace Ui {
class TRunLineF;
}

// The running-line dialog: ^run:type:background:direction:duration:textcolour^text^.
class TRunLineF : public TagDialog
{
    Q_OBJECT
public:
    explicit TRunLineF(ReplaceSelection target, QWidget *parent = nullptr);
    ~TRunLineF() override;

    // The HTML colour codes of the two buttons, as last brought up to date.
    QString textColorCode() const { return m_textCode; }
    QString backgroundCode() const { return m_backgroundCode; }

public slots:
    void Button1Click();

protected:
    void setSelectionField(const QString &selection) override;

private:
    // Brought up to date when a colour changes and right before the tag is
    // built, so a system colour is taken at its current RGB.
    void updateCodes();

    std::unique_ptr<Ui::TRunLineF> ui;
    QString m_textCode = QStringLiteral("000000");
    QString m_backgroundCode = QStringLiteral("FFFFFF");
};

#pragma once

#include "VXDialog.h"

class TMemo;
class WebLabel;

// What every tag dialog shares: created once, it keeps its fields between
// uses; opening it puts the page editor's selection into one field; OK puts
// exactly one tag into the page editor and closes it; Cancel and the close
// box insert nothing; Esc does nothing.
class TagDialog : public VXDialog
{
    Q_OBJECT
public:
    TagDialog(TMemo *target, QWidget *parent);

    // Fills the dialog's selection field and shows the dialog modally.
    int open(const QString &selection);

protected:
    virtual void setSelectionField(const QString &selection) = 0;
    void setHelp(WebLabel *label, const QString &pathAndQuery);
    void insertTag(const QString &tag);

private:
    TMemo *m_target;
};

#pragma once

#include "VXDialog.h"

#include <functional>

class QAbstractButton;
class WebLabel;

// The page editor's replace-selection operation: all a tag dialog needs of the page.
using ReplaceSelection = std::function<void(const QString &text)>;

// What every tag dialog shares: created once, it keeps its fields between
// uses; opening it puts the page editor's selection into one field; OK puts
// exactly one tag into the page editor and closes it; Cancel and the close
// box insert nothing, and so does Esc.
class TagDialog : public VXDialog
{
    Q_OBJECT
public:
    TagDialog(ReplaceSelection target, QWidget *parent);

    // Fills the dialog's selection field and shows the dialog modally, returning when it closes.
    int execWith(const QString &selection);

protected:
    virtual void setSelectionField(const QString &selection) = 0;
    void setHelp(WebLabel *label, const QString &pathAndQuery);
    // The "Отмена" button (Button2Click, in the line-format dialog sButton1Click):
    // closes the dialog and inserts nothing.
    void setCancelButton(QAbstractButton *button);
    void insertTag(const QString &tag);

private:
    ReplaceSelection m_target;
};

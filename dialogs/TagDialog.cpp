#include "TagDialog.h"

#include "Memo.h"
#include "WebLabel.h"
#include "addresses.h"

TagDialog::TagDialog(TMemo *target, QWidget *parent) : VXDialog(parent), m_target(target)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

int TagDialog::open(const QString &selection)
{
    setSelectionField(selection);
    return exec();
}

void TagDialog::setHelp(WebLabel *label, const QString &pathAndQuery)
{
    label->setAddress(Addresses::site() + pathAndQuery);
}

void TagDialog::insertTag(const QString &tag)
{
    m_target->replaceSelection(tag);
    accept();
}

/*
 * Holds the replace-selection operation that every tag dialog shares. execWith fills the selection
 * field before exec, and insertTag hands the tag to the operation before accept closes the dialog.
 */
#include "TagDialog.h"

#include "WebLabel.h"
#include "addresses.h"

#include <QAbstractButton>

TagDialog::TagDialog(ReplaceSelection target, QWidget *parent)
    : VXDialog(parent), m_target(std::move(target))
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setCentredOnScreen(true);
    setFixedBorder(true);
}

int TagDialog::execWith(const QString &selection)
{
    setSelectionField(selection);
    return exec();
}

void TagDialog::setHelp(WebLabel *label, const QString &pathAndQuery)
{
    label->setAddress(Addresses::site() + pathAndQuery);
}

void TagDialog::setCancelButton(QAbstractButton *button)
{
    connect(button, &QAbstractButton::clicked, this, &QDialog::reject);
}

void TagDialog::insertTag(const QString &tag)
{
    // An empty operation inserts nothing, yet the dialog still closes as accepted.
    if (m_target)
        m_target(tag);
    accept();
}

/*
 * Builds one open dialog and one save dialog, each only when first asked for and kept as a child
 * of the window. ask runs the right one modally and returns its first selected file.
 */
#include "PageFileDialogs.h"

#include "pagefile.h"

#include <QFileDialog>

PageFileDialogs::PageFileDialogs(QWidget *window) : QObject(window), m_window(window) { }

std::optional<QString> PageFileDialogs::ask(bool save)
{
    QFileDialog *d = dialog(save);
    // A rejected dialog and one with no selection both give nothing.
    if (d->exec() != QDialog::Accepted || d->selectedFiles().isEmpty())
        return std::nullopt;
    return d->selectedFiles().constFirst();
}

QFileDialog *PageFileDialogs::dialog(bool save)
{
    // A reference to the member pointer, so the new dialog is stored in m_open or m_save.
    QFileDialog *&dialog = save ? m_save : m_open;
    if (!dialog) {
        dialog = new QFileDialog(m_window);
        dialog->setObjectName(save ? QStringLiteral("SaveDialog1") : QStringLiteral("OpenDialog1"));
        dialog->setOption(QFileDialog::HideNameFilterDetails);
        // The page filter is one string whose entries are split at ";;", and each entry becomes
        // its own name filter.
        dialog->setNameFilters(PageFile::filter().split(QStringLiteral(";;")));
        dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::AnyFile);
        // The dialog asks nothing before overwriting a file.
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
        if (save)
            dialog->setDefaultSuffix(PageFile::defaultSuffix());
    }
    return dialog;
}

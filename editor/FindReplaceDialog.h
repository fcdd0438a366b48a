#pragma once

#include "search.h"

#include <QDialog>

#include <memory>

namespace Ui {
class FindReplaceDialog;
}

class QPlainTextEdit;

// The modeless find or replace dialog bound to one editor: a found occurrence
// is selected there; one that is not found is reported.
class FindReplaceDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Find, Replace };

    FindReplaceDialog(Mode mode, QPlainTextEdit *editor, QWidget *parent = nullptr);
    ~FindReplaceDialog() override;

    void setFindText(const QString &text);
    QString findText() const;
    void setReplaceText(const QString &text);
    Search::Options options() const;

    // Shows the dialog, or brings it to the front, with the search text ready to type over.
    void execute();

    // Where a dialog whose frame covers a match goes so the match shows: below it
    // or, where the screen has no room there, above; unmoved when nothing is covered.
    static QPoint placeAside(const QRect &frame, const QRect &match, const QRect &screen);

public slots:
    bool findNext();
    void replace();
    void replaceAll();

protected:
    void changeEvent(QEvent *event) override;

private:
    // Every caption from the catalogue, in the interface language.
    void retranslate();
    QString title() const;
    void notFound();
    void uncover();

    std::unique_ptr<Ui::FindReplaceDialog> ui;
    Mode m_mode;
    QPlainTextEdit *m_editor;
};

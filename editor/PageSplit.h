#pragma once

#include <QObject>
#include <QString>

class QPlainTextEdit;

// Breaking the page editor's selection, or the whole page, into lines after
// each line break tag, and the offer to do so after a paste that looks like a
// page taken back from the site.
class PageSplit : public QObject
{
    Q_OBJECT
public:
    explicit PageSplit(QPlainTextEdit *editor, QObject *parent = nullptr);

    // Breaks the selection, or the whole page with the caret kept at its place
    // in the ready text; false when there was nothing to break (or the page is
    // read-only).
    bool split();

    // True the first time a pasted text is worth the offer; once a run.
    bool offerAfterPaste(const QString &pasted);

private:
    QPlainTextEdit *m_editor;
    bool m_offered = false;
};

#pragma once

#include <QObject>
#include <QString>

#include <optional>

class QFileDialog;
class QWidget;

// The file dialogs that ask where a page is opened from or saved to; each is
// made once, so it opens again in the folder it was last left in.
class PageFileDialogs : public QObject
{
    Q_OBJECT
public:
    explicit PageFileDialogs(QWidget *window);

    // The file chosen; nothing on Cancel.
    std::optional<QString> askOpen() { return ask(false); }
    std::optional<QString> askSave() { return ask(true); }

private:
    std::optional<QString> ask(bool save);
    QFileDialog *dialog(bool save);

    QWidget *m_window;
    QFileDialog *m_open = nullptr;
    QFileDialog *m_save = nullptr;
};

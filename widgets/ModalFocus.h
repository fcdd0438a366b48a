#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

// After a modal dialog closes, the keys go where they went before it opened:
// completion lists the dialog left open are closed (an open one takes every
// key, the file dialogs' name completion among them), and the widget that had
// the focus gets it back. Watches the whole application once installed.
class ModalFocus : public QObject
{
    Q_OBJECT
public:
    explicit ModalFocus(QObject *parent = nullptr);

    static void install(QObject *owner); // on the application, for as long as owner lives

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Opened
    {
        QPointer<QWidget> dialog;
        QPointer<QWidget> focusBefore;
    };
    QList<Opened> m_open; // innermost last
};

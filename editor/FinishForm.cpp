#include "FinishForm.h"

#include "ui_FinishForm.h"

#include "formfont.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>

TFinishF::TFinishF(QWidget *parent) : VXDialog(parent), ui(new Ui::TFinishF)
{
    setFont(FormFont::font(8));
    ui->setupUi(this);
    setFixedSize(sizeHint().expandedTo(QSize(351, 112)));
    setCentredOnScreen(true);
    ui->Edit1->installEventFilter(this);
    connect(ui->Button1, &QPushButton::clicked, this, &TFinishF::Button1Click);
}

TFinishF::~TFinishF() = default;

LongLineEdit *TFinishF::Edit1() const
{
    return ui->Edit1;
}

int TFinishF::showReadyText(const QString &text)
{
    ui->Edit1->clear();
    ui->Edit1->setText(text);
    ui->Edit1->setFocus();
    ui->Edit1->selectAll();
    return exec();
}

void TFinishF::Button1Click()
{
    ui->Edit1->selectAll();
    // Copying an empty selection leaves the clipboard as it was.
    ui->Edit1->copy();
    accept();
}

void TFinishF::Edit1Click()
{
    if (m_clickedWithoutFocus)
        ui->Edit1->selectAll();
    m_clickedWithoutFocus = false;
}

bool TFinishF::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->Edit1) {
        // The click gives the field its focus before the field sees the press.
        if (event->type() == QEvent::FocusIn)
            m_clickedWithoutFocus = static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason;
        else if (event->type() == QEvent::MouseButtonRelease)
            // After the field's own release handling, which clears a selection it was pressed in.
            QMetaObject::invokeMethod(this, &TFinishF::Edit1Click, Qt::QueuedConnection);
    }
    return VXDialog::eventFilter(watched, event);
}

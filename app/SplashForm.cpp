#include "SplashForm.h"

#include "ui_SplashForm.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QScreen>

TSplashF::TSplashF(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), ui(new Ui::TSplashF)
{
    ui->setupUi(this);
    // Colours by palette rather than a style sheet, which would put every
    // paint of the bar through the style sheet engine while the program starts.
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(92, 135, 205));
    setPalette(background);
    setAutoFillBackground(true);
    for (QLabel *title : { ui->Label1, ui->Label4 }) {
        QPalette dark = title->palette();
        dark.setColor(QPalette::WindowText, QColor(65, 65, 65));
        title->setPalette(dark);
    }
    setFixedSize(278, 168);
    auto shadow = new QGraphicsDropShadowEffect(ui->Label4);
    shadow->setColor(Qt::gray);
    shadow->setBlurRadius(4);
    shadow->setOffset(1, 1);
    ui->Label4->setGraphicsEffect(shadow);
    ui->Gauge1->installEventFilter(this);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

TSplashF::~TSplashF() = default;

void TSplashF::setProgress(int value)
{
    // Only the bar changes, so only the bar is painted, and once: the bar
    // repaints itself at once when the step shows, and is made to when it did not.
    m_barPainted = false;
    ui->Gauge1->setValue(value);
    if (!m_barPainted)
        ui->Gauge1->repaint();
}

bool TSplashF::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->Gauge1 && event->type() == QEvent::Paint)
        m_barPainted = true;
    return QWidget::eventFilter(watched, event);
}

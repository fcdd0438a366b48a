#include "SplashForm.h"

#include "ui_SplashForm.h"

#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QScreen>

TSplashF::TSplashF(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), ui(new Ui::TSplashF)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    setFixedSize(278, 168);
    auto shadow = new QGraphicsDropShadowEffect(ui->Label4);
    shadow->setColor(Qt::gray);
    shadow->setBlurRadius(4);
    shadow->setOffset(1, 1);
    ui->Label4->setGraphicsEffect(shadow);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

TSplashF::~TSplashF() = default;

void TSplashF::setProgress(int value)
{
    ui->Gauge1->setValue(value);
    repaint();
}

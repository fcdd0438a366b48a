#include "SplashForm.h"

#include "ui_SplashForm.h"

#include "formfont.h"

#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QScreen>

TSplashF::TSplashF(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), ui(new Ui::TSplashF)
{
    setFont(FormFont::font());
    ui->setupUi(this);
    ui->Label1->setFont(FormFont::font(14, true));
    ui->Label4->setFont(FormFont::font(16, true));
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
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

TSplashF::~TSplashF() = default;

void TSplashF::setProgress(int value)
{
    ui->Gauge1->setValue(value);
    // Only the bar changes; the shadowed title need not be blurred again each step.
    ui->Gauge1->repaint();
}

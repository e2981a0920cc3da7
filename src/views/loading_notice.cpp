/*
 * Shows a small frameless notice in the middle of the primary screen and closes it by a timer that
 * starts on construction, not on first display.
 */
#include "loading_notice.h"

#include "platform/fonts.h"
#include "platform/twips.h"

#include <QGuiApplication>
#include <QScreen>

using platform::twipsToPixels;

D8加载::D8加载(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint)
{
    // The close() in Timer1_Timer therefore deletes the object: create it with new, and do not use
    // a pointer to it afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("background-color: #404040;"));
    setFixedSize(twipsToPixels(5700), twipsToPixels(960));

    Label1 = new QLabel(QStringLiteral("正在加载您的课表,请稍候..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(platform::uiFont(QStringLiteral("微软雅黑"), 15.75));
    Label1->setStyleSheet(QStringLiteral("color: #FFFFFF;"));
    // Room for the whole text in the fallback fonts, which run wider than the designed one.
    Label1->setGeometry(twipsToPixels(960), twipsToPixels(280), twipsToPixels(3900), twipsToPixels(420));

    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    Form_Load();
}

void D8加载::Form_Load()
{
    Timer1.setInterval(2000);
    QObject::connect(&Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    Timer1.start();
}

void D8加载::Timer1_Timer()
{
    // A QTimer repeats until stopped, so without this it could fire again before the deferred
    // deletion.
    Timer1.stop();
    close();
}

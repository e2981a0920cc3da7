/*
 * Builds a pop-up from a coloured window, a white panel and four highlight bars under four labels,
 * and turns clicks into window calls. Clicks on the panel and labels arrive through eventFilter,
 * those on the rim through the window's own mouse handlers, and both act on the release of the
 * left button. Highlighting takes another path: a 10 ms timer reads the cursor and shows or hides
 * the bars. A chosen entry opens its window or page and then closes the pop-up, except when the
 * update check reports a newer version.
 */
#include "popup_menu.h"

#include "controls/image/png_control.h"
#include "datastore/window_utils/window_utils.h"
#include "platform/fonts.h"
#include "platform/widgets/window_registry.h"
#include "shell/chrome/framed_window.h"
#include "shell/common/main_window_link.h"
#include "shell/common/site_address.h"
#include "shell/common/twips_place.h"
#include "shell/main_window/main_window.h"
#include "shell/resources/pictures.h"

#include <QMouseEvent>

D其他::D其他(QWidget *owner) : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint)
{
    shell::loadPictures();
    setFont(platform::uiFont(QStringLiteral("宋体"), 9));
    shell::twips::setPlace(this, QRect(0, 0, 1920, 2310));
    chrome::fillBackground(this, 0x808080);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    chrome::fillBackground(Picture1, 0xFFFFFF);
    // Leaves a rim of 120 twips at the left and top, 105 at the right (1920 - 120 - 1695) and 90
    // at the bottom, where the window's own colour shows as a frame.
    shell::twips::setPlace(Picture1, QRect(120, 120, 1695, 2100));
    Picture1->installEventFilter(this);

    // The bars lie under the labels; a click on a bar beside its label is a click on
    // the panel.
    const std::array<const char *, 4> captions = {"意见反馈", "排课设置", "在线升级", "排课说明"};
    std::array<png *, 4> bars{};
    std::array<QLabel *, 4> labels{};
    for (int i = 0; i < 4; ++i) {
        bars[i] = new png(Picture1);
        bars[i]->setObjectName(QStringLiteral("png%1").arg(i + 1));
        bars[i]->LoadPicture_Resource(QStringLiteral("menu_bar.png"), QStringLiteral("shell"));
        // Bars are 435 high at steps of 480, so no two overlap. The second runs from 600 to 1035
        // and holds its label, at 720 to 900.
        shell::twips::setPlace(bars[i], QRect(-120, 120 + 480 * i, 2385, 435));
        bars[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        bars[i]->setVisible(false);
    }
    for (int i = 0; i < 4; ++i) {
        labels[i] = new QLabel(QString::fromUtf8(captions[i]), Picture1);
        labels[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        labels[i]->setCursor(Qt::PointingHandCursor);
        shell::twips::setPlace(labels[i], QRect(480, 240 + 480 * i, 720, 180));
        labels[i]->installEventFilter(this);
    }
    std::tie(png1, png2, png3, png4) = std::tuple(bars[0], bars[1], bars[2], bars[3]);
    std::tie(Label1, Label2, Label3, Label4) = std::tuple(labels[0], labels[1], labels[2], labels[3]);

    Timer1 = new QTimer(this);
    Timer1->setInterval(10);
    QObject::connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

    Form_Load();
}

void D其他::Form_Load()
{
    // Without a skin colour the grey from the constructor stays.
    if (auto colour = chrome::skinFrameColour(chrome::skinColourFile()))
        chrome::fillBackground(this, *colour);
    Timer1->start();
}

void D其他::openOwnedByMainWindow(const QString &name) { Windows::show(name, shell::mainWindow()); }

void D其他::Label1_Click()
{
    openOwnedByMainWindow(QStringLiteral("D5在线交流"));
    close();
}

void D其他::Label2_Click()
{
    openOwnedByMainWindow(QStringLiteral("D3设置"));
    close();
}

void D其他::Label3_Click()
{
    // The cast gives null when the main window is absent or of another class; the check is then
    // skipped and the upgrade window opens.
    auto *main = dynamic_cast<主界面 *>(shell::mainWindow());
    const bool newer = main && shell::checkForUpdate(*main);
    if (newer)
        return; // the question has been answered; the pop-up stays until clicked
    openOwnedByMainWindow(QStringLiteral("升级"));
    close();
}

void D其他::Label4_Click()
{
    shell::site::openPage(QStringLiteral("/lvmo/help.htm"), QStringLiteral("帮助"));
    close();
}

void D其他::Picture1_Click() { close(); }
void D其他::Form_Click() { close(); }

void D其他::Timer1_Timer()
{
    const 移动窗体::PointAPI cursor = 移动窗体::ReadCursorPos();
    updateHover(QPoint(cursor.x, cursor.y));
}

void D其他::updateHover(const QPoint &cursor)
{
    // The bars are transparent to the mouse and get no enter or leave events, hence the test by
    // position.
    for (png *bar : {png1, png2, png3, png4})
        bar->setVisible(shell::twips::underCursor(bar, cursor));
}

bool D其他::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress)
        return true; // the release then comes to the same control
    if (event->type() != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    auto *me = static_cast<QMouseEvent *>(event);
    auto *w = static_cast<QWidget *>(watched);
    // A release outside the pressed control cancels the click. It is still swallowed, so that a
    // label's release does not pass on to Picture1 and close the pop-up.
    if (me->button() != Qt::LeftButton || !w->rect().contains(me->position().toPoint()))
        return true;
    if (watched == Label1) Label1_Click();
    else if (watched == Label2) Label2_Click();
    else if (watched == Label3) Label3_Click();
    else if (watched == Label4) Label4_Click();
    else if (watched == Picture1) Picture1_Click();
    return true;
}

void D其他::mousePressEvent(QMouseEvent *event) { event->accept(); }

void D其他::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Form_Click();
}

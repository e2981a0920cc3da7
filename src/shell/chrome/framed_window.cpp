/*
 * Gives frameless windows a title strip, a close mark, an optional white panel and dragging by
 * mouse. The constructor builds the parts, then colours them from the skin or the design colours
 * and lays them out; a resize lays them out again. Mouse events on the strip and the mark come
 * through the event filter, those on the bare background through the window's own handlers, and
 * both share dragging_ and dragOffset_. The closable_ flag is checked on the mark's path and again
 * in closeEvent.
 */
#include "framed_window.h"

#include "platform/acting_window.h"
#include "platform/fonts.h"
#include "platform/twips.h"
#include "platform/widgets/colors.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QWindow>
#include <cmath>

namespace chrome {

// A difference of 300.5 becomes 300 and gives 150, while 301.5 becomes 302 and gives 151. A panel
// 3 twips wider than its window gives -1, not -2.
int centredPanelLeft(double windowWidthTwips, double panelWidthTwips)
{
    // Halves go to the even number, then the division truncates toward zero.
    const long long rounded = std::llrint(windowWidthTwips - panelWidthTwips);
    return static_cast<int>(rounded / 2);
}

namespace {

void fillWith(QWidget *w, const QColor &colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    // Without this a plain child widget would not paint the palette colour set above.
    w->setAutoFillBackground(true);
}

} // namespace

void fillBackground(QWidget *w, std::uint32_t colour) { fillWith(w, platform::fromColorRef(colour)); }

void setCloseMarkLook(QLabel *mark, bool hot)
{
    // When not hot the mark paints no background, so the strip's colour shows through whatever the
    // skin.
    mark->setAutoFillBackground(hot);
    mark->setStyleSheet(hot ? QStringLiteral("color: #FFFFFF; background-color: #FF0000;")
                            : QStringLiteral("color: #FF0000; background: transparent;"));
}

FramedWindow::FramedWindow(const FrameOptions &options, QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint), options_(options), frameColour_(options.designColour),
      backgroundColour_(options.designBackground.value_or(options.designColour))
{
    using platform::twipsToPixels;
    platform::trackActingWindow();
    setWindowTitle(options.title);
    setFont(platform::uiFont(QStringLiteral("宋体"), 9));
    resize(twipsToPixels(options.widthTwips), twipsToPixels(options.heightTwips));

    L1 = new QWidget(this);
    L1->setObjectName(QStringLiteral("L1"));
    // Moves must arrive with no button held as well, since a move over the strip is what turns the
    // close mark back to normal.
    L1->setMouseTracking(true);
    L1->installEventFilter(this);

    L2 = new QLabel(options.title, L1);
    L2->setObjectName(QStringLiteral("L2"));
    L2->setStyleSheet(QStringLiteral("color: white;"));
    L2->setFont(platform::uiFont(QStringLiteral("宋体"), 10.5, true));
    // The title text is part of the strip: a press on it drags the window.
    L2->setAttribute(Qt::WA_TransparentForMouseEvents);

    L5 = new QLabel(QStringLiteral("×"), L1);
    L5->setObjectName(QStringLiteral("L5"));
    L5->setAlignment(Qt::AlignCenter);
    L5->setMouseTracking(true);
    L5->setCursor(Qt::PointingHandCursor);
    L5->setFont(platform::uiFont(QStringLiteral("宋体"), 14, true));
    L5->installEventFilter(this);
    setCloseMarkHot(false);

    if (options.hasPanel) {
        P1 = new QWidget(this);
        P1->setObjectName(QStringLiteral("P1"));
        fillWith(P1, Qt::white);
        // A window 5610 twips wide that gives no panel width gets 5610 - 240 = 5370, a margin of
        // 120 on each side.
        const int panelWidth = options.panelWidthTwips > 0 ? options.panelWidthTwips : options.widthTwips - 2 * 120;
        // The top gap is 60 and the height gives up 180, which leaves 120 under the panel.
        P1->setGeometry(twipsToPixels(120), twipsToPixels(options.titleHeightTwips + 60), twipsToPixels(panelWidth),
                        twipsToPixels(options.heightTwips - options.titleHeightTwips - 180));
    }

    // Both calls use L1, and the layout uses L2 and L5 too, so they follow the building of the
    // parts. The layout is called directly because a hidden widget gets its resize event only when
    // it is shown.
    applySkinColour();
    layoutFrame();
}

void FramedWindow::setFrameColour(std::uint32_t colour) { setFrameColours(colour, colour); }

// Only the strip and the window itself are recoloured; P1 keeps its white.
void FramedWindow::setFrameColours(std::uint32_t strip, std::uint32_t background)
{
    frameColour_ = strip;
    backgroundColour_ = background;
    fillWith(L1, platform::fromColorRef(strip));
    fillWith(this, platform::fromColorRef(background));
}

void FramedWindow::applySkinColour()
{
    // A skin gives one colour for strip and background alike. Without one the design colours
    // return, the background falling back to the strip's colour if it has none of its own.
    if (const auto skin = skinFrameColour(skinColourFile(), options_.skinLines))
        setFrameColour(*skin);
    else
        setFrameColours(options_.designColour, options_.designBackground.value_or(options_.designColour));
}

void FramedWindow::layoutFrame()
{
    const int titleHeight = platform::twipsToPixels(options_.titleHeightTwips);
    L1->setGeometry(0, 0, width(), titleHeight);
    L2->setGeometry(platform::twipsToPixels(120), 0, width() / 2, titleHeight);
    // The mark is a square as high as the strip, held to the right edge at any window width.
    L5->setGeometry(width() - titleHeight, 0, titleHeight, titleHeight);
    // Only the left edge moves; the panel's size and top stay as the constructor set them. P1 is
    // null in windows made without a panel.
    if (P1 && options_.centrePanel) {
        const int left = centredPanelLeft(platform::pixelsToTwips(width()), platform::pixelsToTwips(P1->width()));
        P1->move(platform::twipsToPixels(left), P1->y());
    }
}

void FramedWindow::setCloseMarkHot(bool hot)
{
    closeHot_ = hot;
    setCloseMarkLook(L5, hot);
}

void FramedWindow::beginDrag(const QPoint &globalPos)
{
    dragging_ = true;
    // The distance from the window's corner to the pointer; taking it off later positions keeps
    // the same point of the window under the mouse.
    dragOffset_ = globalPos - frameGeometry().topLeft();
    // Let the window manager move the window where it can; otherwise follow the mouse.
    if (windowHandle() && windowHandle()->startSystemMove())
        dragging_ = false;
}

// Calls onCloseMark only once the window has really gone; a close() from elsewhere does not pass
// through here.
void FramedWindow::closeByMark()
{
    // A window may keep itself open, e.g. to save edits; while it asks about an earlier
    // close, Qt reports a further one as done though the window stays.
    if (!closable_ || !close() || isVisible())
        return;
    onCloseMark();
}

bool FramedWindow::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    // Presses and moves over the close mark stop there: the strip under it would
    // otherwise drag the window or reset the close mark.
    if (watched == L5) {
        if (type == QEvent::MouseMove) {
            setCloseMarkHot(true);
            return true;
        }
        if (type == QEvent::MouseButtonPress)
            return true;
        if (type == QEvent::MouseButtonRelease) {
            auto *me = static_cast<QMouseEvent *>(event);
            // The close happens on release inside the mark, so a press can still be called off by
            // moving away before letting go.
            if (me->button() == Qt::LeftButton && L5->rect().contains(me->position().toPoint()))
                closeByMark();
            return true;
        }
    }
    if (watched == L1) {
        auto *me = static_cast<QMouseEvent *>(event);
        switch (type) {
        case QEvent::MouseButtonPress:
            beginDrag(me->globalPosition().toPoint());
            return true;
        case QEvent::MouseMove:
            setCloseMarkHot(false);
            // With tracking on, moves come without a press too; dragging_ is set only between a
            // press and its release, and not while the system moves the window.
            if (dragging_)
                move(me->globalPosition().toPoint() - dragOffset_);
            return true;
        case QEvent::MouseButtonRelease:
            dragging_ = false;
            return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FramedWindow::mousePressEvent(QMouseEvent *event)
{
    // Presses that no control took arrive here from the content panel and its labels
    // too: only the bare window background drags.
    if (childAt(event->position().toPoint()))
        return;
    beginDrag(event->globalPosition().toPoint());
}

void FramedWindow::mouseMoveEvent(QMouseEvent *event)
{
    // Carries on a drag begun on the bare background when the system did not take over the move.
    if (dragging_)
        move(event->globalPosition().toPoint() - dragOffset_);
}

void FramedWindow::mouseReleaseEvent(QMouseEvent *) { dragging_ = false; }

void FramedWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutFrame();
}

void FramedWindow::closeEvent(QCloseEvent *event)
{
    // Refuses closes that do not come from the mark as well, such as one from the keyboard or a
    // call of close().
    if (!closable_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace chrome

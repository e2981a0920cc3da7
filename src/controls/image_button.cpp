/*
 * Draws the button into an off-screen image and answers the mouse with signals and a change of
 * look. Setters, mouse handlers and the cursor poll draw through DrawState, which paints into
 * surface_ and schedules a repaint; paintEvent then only copies that image to the widget.
 * resizeEvent has to create surface_ first, since drawing is skipped until its size matches the
 * widget's. hover_ links the mouse handlers and the timer: the first move inside sets it and
 * starts the polling, and the timer clears it once the cursor has left.
 */
#include "image_button.h"

#include "platform/fonts.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

// The resource lives in a static library: pull it in by name, outside any namespace.
static void loadCommandFaces() { Q_INIT_RESOURCE(command_faces); }

namespace {

const QString kInit = QStringLiteral("InitStytle");
const QString kOnto = QStringLiteral("OntoStyle");
const QString kDown = QStringLiteral("DownStyle");

const QString kCaption = QStringLiteral("Caption");
const QString kFont = QStringLiteral("Font");
const QString kForeColor = QStringLiteral("ForeColor");
const QString kBackImage = QStringLiteral("BackImage");

constexpr int kCell = 16;

int buttonBits(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

int shiftBits(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

QFont defaultFont() { return platform::uiFont(); }

} // namespace

Command::Command(QWidget *parent) : QWidget(parent), font_(defaultFont())
{
    // The resource has to be registered before the picture is read from it, or pic_ would stay
    // null.
    loadCommandFaces();
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves must arrive with no button held, or hovering would go unnoticed.
    setMouseTracking(true);
    pic_ = QImage(QStringLiteral(":/controls/command_faces.png"));
    Timer1.setInterval(100);
    connect(&Timer1, &QTimer::timeout, this, &Command::Timer1_Timer);
    CreateCaptionFont(font_);
}

void Command::SetCaption(const QString &vNewStr)
{
    caption_ = vNewStr;
    emit PropertyChanged(kCaption);
    DrawState(kInit);
}

// The signal goes out before captionFont_ is rebuilt: a directly connected receiver reads the new
// Font() but still the old captionFont().
void Command::SetFont(const QFont &stdF)
{
    font_ = stdF;
    emit PropertyChanged(kFont);
    CreateCaptionFont(font_);
}

void Command::SetForeColor(OleColor stdColor)
{
    foreColor_ = stdColor;
    emit PropertyChanged(kForeColor);
    ApplyForeColor(foreColor_);
}

void Command::SetBackImage(const QImage &stdImg)
{
    pic_ = stdImg;
    emit PropertyChanged(kBackImage);
    DrawState(kInit);
}

// Fills the fields directly, without PropertyChanged, and redraws at the end. A missing or
// unusable font gives the default one, while an unusable colour or picture leaves the present
// value.
void Command::ReadProperties(const platform::PropertyBag &bag)
{
    const QVariant caption = bag.ReadProperty(kCaption, QString());
    if (caption.canConvert<QString>())
        caption_ = caption.toString();
    const QVariant font = bag.ReadProperty(kFont);
    font_ = font.typeId() == QMetaType::QFont ? font.value<QFont>() : defaultFont();
    bool ok = false;
    // Read as 64 bits so that a system colour such as 2147483663 (0x8000000F) fits; its negative
    // 32-bit form, -2147483633, casts to the same value.
    const qlonglong colour = bag.ReadProperty(kForeColor, 0).toLongLong(&ok);
    if (ok)
        foreColor_ = OleColor(colour);
    const QVariant image = bag.ReadProperty(kBackImage);
    if (image.typeId() == QMetaType::QImage)
        pic_ = image.value<QImage>();
    CreateCaptionFont(font_);
    ApplyForeColor(foreColor_);
}

void Command::WriteProperties(platform::PropertyBag &bag) const
{
    bag.WriteProperty(kCaption, caption_, QString());
    bag.WriteProperty(kFont, font_, defaultFont());
    bag.WriteProperty(kForeColor, qlonglong(foreColor_), 0LL);
    bag.WriteProperty(kBackImage, pic_);
}

int Command::CaptionFontHeight(double pointSize, int dpi)
{
    // MulDiv: the product divided with rounding, not truncation.
    const long long points = std::llround(std::nearbyint(pointSize));
    // Adding 36, half of 72, rounds to the nearest pixel: 8 points at 96 dpi give 804 / 72 = 11,
    // where truncating 768 / 72 would give 10.
    return -int((points * dpi + 36) / 72);
}

void Command::CreateCaptionFont(const QFont &font)
{
    QFont caption(platform::fontFamily(font.family()));
    caption.setPixelSize(std::max(1, -CaptionFontHeight(font.pointSizeF(), logicalDpiY())));
    caption.setBold(font.bold());
    caption.setItalic(font.italic());
    caption.setUnderline(font.underline());
    caption.setStrikeOut(font.strikeOut());
    captionFont_ = caption;
    DrawState(kInit);
}

void Command::ApplyForeColor(OleColor colour)
{
    textColour_ = platform::fromColorRef(colour);
    DrawState(kInit);
}

// An unknown state paints no face. A completed draw ends with the normal frame, so a caller that
// wants the hover or pressed frame must draw it afterwards.
void Command::DrawState(const QString &state)
{
    // Until the first resize the button has no surface of its size to draw on.
    QImage &image = surface_;
    if (image.isNull() || image.size() != size())
        return;
    int cell = -1;
    QRect text = image.rect();
    if (state == kInit) {
        cell = 0;
    } else if (state == kOnto) {
        cell = 1;
    } else if (state == kDown) {
        cell = 2;
        text.translate(2, 2);
    }
    if (cell >= 0) {
        // This painter must end with the block, because drawFrame opens another on the same image
        // and Qt allows one active painter per device.
        QPainter painter(&image);
        // Cells sit at x 0, 16 and 32 whatever the picture's size.
        painter.drawImage(image.rect(), pic_, QRect(cell * kCell, 0, kCell, kCell));
        painter.setFont(captionFont_);
        painter.setPen(textColour_);
        painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, caption_);
    }
    DrawFrameNormal();
}

void Command::drawFrame(const QColor &colour)
{
    QImage &image = surface_;
    if (image.isNull() || image.size() != size())
        return;
    QPainter painter(&image);
    painter.setPen(colour);
    painter.setBrush(Qt::NoBrush);
    // The outline reaches one pixel beyond the rectangle's size: on an 80 × 24 image the rectangle
    // is 79 × 23, and its lines fall on column 79 and row 23.
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    update();
}

void Command::DrawFrameNormal() { drawFrame(QColor(222, 222, 222)); }
void Command::DrawFrameHover() { drawFrame(QColor(196, 225, 255)); }
void Command::DrawFramePressed() { drawFrame(QColor(162, 208, 255)); }

// Any button brings the pressed frame, only the left one the pressed face. lastButton_ is kept for
// the release and double-click handlers.
void Command::handleMouseDown(int button, int shift, float x, float y)
{
    emit MouseDown(button, shift, x, y);
    lastButton_ = button;
    if (button == 1)
        DrawState(kDown);
    DrawFramePressed();
}

void Command::mousePressEvent(QMouseEvent *event)
{
    clickArmed_ = true;
    handleMouseDown(buttonBits(event->button()), shiftBits(event->modifiers()),
                    float(event->position().x()), float(event->position().y()));
}

void Command::mouseReleaseEvent(QMouseEvent *event)
{
    const int button = buttonBits(event->button());
    emit MouseUp(button, shiftBits(event->modifiers()), float(event->position().x()),
                 float(event->position().y()));
    if (button == 1) {
        if (hover_) {
            DrawState(kOnto);
            DrawFrameHover();
        } else {
            DrawState(kInit);
        }
    }
    // A click is a press and a release over the button; the second release of a
    // double click is not one.
    const bool click = clickArmed_ && rect().contains(event->position().toPoint());
    clickArmed_ = false;
    if (click && lastButton_ == 1)
        emit Click();
}

// Qt sends this event in place of the second press, so MouseDown is raised from here, with no
// modifiers and position 0, 0.
void Command::mouseDoubleClickEvent(QMouseEvent *)
{
    clickArmed_ = false;
    if (lastButton_ == 1)
        handleMouseDown(1, 0, 0, 0);
}

void Command::mouseMoveEvent(QMouseEvent *event)
{
    const int button = buttonBits(event->buttons());
    const float x = float(event->position().x());
    const float y = float(event->position().y());
    emit MouseMove(button, shiftBits(event->modifiers()), x, y);
    if ((button & 1) && hover_)
        DrawState(kDown);
    if (hover_)
        return;
    // While a button is held Qt also reports moves outside the widget, so the position is checked
    // before hovering starts.
    if (x >= 0 && x <= width() && y >= 0 && y <= height()) {
        DrawState(kOnto);
        hover_ = true;
        DrawFrameHover();
        Timer1.start();
    }
}

// Runs only while hovering and stops itself on leaving. MouseOut goes out before hover_ is cleared
// and the normal face is drawn.
void Command::Timer1_Timer()
{
    const QPoint at = mapFromGlobal(QCursor::pos());
    if (at.x() < 0 || at.x() > width() || at.y() < 0 || at.y() > height()) {
        emit MouseOut();
        DrawState(kInit);
        hover_ = false;
        Timer1.stop();
    }
}

void Command::resizeEvent(QResizeEvent *)
{
    // Rendering a hidden widget resends its pending resize; only a new size repaints.
    if (surface_.size() == size())
        return;
    surface_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and a picture with transparent parts lets this colour
    // show through.
    surface_.fill(palette().color(QPalette::Button));
    DrawState(kInit);
}

void Command::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, surface_);
}

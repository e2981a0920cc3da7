// The image control's interface: properties, loaders, events and saved settings.
#include "controls/image/png_control.h"

#include "controls/image/gdiplus.h"
#include "platform/property_bag.h"
#include "platform/twips.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <climits>
#include <cmath>

png::png(QWidget *parent) : QWidget(parent)
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer); // a frame is never shown shorter than its delay
    connect(&timer_, &QTimer::timeout, this, &png::TimerProc);
    // Without tracking, Qt delivers move events only while a button is held, so MouseMove would
    // stay silent for a plain hover.
    setMouseTracking(true);
    cGDIplus::isGDIplusOk(&gdiToken_, true);
}

png::~png() { ResetImage(); }

// Host code that sets properties in run mode gets no PropertyChanged; the signal is emitted in
// design mode only.
void png::changed(const char *name)
{
    if (!runMode_)
        emit PropertyChanged(QString::fromLatin1(name));
}

void png::SetEnabled(bool value)
{
    setEnabled(value);
    changed("Enabled");
}

void png::Refresh() { repaint(); }

void png::Clear()
{
    ResetImage();
    imageBytes_.clear();
    changed("OffsetX"); // makes the designer save the emptied picture
    repaint();
}

// The value is ignored; FrameCount() reports frameCount_, which this setter leaves untouched.
void png::SetFrameCount(int) {}

// The sign is dropped before the comparison, so -3 is stored as 3 and setting -3 again changes
// nothing. Zero stands for endless looping, as LoopsRemaining() shows.
void png::SetLoops(int count)
{
    count = std::abs(count);
    if (count == loops_)
        return;
    loops_ = count;
    changed("Loops");
}

void png::SetMinFrameDelay(int delay)
{
    // Out-of-range delays are pulled to the nearest limit: 5 becomes 10 and 40000 becomes 32700.
    // The upper limit also fits the 16-bit cast in ReadProperties(), so a saved delay comes back
    // unchanged.
    delay = std::clamp(delay, 10, 32700);
    if (delay == minFrameDelay_)
        return;
    minFrameDelay_ = delay;
    changed("Delay");
}

void png::SetMirrored(int mirrorStyle)
{
    // An unknown style is ignored, and the present one stays.
    if (mirrorStyle < 0 || mirrorStyle > 3)
        return;
    // With no picture there is nothing to recompose, so the style is just stored.
    if (loadState_ == 0) {
        mirrored_ = mirrorStyle;
        changed("Mirrored");
        return;
    }
    if (mirrorStyle == mirrored_)
        return;
    // Taken before SetAction(2), which may change actionState_; the test further down needs the
    // state from before the call.
    const int remembered = actionState_;
    SetAction(2);
    mirrored_ = mirrorStyle;
    // A still picture carries its mirroring in the canvas, so it is rebuilt from frame 0. An
    // animation in run mode is mirrored as it is drawn and needs no rebuilding here.
    if (!runMode_ || frameCount_ == 1) {
        restoreCanvasFromFrame0();
        ComposeStill();
    }
    if (remembered == 1)
        SetAction(1);
    else
        repaint();
    changed("Mirrored");
}

// Gives 0 for an empty control or a single frame. For an animation, loops_ == 0 means endless and
// is reported as INT_MAX, so hosts must not take that number for a real count.
int png::LoopsRemaining() const
{
    if (loadState_ == 0 || frameCount_ <= 1)
        return 0;
    return loops_ != 0 ? loopsRemaining_ : INT_MAX;
}

// A playing animation repaints with its next frame anyway.
void png::showChange(const char *name)
{
    if (!runningAndPlaying())
        repaint();
    changed(name);
}

void png::SetOffsetX(int newOffset)
{
    offsetX_ = newOffset;
    showChange("OffsetX");
}

void png::SetOffsetY(int newOffset)
{
    offsetY_ = newOffset;
    showChange("OffsetY");
}

void png::SetTransparency(int newValue)
{
    // The field holds opacity, the inverse of the property: 30 is stored as 70. Values outside the
    // range are clamped, so -5 gives opacity 100 and 150 gives 0.
    const int opacity = newValue < 0 ? 100 : newValue > 100 ? 0 : 100 - newValue;
    if (opacity == opacity_)
        return;
    opacity_ = opacity;
    showChange("Transparency");
}

// The colour is stored even while the background is switched off, and the canvas is recomposed
// only when bkgUsed_ is set. SetSolidBkgColorUsed(true) later picks up the stored colour.
void png::SetSolidBkgColor(uint32_t color)
{
    bkgColor_ = color;
    if (bkgUsed_) {
        // Frame 0 is put back only in design mode or for a single frame; with more frames in run
        // mode the canvas keeps its present content.
        if (!runMode_ || frameCount_ == 1)
            restoreCanvasFromFrame0();
        ComposeStill();
        if (!runMode_)
            repaint();
    }
    changed("SolidBkgColor");
}

void png::SetSolidBkgColorUsed(bool used)
{
    if (used == bkgUsed_)
        return;
    bkgUsed_ = used;
    if (!runMode_ || frameCount_ == 1)
        restoreCanvasFromFrame0();
    ComposeStill();
    if (!runMode_)
        repaint();
    changed("SolidBkgColorUsed");
}

void png::SetSteppedDelay(int newDelay) { steppedDelay_ = newDelay >= 1 ? newDelay : 0; }

void png::SetStretch(int newScale)
{
    if (newScale < 0 || newScale > 4 || newScale == stretch_)
        return;
    // Unlike SetMirrored(), which returns only to state 1, this puts back whatever state was
    // found. The new scale is stored before ResizeHandling() runs.
    const int remembered = actionState_;
    stretch_ = newScale;
    SetAction(2);
    ResizeHandling();
    SetAction(remembered);
    if (remembered != 1)
        repaint();
    changed("Stretch");
}

// An icon shows only while the pointer number is 99, so icon and number can be set in either
// order. A null icon resets the pointer to 0, whatever number was set before.
void png::SetMouseIcon(const QPixmap &mousePic)
{
    mouseIcon_ = mousePic;
    if (mouseIcon_.isNull())
        SetMousePointer(0);
    else if (mousePointer_ == 99)
        setCursor(QCursor(mouseIcon_));
    changed("MouseIcon");
}

void png::SetMousePointer(int pointer)
{
    // The number is cut to a signed 16-bit value, so 65537 acts as 1.
    mousePointer_ = int(int16_t(pointer));
    // The standard pointers by number; 99 is the control's own icon.
    static const std::pair<int, Qt::CursorShape> shapes[] = {
        {1, Qt::ArrowCursor},     {2, Qt::CrossCursor},     {3, Qt::IBeamCursor},     {5, Qt::SizeAllCursor},
        {6, Qt::SizeBDiagCursor}, {7, Qt::SizeVerCursor},   {8, Qt::SizeFDiagCursor}, {9, Qt::SizeHorCursor},
        {10, Qt::UpArrowCursor},  {11, Qt::WaitCursor},     {12, Qt::ForbiddenCursor}, {13, Qt::BusyCursor},
        {14, Qt::WhatsThisCursor}, {15, Qt::SizeAllCursor}, {16, Qt::PointingHandCursor}};
    if (mousePointer_ == 99 && !mouseIcon_.isNull()) {
        setCursor(QCursor(mouseIcon_));
        return;
    }
    for (const auto &[number, shape] : shapes)
        if (number == mousePointer_) {
            setCursor(shape);
            return;
        }
    // Reached for numbers outside the table, such as 0 and 4, and for 99 without an icon. The
    // widget then takes its parent's cursor again.
    unsetCursor();
}

bool png::LoadPicture_File(const QString &fileName)
{
    auto file = std::make_unique<QFile>(fileName);
    // A file of 56 bytes or fewer is refused before any decoding, which leaves the present picture
    // alone.
    if (!file->open(QIODevice::ReadOnly) || file->size() <= 56)
        return false;
    if (!ProcessImageData(file.get(), {}, 0, file->size()))
        return false;
    if (!runMode_) {
        // Decoding may have moved the read position, so the file is rewound; otherwise the kept
        // bytes could lack their beginning. WriteProperties() saves these bytes as "Data".
        file->seek(0);
        imageBytes_ = file->readAll();
        changed("OffsetX");
    }
    if (loadState_ == 1)
        loadingFile_ = std::move(file); // frames are still read from it
    return true;
}

bool png::LoadPicture_Stream(const QByteArray &inStream, qint64 streamStart, qint64 streamLength)
{
    if (inStream.isEmpty())
        return false;
    // The start is clamped into the array, and a length of 0 or one past the end means "up to the
    // end". For 100 bytes, start 40 with length 0 reads 60 bytes; start 90 leaves 10, fewer than
    // the 20 required, and fails. A negative length fails the same test.
    streamStart = std::clamp<qint64>(streamStart, 0, inStream.size());
    const qint64 available = inStream.size() - streamStart;
    if (streamLength == 0 || streamLength > available)
        streamLength = available;
    if (streamLength < 20)
        return false;
    return ProcessImageData(nullptr, inStream, streamStart, streamLength);
}

bool png::LoadPicture_Resource(const QVariant &resIndex, const QVariant &resSection, qint64 streamStart,
                               qint64 streamLength)
{
    if (resSection.typeId() != QMetaType::QString)
        return false;
    // Section "PNG" with index 101 opens ":/PNG/101". The start and length then apply within that
    // resource's content.
    QFile resource(QStringLiteral(":/%1/%2").arg(resSection.toString(), resIndex.toString()));
    if (!resource.open(QIODevice::ReadOnly))
        return false;
    return LoadPicture_Stream(resource.readAll(), streamStart, streamLength);
}

bool png::LoadPicture_DropedFiles(const QMimeData *dragDropDataObject)
{
    QStringList names;
    // The && order matters: first() needs a non-empty list, which a true result guarantees.
    // Further dropped files are ignored.
    return Surface::GetDroppedFileNames(dragDropDataObject, names) && LoadPicture_File(names.first());
}

bool png::LoadPicture_PastedFiles()
{
    QStringList names;
    return Surface::GetPastedFileNames(names) > 0 && LoadPicture_File(names.first());
}

// The pointer refers to the control's own canvas, so it is valid only as long as the control
// lives, and its content changes with the picture.
const Surface *png::GetImagePointer() const { return canvas_.isEmpty() ? nullptr : &canvas_; }

// Shows a still copy of another surface as a one-frame picture. A null source changes nothing,
// while a source without width leaves the control empty, because Clear() has already run.
void png::CopyImageFromPointer(const Surface *source)
{
    if (!source)
        return;
    Clear();
    if (source->Width() == 0 || !canvas_.InitializeDIB(source->Width(), source->Height()))
        return;
    // copy() makes a deep copy, so later drawing on either surface does not reach the other.
    canvas_.image() = source->image().copy();
    FrameControl frame;
    frame.Width = canvas_.Width();
    frame.Height = canvas_.Height();
    canvas_.GetBits(0, 0, frame.Width, frame.Height, frame.Pixels);
    // The pixels are also kept as frame 0, since the mirror and background setters rebuild a still
    // canvas from it.
    frames_.assign(1, std::move(frame));
    frameCount_ = 1;
    loadState_ = -1;
    // CalcLayout() takes the size by reference and may alter it, hence the local copies; the
    // scales go straight into the fields.
    int w = width(), h = height();
    CalcLayout(w, h, scaleX_, scaleY_);
    repaint();
}

// The same defaults stand in ReadProperties() and WriteProperties(), so a change here has to be
// made there too.
void png::InitProperties()
{
    minFrameDelay_ = 50;
    stretch_ = 1;
    opacity_ = 100;
    bkgColor_ = 0xFFFFFF;
    bkgUsed_ = false;
    mirrored_ = offsetX_ = offsetY_ = steppedDelay_ = mousePointer_ = 0;
    cGDIplus::isGDIplusOk(&gdiToken_, true);
}

void png::ReadProperties(const platform::PropertyBag &bag)
{
    imageBytes_ = bag.ReadProperty("Data").toByteArray();
    minFrameDelay_ = int(int16_t(bag.ReadProperty("Delay", 50).toInt()));
    stretch_ = bag.ReadProperty("Stretch", 1).toInt();
    mirrored_ = bag.ReadProperty("Mirror", 0).toInt();
    setEnabled(bag.ReadProperty("Enabled", true).toBool());
    mouseIcon_ = bag.ReadProperty("MouseIcon").value<QPixmap>();
    // Must follow the icon: pointer 99 takes effect only when mouseIcon_ is already filled.
    SetMousePointer(bag.ReadProperty("MousePointer", 0).toInt());
    bkgColor_ = bag.ReadProperty("BkgFill", 0xFFFFFF).toUInt();
    bkgUsed_ = bag.ReadProperty("BkgUsed", false).toBool();
    steppedDelay_ = bag.ReadProperty("StepDelay", 0).toInt();
    offsetX_ = bag.ReadProperty("OffsetX", 0).toInt();
    offsetY_ = bag.ReadProperty("OffsetY", 0).toInt();
    opacity_ = bag.ReadProperty("Opacity", 100).toInt();
    cGDIplus::isGDIplusOk(&gdiToken_, true);
    if (LoadPicture_Stream(imageBytes_, 0, 0)) {
        // Read after loading, with the loop count then in loops_ as the default. A saved value
        // therefore wins over it, and a missing one keeps it.
        loops_ = bag.ReadProperty("Loops", loops_).toInt();
        loopsRemaining_ = loops_;
    }
    // The bytes are kept only to be saved again by the designer, so run mode drops them.
    if (runMode_)
        imageBytes_.clear();
}

void png::WriteProperties(platform::PropertyBag &bag) const
{
    bag.WriteProperty("Data", imageBytes_);
    bag.WriteProperty("Delay", minFrameDelay_, 50);
    bag.WriteProperty("Stretch", stretch_, 1);
    bag.WriteProperty("Loops", loops_, 0);
    bag.WriteProperty("Mirror", mirrored_, 0);
    bag.WriteProperty("MouseIcon", mouseIcon_.isNull() ? QVariant() : QVariant(mouseIcon_), QVariant());
    bag.WriteProperty("MousePointer", mousePointer_, 0);
    bag.WriteProperty("Enabled", isEnabled(), true);
    bag.WriteProperty("OffsetX", offsetX_, 0);
    bag.WriteProperty("OffsetY", offsetY_, 0);
    bag.WriteProperty("BkgFill", bkgColor_, 0xFFFFFFu);
    bag.WriteProperty("BkgUsed", bkgUsed_, false);
    bag.WriteProperty("StepDelay", steppedDelay_, 0);
    // Saved as opacity, not as the public Transparency: a transparency of 30 is written as 70.
    bag.WriteProperty("Opacity", opacity_, 100);
}

void png::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    DrawImage(painter);
    if (!runMode_) {
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        // A one-pixel pen draws the right and bottom lines one pixel beyond the rectangle's size,
        // so it is shrunk by one to keep them inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void png::resizeEvent(QResizeEvent *) { ResizeHandling(); }

void png::showEvent(QShowEvent *)
{
    // hideEvent() asks for state 2, so a control shown again in that state gets its timer started.
    if (actionState_ == 2)
        SwitchTimer(true, false);
}

void png::hideEvent(QHideEvent *) { SetAction(2); }

void png::mouseEvent(QMouseEvent *event, void (png::*signal)(int, int, float, float))
{
    int button = 0;
    // Qt reports no single button for a move, so moves use the set of held buttons, and left plus
    // right gives 3. Press and release pass just the button that caused them.
    const Qt::MouseButtons buttons = event->type() == QEvent::MouseMove ? event->buttons() : event->button();
    if (buttons & Qt::LeftButton)
        button |= 1;
    if (buttons & Qt::RightButton)
        button |= 2;
    if (buttons & Qt::MiddleButton)
        button |= 4;
    int shift = 0;
    if (event->modifiers() & Qt::ShiftModifier)
        shift |= 1;
    if (event->modifiers() & Qt::ControlModifier)
        shift |= 2;
    if (event->modifiers() & Qt::AltModifier)
        shift |= 4;
    // In the container's coordinates (twips), cut to whole numbers.
    const float x = std::floor(float(event->position().x()) * platform::TwipsPerPixel);
    const float y = std::floor(float(event->position().y()) * platform::TwipsPerPixel);
    emit(this->*signal)(button, shift, x, y);
}

void png::mousePressEvent(QMouseEvent *event) { mouseEvent(event, &png::MouseDown); }

// MouseUp comes before Click. Click follows for whichever button was released, provided the
// pointer is still inside the control.
void png::mouseReleaseEvent(QMouseEvent *event)
{
    mouseEvent(event, &png::MouseUp);
    if (rect().contains(event->position().toPoint()))
        emit Click();
}

void png::mouseMoveEvent(QMouseEvent *event) { mouseEvent(event, &png::MouseMove); }

// The inside of the image control: the load step, layout, still and frame composition,
// drawing, and the timers that load and play an animation.
#include "controls/image/gdiplus.h"
#include "controls/image/png_control.h"
#include "controls/png/parse_func.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QPainter>
#include <cmath>

namespace {

// Rounds to the nearest integer, halves to the even neighbour.
int roundEven(double v) { return int(std::nearbyint(v)); }

// 0x00BBGGRR, or 0x80000000 + n for the system colour n.
QColor colourOf(uint32_t value)
{
    // Red is in the lowest byte, so 0x000000FF is pure red.
    if (!(value & 0x80000000u))
        return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
    static const std::pair<int, QPalette::ColorRole> roles[] = {
        {4, QPalette::Window},     {5, QPalette::Base},       {6, QPalette::WindowText},
        {8, QPalette::Text},       {13, QPalette::Highlight}, {14, QPalette::HighlightedText},
        {15, QPalette::Button},    {16, QPalette::Mid},       {18, QPalette::ButtonText},
        {20, QPalette::Light},     {21, QPalette::Shadow}};
    // The low byte picks the role: 0x80000005 gives the palette's Base colour. Indexes not in the
    // table fall back to Window.
    for (const auto &[index, role] : roles)
        if (index == int(value & 0xFF))
            return QApplication::palette().color(role);
    return QApplication::palette().color(QPalette::Window);
}

std::vector<uint32_t> pixelsOf(const Surface &surface)
{
    std::vector<uint32_t> bits;
    surface.GetBits(0, 0, surface.Width(), surface.Height(), bits);
    return bits;
}

} // namespace

// One working surface of the canvas size is kept for reuse. It still holds whatever the last use
// left in it, so callers erase it first.
Surface &png::scratch()
{
    if (!scratch_ || scratch_->Width() != canvas_.Width() || scratch_->Height() != canvas_.Height()) {
        scratch_ = std::make_unique<Surface>();
        scratch_->InitializeDIB(canvas_.Width(), canvas_.Height());
    }
    return *scratch_;
}

void png::fillRect(Surface &surface, int x, int y, int w, int h) const
{
    const QColor c = colourOf(bkgColor_);
    // The fill is fully opaque, so a canvas painted with it has no transparency left in that area.
    const uint32_t value = 0xFF000000u | (uint32_t(c.red()) << 16) | (uint32_t(c.green()) << 8) | uint32_t(c.blue());
    // Clipping keeps the writes inside the surface; an area wholly outside gives an empty
    // rectangle and no rows.
    const QRect area = QRect(x, y, w, h).intersected(QRect(0, 0, surface.Width(), surface.Height()));
    for (int row = area.top(); row <= area.bottom(); ++row) {
        auto *line = reinterpret_cast<uint32_t *>(surface.image().scanLine(row));
        std::fill(line + area.left(), line + area.right() + 1, value);
    }
}

// Replaces the current picture with one from the file, or from the bytes when file is null. The
// result becomes loadState_: 0 means no picture, 1 means further frames are still to be loaded by
// the timer, and -1 means loading is finished.
bool png::ProcessImageData(QFile *file, const QByteArray &bytes, qint64 streamStart, qint64 streamLength)
{
    // The old picture's timer has to stop before its decoder and frames go.
    ResetImage();
    decoder_ = std::make_unique<cAPNG>();
    PixelImage pixels;
    int result;
    if (gdiToken_ != 0) {
        result = file ? decoder_->ScanPNG(file, streamLength, cGDIplus::decoder(), pixels)
                      : decoder_->ScanPNG(bytes, streamStart, streamLength, cGDIplus::decoder(), pixels);
    } else {
        result = file ? decoder_->ManualLoad(file, streamLength, pixels)
                      : decoder_->ManualLoad(bytes, streamStart, streamLength, pixels);
    }
    // The message does not decide the outcome; a picture with an error text is still shown if the
    // result is not 0.
    if (!decoder_->errorText().isEmpty())
        platform::dialogs().msgBox(decoder_->errorText());
    if (result == 0 || !canvas_.loadPixels(pixels)) {
        decoder_.reset();
        canvas_.DestroyDIB();
        repaint();
        return false;
    }
    // At design time frameCount_ keeps the number from the file although a single picture is held;
    // at run time a still picture sets it to 1.
    frameCount_ = decoder_->animationControl().NumFrames;
    loops_ = decoder_->animationControl().NumPlays;
    if (!runMode_)
        result = -1; // design time shows the first frame and loads nothing more
    else if (result == -1)
        frameCount_ = 1;
    loadState_ = result;

    // The list gets its full length now, because loadNextFrame writes frames by index. It has at
    // least one entry, so frames_[0] exists for a still picture too.
    frames_.assign(size_t(std::max(frameCount_, 1)), FrameControl{});
    FrameControl &first = frames_[0];
    const FrameControl &decoded = decoder_->frameControl(0);
    first.DelayMs = decoded.DelayMs;
    first.DisposeBlend = decoded.DisposeBlend;
    if (result == 1) {
        first.Width = decoded.Width;
        first.Height = decoded.Height;
        first.XOffset = decoded.XOffset;
        first.YOffset = decoded.YOffset;
    }
    // A still picture (also one standing in for an animation) covers the whole canvas.
    if (result == -1 || first.Width == 0) {
        first.Width = canvas_.Width();
        first.Height = canvas_.Height();
        first.XOffset = first.YOffset = 0;
    }
    // Copied before ComposeStill paints a background or mirrors the canvas, so the untouched
    // picture can be put back later.
    first.Pixels = pixelsOf(canvas_);
    if (first.Width != canvas_.Width() || first.Height != canvas_.Height())
        first.Pixels.clear(); // replaced by the first loaded frame

    if (bkgUsed_ || mirrored_ > 0)
        ComposeStill();
    if (result == -1) {
        decoder_.reset();
        scratch_.reset();
    }
    loopsRemaining_ = loops_;

    // Loading at design time gives the control the image's natural size.
    const int savedStretch = stretch_;
    if (!runMode_)
        stretch_ = 4;
    // In these modes the control takes its size from the picture; in the others it does not.
    if (stretch_ == 4 || stretch_ == 1 || stretch_ == 3) {
        ResizeHandling();
    } else {
        // The control keeps its size, but the scales must be those of the new image.
        int w = width(), h = height();
        CalcLayout(w, h, scaleX_, scaleY_);
        repaint();
    }
    // Restored before FrameChanged, so a handler sees the host's own setting and not the
    // design-time one.
    stretch_ = savedStretch;
    emit FrameChanged(0, false);
    // The first picture is already on show; the remaining frames are fetched by the timer.
    if (loadState_ == 1)
        SwitchTimer(true, true);
    return true;
}

// Drops the picture and its playback state but leaves the host's settings, such as mirroring and
// background, alone.
void png::ResetImage()
{
    // Stopped first, so that no tick runs on frames that are being cleared.
    SwitchTimer(false, false);
    decoder_.reset();
    loadingFile_.reset();
    frames_.clear();
    frameCount_ = 0;
    loadState_ = 0;
    loops_ = 0;
    // With -1 the first step of the animation lands on frame 0.
    currentFrame_ = -1;
    savedPixels_.clear();
    canvas_.DestroyDIB();
    scratch_.reset();
    frameAdvanced_ = false;
}

// Does nothing when frame 0 covers less than the canvas or has no pixels yet; the canvas then
// keeps its contents.
void png::restoreCanvasFromFrame0()
{
    if (!frames_.empty() && frames_[0].Width == canvas_.Width() && frames_[0].Height == canvas_.Height() &&
        !frames_[0].Pixels.empty())
        canvas_.SetBits(0, 0, canvas_.Width(), canvas_.Height(), frames_[0].Pixels);
}

// Works on what the canvas holds now, so mirroring an already mirrored canvas would turn it back.
// loadNextFrame therefore restores the raw picture before calling it.
void png::ComposeStill()
{
    // A fully loaded animation is built up by composeAdvancedFrame instead.
    if (canvas_.isEmpty() || (runMode_ && loadState_ == -1 && frameCount_ > 1))
        return;
    // An animation is mirrored when drawn, so its canvas keeps the picture unmirrored
    // while frames load; a still picture is mirrored here, once.
    const int mirror = animationDrawn() ? 0 : mirrored_;
    if (mirror == 0 && !bkgUsed_) {
        restoreCanvasFromFrame0();
        return;
    }
    Surface &target = scratch();
    target.EraseDIB();
    if (bkgUsed_)
        fillRect(target, 0, 0, target.Width(), target.Height());
    // Bit 1 of the setting flips left to right and bit 2 upside down, so 3 does both. The negative
    // source size passed to Render carries the flip.
    const int sx = (mirror & 1) ? -1 : 1;
    const int sy = (mirror & 2) ? -1 : 1;
    canvas_.Render(nullptr, 0, 0, 0, 0, 0, 0, canvas_.Width() * sx, canvas_.Height() * sy, 100, 0, &target);
    // Swapping avoids a copy and leaves the old picture in the scratch surface.
    std::swap(canvas_.image(), target.image());
    if (!bkgUsed_ && loadState_ == -1)
        scratch_.reset();
}

// Takes the size on offer and changes it to the size the control should have, together with the
// drawing scales. When it returns false, nothing has been changed.
bool png::CalcLayout(int &width, int &height, float &scaleX, float &scaleY) const
{
    if (loadState_ == 0 || frames_.empty())
        return false;
    const int iw = frames_[0].Width, ih = frames_[0].Height;
    if (iw < 1 || ih < 1)
        return false;
    switch (stretch_) {
    // Unscaled: the control may shrink to the picture's size but does not grow to it.
    case 0:
        scaleX = scaleY = 1;
        width = std::min(width, iw);
        height = std::min(height, ih);
        return true;
    case 4:
        width = iw;
        height = ih;
        scaleX = scaleY = 1;
        return true;
    default: break;
    }
    const float sx = float(width) / iw, sy = float(height) / ih;
    // Both axes are scaled on their own, so the proportions may change and the offered size stays.
    if (stretch_ == 2) {
        scaleX = sx;
        scaleY = sy;
        return true;
    }
    // The smaller ratio keeps the proportions. A 200 by 100 picture in 400 by 300 has ratios 2 and
    // 3: mode 1 draws it at 400 by 200, mode 3 does not enlarge and leaves it at 200 by 100.
    scaleX = scaleY = (stretch_ == 3 && sx > 1 && sy > 1) ? 1.0f : std::min(sx, sy);
    width = roundEven(double(iw) * scaleX);
    height = roundEven(double(ih) * scaleY);
    return true;
}

void png::ResizeHandling()
{
    // Zero means no picture; a negative count marks that the resize below is under way.
    if (frameCount_ <= 0)
        return;
    int w = width(), h = height();
    if (!CalcLayout(w, h, scaleX_, scaleY_))
        return;
    // The nested resize this causes must do nothing.
    frameCount_ = -frameCount_;
    resize(w, h);
    frameCount_ = -frameCount_;
    update();
}

// One timer serves both loading and playing, and timerLoading_ tells TimerProc which of the two a
// tick is for. Neither runs at design time.
void png::SwitchTimer(bool start, bool loading)
{
    if (!start) {
        if (!runMode_)
            return;
        timer_.stop();
        timerRunning_ = false;
        // Stopping with loading set leaves the play state as it was.
        if (!loading)
            actionState_ = 0;
        return;
    }
    if (loading) {
        if (!runMode_)
            return;
        timerLoading_ = true;
        timerRunning_ = true;
        timer_.start(20);
        return;
    }
    // Playing needs a finished load and at least two frames, and a start while already playing is
    // ignored, so the current delay is not begun again.
    if (loadState_ != -1 || !runMode_ || frameCount_ <= 1 || actionState_ == 1)
        return;
    actionState_ = 0;
    int delay = 10; // no frame stepped yet
    // steppedDelay_, when set, overrides the frames' own delays and is not held to minFrameDelay_.
    // Without it, a resumed animation waits the delay of the frame on show.
    if (steppedDelay_ != 0)
        delay = steppedDelay_;
    else if (currentFrame_ >= 0)
        delay = std::max(frames_[size_t(currentFrame_)].DelayMs, minFrameDelay_);
    timerLoading_ = false;
    timerRunning_ = true;
    timer_.start(delay);
    actionState_ = 1;
}

// Drives playback by number: 0 and 4 stop and rewind, 1 plays, 2 pauses and 3 moves on one frame.
// Until the animation is fully loaded the call has no effect.
void png::SetAction(int act)
{
    if (loadState_ != -1 || !runMode_ || frameCount_ == 1 || frameCount_ == 0)
        return;
    switch (act) {
    case 0:
    case 4:
        SwitchTimer(false, false);
        // Rewinding also gives back the full number of loops.
        loopsRemaining_ = loops_;
        currentFrame_ = 0;
        frameAdvanced_ = true;
        composeAdvancedFrame();
        repaint();
        emit FrameChanged(0, false);
        if (act == 4) // a host that restarted the animation from the event is stopped again
            SwitchTimer(false, false);
        break;
    case 1: SwitchTimer(true, false); break;
    case 2:
        // A stopped animation stays stopped; pausing applies when it is playing or already paused.
        if (actionState_ != 0) {
            SwitchTimer(false, false);
            actionState_ = 2;
        }
        break;
    case 3:
        SwitchTimer(false, false);
        // After the last frame comes the first again: with three frames, 2 is followed by 0.
        // Stepping by hand uses up no loops.
        currentFrame_ = currentFrame_ + 1 >= frameCount_ ? 0 : currentFrame_ + 1;
        actionState_ = 2;
        frameAdvanced_ = true;
        composeAdvancedFrame();
        repaint();
        emit FrameChanged(currentFrame_, false);
        break;
    default: break;
    }
}

// Draws the current frame over the canvas the previous one left, so frames have to be taken in
// order or restarted from 0.
void png::composeAdvancedFrame()
{
    if (!frameAdvanced_ || frameCount_ < 2 || loadState_ != -1 || currentFrame_ < 0)
        return;
    // The flag makes this run once per step. DrawImage calls it too, and a second pass would blend
    // the same frame twice.
    frameAdvanced_ = false;
    const FrameControl &frame = frames_[size_t(currentFrame_)];
    if (currentFrame_ == 0) {
        // Each play starts from a clear canvas, all of it the background colour when one
        // is used: the first frame may cover only part of it.
        canvas_.EraseDIB();
        if (bkgUsed_)
            fillRect(canvas_, 0, 0, canvas_.Width(), canvas_.Height());
    } else {
        const FrameControl &previous = frames_[size_t(currentFrame_ - 1)];
        // The previous frame's dispose op is carried out just before the next frame is drawn: 1
        // clears its area, 2 puts back what was there before it, and others leave it.
        if (previous.disposeOp() == 1) {
            if (bkgUsed_)
                fillRect(canvas_, previous.XOffset, previous.YOffset, previous.Width, previous.Height);
            else
                canvas_.EraseDIBRect(previous.XOffset, previous.YOffset, previous.Width, previous.Height);
        } else if (previous.disposeOp() == 2) {
            canvas_.SetBits(previous.XOffset, previous.YOffset, previous.Width, previous.Height, savedPixels_);
        }
    }
    // Saved after the previous frame is disposed of and before this one is drawn. If frame 1 has
    // op 2, frame 2 is therefore drawn over the picture as it stood without frame 1.
    if (frame.disposeOp() == 2)
        canvas_.GetBits(frame.XOffset, frame.YOffset, frame.Width, frame.Height, savedPixels_);

    // The first frame replaces whatever its blend op says, as there is nothing beneath it to blend
    // with.
    const bool replace = currentFrame_ == 0 || frame.blendOp() == 0;
    if (replace && !bkgUsed_) {
        canvas_.SetBits(frame.XOffset, frame.YOffset, frame.Width, frame.Height, frame.Pixels);
        return;
    }
    if (replace) // over a background, the frame's area starts from the background alone
        fillRect(canvas_, frame.XOffset, frame.YOffset, frame.Width, frame.Height);
    // The frame is laid in the scratch surface's top left corner and blended from there to its own
    // place on the canvas.
    Surface &buffer = scratch();
    buffer.EraseDIB();
    buffer.SetBits(0, 0, frame.Width, frame.Height, frame.Pixels);
    buffer.Render(nullptr, frame.XOffset, frame.YOffset, frame.Width, frame.Height, 0, 0, frame.Width,
                  frame.Height, 100, 0, &canvas_);
}

void png::DrawImage(QPainter &painter)
{
    if (loadState_ == 0 || canvas_.isEmpty())
        return;
    const int w = canvas_.Width(), h = canvas_.Height();
    // The size is worked out from the canvas, so a frame that covers part of it keeps its place in
    // the scaled picture.
    const int drawnW = roundEven(double(w) * scaleX_), drawnH = roundEven(double(h) * scaleY_);
    // A still picture's canvas is already mirrored (ComposeStill).
    if (!animationDrawn()) {
        canvas_.Render(&painter, offsetX_, offsetY_, drawnW, drawnH, 0, 0, 0, 0, opacity_, gdiToken_);
        return;
    }
    const bool mirrorX = mirrored_ & 1, mirrorY = mirrored_ & 2;
    const bool loaded = loadState_ == -1;
    // Until loading is finished the canvas shows the default picture, and no frame may be composed
    // on it.
    if (loaded)
        composeAdvancedFrame();
    if (loaded && bkgUsed_) {
        // The canvas is opaque here; the control's opacity does not apply.
        painter.save();
        // At scale 1 smoothing is off, so the pixels are drawn unchanged.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, scaleX_ != 1 || scaleY_ != 1);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QRect(offsetX_, offsetY_, drawnW, drawnH), canvas_.image().mirrored(mirrorX, mirrorY));
        painter.restore();
        return;
    }
    // Negative source sizes make Render flip that axis, so the canvas itself stays unmirrored for
    // the next frame.
    canvas_.Render(&painter, offsetX_, offsetY_, drawnW, drawnH, 0, 0, mirrorX ? -w : w, mirrorY ? -h : h,
                   opacity_, gdiToken_);
}

void png::TimerProc()
{
    // Cleared first, because the call below sets it again when it starts the next wait.
    timerRunning_ = false;
    if (timerLoading_)
        loadNextFrame();
    else
        stepAnimation();
}

void png::stepAnimation()
{
    bool wrapped = false;
    if (++currentFrame_ >= frameCount_) {
        currentFrame_ = 0;
        wrapped = true;
    }
    bool goOn = true;
    if (frameCount_ == 1) {
        loopsRemaining_ = 0;
        actionState_ = 0;
        goOn = false;
    } else if (wrapped && loops_ != 0 && --loopsRemaining_ <= 0) {
        loopsRemaining_ = 0;
        actionState_ = 0;
        goOn = false;
    }
    // The frame is composed here and not left to painting, because a hidden control may not be
    // painted and the next frame builds on this one.
    frameAdvanced_ = true;
    composeAdvancedFrame();
    repaint();
    emit FrameChanged(currentFrame_, true);
    if (!goOn) {
        // Raised after FrameChanged for the final frame, and with actionState_ already 0, so a
        // handler can start the animation again.
        emit LoopsEnded();
        return;
    }
    const int delay =
        steppedDelay_ != 0 ? steppedDelay_ : std::max(frames_[size_t(currentFrame_)].DelayMs, minFrameDelay_);
    timerLoading_ = false;
    timerRunning_ = true;
    timer_.start(delay);
}

// Fetches one frame per tick, so the event loop runs between frames and the window stays
// responsive.
void png::loadNextFrame()
{
    if (!decoder_)
        return;
    int frameNr = 0;
    PixelImage pixels;
    const int result = decoder_->DelayLoadAPNG(cGDIplus::decoder(), frameNr, pixels);
    if (result == 0) {
        // The animation is given up: the default picture stays, still, composed (and
        // mirrored) from its own pixels.
        FrameControl first;
        first.Width = canvas_.Width();
        first.Height = canvas_.Height();
        // The kept copy of frame 0 is preferred, since the canvas may already have a background
        // painted in; it counts only if it covers the whole canvas.
        const bool decodedDefault = !frames_.empty() && frames_[0].Width == first.Width &&
                                    frames_[0].Height == first.Height && !frames_[0].Pixels.empty();
        first.Pixels = decodedDefault ? frames_[0].Pixels : pixelsOf(canvas_);
        frames_.assign(1, std::move(first));
        // The count and state must be set before ComposeStill, which would return at once for a
        // loaded animation of several frames.
        frameCount_ = 1;
        loadState_ = -1;
        restoreCanvasFromFrame0();
        ComposeStill();
        decoder_.reset();
        loadingFile_.reset();
        scratch_.reset();
        repaint();
        return;
    }
    FrameControl &frame = frames_[size_t(frameNr)];
    const FrameControl &decoded = decoder_->frameControl(frameNr);
    frame.Width = decoded.Width;
    frame.Height = decoded.Height;
    frame.XOffset = decoded.XOffset;
    frame.YOffset = decoded.YOffset;
    frame.DelayMs = decoded.DelayMs;
    frame.DisposeBlend = decoded.DisposeBlend;
    // Passing the pixels through a surface stores them in the form that GetBits gives and SetBits
    // takes back.
    Surface surface;
    surface.loadPixels(pixels);
    frame.Pixels = pixelsOf(surface);
    loadState_ = result;
    if (result == 1) {
        timerLoading_ = true;
        timerRunning_ = true;
        timer_.start(10);
        return;
    }
    // The dispose op lies above the low byte, so the mask sets it to 0. Nothing is lost, as each
    // play begins by clearing the canvas.
    frames_.back().DisposeBlend &= 0xFF; // the last frame keeps its blend op only
    decoder_.reset();
    loadingFile_.reset();
    bool start = true;
    // A handler can set start to false through the pointer; the animation then waits for
    // SetAction(1).
    emit FinishedLoadingAnimation(frameCount_, &start);
    if (start)
        SwitchTimer(true, false);
}

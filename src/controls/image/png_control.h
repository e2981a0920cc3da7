#pragma once
// The image control: shows a PNG or animated PNG with per-pixel alpha, background
// colour, stretching, mirroring, offsets and opacity, and plays animations with its own
// timer. Hosts drive it through the members and signals below, in their fixed order.

#include "controls/image/surface.h"
#include "controls/png/apng_decoder.h"

#include <QByteArray>
#include <QFile>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

class QMimeData;

namespace platform {
class PropertyBag;
}

class png : public QWidget {
    Q_OBJECT
public:
    explicit png(QWidget *parent = nullptr);
    ~png() override;

    // Members visible to hosts, in their fixed order.
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool value);
    void Refresh();
    void Clear();
    int CurrentFrame() const { return currentFrame_; }
    int FrameCount() const { return frameCount_; }
    void SetFrameCount(int nrFrames);
    int Loops() const { return loops_; }
    void SetLoops(int count);
    int MinFrameDelay() const { return minFrameDelay_; }
    void SetMinFrameDelay(int delay);
    int Mirrored() const { return mirrored_; }
    void SetMirrored(int mirrorStyle);
    int LoopsRemaining() const;
    int OffsetX() const { return offsetX_; }
    void SetOffsetX(int newOffset);
    int OffsetY() const { return offsetY_; }
    void SetOffsetY(int newOffset);
    int Transparency() const { return 100 - opacity_; }
    void SetTransparency(int newValue);
    uint32_t SolidBkgColor() const { return bkgColor_; }
    void SetSolidBkgColor(uint32_t color);
    bool SolidBkgColorUsed() const { return bkgUsed_; }
    void SetSolidBkgColorUsed(bool used);
    int SteppedDelay() const { return steppedDelay_; }
    void SetSteppedDelay(int newDelay);
    int Stretch() const { return stretch_; }
    void SetStretch(int newScale);
    int Action() const { return actionState_; }
    void SetAction(int act);
    QPixmap MouseIcon() const { return mouseIcon_; }
    void SetMouseIcon(const QPixmap &mousePic);
    int MousePointer() const { return mousePointer_; }
    void SetMousePointer(int pointer);
    bool LoadPicture_File(const QString &fileName);
    bool LoadPicture_Stream(const QByteArray &inStream, qint64 streamStart = 0, qint64 streamLength = 0);
    // A Qt resource ":/<ResSection>/<ResIndex>"; a numeric section gives false.
    bool LoadPicture_Resource(const QVariant &resIndex, const QVariant &resSection, qint64 streamStart = 0,
                              qint64 streamLength = 0);
    bool LoadPicture_DropedFiles(const QMimeData *dragDropDataObject);
    bool LoadPicture_PastedFiles();

    // For the property page only.
    const Surface *GetImagePointer() const;
    void CopyImageFromPointer(const Surface *canvas);

    // Design-time settings, read and written in their fixed order.
    void InitProperties();
    void ReadProperties(const platform::PropertyBag &bag);
    void WriteProperties(platform::PropertyBag &bag) const;

    // Run mode (default) plays animations; design mode never starts timers, shows the
    // first frame, outlines the control and reports property changes.
    bool IsRunMode() const { return runMode_; }
    void setRunMode(bool run) { runMode_ = run; }

    // The kept image bytes (design time only).
    const QByteArray &imageBytes() const { return imageBytes_; }
    // The composed picture the control shows (for tests and the property page).
    const Surface &canvas() const { return canvas_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    int loadState() const { return loadState_; }
    // The layout for an available size (pixels); false while no image is loaded.
    bool CalcLayout(int &width, int &height, float &scaleX, float &scaleY) const;

signals:
    void Click();
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
    void MouseMove(int Button, int Shift, float X, float Y);
    void LoopsEnded();
    void FrameChanged(int FrameIndex, bool viaTimer);
    // The handler may set *StartAnimation to false to keep the animation still.
    void FinishedLoadingAnimation(int FrameCount, bool *StartAnimation);
    // Design time: a property changed under this name and must be saved.
    void PropertyChanged(const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    bool ProcessImageData(QFile *file, const QByteArray &bytes, qint64 streamStart, qint64 streamLength);
    void ResetImage();
    void ComposeStill();
    void ResizeHandling();
    void SwitchTimer(bool start, bool loading);
    void DrawImage(QPainter &painter);
    void TimerProc();
    void stepAnimation();
    void loadNextFrame();
    void composeAdvancedFrame();
    void fillRect(Surface &surface, int x, int y, int w, int h) const;
    void restoreCanvasFromFrame0();
    Surface &scratch();
    void changed(const char *name);
    void showChange(const char *name);
    bool runningAndPlaying() const { return runMode_ && actionState_ == 1; }
    // Whether the canvas holds an animation (loading or loaded) that is mirrored as it is drawn.
    bool animationDrawn() const { return runMode_ && (loadState_ == 1 || (loadState_ == -1 && frameCount_ >= 2)); }
    void mouseEvent(QMouseEvent *event, void (png::*signal)(int, int, float, float));

    QByteArray imageBytes_;
    Surface canvas_;
    std::unique_ptr<Surface> scratch_;
    std::unique_ptr<cAPNG> decoder_;
    std::unique_ptr<QFile> loadingFile_; // kept open while frames are read from it
    std::vector<FrameControl> frames_;
    int frameCount_ = 0;
    int currentFrame_ = -1;
    int loops_ = 0;
    int loopsRemaining_ = 0;
    int loadState_ = 0;
    int actionState_ = 0;
    int stretch_ = 1;
    int mirrored_ = 0;
    int offsetX_ = 0;
    int offsetY_ = 0;
    float scaleX_ = 1;
    float scaleY_ = 1;
    int opacity_ = 100;
    uint32_t bkgColor_ = 0xFFFFFF;
    bool bkgUsed_ = false;
    int minFrameDelay_ = 50;
    int steppedDelay_ = 0;
    int gdiToken_ = 0;
    QPixmap mouseIcon_;
    int mousePointer_ = 0;
    std::vector<uint32_t> savedPixels_;
    bool frameAdvanced_ = false;
    bool runMode_ = true;
    QTimer timer_;
    bool timerLoading_ = false;
    bool timerRunning_ = false;
};

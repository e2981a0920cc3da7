#pragma once
// The frame most dialog and data windows share: a borderless window whose
// background is the frame colour, a title strip L1 with the title L2 and the close
// mark L5, and optionally a white content panel P1 kept horizontally centred.
// The window is dragged by its background or by L1, its title text included.

#include "skin_colour.h"

#include <QLabel>
#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <optional>

namespace chrome {

// ((window − panel) rounded half to even) \ 2, all in twips.
int centredPanelLeft(double windowWidthTwips, double panelWidthTwips);

// The background of a widget filled with a COLORREF colour.
void fillBackground(QWidget *w, std::uint32_t colour);
// The close mark's two looks: white on red while hot, red on transparent otherwise.
void setCloseMarkLook(QLabel *mark, bool hot);

struct FrameOptions {
    QString title;                      // shown in L2 and as the window caption
    int widthTwips = 6000;
    int heightTwips = 4500;
    int titleHeightTwips = 450;
    bool hasPanel = true;               // P1
    int panelWidthTwips = 0;            // 0: window width less a margin on each side
    bool centrePanel = true;            // keep P1 centred on resize
    SkinLines skinLines = SkinLines::All;
    std::uint32_t designColour = 0xB02483; // frame colour when the skin names none
    // The window background when the skin names no colour, where the window's own
    // design differs from its strip; the strip colour otherwise.
    std::optional<std::uint32_t> designBackground;
};

class FramedWindow : public QWidget {
public:
    explicit FramedWindow(const FrameOptions &options, QWidget *owner = nullptr);

    QWidget *L1 = nullptr;
    QLabel *L2 = nullptr;
    QLabel *L5 = nullptr;
    QWidget *P1 = nullptr; // nullptr when the window has no panel

    std::uint32_t frameColour() const { return frameColour_; } // the title strip's
    std::uint32_t backgroundColour() const { return backgroundColour_; }
    bool closeMarkHot() const { return closeHot_; }
    bool dragging() const { return dragging_; }

    // Whether L5 may close the window now (a window may refuse while it works).
    void setClosable(bool closable) { closable_ = closable; }
    bool closable() const { return closable_; }

    void setFrameColour(std::uint32_t colour); // strip and background
    void setFrameColours(std::uint32_t strip, std::uint32_t background);
    void applySkinColour(); // reads the skin file again

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    // Called after the frame has closed the window by L5.
    virtual void onCloseMark() {}

private:
    void beginDrag(const QPoint &globalPos);
    void setCloseMarkHot(bool hot);
    void closeByMark();
    void layoutFrame();

    FrameOptions options_;
    std::uint32_t frameColour_;
    std::uint32_t backgroundColour_;
    bool closeHot_ = false;
    bool dragging_ = false;
    bool closable_ = true;
    QPoint dragOffset_;
};

} // namespace chrome

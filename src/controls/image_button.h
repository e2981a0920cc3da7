#pragma once
// Command: the image button. Paints one of three 16 × 16 cells of BackImage (normal,
// hover, pressed) stretched over itself, centres its caption on it and frames itself
// in a colour that shows the state. Leaving is found by polling the cursor.

#include "ole_color.h"
#include "platform/property_bag.h"

#include <QFont>
#include <QImage>
#include <QTimer>
#include <QWidget>

class Command : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QFont Font READ Font WRITE SetFont)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE SetForeColor)
    Q_PROPERTY(QImage BackImage READ BackImage WRITE SetBackImage)

public:
    using OleColor = controls::OleColor;

    explicit Command(QWidget *parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString &vNewStr);
    QFont Font() const { return font_; }
    void SetFont(const QFont &stdF);
    OleColor ForeColor() const { return foreColor_; }
    void SetForeColor(OleColor stdColor);
    QImage BackImage() const { return pic_; }
    void SetBackImage(const QImage &stdImg);

    void ReadProperties(const platform::PropertyBag &bag);
    void WriteProperties(platform::PropertyBag &bag) const;

    // The caption's pixel height, negative as a character height: −(points × dpi / 72).
    static int CaptionFontHeight(double pointSize, int dpi);
    // The font the caption is drawn in.
    QFont captionFont() const { return captionFont_; }

signals:
    void Click();
    void MouseOut();
    // Button and Shift as bit sets: left 1, right 2, middle 4; shift 1, ctrl 2, alt 4.
    void MouseMove(int Button, int Shift, float X, float Y);
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
    void PropertyChanged(const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void DrawState(const QString &state);
    void DrawFrameNormal();
    void DrawFrameHover();
    void DrawFramePressed();
    void drawFrame(const QColor &colour);
    void CreateCaptionFont(const QFont &font);
    void ApplyForeColor(OleColor colour);
    void handleMouseDown(int button, int shift, float x, float y);
    void Timer1_Timer();

    QString caption_;
    QFont font_;
    QFont captionFont_;
    OleColor foreColor_ = 0;
    QColor textColour_ = Qt::black;
    bool hover_ = false;
    int lastButton_ = 0;
    bool clickArmed_ = false;
    QImage pic_;
    QImage surface_;
    QTimer Timer1;
};

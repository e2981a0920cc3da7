#pragma once
// ProgressBar: a rounded, gradient-filled bar with an optional caption. Hosts set its
// properties by name (QObject properties) and save its settings in a PropertyBag.

#include "ole_color.h"
#include "platform/property_bag.h"
#include "progress_bar_painter.h"

#include <QWidget>

class ProgressBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Value READ Value WRITE SetValue)
    Q_PROPERTY(int Max READ Max WRITE SetMax)
    Q_PROPERTY(int Min READ Min WRITE SetMin)
    Q_PROPERTY(int RoundedValue READ RoundedValue WRITE SetRoundedValue)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(int Theme READ Theme WRITE SetTheme)
    Q_PROPERTY(int TextStyle READ TextStyle WRITE SetTextStyle)
    Q_PROPERTY(int Orientations READ Orientations WRITE SetOrientations)
    Q_PROPERTY(int TextAlignment READ TextAlignment WRITE SetTextAlignment)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(quint32 TextEffectColor READ TextEffectColor WRITE SetTextEffectColor)
    Q_PROPERTY(int TextEffect READ TextEffect WRITE SetTextEffect)
    Q_PROPERTY(quint32 TextForeColor READ TextForeColor WRITE SetTextForeColor)
    Q_PROPERTY(QFont TextFont READ TextFont WRITE SetTextFont)
    Q_PROPERTY(quint32 PBSCustomeColor1 READ PBSCustomeColor1 WRITE SetPBSCustomeColor1)
    Q_PROPERTY(quint32 PBSCustomeColor2 READ PBSCustomeColor2 WRITE SetPBSCustomeColor2)

public:
    using OleColor = controls::OleColor;

    // A new bar has the settings of one just placed on a window (InitProperties).
    explicit ProgressBar(QWidget *parent = nullptr);

    void SetValue(int value);
    int Value() const { return s_.Value; }
    void SetMax(int value);
    int Max() const { return s_.Max; }
    void SetMin(int value);
    int Min() const { return s_.Min; }
    int RoundedValue() const { return s_.RoundedValue; }
    void SetRoundedValue(int value);
    bool Enabled() const { return s_.Enabled; }
    // Only greys the bar; the widget stays enabled.
    void SetEnabled(bool value);
    void SetTheme(int value);
    int Theme() const { return s_.Theme; }
    void SetTextStyle(int value);
    int TextStyle() const { return s_.TextStyle; }
    int Orientations() const { return s_.Orientations; }
    void SetOrientations(int value);
    int TextAlignment() const { return s_.TextAlignment; }
    void SetTextAlignment(int value);
    QString Text() const { return s_.Text; }
    void SetText(const QString &value);
    OleColor TextEffectColor() const { return s_.TextEffectColor; }
    void SetTextEffectColor(OleColor value);
    int TextEffect() const { return s_.TextEffect; }
    void SetTextEffect(int value);
    OleColor TextForeColor() const { return s_.TextForeColor; }
    void SetTextForeColor(OleColor value);
    QFont TextFont() const { return s_.TextFont; }
    void SetTextFont(const QFont &value);
    OleColor PBSCustomeColor1() const { return s_.PBSCustomeColor1; }
    void SetPBSCustomeColor1(OleColor value);
    OleColor PBSCustomeColor2() const { return s_.PBSCustomeColor2; }
    void SetPBSCustomeColor2(OleColor value);

    // Offered to hosts for their own surfaces; the bar itself does not use the first.
    void DrawGradientFourColour(QImage &ObjectHDC, int Left, int Top, int Width, int Height,
                                OleColor TopLeftColour, OleColor TopRightColour,
                                OleColor BottomLeftColour, OleColor BottomRightColour);
    // Width and Height are the right and bottom edges, not the extent.
    void GradientTwoColour(QImage &hDC, int Direction, OleColor StartColor, OleColor EndColor,
                           int Left, int Top, int Width, int Height);

    void InitProperties();
    // Starts from a blank bar and reads every key through its writer; a key whose
    // value cannot be read leaves its property as it was.
    void ReadProperties(const platform::PropertyBag &bag);
    void WriteProperties(platform::PropertyBag &bag) const;

signals:
    // The host's cue that a setting must be saved, under the property's name.
    void PropertyChanged(const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    template <typename T>
    void store(T &field, const T &value, const QString &name);
    void changed(const QString &name);
    void PaintBar();
    QFont ambientFont() const;

    controls::ProgressBarState s_;
    controls::BarPalette palette_{};
    QImage surface_;
};

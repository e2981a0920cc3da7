/*
 * Keeps the bar's settings in s_ and paints them into an off-screen image, which paintEvent copies
 * to the widget. Each setter ends in changed, which emits PropertyChanged and repaints the image;
 * a resize repaints it too. InitProperties and ReadProperties go through the same setters, so
 * starting values and saved ones are limited in the same way. Max and Min have to be set before
 * Value, which is clamped to them.
 */
#include "progress_bar.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// These strings are both the keys of saved settings and the names sent with PropertyChanged.
// Changing a spelling, PBSCustomeColor included, would leave settings saved under the old key
// unread.
const QString kMax = QStringLiteral("Max");
const QString kMin = QStringLiteral("Min");
const QString kValue = QStringLiteral("Value");
const QString kRoundedValue = QStringLiteral("RoundedValue");
const QString kEnabled = QStringLiteral("Enabled");
const QString kTheme = QStringLiteral("Theme");
const QString kTextStyle = QStringLiteral("TextStyle");
const QString kOrientations = QStringLiteral("Orientations");
const QString kText = QStringLiteral("Text");
const QString kTextEffectColor = QStringLiteral("TextEffectColor");
const QString kTextEffect = QStringLiteral("TextEffect");
const QString kTextAlignment = QStringLiteral("TextAlignment");
const QString kTextFont = QStringLiteral("TextFont");
const QString kTextForeColor = QStringLiteral("TextForeColor");
const QString kCustom2 = QStringLiteral("PBSCustomeColor2");
const QString kCustom1 = QStringLiteral("PBSCustomeColor1");

constexpr controls::OleColor kDefaultEffectColour = 0xC8C8C8;

// Saved values that do not convert are skipped, as a failed read is.
template <typename Setter>
void readInt(const platform::PropertyBag &bag, const QString &key, int fallback, Setter set)
{
    bool ok = false;
    const int value = bag.ReadProperty(key, fallback).toInt(&ok);
    if (ok)
        set(value);
}

template <typename Setter>
void readColour(const platform::PropertyBag &bag, const QString &key, controls::OleColor fallback,
                Setter set)
{
    bool ok = false;
    const qlonglong value = bag.ReadProperty(key, qlonglong(fallback)).toLongLong(&ok);
    // Accepts a 32-bit colour in signed or unsigned form: -2147483648 and 2147483648 both give
    // 0x80000000. Anything wider is skipped, not cut down.
    if (ok && value >= INT32_MIN && value <= UINT32_MAX)
        set(controls::OleColor(value));
}

} // namespace

ProgressBar::ProgressBar(QWidget *parent) : QWidget(parent)
{
    // paintEvent draws the whole surface, so Qt need not clear the background first, which avoids
    // flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    InitProperties();
}

void ProgressBar::InitProperties()
{
    // The range comes first because SetValue clamps to the Max and Min in force at that moment.
    SetMax(100);
    SetMin(0);
    SetValue(50);
    SetRoundedValue(5);
    SetEnabled(true);
    SetTheme(1);
    SetTextForeColor(0);
    SetText(QStringLiteral("ProgressBar"));
    SetTextAlignment(5);
    SetTextEffect(5);
    SetTextEffectColor(0xFFFFFF);
    SetTextStyle(3);
    SetOrientations(1);
    SetTextFont(ambientFont());
}

void ProgressBar::SetValue(int value)
{
    // Out-of-range values are moved to the nearer end without an error: 150 in a range of 0 to 100
    // is stored as 100.
    s_.Value = std::max(std::min(value, s_.Max), s_.Min);
    changed(kValue);
}

// Keeps Max at 1 or more and above Min, then pulls Value down if needed. With Min 20 and Value 50,
// SetMax(10) stores 21 and lowers Value to 21; PropertyChanged is then emitted for Value before
// Max.
void ProgressBar::SetMax(int value)
{
    if (value < 1)
        value = 1;
    if (value <= s_.Min)
        value = s_.Min + 1;
    // Stored before Value is checked, since SetValue clamps against s_.Max.
    s_.Max = value;
    if (s_.Value > s_.Max)
        SetValue(s_.Max);
    changed(kMax);
}

// Keeps Min below Max and never negative. With Max 100 and Value 50, SetMin(150) stores 99 and
// raises Value to 99. The zero test can come last because SetMax keeps Max at 1 or more, so 0 is
// still below it.
void ProgressBar::SetMin(int value)
{
    if (value >= s_.Max)
        value = s_.Max - 1;
    if (value < 0)
        value = 0;
    s_.Min = value;
    if (s_.Value < s_.Min)
        SetValue(s_.Min);
    changed(kMin);
}

// There is no comparison with the old value: storing the same setting again still emits the signal
// and repaints.
template <typename T>
void ProgressBar::store(T &field, const T &value, const QString &name)
{
    field = value;
    changed(name);
}

// The other settings are stored as given.
void ProgressBar::SetRoundedValue(int value) { store(s_.RoundedValue, value, kRoundedValue); }
void ProgressBar::SetEnabled(bool value) { store(s_.Enabled, value, kEnabled); }
void ProgressBar::SetTheme(int value) { store(s_.Theme, value, kTheme); }
void ProgressBar::SetTextStyle(int value) { store(s_.TextStyle, value, kTextStyle); }
void ProgressBar::SetOrientations(int value) { store(s_.Orientations, value, kOrientations); }
void ProgressBar::SetTextAlignment(int value) { store(s_.TextAlignment, value, kTextAlignment); }
void ProgressBar::SetText(const QString &value) { store(s_.Text, value, kText); }
void ProgressBar::SetTextEffect(int value) { store(s_.TextEffect, value, kTextEffect); }
void ProgressBar::SetTextFont(const QFont &value) { store(s_.TextFont, value, kTextFont); }

void ProgressBar::SetTextEffectColor(OleColor v) { store(s_.TextEffectColor, v, kTextEffectColor); }
void ProgressBar::SetTextForeColor(OleColor v) { store(s_.TextForeColor, v, kTextForeColor); }
void ProgressBar::SetPBSCustomeColor1(OleColor v) { store(s_.PBSCustomeColor1, v, kCustom1); }
void ProgressBar::SetPBSCustomeColor2(OleColor v) { store(s_.PBSCustomeColor2, v, kCustom2); }

void ProgressBar::DrawGradientFourColour(QImage &ObjectHDC, int Left, int Top, int Width,
                                         int Height, OleColor TopLeftColour,
                                         OleColor TopRightColour, OleColor BottomLeftColour,
                                         OleColor BottomRightColour)
{
    controls::DrawGradientFourColour(ObjectHDC, Left, Top, Width, Height, TopLeftColour,
                                     TopRightColour, BottomLeftColour, BottomRightColour);
}

void ProgressBar::GradientTwoColour(QImage &hDC, int Direction, OleColor StartColor,
                                    OleColor EndColor, int Left, int Top, int Width, int Height)
{
    controls::GradientTwoColour(hDC, Direction, StartColor, EndColor, Left, Top, Width, Height);
}

// The fallbacks are not the settings of a new bar: TextStyle and TextEffect fall back to 1, while
// InitProperties sets 3 and 5. An empty bag therefore gives a different look from a newly created
// bar.
void ProgressBar::ReadProperties(const platform::PropertyBag &bag)
{
    s_ = controls::ProgressBarState{};
    palette_ = {};

    // Max, Min, Value is the order that keeps saved numbers intact. With 500, 200 and 300 saved,
    // reading Min or Value first would limit it by the blank state's Max instead of 500.
    readInt(bag, kMax, 100, [this](int v) { SetMax(v); });
    readInt(bag, kMin, 0, [this](int v) { SetMin(v); });
    readInt(bag, kValue, 50, [this](int v) { SetValue(v); });
    readInt(bag, kRoundedValue, 5, [this](int v) { SetRoundedValue(v); });
    const QVariant enabled = bag.ReadProperty(kEnabled, true);
    if (enabled.canConvert<bool>())
        SetEnabled(enabled.toBool());
    readInt(bag, kTheme, 1, [this](int v) { SetTheme(v); });
    readInt(bag, kTextStyle, 1, [this](int v) { SetTextStyle(v); });
    readInt(bag, kOrientations, 1, [this](int v) { SetOrientations(v); });
    const QVariant text = bag.ReadProperty(kText, objectName());
    if (text.canConvert<QString>())
        SetText(text.toString());
    readColour(bag, kTextEffectColor, kDefaultEffectColour,
               [this](OleColor v) { SetTextEffectColor(v); });
    readInt(bag, kTextEffect, 1, [this](int v) { SetTextEffect(v); });
    readInt(bag, kTextAlignment, 5, [this](int v) { SetTextAlignment(v); });
    const QVariant font = bag.ReadProperty(kTextFont, ambientFont());
    // Tests for the exact type because QVariant can also convert a string to a font, and such text
    // should not replace the current one.
    if (font.typeId() == QMetaType::QFont)
        SetTextFont(font.value<QFont>());
    readColour(bag, kTextForeColor, 0, [this](OleColor v) { SetTextForeColor(v); });
    readColour(bag, kCustom2, 0, [this](OleColor v) { SetPBSCustomeColor2(v); });
    readColour(bag, kCustom1, 0, [this](OleColor v) { SetPBSCustomeColor1(v); });
}

// The numeric and colour defaults given here equal the fallbacks in ReadProperties. Change them in
// pairs, so that a setting left at its default reads back the same.
void ProgressBar::WriteProperties(platform::PropertyBag &bag) const
{
    bag.WriteProperty(kOrientations, s_.Orientations, 1);
    bag.WriteProperty(kMax, s_.Max, 100);
    bag.WriteProperty(kMin, s_.Min, 0);
    bag.WriteProperty(kValue, s_.Value, 50);
    bag.WriteProperty(kRoundedValue, s_.RoundedValue, 5);
    bag.WriteProperty(kEnabled, s_.Enabled, true);
    bag.WriteProperty(kTheme, s_.Theme, 1);
    bag.WriteProperty(kTextStyle, s_.TextStyle, 1);
    bag.WriteProperty(kTextFont, s_.TextFont, ambientFont());
    // Colours are widened to 64 bits, the type readColour converts to, so values above INT32_MAX
    // stay positive.
    bag.WriteProperty(kTextForeColor, qlonglong(s_.TextForeColor), 0LL);
    bag.WriteProperty(kTextAlignment, s_.TextAlignment, 5);
    bag.WriteProperty(kText, s_.Text, QString());
    bag.WriteProperty(kTextEffectColor, qlonglong(s_.TextEffectColor),
                      qlonglong(kDefaultEffectColour));
    bag.WriteProperty(kTextEffect, s_.TextEffect, 1);
    bag.WriteProperty(kCustom2, qlonglong(s_.PBSCustomeColor2), 0LL);
    bag.WriteProperty(kCustom1, qlonglong(s_.PBSCustomeColor1), 0LL);
}

// The signal goes out before painting, so a directly connected slot sees the new value while the
// surface still shows the old one. If the slot sets another property, the bar is painted for that
// first and then once more here.
void ProgressBar::changed(const QString &name)
{
    emit PropertyChanged(name);
    PaintBar();
}

QFont ProgressBar::ambientFont() const
{
    return parentWidget() ? parentWidget()->font() : QApplication::font();
}

void ProgressBar::PaintBar()
{
    if (surface_.size() != size())
        surface_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    // A widget with no width or height yields a null image, and there is nothing to paint or mask.
    if (surface_.isNull())
        return;

    QPainterPath outline;
    // RoundedValue acts as the corner's diameter: 5 gives a radius of 2.5.
    const double radius = s_.RoundedValue / 2.0;
    outline.addRoundedRect(QRectF(rect()), radius, radius);
    // The mask cuts the corners out of the widget itself, so whatever lies behind shows there. It
    // must be rebuilt with the surface, since it depends on both size and RoundedValue.
    setMask(QRegion(outline.toFillPolygon().toPolygon()));

    controls::PaintBar(surface_, s_, palette_, palette().color(QPalette::Window));
    // Only schedules paintEvent; Qt merges several requests into one, though the surface is
    // painted again for each setter.
    update();
}

void ProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, surface_);
}

void ProgressBar::resizeEvent(QResizeEvent *)
{
    // Without this the surface and the mask would keep the old size, leaving a grown widget partly
    // undrawn.
    PaintBar();
}

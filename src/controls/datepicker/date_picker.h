#pragma once
// The drop-down date picker: a one-line box that shows a date (optionally with its
// weekday), a drop button at its right end, and a month calendar that drops down below
// the box. Hosts drive it through the members and signals below.

#include <QDate>
#include <QFont>
#include <QWidget>
#include <cstdint>

class QLineEdit;
class DateCalendar;
class png;

namespace platform {
class PropertyBag;
}

class userDTPicker : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool ShowWeekDay READ ShowWeekDay WRITE SetShowWeekDay)
    Q_PROPERTY(QFont Font READ Font WRITE SetFont)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE SetForeColor)
    Q_PROPERTY(QDate Value READ Value WRITE SetValue USER true)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
public:
    explicit userDTPicker(QWidget *parent = nullptr);

    bool Enabled() const;
    void SetEnabled(bool value);
    bool ShowWeekDay() const { return showWeekDay_; }
    void SetShowWeekDay(bool value);
    QFont Font() const;
    void SetFont(const QFont &value);
    // A COLORREF; system colours (high bit set) follow the palette.
    std::uint32_t ForeColor() const { return foreColor_; }
    void SetForeColor(std::uint32_t value);
    QDate Value() const;
    // Keeps the date only; an invalid date or one outside the years 100 to 9999 is
    // ignored. Raises no Change.
    void SetValue(const QDate &value);
    QString Text() const;
    // Changes only what the box shows; the next value change rewrites it.
    void SetText(const QString &value);

    // Weekday of Value counted from the given first day (1 Sunday first, 2 Monday
    // first … 7 Saturday first; 0 the system's first day): 1 to 7.
    int iWeekday(int Firstdayofweek = 0) const;
    int iDay() const { return Value().day(); }
    int iMonth() const { return Value().month(); }
    int iYear() const { return Value().year(); }

    bool DroppedDown() const { return droppedDown_; }

    // Settings of a control placed at design time, and the saved ones in their order.
    void InitProperties();
    // A key that is missing or does not convert leaves its property as it was.
    void ReadProperties(const platform::PropertyBag &bag);
    void WriteProperties(platform::PropertyBag &bag) const;

    // Child controls, named as on the control.
    QLineEdit *txtText1 = nullptr;
    png *cmdDrop = nullptr;
    QWidget *Picture1 = nullptr;
    png *Image1 = nullptr;
    DateCalendar *Picture2 = nullptr;

signals:
    void Change();
    void Click();
    void PropertyChanged(const QString &name);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showValue(bool raiseChange);
    void layoutClosed();
    void openCalendar();
    void closeCalendar();
    void focusMoved(QWidget *old, QWidget *now);
    void takeValue(const QString &storedValue);
    // A date typed into the box becomes the value on Enter or when the box loses the
    // focus; a text that is no date puts the value's text back and says, once, which
    // forms the box takes.
    void commitTypedText();

    QString storedValue_;
    bool showWeekDay_ = true;
    bool droppedDown_ = false;
    std::uint32_t foreColor_ = 0x80000008;
};

#pragma once
// The drop-down date picker: a one-line box that shows a date (optionally with its
// weekday) and a month calendar that drops down below it.

#include <QDate>
#include <QWidget>

class QLineEdit;

class userDTPicker : public QWidget {
    Q_OBJECT
public:
    explicit userDTPicker(QWidget *parent = nullptr);

    bool Enabled() const;
    void SetEnabled(bool value);
    bool ShowWeekDay() const { return showWeekDay_; }
    void SetShowWeekDay(bool value);
    QDate Value() const;
    void SetValue(const QDate &value);
    QString Text() const;
    void SetText(const QString &value);

    // Weekday of Value counted from the given first day (1 Sunday first, 2 Monday
    // first … 7 Saturday first; 0 the system's first day): 1 to 7.
    int iWeekday(int Firstdayofweek = 0) const;
    int iDay() const { return Value().day(); }
    int iMonth() const { return Value().month(); }
    int iYear() const { return Value().year(); }

signals:
    void Change();
    void Click();
    void PropertyChanged(const QString &name);

private:
    void showValue(bool raiseChange);

    QLineEdit *txtText1 = nullptr;
    QString storedValue_;
    bool showWeekDay_ = true;
};

#pragma once
// The month calendar that drops down below the date picker's box: a dark header with
// the month, the year and their arrows, the weekday names, 6 × 7 day cells from Sunday,
// and a footer with today's date. It only moves itself; a pick or the today label is
// handed to the picker, which owns the value.

#include <QDate>
#include <QFrame>
#include <array>

class ClickLabel;
class QLabel;
class QMenu;
class png;

class DateCalendar : public QFrame {
    Q_OBJECT
public:
    explicit DateCalendar(QWidget *parent = nullptr);

    // The picker's creation steps for the calendar: year arrows hidden, the current
    // month and year built, today selected, the footer written.
    void Initialise();
    void HideYearArrows();
    // Writes today's date in the footer, read from the clock now.
    void ShowTodayLine();
    // Shows the month of `date` with its day as the selection (today keeps its circle).
    void ShowDate(const QDate &date);

    int ShownMonth() const { return shownMonth_; }
    // The year shown, read back from its label.
    int ShownYear() const;
    int FirstWeekday() const { return firstWeekday_; }
    int DaysInMonth() const { return daysInMonth_; }
    int SelectedDay() const { return selectedDay_; }
    int HighlightIndex() const { return highlightIndex_; }
    int TodayIndex() const { return todayIndex_; }
    bool CellHighlighted(int cell) const;

    // Child controls, named as on the panel.
    QWidget *Picture3 = nullptr;
    png *cmdPreMonth = nullptr;
    ClickLabel *lblMonth = nullptr;
    ClickLabel *lblYear = nullptr;
    png *cmdNextYear = nullptr;
    png *cmdPreYear = nullptr;
    png *cmdNextMonth = nullptr;
    std::array<ClickLabel *, 42> lblDay{};
    QWidget *ShpToday = nullptr;
    ClickLabel *lblToday = nullptr;
    QLabel *lblLabel2 = nullptr;
    QLabel *lblLabel3 = nullptr;
    QMenu *menuMonth = nullptr;

signals:
    // A day was picked (the value text without leading zeros); the picker closes after it.
    void DayPicked(const QString &storedValue);
    // The today label was clicked ("YYYY-MM-DD"); the calendar then shows today's month.
    void TodayPicked(const QString &storedValue);

private:
    void buildPanel();
    void buildHeader();
    void BuildMonth(int month, int year);
    void MarkSelectedDay();
    void ShowCurrentMonth();
    void ShowCurrentYear();
    void RebuildForYear();
    void setYearText(int year);
    void setCellLook(int cell, bool highlighted, const QColor &text);
    void stepMonth(int delta);
    void stepYear(int delta);
    void showMonthMenu();
    void chooseMonth(int index);
    void cellPressed(int cell);
    void cellReleased();
    void todayClicked();

    int shownMonth_ = 0;
    int firstWeekday_ = 1;
    int daysInMonth_ = 0;
    int selectedDay_ = 0;
    int highlightIndex_ = 0;
    int todayIndex_ = 0;
};

#pragma once
// One teacher's week as it stands (LessonPlan: 课表 with the saved covers and swaps),
// drawn into a grid: periods down, weekdays across, the classes (and subjects) of each
// lesson in its cell, fixed lessons in green. The size follows the whole timetable,
// not the teacher's own lessons.

#include <QDate>
#include <QString>

namespace platform {
class FlexGrid;
}

namespace substitutes {

enum class WeekLayout {
    Teacher, // the absent teacher's grid: "周一" headings, class and subject, 480 × 400
    Popup    // the pop-up of a candidate: "一" headings, class only, rows grow with their lines
};

struct WeekShown {
    bool found = false; // the teacher has lessons in 课表
    int periods = 0;    // the largest 节数 of 课表
    QString lastSubject;
};

// "周一" … "周日" for 1 … 7; empty outside.
QString FormatWeekday(int weekday);

// Draws the week (Monday to Sunday) that holds `day`; a teacher without lessons in 课表
// gets the message and an emptied grid.
class LessonPlan;

WeekShown showTeacherWeek(platform::FlexGrid *grid, const QString &teacher, WeekLayout layout, const QDate &day,
                          const LessonPlan &week);

constexpr unsigned kFixedLessonColour = 49152; // green

} // namespace substitutes

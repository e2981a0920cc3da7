#pragma once
// The sheet writers of the timetable export workbook. Each adds one sheet to the
// workbook and fills it from 课表 over the shared Database.db connection.
//
// Position rule, the same for every writer: 0 adds the sheet in front of the
// workbook's active sheet (in a new workbook: first); n adds it right after the n-th
// sheet. The export passes how many sheets it has written so far, so the sheets
// stand in the order in which they were written.

#include <QString>
#include <functional>

namespace platform {
class WorkbookWriter;
}

namespace daocu {

// Receives the progress text of each sheet ("正在为您导出--…,请稍候...").
using Progress = std::function<void(const QString &)>;

// "星期一" for 1 … "星期日" for 7; the empty text outside 1..7.
QString GetWeekdayText(int n);

// 全校课表1: the subject of every lesson, one row per class.
void ExportSchoolTimetableSubjects(platform::WorkbookWriter &book, int position, const Progress &progress = {});
// 全校课表2: the teacher of every lesson, one row per class.
void ExportSchoolTimetableTeachers(platform::WorkbookWriter &book, int position, const Progress &progress = {});
// 全校课表3: subject above teacher, two rows per class.
void ExportSchoolTimetableBoth(platform::WorkbookWriter &book, int position, const Progress &progress = {});
// 各班课表: one weekly block per class.
void ExportClassTimetables(platform::WorkbookWriter &book, int position, const Progress &progress = {});
// 教师课表: one weekly block per teacher.
void ExportTeacherTimetables(platform::WorkbookWriter &book, int position, const Progress &progress = {});
// 教师工作量: one row per teacher with the classes taught in every period, the
// number of lessons and a summary by subject. Asks the user to check the sheet once
// for every teacher none of whose subjects is in 科目顺序.
void ExportTeacherWorkload(platform::WorkbookWriter &book, int position, const Progress &progress = {});

} // namespace daocu

#pragma once
// The timetable export: the ticked sheets of 课表, in a fixed order, written into a
// new workbook that is saved in the export folder and shown to the user.

#include "timetable_export.h"

#include <QString>
#include <array>

namespace exchange {

// The sheets in the order in which they are written.
enum class TimetableSheet { SchoolSubjects, SchoolTeachers, SchoolBoth, Classes, Teachers, Workload };
constexpr int kTimetableSheetCount = 6;
using SheetChoice = std::array<bool, kTimetableSheetCount>;

// Writes the chosen sheets and shows the workbook. Returns its path; empty when
// 课表 holds no timetable (the user is told) or the workbook could not be saved
// (the user is told why). `progress` sees each sheet's progress text and, at the
// end, "导出数据...". The shared connection is closed after an export.
QString exportTimetable(const SheetChoice &chosen, const daocu::Progress &progress = {});

} // namespace exchange

#pragma once
// The two ways a timetable comes to be: empty for a scheduling run, or read from 课表.

#include "timetable.h"

#include <QString>

namespace datastore {
class RuleSet;
}
namespace datastore {
class Database;
}

namespace Module2 {

// Fills 临时课时 and makes `grid` the empty timetable of every class of 教师课程,
// numbered in the rules' class registry. False when the classes could not be read
// (the message was shown), or when 临时课时 could not be written: then nothing is
// shown and the database's reason is in `writeError` (the run cannot go on from a
// stale table, nor save what it would place).
bool PrepareRun(const datastore::RuleSet &rules, datastore::Timetable &grid, QString *writeError = nullptr);

// Reads 课表 into `grid`. False when it could not be read whole (the grid keeps the
// rows read before).
bool LoadTimetableGrid(datastore::Database &db, datastore::Timetable &grid);

} // namespace Module2

#pragma once
// The check of the rule tables before a scheduling run.

#include <QStringList>

namespace datastore {
class Database;
}

namespace Module2 {

// The tables a scheduling run reads its rules from.
QStringList ScheduleRuleTables();

// Checks the rule tables of the database before a scheduling run; false after one
// message (title "出错啦") naming every problem found, or the empty basic tables.
// Rows that cannot act (and blocked ranges past the longest day) do not stop the run:
// they are named in `leftOut`, one line each, for the run's completion text, and
// `pastDayEnd` says whether one of them is a blocked range past a day's end.
bool CheckScheduleData(datastore::Database &db, QStringList *leftOut = nullptr, bool *pastDayEnd = nullptr);

} // namespace Module2

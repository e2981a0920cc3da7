#pragma once
// The check of the rule tables before a scheduling run.

namespace datastore {
class Database;
}

namespace Module2 {

// Checks the rule tables of the database before a scheduling run; false after one
// message (title "出错啦") naming every problem found, or the empty basic tables.
bool CheckScheduleData(datastore::Database &db);

} // namespace Module2

#pragma once
// One school as the program holds it: the database it lives in, its rules and its
// saved timetable. Windows read rules and timetable from here and hear when either
// changes. The timetable is only ever replaced by one that is saved in 课表: a
// scheduling run works on its own copy and hands it over after the save commits, so
// a cancelled run or a failed save leaves what is on screen as it was.

#include "datastore/class_registry.h"
#include "datastore/rule_set.h"
#include "datastore/timetable.h"
#include "engine/auto_schedule.h"
#include "platform/sql_connection.h"
#include "timetable_store.h"

#include <QObject>
#include <memory>

namespace datastore {
class Database;
}

namespace session {

class School : public QObject {
    Q_OBJECT
public:
    // The school of the data folder (its Database.db, looked up at each open).
    explicit School(QObject *parent = nullptr);
    // A school of its own database file (a test or a benchmark may hold several).
    explicit School(const QString &databasePath, QObject *parent = nullptr);
    ~School() override;

    // The school's own connections. Windows reach them through Module1 and 连监考,
    // which hand them out open; only the school closes them.
    datastore::Database &database() const { return *db_; }
    // main.db (invigilation and scores), opened when it is closed.
    platform::SqlConnection &mainDb();
    bool hasMainDb() const { return mainDb_ != nullptr; }
    // Releases Database.db so that its file can be copied or replaced (a backup, a
    // restore, the end of the program). While a run holds it or a transaction is open
    // the close waits until that ends: false then.
    bool closeDatabase();
    // Releases main.db unless a transaction is open on it: false then.
    bool closeMainDb();
    // After a restore replaced Database.db: a fresh connection to the new file, and
    // the rules and timetable read from it.
    void reopenAfterRestore();
    // Every read and swap of 课表 by the windows.
    TimetableStore &store() { return store_; }

    // The rules, loaded on first use.
    const datastore::RuleSet &rules();
    std::shared_ptr<const datastore::RuleSet> sharedRules();
    // The saved timetable, read from 课表 on first use (after the rules).
    datastore::Timetable &timetable();

    // Reads the rules again: after an entry form, an import or a restore saved.
    void reloadRules();
    // Reads 课表 again (after a window wrote it row by row).
    void reloadTimetable();
    // Reads the rules and the timetable again (after a restore replaced the file). A
    // timetable that cannot be read whole is dropped: the next window reads it anew.
    void reload();
    // Forgets what was loaded; the next use reads it again (a new data folder).
    void forget();

    // Runs the scheduler on a copy; the copy becomes the timetable only when its
    // save committed. A run asked for while one is going changes nothing.
    engine::RunResult schedule(engine::RunReporter &reporter);
    bool isScheduling() const { return scheduling_; }

    // Says that a window changed cells of the timetable (after 课表 was written).
    void timetableEdited();

signals:
    void rulesChanged();
    void timetableChanged();

private:
    void loadTimetable();

    std::unique_ptr<datastore::Database> db_;
    std::unique_ptr<platform::SqlConnection> mainDb_;
    std::shared_ptr<datastore::ClassRegistry> classes_;
    std::shared_ptr<const datastore::RuleSet> rules_;
    std::unique_ptr<datastore::Timetable> timetable_;
    bool scheduling_ = false;
    TimetableStore store_{*this};
};

// The school the windows work on. Until one is set, a school of the data folder is
// made on first use.
School &school();
// Makes `s` the school the windows work on (nullptr: back to the default one).
void setSchool(School *s);

} // namespace session

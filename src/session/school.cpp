#include "school.h"

#include "datastore/database.h"
#include "datastore/schedule_data_check.h"
#include "datastore/timetable_load.h"
#include "platform/data_dir.h"

namespace session {

School::School(QObject *parent)
    : QObject(parent), db_(std::make_unique<datastore::Database>()), classes_(std::make_shared<datastore::ClassRegistry>())
{
}

School::School(const QString &databasePath, QObject *parent)
    : QObject(parent), db_(std::make_unique<datastore::Database>(databasePath)),
      classes_(std::make_shared<datastore::ClassRegistry>())
{
}

School::~School() = default;

platform::SqlConnection &School::mainDb()
{
    if (!mainDb_)
        mainDb_ = std::make_unique<platform::SqlConnection>();
    if (!mainDb_->isOpen())
        mainDb_->open(platform::dataFile(QStringLiteral("main.db")));
    return *mainDb_;
}

bool School::closeDatabase() { return db_->RequestClose(); }

bool School::closeMainDb()
{
    if (mainDb_ && mainDb_->isOpen() && mainDb_->inTransaction())
        return false;
    mainDb_.reset();
    return true;
}

void School::reopenAfterRestore()
{
    db_->Close();
    db_->Open();
    reload();
}

std::shared_ptr<const datastore::RuleSet> School::sharedRules()
{
    if (!rules_)
        rules_ = datastore::RuleSet::Load(*db_, classes_);
    return rules_;
}

const datastore::RuleSet &School::rules() { return *sharedRules(); }

void School::loadTimetable()
{
    sharedRules();
    auto loaded = std::make_unique<datastore::Timetable>(classes_);
    // A timetable that cannot be read whole keeps the rows read before: the windows
    // show what there is.
    Module2::LoadTimetableGrid(*db_, *loaded);
    timetable_ = std::move(loaded);
}

datastore::Timetable &School::timetable()
{
    if (!timetable_)
        loadTimetable();
    return *timetable_;
}

void School::reloadRules()
{
    // Read again when next asked for: a table saved on its own may not make a
    // complete rule set yet, and nobody may be looking.
    rules_.reset();
    emit rulesChanged();
}

void School::reloadTimetable()
{
    loadTimetable();
    emit timetableChanged();
}

void School::reload()
{
    const bool hadTimetable = timetable_ != nullptr;
    rules_.reset();
    timetable_.reset();
    if (hadTimetable) {
        auto loaded = std::make_unique<datastore::Timetable>(classes_);
        sharedRules();
        if (Module2::LoadTimetableGrid(*db_, *loaded))
            timetable_ = std::move(loaded);
    }
    emit rulesChanged();
    emit timetableChanged();
}

void School::forget()
{
    rules_.reset();
    timetable_.reset();
    classes_ = std::make_shared<datastore::ClassRegistry>();
}

engine::RunResult School::schedule(engine::RunReporter &reporter)
{
    if (scheduling_) {
        engine::RunResult busy;
        busy.outcome = engine::RunResult::Outcome::AlreadyRunning;
        return busy;
    }
    // Data the run cannot take stop it before anything is read or placed, with one
    // message.
    QStringList leftOut;
    bool pastDayEnd = false;
    if (!Module2::CheckScheduleData(*db_, &leftOut, &pastDayEnd)) {
        engine::RunResult refused;
        refused.outcome = engine::RunResult::Outcome::Failed;
        return refused;
    }
    scheduling_ = true;
    // The run yields to the event loop, where a window may close: its close of the
    // connection waits until the run has saved.
    const datastore::Database::Hold hold(*db_);
    // The run reads the rules as they are now, and keeps them alive while it runs
    // even if an entry form saves meanwhile.
    rules_ = datastore::RuleSet::Load(*db_, classes_);
    const std::shared_ptr<const datastore::RuleSet> rules = rules_;
    auto work = std::make_unique<datastore::Timetable>(classes_);
    engine::RunResult result = Module2::AutoSchedule(*rules, *work, reporter);
    result.rulesLeftOut = leftOut;
    result.blocksPastDayEnd = pastDayEnd;
    scheduling_ = false;
    emit rulesChanged();
    if (result.outcome == engine::RunResult::Outcome::Finished) {
        timetable_ = std::move(work);
        emit timetableChanged();
    }
    return result;
}

void School::timetableEdited() { emit timetableChanged(); }

namespace {
School *g_chosen = nullptr;

School &dataFolderSchool()
{
    // Never destroyed on purpose: its connections must not be closed by static
    // destruction at exit, after Qt Sql's own registry is gone.
    static auto *s = new School;
    return *s;
}
} // namespace

School &school() { return g_chosen ? *g_chosen : dataFolderSchool(); }

void setSchool(School *s) { g_chosen = s; }

} // namespace session

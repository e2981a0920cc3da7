#pragma once
// A small school written into a fresh data folder, its rules loaded and an empty
// timetable built; put()/cell() read and write cells of grade "高一".

#include "datastore/database.h"
#include "datastore/rule_set.h"
#include "datastore/timetable.h"
#include "datastore/timetable_load.h"
#include "engine/engine.h"
#include "platform/dialogs.h"
#include "support/school_builder.h"
#include "support/temp_data_dir.h"

#include <gtest/gtest.h>
#include <memory>

// The first cell of a query's first row as a number; -1 when it returns no row.
inline int scalar(const QString &sql, const QVariantList &values = {})
{
    auto rs = Module1::OpenRecordset(sql, values);
    return rs && rs->RecordCount() ? rs->TextAt(0, 0).toInt() : -1;
}

class EngineFixture : public ::testing::Test {
protected:
    void start()
    {
        ASSERT_TRUE(school.write());
        prepare();
    }
    // Loads the rules and builds the empty timetable, as a run begins.
    void prepare()
    {
        ruleSet_ = datastore::RuleSet::Load(Module1::SharedDatabase());
        Module2::PrepareRun(*ruleSet_, grid_);
        scheduler_ = std::make_unique<engine::Scheduler>(*ruleSet_, grid_);
    }
    engine::Scheduler &s() { return *scheduler_; }
    const datastore::RuleSet &rules() const { return *ruleSet_; }
    datastore::Timetable &grid() { return grid_; }
    const datastore::Timetable &grid() const { return grid_; }

    void put(const QString &cls, int day, int period, const QString &value, const QString &grade = "高一")
    {
        grid_.SetItem(datastore::Timetable::makeKey(grade, cls, day, period), value);
    }
    QString cell(const QString &cls, int day, int period, const QString &grade = "高一") const
    {
        return grid_.Item(datastore::Timetable::makeKey(grade, cls, day, period));
    }
    // The values of periods 1..n of a class's day, "" for free cells.
    QStringList day(const QString &cls, int weekday, int n, const QString &grade = "高一") const
    {
        QStringList out;
        for (int p = 1; p <= n; ++p)
            out << cell(cls, weekday, p, grade);
        return out;
    }

    testsupport::TempDataDir data;
    platform::ScriptedDialogs dialogs;
    testsupport::SchoolBuilder school;

private:
    std::shared_ptr<const datastore::RuleSet> ruleSet_;
    datastore::Timetable grid_;
    std::unique_ptr<engine::Scheduler> scheduler_;
};

// Readable failure messages for texts.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

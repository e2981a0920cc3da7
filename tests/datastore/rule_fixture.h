#pragma once
// A fresh data folder with scripted dialogs; load() writes the school and loads its
// rule set, prepare() builds the empty timetable of a run.

#include "datastore/database.h"
#include "datastore/rule_set.h"
#include "datastore/timetable_load.h"
#include "platform/dialogs.h"
#include "support/school_builder.h"
#include "support/temp_data_dir.h"

#include <gtest/gtest.h>
#include <memory>

class RuleFixture : public ::testing::Test {
protected:
    void load()
    {
        ASSERT_TRUE(school.write());
        reload();
    }
    // Reads the rules again from the database as it is now.
    void reload() { ruleSet_ = datastore::RuleSet::Load(Module1::SharedDatabase()); }
    void prepare() { Module2::PrepareRun(*ruleSet_, grid_); }
    const datastore::RuleSet &rules() const { return *ruleSet_; }
    datastore::Timetable &grid() { return grid_; }
    // The texts of the message boxes shown so far.
    QStringList messages() const { return dialogs.messages(); }

    testsupport::TempDataDir data;
    platform::ScriptedDialogs dialogs;
    testsupport::SchoolBuilder school;

private:
    std::shared_ptr<const datastore::RuleSet> ruleSet_;
    datastore::Timetable grid_;
};

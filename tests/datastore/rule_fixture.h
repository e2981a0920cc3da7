#pragma once
// A fresh data folder with scripted dialogs; load() writes the school and loads the rules.

#include "datastore/rule_model.h"
#include "platform/dialogs.h"
#include "support/school_builder.h"
#include "support/temp_data_dir.h"

#include <gtest/gtest.h>

class RuleFixture : public ::testing::Test {
protected:
    void load()
    {
        ASSERT_TRUE(school.write());
        Module2::LoadAllRules();
    }
    // The texts of the message boxes shown so far.
    QStringList messages() const { return dialogs.messages(); }

    testsupport::TempDataDir data;
    platform::ScriptedDialogs dialogs;
    testsupport::SchoolBuilder school;
};

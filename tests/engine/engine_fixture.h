#pragma once
// A small school written into a fresh data folder, its rules loaded and an empty grid
// built; put()/cell() read and write cells of grade "高一".

#include "datastore/grid_model.h"
#include "engine/engine.h"
#include "platform/dialogs.h"
#include "support/school_builder.h"
#include "support/temp_data_dir.h"

#include <gtest/gtest.h>

class EngineFixture : public ::testing::Test {
protected:
    void start()
    {
        ASSERT_TRUE(school.write());
        Module2::LoadAllRules();
        Module2::PrepareRun();
    }
    void put(const QString &cls, int day, int period, const QString &value, const QString &grade = "高一")
    {
        Module2::ScheduleGrid().SetItem(GridModel::makeKey(grade, cls, day, period), value);
    }
    QString cell(const QString &cls, int day, int period, const QString &grade = "高一") const
    {
        return Module2::ScheduleGrid().Item(GridModel::makeKey(grade, cls, day, period));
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
};

// Readable failure messages for texts.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

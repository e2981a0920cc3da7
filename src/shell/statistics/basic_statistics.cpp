/*
 * Collects nine figures into one array whose order the statistics window relies on. The first two
 * come from the timetable store, the other seven from a table of SQL queries, each read either as
 * a single sum or as a number of rows. A figure that cannot be had stays empty without stopping
 * the rest.
 */
#include "basic_statistics.h"

#include "datastore/database.h"
#include "session/timetable_store.h"

namespace shell {

namespace {

enum class Reading {
    Sum,      // the one value of a sum, empty when there were no rows
    RowCount, // how many distinct values
};

struct Figure {
    const char *sql;
    const char *suffix;
    Reading reading;
};

// The school's days and periods come first, from the timetable store.
constexpr std::size_t kTimetableFigures = 2;

const std::array<Figure, 7> &figures()
{
    // Entry k fills result k + 2, so a new query needs its place here and larger arrays, both here
    // and in BasicFigures.
    static const std::array<Figure, 7> list = {{
        {"select distinct 科目 from 科目课时", " 科", Reading::RowCount},
        {"select sum(课时) from 科目课时", " 节", Reading::Sum},
        {"select distinct 教师 from 教师课程", " 位", Reading::RowCount},
        {"select distinct 科目 from 合班科目", " 科", Reading::RowCount},
        {"select distinct 科目 from 固定科目", " 科", Reading::RowCount},
        {"select distinct 教师1 from 教师互斥", " 人", Reading::RowCount},
        {"select distinct 班级 from 教师课程", " 班", Reading::RowCount},
    }};
    return list;
}

} // namespace

BasicFigures computeBasicFigures()
{
    BasicFigures result;
    const auto highest = [](const std::optional<QStringList> &values, const char *suffix) -> std::optional<QString> {
        if (!values || values->isEmpty())
            return std::nullopt;
        // Takes the last entry, which is the highest only while the store lists its values in
        // ascending order.
        return values->last() + QString::fromUtf8(suffix);
    };
    result[0] = highest(session::timetableStore().weekdays(), " 天");
    result[1] = highest(session::timetableStore().periods(), " 节");
    for (std::size_t i = kTimetableFigures; i < result.size(); ++i) {
        // Result 2 takes entry 0, the subjects; result 8 takes entry 6, the classes.
        const Figure &f = figures()[i - kTimetableFigures];
        const QString suffix = QString::fromUtf8(f.suffix);
        auto rs = Module1::OpenRecordset(QString::fromUtf8(f.sql));
        if (!rs || rs->RecordCount() == 0)
            continue;
        switch (f.reading) {
        case Reading::Sum:
            rs->MoveFirst();
            result[i] = rs->Text(0) + suffix;
            break;
        case Reading::RowCount:
            // A distinct query returns one row per value, so its row count is the figure.
            result[i] = QString::number(rs->RecordCount()) + suffix;
            break;
        }
    }
    return result;
}

} // namespace shell

/*
 * Fills and reads the invigilation tables through short-lived connections of its own, apart from
 * the one the windows share. Writes go through execMain and reads through mainRows, both on the
 * path that MainDbPath gives at that moment, so the temporary data folder has to exist first. The
 * row helpers number their rows from 1 in list order and only insert, so a second call in one test
 * repeats the numbers instead of continuing them.
 */
#pragma once
// Writes invigilation tables into the main.db of a fresh data folder and reads them
// back, so tests set up an examination period in a few lines:
//
//   exams({"语文", "数学"});       // 科目序号 01, 02 …, allowance 30
//   rooms({1, 2});                // 试室 01, 02 with 1 and 2 seats
//   teachers({{"甲"}, {"乙", "1,3"}});

#include "datastore/main_db.h"
#include "platform/sql_connection.h"
#include "support/temp_data_dir.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace invigilationtest {

struct TeacherRow {
    TeacherRow(const char *name, const char *excluded = "", const char *designated = "", const char *subject = "语文")
        : name(name), excluded(excluded), designated(designated), subject(subject)
    {
    }
    QString name;
    QString excluded;   // 不监考场次
    QString designated; // 指定监考场次
    QString subject;
};

struct ExamRow {
    // The fee is a QVariant so that a test can store NULL or text as well as a number.
    ExamRow(const QString &subject, QVariant fee = 30, const char *date = "2024-06-01", const char *weekday = "星期六")
        : subject(subject), fee(std::move(fee)), date(date), weekday(weekday)
    {
    }
    QString subject;
    QVariant fee;
    QString date;
    QString weekday;
};

// A failed open skips the statement. The failure is recorded with EXPECT, since ASSERT cannot be
// used in a function that returns a value, so the test carries on unless the caller checks the
// result.
inline bool execMain(const QString &sql, const QVariantList &values = {})
{
    platform::SqlConnection db;
    const bool ok = db.open(连监考::MainDbPath()) && db.execute(sql, values);
    EXPECT_TRUE(ok) << db.lastError().toStdString();
    return ok;
}

// Returns the rows in rowid order, each value as text. A failed query gives an empty list, just
// like an empty table. The table name is put into the SQL text because a name cannot be bound as a
// value.
inline std::vector<QStringList> mainRows(const QString &table)
{
    platform::SqlConnection db;
    EXPECT_TRUE(db.open(连监考::MainDbPath()));
    std::vector<QStringList> rows;
    const auto rs = db.query(QStringLiteral("select * from %1 order by rowid").arg(table));
    for (int r = 0; rs && r < rs->RecordCount(); ++r) {
        QStringList row;
        for (int c = 0; c < rs->FieldCount(); ++c)
            row.append(rs->TextAt(r, c));
        rows.push_back(row);
    }
    return rows;
}

// Pads to at least two digits: 3 gives "03", 12 stays "12" and 100 is not cut.
inline QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

inline void examRows(const std::vector<ExamRow> &rows)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        const int n = int(i) + 1;
        execMain(QStringLiteral("insert into 考试科目 values (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {n, twoDigits(n), rows[i].subject, rows[i].fee, rows[i].date, rows[i].weekday,
                  QStringLiteral("08:00"), QStringLiteral("10:00")});
    }
}

inline void exams(const QStringList &subjects)
{
    std::vector<ExamRow> rows;
    for (const QString &s : subjects)
        rows.push_back(ExamRow(s));
    examRows(rows);
}

inline void rooms(const std::vector<int> &seats)
{
    for (size_t i = 0; i < seats.size(); ++i) {
        const int n = int(i) + 1;
        execMain(QStringLiteral("insert into 监考设置 values (?, ?, ?, ?)"),
                 {n, twoDigits(n), seats[i], QStringLiteral("教学楼%1室").arg(n)});
    }
}

inline void teachers(const std::vector<TeacherRow> &rows)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        // Empty constraints are stored as NULL, not as empty text: {"甲", "", "2"} gets a NULL
        // exclusion and the designation "2".
        auto orNull = [](const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); };
        execMain(QStringLiteral("insert into 教师名单 values (?, ?, ?, ?, ?, ?)"),
                 {int(i) + 1, rows[i].name, rows[i].subject, QVariant(), orNull(rows[i].excluded),
                  orNull(rows[i].designated)});
    }
}

// Teachers 教师1 … 教师n without constraints.
inline void plainTeachers(int n)
{
    std::vector<TeacherRow> rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back(TeacherRow(QStringLiteral("教师%1").arg(i).toUtf8().constData()));
    teachers(rows);
}

// GoogleTest builds a new fixture object for each test, so no test sees the rows of another.
class MainDbTest : public ::testing::Test {
protected:
    testsupport::TempDataDir data;
};

} // namespace invigilationtest

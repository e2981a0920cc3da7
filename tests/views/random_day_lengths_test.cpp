// Schools whose days have different lengths, scheduled, then worked on at random as an
// office would: swaps (through the swap question and forced), manual entries (of the
// rows listed and of rows typed at any period), runs again, and cuts of 每天课时. The
// oracle reads 课表 and 每天课时 with SQL of its own: no lesson stands at a period its
// day does not have, except those a cut left there, and nothing adds to those.

#include "engine/auto_schedule.h"
#include "engine/run_reporter.h"
#include "views/absent_periods.h"
#include "views/manual_entry.h"
#include "views/view_support.h"

#include "datastore/database.h"
#include "platform/dialogs.h"
#include "session/school.h"
#include "session/timetable_store.h"
#include "support/school_builder.h"
#include "support/temp_data_dir.h"

#include <QSet>
#include <gtest/gtest.h>
#include <random>

namespace {

// Lessons standing past their day's count of 每天课时 (no row: no periods), as
// "班级_星期_节数".
QSet<QString> lessonsPastTheirDay()
{
    auto rs = Module1::OpenRecordset(
        "select 班级, 星期, 节数 from 课表 k where k.科目 <> '' and k.节数 > "
        "coalesce((select max(m.课时) from 每天课时 m where m.年级 = k.年级 and m.星期 = k.星期), 0)");
    QSet<QString> out;
    for (int r = 0; rs && r < rs->RecordCount(); ++r)
        out.insert(rs->TextAt(r, 0) + "_" + rs->TextAt(r, 1) + "_" + rs->TextAt(r, 2));
    return out;
}

struct Cell {
    QString grade, cls;
    int day, period;
};

// Any cell of 课表 (of the class, when one is named), absent periods included.
Cell anyCell(std::mt19937 &rng, const QString &cls = {})
{
    auto rs = Module1::OpenRecordset("select 年级, 班级, 星期, 节数 from 课表 where ? = '' or 班级 = ? order by ID",
                                     {cls, cls});
    if (!rs || rs->RecordCount() == 0)
        return {};
    const int r = int(rng() % unsigned(rs->RecordCount()));
    return {rs->TextAt(r, 0), rs->TextAt(r, 1), rs->TextAt(r, 2).toInt(), rs->TextAt(r, 3).toInt()};
}

const char *const kSubjects[] = {"语文", "数学", "英语", "体育"};

void writeSchool(std::mt19937 &rng)
{
    for (const char *table : {"每天课时", "科目课时", "教师课程", "固定科目", "课表"})
        ASSERT_TRUE(Module1::ExecuteSql(QString("delete from ") + table));
    testsupport::SchoolBuilder s;
    const int grades = 1 + int(rng() % 2);
    for (int g = 0; g < grades; ++g) {
        const QString grade = g == 0 ? "高一" : "高二";
        const int days = 3 + int(rng() % 3);
        for (int d = 1; d <= days; ++d) {
            const int periods = d == 1 ? 4 + int(rng() % 3) : int(rng() % 7); // some days short, some off
            s.day(grade, d, periods, std::min(periods, 3), std::max(0, periods - 3));
        }
        for (const char *subject : kSubjects)
            s.subject(grade, subject, 1 + int(rng() % 3), 0);
        for (int c = 1; c <= 2; ++c)
            for (const char *subject : kSubjects)
                s.teach(grade, QString("%1班").arg(c), subject,
                        grade + subject + (rng() % 2 ? "甲" : QString::number(c)));
        if (rng() % 3 == 0) // a fixed lesson, at times past a short day: the run's check refuses it
            s.fixed(grade, "1班", 1 + int(rng() % days), 1 + int(rng() % 6), kSubjects[rng() % 4]);
    }
    ASSERT_TRUE(s.write());
    session::school().forget();
}

// False when the run's check refused the rules (a fixed lesson past a cut day).
bool run()
{
    engine::QuietReporter quiet;
    return session::school().schedule(quiet).outcome == engine::RunResult::Outcome::Finished;
}

void randomSwap(std::mt19937 &rng)
{
    const Cell a = anyCell(rng);
    const Cell b = anyCell(rng, a.cls);
    if (a.cls.isEmpty())
        return;
    // Through the window's question, or forced past it straight to the store.
    if (rng() % 2 == 0 && views::refuseSwapIntoAbsentPeriod(a.grade, a.cls, {a.day, a.period}, {b.day, b.period}))
        return;
    session::timetableStore().swap(a.grade, a.cls, a.day, a.period, b.day, b.period);
}

void randomEntry(std::mt19937 &rng)
{
    const Cell at = anyCell(rng);
    std::vector<views::LessonRow> rows;
    try {
        rows = views::lessonsToCorrect(at.cls);
    } catch (const views::ViewError &) {
        return;
    }
    for (views::LessonRow &row : rows)
        if (rng() % 2)
            row[4] = kSubjects[rng() % 4];
    // A row typed for any period, as a hand-edited list would hold it.
    rows.push_back({at.grade, at.cls, QString::number(at.day), QString::number(at.period), kSubjects[rng() % 4], "", ""});
    try {
        views::saveLessonRows(rows);
    } catch (const views::ViewError &) {
    }
}

void cutADay(std::mt19937 &rng)
{
    ASSERT_TRUE(Module1::ExecuteSql("update 每天课时 set 课时 = max(课时 - ?, 0) where rowid = "
                                    "(select rowid from 每天课时 order by random() limit 1)",
                                    {1 + int(rng() % 3)}));
    session::school().reloadRules();
}

} // namespace

TEST(RandomDayLengths, NoLessonIsStoredAtAPeriodItsDayDoesNotHave)
{
    testsupport::TempDataDir data;
    platform::ScriptedDialogs dialogs;
    int lessonsOutsideLeftByCuts = 0, refusedAtAbsentPeriods = 0;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        writeSchool(rng);
        if (run())
            ASSERT_TRUE(lessonsPastTheirDay().isEmpty()) << "after the run";
        const bool cut = seed % 2 == 0;
        if (cut) {
            cutADay(rng);
            lessonsOutsideLeftByCuts += int(lessonsPastTheirDay().size());
        }
        for (int step = 0; step < 20; ++step) {
            const QSet<QString> before = lessonsPastTheirDay();
            const int asked = int(dialogs.asked().size());
            switch (rng() % 6) {
            case 0: run(); break;
            case 1:
            case 2: randomEntry(rng); break;
            default: randomSwap(rng); break;
            }
            refusedAtAbsentPeriods += int(dialogs.messages().mid(asked).filter("不在课表之内").size());
            const QSet<QString> after = lessonsPastTheirDay();
            ASSERT_TRUE(before.contains(after)) << "step " << step << " put a lesson outside the week: "
                                                << QStringList(after.begin(), after.end()).join(' ').toStdString();
        }
        if (run())
            ASSERT_TRUE(lessonsPastTheirDay().isEmpty()) << "a run leaves none outside the week";
    }
    EXPECT_GT(lessonsOutsideLeftByCuts, 0) << "the cuts left lessons outside the week to work on";
    EXPECT_GT(refusedAtAbsentPeriods, 0) << "the swap question refused some";
}

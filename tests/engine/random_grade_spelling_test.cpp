// Random schools whose grades are spelt or cut differently across 教师课程, 每天课时 and
// 科目课时 ("高一" in one table, "高1" or nothing in another, a grade of days and counts
// that no class is taught in, days of no periods). The classes of a grade that lacks
// its days or its weekly counts, and the days and counts of a grade that no class is
// taught in, reach nothing: the entry save, 检查数据, the import and the run's
// completion text each name the first row of every such grade, and no other row.

#include "datastore/database.h"
#include "engine/auto_schedule.h"
#include "engine_fixture.h"
#include "rule_paths.h"
#include "session/school.h"

#include <QRegularExpression>
#include <algorithm>
#include <random>

namespace {

const QStringList kBasicTables = {"每天课时", "科目课时", "教师课程"};

class SpeltSchool {
public:
    explicit SpeltSchool(quint32 seed) : rng_(seed) {}

    testsupport::SchoolBuilder build()
    {
        static const char *const canon[] = {"高一", "高二", "高三"}, *const other[] = {"高1", "G2", "高 三"};
        std::vector<std::pair<QString, std::vector<int>>> days; // grade, periods per weekday
        std::vector<QString> hours, teaching;
        const int grades = 1 + upTo(2);
        for (int g = 0; g < grades; ++g) {
            const QString right = QString::fromUtf8(canon[g]), wrong = QString::fromUtf8(other[g]);
            const QString taught = chance(4) ? wrong : right;
            teaching.push_back(taught);
            if (const QString spelt = spelling(right, wrong); !spelt.isEmpty())
                days.push_back({spelt, week()});
            if (const QString spelt = spelling(right, wrong); !spelt.isEmpty())
                hours.push_back(spelt);
        }
        if (chance(4))
            days.push_back({"初一", week()});
        if (chance(4))
            hours.push_back("初一");
        if (days.empty())
            days.push_back({teaching.front(), week()});
        if (hours.empty())
            hours.push_back(teaching.front());
        // Rows of different grades mixed, so that a grade's first row is anywhere.
        std::shuffle(days.begin(), days.end(), rng_);
        std::shuffle(hours.begin(), hours.end(), rng_);
        std::vector<std::pair<QString, QString>> classes;
        for (const QString &grade : teaching)
            for (int c = 1; c <= 2; ++c)
                classes.push_back({grade, QStringLiteral("%1%2班").arg(grade).arg(c)});
        std::shuffle(classes.begin(), classes.end(), rng_);

        testsupport::SchoolBuilder b;
        for (const auto &[grade, week] : days)
            for (int d = 0; d < int(week.size()); ++d)
                b.day(grade, d + 1, week[size_t(d)], std::min(4, week[size_t(d)]), std::max(0, week[size_t(d)] - 4));
        for (const QString &grade : hours)
            b.subject(grade, "语文", 4, upTo(1)).subject(grade, "数学", 3, 0);
        for (const auto &[grade, cls] : classes)
            for (const char *subject : {"语文", "数学"})
                b.teach(grade, cls, subject, QString::fromUtf8(subject).left(1) + cls);
        return b;
    }

private:
    // Mostly as the grade is written elsewhere, now and then otherwise or not at all.
    QString spelling(const QString &right, const QString &wrong)
    {
        const int roll = upTo(5);
        return roll == 0 ? wrong : roll == 1 ? QString() : right;
    }
    // Three to six days, now and then one without periods.
    std::vector<int> week()
    {
        std::vector<int> out(size_t(3 + upTo(3)));
        for (int &periods : out)
            periods = chance(6) ? 0 : 4 + upTo(3);
        return out;
    }
    int upTo(int n) { return std::uniform_int_distribution<int>(0, n)(rng_); }
    bool chance(int oneIn) { return upTo(oneIn - 1) == 0; }

    std::mt19937 rng_;
};

// The rows (numbered from 1 in the order the paths show them) that the oracle expects
// named: read from the stored tables and judged here.
QMap<QString, QSet<int>> unreachedRows()
{
    QMap<QString, QStringList> gradeOfRow; // table: the grade of each row, in order
    QMap<QString, QSet<QString>> grades;
    for (const QString &table : kBasicTables) {
        auto rs = Module1::OpenRecordset(QStringLiteral("select 年级 from %1 order by ID, rowid").arg(table));
        for (int r = 0; rs && r < rs->RecordCount(); ++r) {
            gradeOfRow[table] << rs->TextAt(r, 0);
            grades[table].insert(rs->TextAt(r, 0));
        }
    }
    QMap<QString, QSet<int>> out;
    for (const QString &table : kBasicTables) {
        QSet<QString> seen;
        const QStringList &rows = gradeOfRow[table];
        for (int r = 0; r < rows.size(); ++r) {
            const QString &grade = rows[r];
            if (seen.contains(grade))
                continue;
            seen.insert(grade);
            const bool unreached = table == "教师课程"
                ? !grades["每天课时"].contains(grade) || !grades["科目课时"].contains(grade)
                : !grades["教师课程"].contains(grade);
            if (unreached)
                out[table].insert(r + 1);
        }
    }
    return out;
}

// The row numbers a text names after `prefix` ("每天课时表第 " and the like).
QSet<int> rowsNamed(const QString &text, const QString &prefix)
{
    QSet<int> out;
    const QRegularExpression place(QRegularExpression::escape(prefix) + QStringLiteral("(\\d+) 行"));
    for (auto it = place.globalMatch(text); it.hasNext();)
        out.insert(it.next().captured(1).toInt());
    return out;
}

std::string schoolText()
{
    QString out;
    for (const QString &table : kBasicTables) {
        auto rs = Module1::OpenRecordset(QStringLiteral("select * from %1 order by ID, rowid").arg(table));
        out += table + ":";
        for (int r = 0; rs && r < rs->RecordCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < rs->FieldCount(); ++c)
                cells << rs->TextAt(r, c);
            out += " [" + cells.join('|') + "]";
        }
        out += "\n";
    }
    return out.toStdString();
}

class RandomGradeSpelling : public EngineFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Module1::ExecuteSql("PRAGMA synchronous = OFF"));
        ASSERT_TRUE(Module1::ExecuteSql("PRAGMA journal_mode = MEMORY"));
    }
};

} // namespace

TEST_F(RandomGradeSpelling, EveryRowThatReachesNoClassIsNamedOnEveryPath)
{
    int named = 0, clean = 0;
    for (quint32 seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        for (const QString &table : kBasicTables)
            ASSERT_TRUE(Module1::ExecuteSql("delete from " + table));
        ASSERT_TRUE(SpeltSchool(seed).build().write());
        dialogs.clear();
        const std::string school = schoolText();
        const QMap<QString, QSet<int>> expected = unreachedRows();
        bool any = false;
        for (const QString &table : kBasicTables)
            any = any || !expected.value(table).isEmpty();
        (any ? named : clean) += 1;

        // The entry save refuses classes without days or counts, and saves days and counts
        // of a grade no class has yet (a grade renamed table by table), naming them.
        const QMap<QString, QString> refused = rulepaths::entryRefusals(kBasicTables);
        const QMap<QString, QString> remarks = rulepaths::entryRemarks(kBasicTables);
        for (const QString &table : kBasicTables) {
            const QString &said = (table == "教师课程" ? refused : remarks)[table];
            EXPECT_EQ(rowsNamed(said, table + "表第 "), expected.value(table))
                << "entry save\n" << said.toStdString() << "\n" << school;
        }
        EXPECT_EQ(refused.value("每天课时") + refused.value("科目课时"), "") << school;

        // 检查数据 and the import read a workbook in a child process: every tenth school.
        if (seed % 10 == 0) {
            const rulepaths::WorkbookPaths paths = rulepaths::checkAndImport(data.file(QStringLiteral("spelt%1.xlsx").arg(seed)));
            for (const QString &table : kBasicTables) {
                QSet<int> sheetRows;
                for (int row : expected.value(table))
                    sheetRows.insert(row + 1);
                EXPECT_EQ(rowsNamed(paths.checked, table + " 中: 第 "), sheetRows)
                    << "check\n" << paths.checked.toStdString() << school;
                EXPECT_EQ(paths.imported.value(table).outcome == exchange::SheetImport::Outcome::Failed,
                          !sheetRows.isEmpty())
                    << "import " << table.toStdString() << paths.imported.value(table).error.toStdString() << school;
            }
        }

        engine::QuietReporter reporter;
        const engine::RunResult result = session::school().schedule(reporter);
        ASSERT_EQ(result.outcome, engine::RunResult::Outcome::Finished) << dialogs.messages().join('\n').toStdString() << school;
        const QString status = engine::statusText(result);
        const QString left = result.rulesLeftOut.join('\n');
        for (const QString &table : kBasicTables)
            EXPECT_EQ(rowsNamed(left, table + "表第 "), expected.value(table)) << "run\n" << status.toStdString() << school;
        if (any)
            EXPECT_TRUE(status.contains("排课时略过了下面")) << status.toStdString();
    }
    // Both kinds of school come up often enough to say something of each.
    EXPECT_GT(named, 150);
    EXPECT_GT(clean, 30);
}

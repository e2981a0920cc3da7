// A random term of covers in a school whose names hold "-", blanks, digits and
// date-like text: every record saved names a teacher, class and subject of 教师课程,
// and holds exactly the substitute shown in the grid, which is the one picked.

#include "candidate_text.h"
#include "window_fixture.h"

#include <random>

using namespace substitutes;

namespace {

const QStringList kTeachers{"Jean-Luc", "李 四", "2026-01-05", "王五-2", "赵 六-1", "3", "钱-七-七", "孙八",
                            "1-1", "周 九 9"};
const QStringList kSubjects{"数-学", "English 2", "2026-01-07", "语文"};
const QStringList kClasses{"1-1", "1-2", "高一 3班", "2026-01-06"};

bool inAssignments(const char *column, const QString &name)
{
    const platform::RecordsetPtr rs = Module1::OpenRecordset(
        QStringLiteral("select count(*) from 教师课程 where %1=?").arg(QString::fromUtf8(column)), {name});
    return rs && rs->TextAt(0, 0).toInt() > 0;
}

class PickedNames : public SubstitutesFixture, public WindowDriver {
protected:
    void SetUp() override
    {
        for (const QString &s : kSubjects)
            school.subject("高一", s, 4, 0, "主");
        std::map<std::tuple<QString, int, int>, bool> busy;
        for (const QString &cls : kClasses) {
            std::map<QString, QString> teacherOf;
            for (const QString &s : kSubjects)
                teacherOf[s] = kTeachers[int(rng() % kTeachers.size())];
            for (int d = 1; d <= 5; ++d) {
                for (int p = 1; p <= 4; ++p) {
                    const QString subject = kSubjects[int(rng() % kSubjects.size())];
                    const QString teacher = teacherOf[subject];
                    if (rng() % 8 != 0 && !busy[{teacher, d, p}]) {
                        busy[{teacher, d, p}] = true;
                        lesson(cls, d, p, subject, teacher);
                    }
                }
            }
        }
        start(kClasses);
        open();
    }

    std::mt19937 rng{59};
};

} // namespace

TEST_F(PickedNames, EveryStoredRecordIsTheSubstitutePickedAndNamesTheSchool)
{
    int saved = 0, picked = 0, typed = 0, checked = 0;
    for (int leave = 0; leave < 300 && !HasFatalFailure(); ++leave) {
        const QString teacher = w->Combo1->itemText(int(rng() % unsigned(w->Combo1->count())));
        const QDate day = monday.addDays(7 * int(rng() % 8) + int(rng() % 5)); // a school day of eight weeks
        (rng() % 2 == 0 ? w->Option1 : w->Option2)->setChecked(true); // same class or same subject
        listLeave(w->Option3, teacher, day, day);
        const int rows = w->MSFlexGrid2->Rows();
        if (rows > 1 && rng() % 3 == 0)
            click(w->Command1);
        // What each row was given, field by field: by the automatic proposal, a pick
        // from its list (the record behind the label) or a name typed by hand.
        std::map<int, QStringList> expected;
        for (int r = 1; r < rows; ++r) {
            const SubstituteCandidates &offered = w->CandidateLists.at(size_t(r - 1)).substitutes;
            if (!offered.empty() && rng() % 2 == 0) {
                const SubstituteCandidate &c = offered[rng() % offered.size()];
                editCell(r, col::SubTeacher, c.label());
                // Two records may show one label: the first of them is the one picked.
                const auto first = std::find_if(offered.begin(), offered.end(),
                                                [&](const SubstituteCandidate &o) { return o.label() == c.label(); });
                expected[r] = {first->teacher, first->cls, first->subject};
                ++picked;
            } else if (offered.empty() && rng() % 2 == 0) {
                const QString name = kTeachers[int(rng() % kTeachers.size())];
                editCell(r, col::SubTeacher, name);
                const QStringList row = gridRow(w->MSFlexGrid2, r);
                // A teacher of the school takes the row's class and subject; any other name is refused.
                expected[r] = inAssignments("教师", name) ? QStringList{name, row[col::Class], row[col::Subject]}
                                                         : QStringList(3, QString());
                ++typed;
            }
        }
        std::vector<QStringList> shown; // the proposal of every row as the grid shows it
        for (int r = 1; r < rows; ++r) {
            const QStringList row = gridRow(w->MSFlexGrid2, r);
            shown.push_back(row.mid(col::SubTeacher, 3));
            if (expected.count(r))
                EXPECT_EQ(shown.back(), expected[r]) << "row " << r;
        }
        const platform::RecordsetPtr last = Module1::OpenRecordset("select coalesce(max(ID),0) from 调代课表");
        const int lastId = last->TextAt(0, 0).toInt();
        click(w->Command2);
        const platform::RecordsetPtr rs = Module1::OpenRecordset(
            "select 调课教师,调课班级,调课科目,节数 from 调代课表 where ID>? order by ID", {lastId});
        ASSERT_TRUE(rs);
        if (rs->RecordCount() == 0 || rs->TextAt(0, 3) == "0")
            continue; // refused, or a leave without lessons
        ++saved;
        ASSERT_EQ(rs->RecordCount(), int(shown.size()));
        for (int i = 0; i < rs->RecordCount(); ++i) {
            const QStringList stored{rs->TextAt(i, 0), rs->TextAt(i, 1), rs->TextAt(i, 2)};
            EXPECT_EQ(stored, shown[size_t(i)]) << "leave " << leave << " row " << i + 1;
            if (stored[0].isEmpty())
                continue; // a lesson left uncovered
            ++checked;
            EXPECT_TRUE(inAssignments("教师", stored[0]) && inAssignments("班级", stored[1])
                        && inAssignments("科目", stored[2]))
                << stored.join(" | ").toStdString();
        }
    }
    std::cout << "saved " << saved << " leaves, " << checked << " covered records checked, " << picked
              << " picks from lists, " << typed << " names typed" << std::endl;
    EXPECT_GT(saved, 100);
    EXPECT_GT(checked, 100);
    EXPECT_GT(picked, 30);
    EXPECT_GT(typed, 10);
}

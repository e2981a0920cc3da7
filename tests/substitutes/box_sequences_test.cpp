// Random sequences of what an office does in the window: picking, typing, completing
// and emptying the teacher box, typing dates, switching between 代课 and 调课,
// narrowing the periods, the automatic proposals, picking and typing 代课人 (blanks
// too) and saving. After every save the new records are read back by SQL: each is the
// leave of the teacher the box named at that save, a teacher of the school, for the
// dates on show. Every hundred steps all records are judged by a replay of 课表 and
// 调代课表 of the test's own: a leave stored without lessons names a teacher who has
// none in its range, each lesson given away was its teacher's, and nobody named in a
// record is blank or unknown.

#include "candidate_text.h"
#include "window_fixture.h"

#include "support/table_rows.h"

#include <QRegularExpression>
#include <map>
#include <random>
#include <set>

using namespace substitutes;

namespace {

const QStringList kTeachers{"赵一", "钱二", "孙三", "李四", "周五", "吴六", "郑七", "王八"};
const QStringList kSubjects{"语文", "数学", "英语", "物理"};
const QStringList kClasses{"1班", "2班", "3班", "4班"};
// In 教师课程 without a lesson in 课表, so not in the teacher list: typed only.
const QString kWithoutLessons = "冯九";
// What is typed into the teacher box besides the names: parts that complete, names of
// nobody, blanks.
const QStringList kTypedExtras{"赵", "李", "王新", "李四四", "", "  ", "\u3000", " 钱二 ", "周五_", "选择老师"};
// What is typed into a 代课人 cell without candidates.
const QStringList kTypedCovers{"赵一", "王八", " 孙三 ", "王新", "", "  ", "\u3000", "郑七;"};

QDate isoDay(const QString &text) { return QDate::fromString(text.left(10), Qt::ISODate); }

bool schoolTeacher(const QString &name)
{
    const platform::RecordsetPtr rs = Module1::OpenRecordset("select count(*) from 教师课程 where 教师=?", {name});
    return rs && rs->TextAt(0, 0).toInt() > 0;
}

// The records of 调代课表 replayed over 课表 in the order saved: who holds each lesson
// of a class on a date as the records before a given one leave it.
class Replay {
public:
    Replay()
    {
        const platform::RecordsetPtr rs = Module1::OpenRecordset("select 班级,星期,节数,教师 from 课表");
        for (int r = 0; rs && r < rs->RecordCount(); ++r)
            if (!rs->TextAt(r, 3).isEmpty())
                base_[{rs->TextAt(r, 0), rs->TextAt(r, 1).toInt(), rs->TextAt(r, 2).toInt()}] = rs->TextAt(r, 3);
    }

    // Judges every record in ID order; one line per fault.
    QStringList faults()
    {
        static const QRegularExpression periods(R"(（第(\d+)(?:至(\d+))?节）$)");
        QStringList out;
        const platform::RecordsetPtr rs = Module1::OpenRecordset(
            "select ID,调代类型,班级,节数,教师,原上课日期,调课教师,调课班级,调课科目,新上课日期,调课节数,请假原因,"
            "请假起始日期,请假结束日期 from 调代课表 order by ID");
        for (int r = 0; rs && r < rs->RecordCount(); ++r) {
            auto f = [&](int c) { return rs->TextAt(r, c); };
            const QString id = "record " + f(0) + ": ";
            const QString teacher = f(4), cover = f(6);
            if (teacher.trimmed() != teacher || !schoolTeacher(teacher))
                out << id + "absent teacher “" + teacher + "” is no teacher of the school";
            if (!cover.isEmpty() && (cover.trimmed() != cover || !schoolTeacher(cover)))
                out << id + "cover “" + cover + "” is no teacher of the school";
            if (f(1) == "代课" && cover.isEmpty() && !(f(7).isEmpty() && f(8).isEmpty()))
                out << id + "no cover but class “" + f(7) + "” subject “" + f(8) + "”";
            const int period = f(3).toInt();
            if (period == 0) {
                int first = 1, last = 99;
                if (const auto m = periods.match(f(11)); m.hasMatch()) {
                    first = m.captured(1).toInt();
                    last = m.captured(2).isEmpty() ? first : m.captured(2).toInt();
                }
                for (QDate day = isoDay(f(12)); day <= isoDay(f(13)); day = day.addDays(1))
                    for (const QString &cls : kClasses)
                        for (int p = first; p <= std::min(last, 4); ++p)
                            if (holder({cls, day, p}) == teacher)
                                out << id + "a leave without lessons, but " + teacher + " teaches " + cls + " on "
                                           + day.toString(Qt::ISODate) + " period " + QString::number(p);
                continue;
            }
            const Slot own{f(2), isoDay(f(5)), period};
            if (holder(own) != teacher)
                out << id + teacher + " does not hold the lesson it gives away";
            if (f(1) == "调课")
                changed_[{f(2), isoDay(f(9)), f(10).toInt()}] = teacher;
            changed_[own] = cover;
        }
        return out;
    }

private:
    using Slot = std::tuple<QString, QDate, int>; // class, date, period

    QString holder(const Slot &s) const
    {
        if (const auto it = changed_.find(s); it != changed_.end())
            return it->second;
        const auto it = base_.find({std::get<0>(s), std::get<1>(s).dayOfWeek(), std::get<2>(s)});
        return it == base_.end() ? QString() : it->second;
    }

    std::map<std::tuple<QString, int, int>, QString> base_;
    std::map<Slot, QString> changed_;
};

class BoxSequences : public SubstitutesFixture, public WindowDriver {
protected:
    void SetUp() override
    {
        for (const QString &s : kSubjects)
            school.subject("高一", s, 4, 0, "主");
        // Half the cells taught, so that teachers have free days and free periods.
        std::map<std::tuple<QString, int, int>, bool> busy;
        for (const QString &cls : kClasses) {
            std::map<QString, QString> teacherOf;
            for (int s = 0; s < kSubjects.size(); ++s)
                teacherOf[kSubjects[s]] = kTeachers[2 * s + pick(2)];
            for (int d = 1; d <= 5; ++d)
                for (int p = 1; p <= 4; ++p) {
                    const QString subject = kSubjects[pick(int(kSubjects.size()))];
                    const QString teacher = teacherOf[subject];
                    if (rng() % 2 == 0 && !busy[{teacher, d, p}]) {
                        busy[{teacher, d, p}] = true;
                        lesson(cls, d, p, subject, teacher);
                    }
                }
        }
        school.teach("高一", "1班", "语文", kWithoutLessons);
        start(kClasses);
        open();
    }

    int pick(int n) { return int(rng() % unsigned(std::max(n, 1))); }
    bool swapMode() const { return w->Option4->isChecked(); }

    // One step of the office's work; true when it was a press of the save button.
    bool step()
    {
        switch (pick(13)) {
        case 0:
        case 1: chooseTeacher(w->Combo1->itemText(pick(w->Combo1->count()))); break;
        case 2:
        case 3: {
            const QStringList texts = kTeachers + kTypedExtras + QStringList{kWithoutLessons};
            typeTeacher(texts[pick(int(texts.size()))], rng() % 2 == 0);
            break;
        }
        case 4: typeDate(rng() % 2 ? w->DTPicker1 : w->DTPicker2, monday.addDays(pick(12) - 2)); break;
        case 5: click(rng() % 3 ? w->Option3 : w->Option4); break;
        case 6:
            if (w->Combo11->count() > 0) {
                const int first = 1 + pick(w->Combo11->count());
                choosePeriods(first, first + pick(w->Combo11->count() - first + 1));
            }
            break;
        case 7:
            if (QPushButton *propose = swapMode() ? w->Command4 : w->Command1; propose->isEnabled())
                click(propose);
            break;
        case 8:
        case 9: editCover(); break;
        case 10: // same class or same subject: the latter leaves more lessons without candidates
            if (w->Frame1->isEnabled())
                click(rng() % 3 ? w->Option2 : w->Option1);
            break;
        default: return true;
        }
        return false;
    }

    // A 代课人 or 对调人 cell edited: picked from its list, or typed where it has none.
    void editCover()
    {
        const int rows = w->MSFlexGrid2->Rows();
        if (rows < 2 || size_t(rows - 1) != w->CandidateLists.size())
            return;
        const int r = 1 + pick(rows - 1);
        const QStringList offered = candidate_text::shown(w->CandidateLists).value(r - 1).split('|', Qt::SkipEmptyParts);
        if (!offered.isEmpty())
            editCell(r, swapMode() ? col::Partner : col::SubTeacher, offered[pick(int(offered.size()))]);
        else if (!swapMode()) {
            editCell(r, col::SubTeacher, kTypedCovers[pick(int(kTypedCovers.size()))]);
            ++typedCovers;
        }
    }

    // The save as pressed, judged against the boxes as they read then.
    void save()
    {
        QPushButton *button = swapMode() ? w->Command5 : w->Command2;
        if (!button->isEnabled())
            return;
        const QString named = w->Combo1->currentText().trimmed();
        const QDate first = w->DTPicker1->Value(), last = w->DTPicker2->Value();
        const platform::RecordsetPtr before = Module1::OpenRecordset("select coalesce(max(ID),0) from 调代课表");
        click(button);
        const platform::RecordsetPtr rs = Module1::OpenRecordset(
            "select 教师,调代类型,节数,请假起始日期,请假结束日期 from 调代课表 where ID>? order by ID",
            {before->TextAt(0, 0)});
        ASSERT_TRUE(rs);
        ++presses;
        if (rs->RecordCount() == 0)
            return;
        EXPECT_TRUE(!named.isEmpty() && schoolTeacher(named)) << "saved for the box “" << named.toStdString() << "”";
        EXPECT_LE(first, last) << "a leave ending before it starts saved at press " << presses;
        for (int r = 0; r < rs->RecordCount(); ++r) {
            const bool leaveOnly = rs->TextAt(r, 2) == "0";
            const QStringList stored{rs->TextAt(r, 0), leaveOnly ? "" : rs->TextAt(r, 1),
                                     isoDay(rs->TextAt(r, 3)).toString(Qt::ISODate),
                                     isoDay(rs->TextAt(r, 4)).toString(Qt::ISODate)};
            const QStringList boxes{named, leaveOnly ? "" : (button == w->Command5 ? "调课" : "代课"),
                                    first.toString(Qt::ISODate), last.toString(Qt::ISODate)};
            EXPECT_EQ(stored, boxes) << "press " << presses;
            (leaveOnly ? leavesOnly : records) += 1;
        }
        ++saves;
    }

    std::mt19937 rng{20261228};
    int presses = 0, saves = 0, records = 0, leavesOnly = 0, typedCovers = 0;
};

} // namespace

TEST_F(BoxSequences, EverySaveStoresTheLeaveTheBoxesNamedForATeacherOfTheSchool)
{
    for (int i = 0; i < 4000 && !HasFatalFailure(); ++i) {
        if (step())
            save();
        if (i % 100 != 99)
            continue;
        const QStringList faults = Replay().faults();
        ASSERT_TRUE(faults.isEmpty()) << "step " << i << ":\n" << faults.join('\n').toStdString();
        // The records are cleared now and then, so that leaves are not all refused as recorded.
        if (i % 500 == 499) {
            dialogs.queueAnswer(platform::MsgAnswer::Yes);
            click(w->Command3);
        }
    }
    std::cout << presses << " saves pressed, " << saves << " stored (" << records << " records of lessons, "
              << leavesOnly << " leaves without lessons), " << typedCovers << " 代课人 typed" << std::endl;
    EXPECT_GT(saves, 80); // dates typed in random order end before they start now and then
    EXPECT_GT(leavesOnly, 40);
    EXPECT_GT(records, 50);
    EXPECT_GT(typedCovers, 20);
}

#include "auto_schedule.h"

#include "clashes.h"
#include "datastore/database.h"
#include "datastore/rule_load.h"
#include "engine.h"
#include "grid_access.h"
#include "lesson_balance.h"
#include "platform/dialogs.h"
#include "run_control.h"

#include <QElapsedTimer>
#include <QSet>

using namespace engine;

namespace {

bool g_running = false;

struct RunGuard {
    RunGuard() { g_running = true; }
    ~RunGuard() { g_running = false; }
};

// Both placement queries join each teaching row with the rows of 临时课时 of its grade
// and subject, and rank by how many joined rows a group has. 临时课时 is read with its
// classes counted rather than one row per class: the same groups and the same ranks,
// from a join a twentieth of the size.
#define WEEKLY_COUNTS_OF_GRADES                                                                                    \
    "(select 年级,科目,课时,连堂课,主副课,count(*) as n from 临时课时 group by 年级,科目,课时,连堂课,主副课) as b"
#define JOINED_ROWS "sum(b.n * (a.班级 is not null))"

// The double-lesson query: one row per subject and teacher (and weekly and double
// counts) of the subjects with double lessons, main subjects first. A teacher whose
// grades ask for different weekly counts has several rows; the first one read decides
// the count, so the order ends on the weekly count (the larger first) and never
// depends on how SQLite happens to run the query.
const QString kDoubleQuery = QStringLiteral(
    "Select a.科目, a.教师, b.课时, b.连堂课, b.主副课 from 教师课程 as a," WEEKLY_COUNTS_OF_GRADES " where "
    "a.年级=b.年级 and a.科目=b.科目 and b.连堂课>0 group by a.科目,a.教师,b.课时,b.连堂课,b.主副课 "
    "order by b.主副课 COLLATE ZH desc,b.连堂课 DESC, " JOINED_ROWS " DESC, a.科目 COLLATE ZH, a.教师 COLLATE ZH, "
    "b.课时 DESC");

// The single-lesson query: one row per class of the subjects without double lessons;
// the rows of one subject and teacher come together.
const QString kSingleQuery = QStringLiteral(
    "Select a.科目, a.教师,a.年级,a.班级, b.课时, b.连堂课, b.主副课 from 教师课程 as a," WEEKLY_COUNTS_OF_GRADES " where "
    "a.年级=b.年级 and a.科目=b.科目 and b.连堂课=0 group by a.科目,a.教师,a.年级,a.班级,b.课时,b.连堂课,b.主副课 "
    "order by b.主副课 COLLATE ZH desc, b.连堂课 DESC," JOINED_ROWS " DESC, a.科目 COLLATE ZH, a.教师 COLLATE ZH, "
    "a.年级 COLLATE ZH, a.班级 COLLATE ZH");

#undef WEEKLY_COUNTS_OF_GRADES
#undef JOINED_ROWS

struct ClassList {
    QStringList grades, classes;
};

// The classes of every subject and teacher of 教师课程, each list in class order (rows
// of one class in table order): read once per run.
QHash<QString, ClassList> classLists()
{
    QHash<QString, ClassList> lists;
    auto rs = Module1::OpenRecordset(
        QStringLiteral("select 科目,教师,年级,班级 from 教师课程 order by 科目,教师,班级 COLLATE ZH, rowid"));
    for (int r = 0; rs && r < rs->RecordCount(); ++r) {
        ClassList &list = lists[rs->TextAt(r, 0) + QLatin1Char('_') + rs->TextAt(r, 1)];
        list.grades << rs->TextAt(r, 2);
        list.classes << rs->TextAt(r, 3);
    }
    return lists;
}

// One call per group of the class list, each with its own copy of the double count.
void placeInGroups(const QString &subject, const QString &teacher, const ClassList &list, int count, int doubles)
{
    int start = 0;
    for (int size : groupSizes(int(list.classes.size()), Module2::DoubleSlotsPerDay())) {
        QStringList grades = list.grades.mid(start, size), classList = list.classes.mid(start, size);
        int ownDoubles = doubles;
        Module2::PlaceSubjectLessons(subject, grades, classList, teacher, count, ownDoubles, true);
        start += size;
    }
}

struct ClashGroup {
    QStringList grades, classes;
    QString subject, teacher;
    int day = 0, period = 0;
    bool isDouble = false;
};

// Consecutive clash cells of one teacher at one slot (or, for double lessons, on one
// day) form a group.
std::vector<ClashGroup> clashGroups(const platform::OrderedDict<> &cells)
{
    std::vector<ClashGroup> groups;
    QStringView firstTeacher, firstDay, firstPeriod;
    for (const auto &kv : cells) {
        const QStringView key = kv.first, value = kv.second;
        const QStringView teacher = names::part(value, 1), status = names::part(value, 2);
        const QStringView day = names::part(key, 2), period = names::part(key, 3);
        const bool joins = !groups.empty() && teacher == firstTeacher && day == firstDay
            && (status == kDouble || period == firstPeriod);
        if (!joins) {
            ClashGroup g;
            g.subject = names::part(value, 0).toString();
            g.teacher = teacher.toString();
            g.day = day.toInt();
            g.period = period.toInt();
            groups.push_back(g);
            firstTeacher = teacher;
            firstDay = day;
            firstPeriod = period;
        }
        ClashGroup &g = groups.back();
        g.grades << names::part(key, 0).toString();
        g.classes << names::part(key, 1).toString();
        g.isDouble = status == kDouble;
    }
    return groups;
}

class Run {
public:
    explicit Run(RunReporter &reporter) : reporter_(reporter) {}

    // False when the user confirmed a cancel request.
    bool goOn()
    {
        if (!Module2::CancelRequested)
            return true;
        if (reporter_.confirmCancel(QStringLiteral("你确定要取消排课吗?"), QStringLiteral("取消排课")))
            return false;
        Module2::CancelRequested = false;
        return true;
    }

    bool repairPhase(bool exchange)
    {
        for (int round = 0; round <= 5; ++round) {
            if (!goOn())
                return false;
            Module2::ClashCells() = Module2::FindTeacherClashes();
            if (Module2::ClashCells().isEmpty())
                break;
            for (const ClashGroup &g : clashGroups(Module2::ClashCells())) {
                if (exchange) {
                    Module2::RepairDoubleClash(g.grades, g.classes, g.subject, g.teacher, g.day, g.period, g.isDouble);
                } else {
                    QStringList chain{g.classes[0]};
                    int depth = 0;
                    bool success = false;
                    Module2::RepairChain(g.grades[0], chain, g.subject, g.teacher, g.day, g.period,
                                         Module2::GetPeriodInfo(g.grades[0], g.day, 1), g.isDouble, depth, success);
                }
            }
        }
        return true;
    }

    bool doublePasses()
    {
        auto rows = Module1::OpenRecordset(kDoubleQuery);
        reporter_.setProgressMaximum(100);
        reporter_.setProgressValue(0);
        reporter_.setProgressVisible(true);
        const QHash<QString, ClassList> lists = classLists();
        QSet<QString> handled;
        for (int r = 0; rows && r < rows->RecordCount(); ++r) {
            if (!goOn())
                return false;
            const QString subject = rows->TextAt(r, 0), teacher = rows->TextAt(r, 1);
            const int doubles = rows->TextAt(r, 3).toInt();
            const QString key = subject + QLatin1Char('_') + teacher;
            if (handled.contains(key))
                continue;
            handled.insert(key);
            if (2 * doubles > 0)
                placeInGroups(subject, teacher, lists.value(key), 2 * doubles, doubles);
        }
        reporter_.setProgressValue(25);
        if (!repairPhase(false))
            return false;
        handled.clear();
        for (int r = 0; rows && r < rows->RecordCount(); ++r) {
            if (!goOn())
                return false;
            const QString subject = rows->TextAt(r, 0), teacher = rows->TextAt(r, 1);
            const int count = rows->TextAt(r, 2).toInt() - 2 * rows->TextAt(r, 3).toInt();
            const QString key = subject + QLatin1Char('_') + teacher;
            if (count <= 0 || handled.contains(key))
                continue;
            handled.insert(key);
            placeInGroups(subject, teacher, lists.value(key), count, 0);
        }
        return true;
    }

    bool singlePass()
    {
        auto rows = Module1::OpenRecordset(kSingleQuery);
        const int n = rows ? rows->RecordCount() : 0;
        int r = 0;
        while (r < n) {
            if (!goOn())
                return false;
            const QString subject = rows->TextAt(r, 0), teacher = rows->TextAt(r, 1);
            QStringList grades{rows->TextAt(r, 2)}, classList{rows->TextAt(r, 3)};
            int doubles = rows->TextAt(r, 5).toInt();
            int count = Module2::GetRemainingPeriods(grades[0], classList[0], subject);
            ++r;
            if (count <= 0)
                continue;
            for (; r < n && rows->TextAt(r, 1) == teacher && rows->TextAt(r, 0) == subject; ++r) {
                grades << rows->TextAt(r, 2);
                classList << rows->TextAt(r, 3);
            }
            for (int i = 0; i < classList.size(); ++i)
                count = std::max(count, Module2::GetRemainingPeriods(grades[i], classList[i], subject));
            Module2::PlaceSubjectLessons(subject, grades, classList, teacher, count, doubles, false);
        }
        return true;
    }

    Module2::RunOutcome run()
    {
        QElapsedTimer clock;
        clock.start();
        // Data the run cannot take stop it before anything is placed, as does a rule
        // table that fails to load.
        bool ready = Module2::CheckScheduleData();
        if (ready) {
            const int failuresBefore = ruleload::failureCount();
            Module2::LoadAllRules();
            Module2::PrepareRun();
            ready = ruleload::failureCount() == failuresBefore;
        }
        if (!ready) {
            reporter_.setStatusText(QStringLiteral("\r\n\r\n   排课未完成：排课数据有错误，请按提示改正后再排课。"));
            return Module2::RunOutcome::Failed;
        }
        Module2::PlaceFixedSubjects();
        if (!doublePasses())
            return Module2::RunOutcome::Cancelled;
        combinedSkipped_ = Module2::PlaceCombinedClasses();
        reporter_.setProgressValue(50);
        if (!singlePass())
            return Module2::RunOutcome::Cancelled;
        reporter_.setProgressValue(80);
        if (!repairPhase(true))
            return Module2::RunOutcome::Cancelled;
        reporter_.setProgressValue(90);
        const bool saved = Module2::SaveTimetable();
        Module2::ClashCells() = Module2::FindTeacherClashes();
        reporter_.setProgressValue(100);
        const QString lineBreaks = QStringLiteral("\r\n\r\n");
        QString outcome;
        if (!saved)
            outcome = QStringLiteral("   课表保存失败,课表仍是上次排课的结果!");
        else if (Module2::ClashCells().isEmpty())
            outcome = QStringLiteral("   自动排课完成!");
        else
            outcome = QStringLiteral("   自动排课完成!您的课表有冲突,请打开课表进行手动调整!");
        QString status = lineBreaks + outcome;
        // A finished run still names the lessons it could not place or placed too often.
        if (const QString gaps = describeGaps(lessonGaps()); saved && !gaps.isEmpty())
            status += QStringLiteral("\r\n   ") + gaps;
        reporter_.setStatusText(status + lineBreaks + QStringLiteral("   共用时：") + formatSeconds(clock.elapsed())
                                + QStringLiteral("秒"));
        if (!combinedSkipped_.isEmpty())
            platform::dialogs().msgBox(QStringLiteral("合班班级中有不是本年级班级的名称，排课时已略过：\r\n")
                                           + combinedSkipped_.join(QStringLiteral("\r\n")),
                                       platform::MsgButtons::OK, platform::MsgIcon::Exclamation,
                                       QStringLiteral("出错啦"));
        return Module2::RunOutcome::Finished;
    }

private:
    RunReporter &reporter_;
    QStringList combinedSkipped_;
};

} // namespace

namespace engine {

QList<int> groupSizes(int n, int perDay)
{
    if (n <= perDay || perDay <= 0)
        return {n};
    const int groups = int(double(n) / perDay + 0.9);
    const int size = n / groups;
    QList<int> sizes(groups - 1, size);
    sizes.append(n - (groups - 1) * size);
    return sizes;
}

} // namespace engine

namespace Module2 {

RunOutcome AutoSchedule(RunReporter &reporter)
{
    if (g_running)
        return RunOutcome::AlreadyRunning;
    RunGuard guard;
    // A fault no step foresaw ends the run with a message, never the program.
    try {
        return Run(reporter).run();
    } catch (const std::exception &e) {
        ruleload::report(QStringLiteral("排课时出错：") + QString::fromUtf8(e.what()));
        reporter.setStatusText(QStringLiteral("\r\n\r\n   排课未完成：排课时出错，课表仍是上次排课的结果。"));
        return RunOutcome::Failed;
    }
}

} // namespace Module2

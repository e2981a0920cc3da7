#include "rule_row_checks.h"
#include "subject_order_check.h"

#include "combined_lesson_room.h"
#include "datastore/name_match.h"
#include "fixed_lesson_clashes.h"
#include "fixed_lesson_count.h"
#include "grade_coverage.h"
#include "platform/recordset.h"
#include "row_view.h"

#include <QStringList>
#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>

namespace catalogue {

namespace {

const QString kWholeSchool = QStringLiteral("全校");
const QString kWholeGrade = QStringLiteral("全年级");

QString gradeName(const QString &grade)
{
    return grade == kWholeSchool ? QStringLiteral("有的年级") : QStringLiteral("“%1”").arg(grade);
}

class RuleChecker {
public:
    RuleChecker(const RowsToCheck &rows, const PeriodLimits &limits) : rows_(rows), limits_(limits) {}

    void row(std::size_t r)
    {
        const RowView v(rows_, r);
        const QByteArray table(rows_.table->name);
        if (table == "科目课时")
            doubles(r, v);
        else if (table == "固定科目")
            fixedLesson(r, v);
        else if (table == "固定不安排" || table == "教师特定安排" || table == "教师互斥")
            weekBlock(r, v);
        if (table == "组合科目")
            groupList(r, v);
        if (!rows_.known || !rows_.known->knowsSchool())
            return;
        if (table == "固定不安排")
            blockedNames(r, v);
        else if (table == "固定科目")
            fixedNames(r, v);
        else if (table == "合班科目")
            combinedNames(r, v);
        else if (table == "教师特定安排")
            unavailableNames(r, v);
        else if (table == "教师互斥")
            exclusionNames(r, v);
    }

    // Lessons of one class fixed beyond the weekly count, and fixed lessons that
    // contradict each other, judged over all the rows.
    void fixedOverWeek()
    {
        const int subject = RowView(rows_, 0).column("科目"), period = RowView(rows_, 0).column("节次");
        for (FixedOverWeek &o : fixedLessonsOverWeek(rows_, known()))
            problems.push_back(
                {o.rows.front(), subject, o.what, false, std::vector<std::size_t>(o.rows.begin() + 1, o.rows.end())});
        for (FixedOverWeek &o : fixedLessonClashes(rows_, known()))
            problems.push_back(
                {o.rows.front(), period, o.what, false, std::vector<std::size_t>(o.rows.begin() + 1, o.rows.end())});
    }

    // A weekly count below the lessons the school's fixed rows give a class; when the
    // fixed rows are judged in the same pass, they are named there.
    void weeklyBelowFixed()
    {
        if (!rows_.known || (known().judgedAlongside & KnownNames::FixedLessons) || known().fixedRows.empty())
            return;
        KnownNames counts = known();
        counts.weeklyLessons.clear();
        QHash<QString, std::size_t> rowOfCount;
        for (std::size_t r = 0; r < rows_.rows.size(); ++r) {
            const RowView v(rows_, r);
            int lessons = 0;
            const QString key = KnownNames::gradeSubject(v.text("年级"), v.text("科目"));
            if (v.number("课时", INT_MIN, INT_MAX, lessons) && !counts.weeklyLessons.contains(key)) {
                counts.weeklyLessons.insert(key, lessons);
                rowOfCount.insert(key, r);
            }
        }
        RowsToCheck fixed{find("固定科目"), {}, {}, QStringLiteral("固定科目表")};
        for (const KnownNames::FixedRow &f : known().fixedRows) {
            fixed.rows.push_back({QVariant(), f.grade, f.cls, f.day, f.period, f.subject});
            fixed.rowNumbers.push_back(int(fixed.rows.size()));
        }
        const int column = RowView(rows_, 0).column("课时");
        for (const FixedOverWeek &o : fixedLessonsOverWeek(fixed, counts)) {
            // A count these rows lack is no row of theirs to name: the fixed rows
            // are named where they are judged.
            if (o.noCount)
                continue;
            problems.push_back({rowOfCount.value(KnownNames::gradeSubject(o.grade, o.subject)), column,
                                QStringLiteral("“%1”少于固定科目中%2每周固定的 %3 节“%4”。请改正课时，"
                                               "或先删去多余的固定科目")
                                    .arg(counts.weeklyLessons.value(KnownNames::gradeSubject(o.grade, o.subject)))
                                    .arg(o.classes)
                                    .arg(o.lessons)
                                    .arg(o.subject)});
        }
    }

    // Combined rows that find the week of one of their classes already taken.
    void combinedRoom()
    {
        const int column = RowView(rows_, 0).column("合班班级");
        for (const auto &[r, what] : combinedRowsWithoutRoom(rows_, known()))
            problems.push_back({r, column, what, true});
    }

    void gradeCoverage()
    {
        for (RowProblem &p : gradeCoverageProblems(rows_))
            problems.push_back(std::move(p));
    }

    std::vector<RowProblem> problems;

private:
    void add(std::size_t r, const RowView &v, const char *column, const QString &what)
    {
        problems.push_back({r, v.column(column), what});
    }
    // A name that makes the row (or a piece of it) unable to act: the run leaves it out.
    void leftOut(std::size_t r, const RowView &v, const char *column, const QString &what)
    {
        problems.push_back({r, v.column(column), what, true});
    }

    const KnownNames &known() const { return *rows_.known; }

    // The grade names classes of the school; false (and named) when not. "全校" marks
    // the whole school in 固定科目 only, but schools type it in the other tables too.
    bool knownGrade(std::size_t r, const RowView &v)
    {
        const QString grade = v.text("年级");
        if (grade.isEmpty())
            leftOut(r, v, "年级", QStringLiteral("不能为空，请填写年级名称"));
        else if (grade == kWholeSchool)
            leftOut(r, v, "年级", QStringLiteral("“全校”只用于固定科目，这里请填写年级名称（每个年级一行）"));
        else if (!known().classesOfGrade.contains(grade))
            leftOut(r, v, "年级", QStringLiteral("“%1”不是教师课程中的年级，请改正年级名称").arg(grade));
        else
            return true;
        return false;
    }

    bool knownClass(std::size_t r, const RowView &v, const QString &grade, const QString &wholeGrade)
    {
        const QString cls = v.text("班级");
        const QString advice = wholeGrade.isEmpty() ? QString() : QStringLiteral("，或填“%1”").arg(wholeGrade);
        if (cls.isEmpty())
            leftOut(r, v, "班级", QStringLiteral("不能为空，请填写“%1”的班级名称%2").arg(grade, advice));
        else if (cls == kWholeSchool && !wholeGrade.isEmpty())
            leftOut(r, v, "班级", QStringLiteral("“全校”只用于固定科目，这里请填写“%1”或“%2”的班级名称")
                                      .arg(wholeGrade, grade));
        else if (cls != wholeGrade && !known().classesOfGrade.value(grade).contains(cls))
            leftOut(r, v, "班级", QStringLiteral("“%1”不是教师课程中“%2”的班级，请改正班级名称%3").arg(cls, grade, advice));
        else
            return true;
        return false;
    }

    // The subjects a group's rows read as, against the school's subjects.
    QStringList subjectsOfGroup(const QString &group) const
    {
        QStringList out;
        for (const QString &list : known().groups.value(group)) {
            const names::ListReading read = names::readList(list, known().subjects);
            for (const QString &piece : read.pieces)
                if (!read.unknown.contains(piece))
                    out << piece;
        }
        return out;
    }

    // A block names a grade, a class of it or "全年级", and a subject or a group of
    // subjects (a group of that name wins over the subject, as the run reads it).
    void blockedNames(std::size_t r, const RowView &v)
    {
        const std::size_t before = problems.size();
        const QString grade = v.text("年级"), cls = v.text("班级");
        if (knownGrade(r, v))
            knownClass(r, v, grade, kWholeGrade);
        const QString subject = v.text("科目");
        const bool group = known().groups.contains(subject);
        if (subject.isEmpty())
            leftOut(r, v, "科目", QStringLiteral("不能为空，请填写科目名称或组合名称"));
        else if (group && subjectsOfGroup(subject).isEmpty())
            leftOut(r, v, "科目",
                    QStringLiteral("组合“%1”中没有科目课时或教师课程中的科目，请先在组合科目中改正这个组合")
                        .arg(subject));
        else if (!group && !known().subjects.contains(subject))
            leftOut(r, v, "科目",
                    QStringLiteral("“%1”既不是科目课时或教师课程中的科目，也不是组合科目中的组合名称，请改正")
                        .arg(subject));
        if (problems.size() != before)
            return;
        const QStringList classes = cls == kWholeGrade ? known().classesOfGrade.value(grade).values() : QStringList{cls};
        const QStringList subjects = group ? subjectsOfGroup(subject) : QStringList{subject};
        auto any = [&](auto test) {
            return std::any_of(classes.begin(), classes.end(), [&](const QString &c) {
                return std::any_of(subjects.begin(), subjects.end(), [&](const QString &s) { return test(c, s); });
            });
        };
        const bool taught = any([&](const QString &c, const QString &s) { return known().teaches(grade, c, s); });
        if (taught && !any([&](const QString &c, const QString &s) { return known().hasLessons(grade, c, s); })) {
            const QString what = group ? QStringLiteral("组合“%1”中的科目（%2）").arg(subject, subjects.join(u'、'))
                                       : QStringLiteral("“%1”").arg(subject);
            leftOut(r, v, "科目",
                    QStringLiteral("科目课时中“%1”的%2每周没有课时，这一行禁排不到任何一节课，请改正科目或科目课时")
                        .arg(grade, what));
            return;
        }
        if (!taught) {
            const QString who = cls == kWholeGrade ? QStringLiteral("“%1”的班级都").arg(grade)
                                                   : QStringLiteral("“%1”“%2”").arg(grade, cls);
            const QString what = group ? QStringLiteral("组合“%1”中的科目（%2）").arg(subject, subjects.join(u'、'))
                                       : QStringLiteral("“%1”").arg(subject);
            leftOut(r, v, "科目",
                    QStringLiteral("教师课程中%1没有%2课，这一行禁排不到任何一节课，请改正科目或班级").arg(who, what));
            return;
        }
        weekReach(r, v, {{{grade}, QStringLiteral("“%1”").arg(grade)}});
    }

    // One side of a range: the grades one teacher has lessons in, or the row's grade;
    // and how a line names it.
    struct Side {
        QSet<QString> grades;
        QString whose;
    };

    // A range of the week reaches a lesson only on a day on which every side has one of
    // its periods. A range that starts past the longest day is the period cell check's
    // to name. A line blames the sides that have no such day of their own, or all of
    // them when each has one but never the same.
    void weekReach(std::size_t r, const RowView &v, const std::vector<Side> &sides)
    {
        // An empty bound of the teachers' tables leaves its end of the range open.
        auto bound = [&v](const char *column, int open, int high, int &out) {
            if (v.text(column).isEmpty()) {
                out = open;
                return true;
            }
            return v.number(column, 1, high, out);
        };
        int fromDay = 0, toDay = 0, fromPeriod = 0, toPeriod = 0;
        if (!bound("星期几", 1, 7, fromDay) || !bound("至星期几", 7, 7, toDay)
            || !bound("第几节", 1, kMostPeriodsOfADay, fromPeriod)
            || !bound("至几节", kMostPeriodsOfADay, kMostPeriodsOfADay, toPeriod) || fromDay > toDay
            || fromPeriod > toPeriod)
            return;
        const int longest = limits_.limit(v.text("年级"));
        if (longest > 0 && fromPeriod > longest)
            return;
        if (limits_.dayLimit(QString(), 1) < 0)
            return; // no weekdays known: nothing to judge against
        auto has = [&](const Side &side, int day) {
            return std::any_of(side.grades.begin(), side.grades.end(),
                               [&](const QString &grade) { return limits_.dayLimit(grade, day) >= fromPeriod; });
        };
        for (int day = fromDay; day <= toDay; ++day)
            if (std::all_of(sides.begin(), sides.end(), [&](const Side &side) { return has(side, day); }))
                return;
        QStringList blamed, all;
        for (const Side &side : sides) {
            all << side.whose;
            bool someDay = false;
            for (int day = fromDay; day <= toDay; ++day)
                someDay = someDay || has(side, day);
            if (!someDay)
                blamed << side.whose;
        }
        const QString days = fromDay == toDay ? weekdayName(fromDay)
                                              : weekdayName(fromDay) + QStringLiteral("到") + weekdayName(toDay);
        const QString lessons = fromPeriod == 1 ? QStringLiteral("课") : QStringLiteral("第 %1 节及以后的课").arg(fromPeriod);
        const QString what = blamed.isEmpty()
            ? QStringLiteral("%1在%2没有同一天都有%3").arg(all.join(QStringLiteral("和")), days, lessons)
            : QStringLiteral("%1%2没有%3").arg(blamed.join(QStringLiteral("和")), days, lessons);
        leftOut(r, v, "星期几",
                QStringLiteral("每天课时中%1，这一行禁排不到任何一节课，请改正星期或节次").arg(what));
    }

    // "全校" in the grade or the class stands for every class. A fixed lesson whose
    // class has no teacher of its subject places nothing; that is not judged here.
    void fixedNames(std::size_t r, const RowView &v)
    {
        const QString grade = v.text("年级"), cls = v.text("班级"), subject = v.text("科目");
        const bool wholeSchool = grade == kWholeSchool || cls == kWholeSchool;
        if (!wholeSchool && !(knownGrade(r, v) && knownClass(r, v, grade, {})))
            return;
        if (subject.isEmpty()) {
            leftOut(r, v, "科目", QStringLiteral("不能为空，请填写科目名称"));
            return;
        }
        bool taught = false;
        for (auto g = known().classesOfGrade.constBegin(); g != known().classesOfGrade.constEnd() && !taught; ++g)
            for (const QString &c : g.value())
                taught = taught || ((wholeSchool || (g.key() == grade && c == cls)) && known().teaches(g.key(), c, subject));
        if (!taught)
            leftOut(r, v, "科目",
                    QStringLiteral("教师课程中%1没有“%2”课，这一行固定不了任何一节课，请改正科目名称%3")
                        .arg(wholeSchool ? QStringLiteral("各班都") : QStringLiteral("“%1”“%2”").arg(grade, cls),
                             subject, wholeSchool ? QString() : QStringLiteral("或班级")));
    }

    // The classes of a combined lesson are classes of the row's grade taught its
    // subject, at least two; a class named twice counts once, one not taught the
    // subject is left out of the lesson.
    void combinedNames(std::size_t r, const RowView &v)
    {
        if (!knownGrade(r, v))
            return;
        const QString grade = v.text("年级"), subject = v.text("科目");
        const QSet<QString> &ofGrade = known().classesOfGrade.value(grade);
        const names::ListReading read = names::readList(v.text("合班班级"), known().classes);
        QStringList otherGrade, members, twice;
        for (const QString &piece : read.pieces) {
            if (members.contains(piece)) {
                if (!twice.contains(piece))
                    twice << piece;
            } else if (ofGrade.contains(piece)) {
                members << piece;
            } else if (!read.unknown.contains(piece)) {
                otherGrade << piece;
            }
        }
        auto quoted = [](const QStringList &names) { return QStringLiteral("“%1”").arg(names.join(QStringLiteral("”、“"))); };
        if (!otherGrade.isEmpty())
            leftOut(r, v, "合班班级", QStringLiteral("%1不是“%2”的班级，请改正班级名称").arg(quoted(otherGrade), grade));
        const QString counted = twice.isEmpty() ? QString() : QStringLiteral("%1写了不止一次，只算一个班级").arg(quoted(twice));
        if (members.size() < 2) {
            leftOut(r, v, "合班班级",
                    QStringLiteral("其中只有 %1 个“%2”的班级%3，合班至少要两个班级，请填写合班的班级（班级之间用分号分隔）")
                        .arg(members.size())
                        .arg(grade, counted.isEmpty() ? QString() : QStringLiteral("（%1）").arg(counted)));
            return;
        }
        if (!twice.isEmpty())
            leftOut(r, v, "合班班级", counted + QStringLiteral("，请删去重复的班级"));
        if (subject.isEmpty()) {
            leftOut(r, v, "科目", QStringLiteral("不能为空，请填写合班的科目名称"));
            return;
        }
        QStringList untaught;
        for (const QString &cls : members)
            if (!known().teaches(grade, cls, subject))
                untaught << cls;
        if (untaught.size() == members.size())
            leftOut(r, v, "科目",
                    QStringLiteral("教师课程中合班的班级都没有“%1”课，这一行合不了任何一节课，请改正科目名称或合班班级")
                        .arg(subject));
        else if (members.size() - untaught.size() < 2)
            leftOut(r, v, "合班班级",
                    QStringLiteral("教师课程中%1没有“%2”课，只剩 1 个班级，这一行合不了任何一节课，请改正合班班级")
                        .arg(quoted(untaught), subject));
        else if (!untaught.isEmpty())
            leftOut(r, v, "合班班级",
                    QStringLiteral("教师课程中%1没有“%2”课，合班时略过，请改正合班班级").arg(quoted(untaught), subject));
    }

    bool teacherName(std::size_t r, const RowView &v, const char *column)
    {
        const QString teacher = v.text(column);
        if (teacher.isEmpty())
            leftOut(r, v, column, QStringLiteral("不能为空，请填写教师姓名"));
        else if (!known().teachers.contains(teacher))
            leftOut(r, v, column, QStringLiteral("“%1”不是教师课程中的教师，请改正教师姓名").arg(teacher));
        else
            return true;
        return false;
    }

    void unavailableNames(std::size_t r, const RowView &v)
    {
        if (teacherName(r, v, "教师")) {
            const QString teacher = v.text("教师");
            if (hasLessons(r, v, "教师"))
                weekReach(r, v, {{known().lessonGradesOf(teacher), QStringLiteral("“%1”任课的年级").arg(teacher)}});
        }
    }

    void exclusionNames(std::size_t r, const RowView &v)
    {
        const bool first = teacherName(r, v, "教师1"), second = teacherName(r, v, "教师2");
        if (!first || !second)
            return;
        const QString one = v.text("教师1"), other = v.text("教师2");
        if (one == other)
            leftOut(r, v, "教师2",
                    QStringLiteral("“%1”与教师1相同，一位教师不会与自己互斥，这一行不起作用，请改正教师姓名").arg(other));
        else if (hasLessons(r, v, "教师1") && hasLessons(r, v, "教师2"))
            weekReach(r, v, {{known().lessonGradesOf(one), QStringLiteral("“%1”任课的年级").arg(one)},
                             {known().lessonGradesOf(other), QStringLiteral("“%1”任课的年级").arg(other)}});
        if (!(known().judgedAlongside & KnownNames::FixedLessons))
            for (const auto &[row, what] : exclusionsAgainstFixedLessons({rows_.table, {rows_.rows[r]}, {0}, {}}, known()))
                add(r, v, "教师1", what);
    }

    // A teacher of the school whose subjects have no weekly lessons reaches nothing.
    bool hasLessons(std::size_t r, const RowView &v, const char *column)
    {
        const QString teacher = v.text(column);
        if (!known().lessonGradesOf(teacher).isEmpty())
            return true;
        leftOut(r, v, column,
                QStringLiteral("科目课时中“%1”任课的科目每周都没有课时，这一行限制不到任何一节课，请改正教师姓名或科目课时")
                    .arg(teacher));
        return false;
    }

    // A group that names no subject blocks nothing; its unknown pieces are the cell check's.
    void groupList(std::size_t r, const RowView &v)
    {
        static const KnownNames none;
        const KnownNames &names = rows_.known ? *rows_.known : none;
        if (names::readList(v.text("科目"), names.subjects).pieces.isEmpty())
            leftOut(r, v, "科目", QStringLiteral("没有填写科目，请填写组合中的科目（科目之间用逗号分隔）"));
    }

    // Each double takes two of the week's lessons.
    void doubles(std::size_t r, const RowView &v)
    {
        int lessons = 0, doubles = 0;
        if (!v.number("课时", 0, 1 << 20, lessons) || !v.number("连堂课", 0, 1 << 20, doubles))
            return;
        if (2 * doubles > lessons)
            add(r, v, "连堂课",
                QStringLiteral("%1 次连堂要上 %2 节课，多于每周课时“%3”。连堂次数最多为 %4，请改正")
                    .arg(doubles)
                    .arg(2 * doubles)
                    .arg(lessons)
                    .arg(lessons / 2));
    }

    // The grade-wide limit of the period cells has been checked; this is the day's own.
    void fixedLesson(std::size_t r, const RowView &v)
    {
        int day = 0, period = 0;
        if (!v.number("星期", 1, 7, day) || !v.number("节次", 1, kMostPeriodsOfADay, period))
            return;
        const QString grade = v.text("班级") == kWholeSchool ? kWholeSchool : v.text("年级");
        const int last = grade == kWholeSchool ? wholeSchoolDayLimit(day) : limits_.dayLimit(grade, day);
        if (last < 0 || period <= last || period > limits_.limit(grade))
            return;
        if (last == 0)
            add(r, v, "星期", QStringLiteral("每天课时中%1%2没有课，请改用有课的星期").arg(gradeName(grade), weekdayName(day)));
        else
            add(r, v, "节次",
                QStringLiteral("每天课时中%1%2只有 %3 节，第 %4 节在当天最后一节之后，请改为 1 到 %3")
                    .arg(gradeName(grade), weekdayName(day))
                    .arg(last)
                    .arg(period));
    }

    // A whole-school lesson reaches the classes there are: the days of a grade that no
    // class has yet (saved with a remark while a grade is renamed table by table) do not
    // cut it short.
    int wholeSchoolDayLimit(int day) const
    {
        if (!rows_.known || !known().knowsSchool())
            return limits_.dayLimit(kWholeSchool, day);
        int last = kMostPeriodsOfADay;
        for (auto g = known().classesOfGrade.constBegin(); g != known().classesOfGrade.constEnd(); ++g) {
            const int ofGrade = limits_.dayLimit(g.key(), day);
            if (ofGrade < 0)
                return ofGrade;
            last = std::min(last, ofGrade);
        }
        return last;
    }

    // A range may reach past a short day's last period: it blocks the periods that day has.
    void weekBlock(std::size_t r, const RowView &v)
    {
        int fromDay = 0, toDay = 0, fromPeriod = 0, toPeriod = 0;
        const bool days = v.number("星期几", 1, 7, fromDay) && v.number("至星期几", 1, 7, toDay);
        const bool periods = v.number("第几节", 1, kMostPeriodsOfADay, fromPeriod)
            && v.number("至几节", 1, kMostPeriodsOfADay, toPeriod);
        if (days && fromDay > toDay)
            add(r, v, "至星期几",
                QStringLiteral("“%1”在星期几“%2”之前，这个范围里没有一天。请把两者对调或改正").arg(toDay).arg(fromDay));
        if (periods && fromPeriod > toPeriod)
            add(r, v, "至几节",
                QStringLiteral("“%1”在第几节“%2”之前，这个范围里没有一节。请把两者对调或改正")
                    .arg(toPeriod)
                    .arg(fromPeriod));
    }

    const RowsToCheck &rows_;
    const PeriodLimits &limits_;
};

} // namespace

bool judgesNames(const Table &table)
{
    static const char *const judged[] = {"组合科目", "合班科目", "固定科目", "固定不安排", "教师特定安排",
                                         "教师互斥", "每天课时", "科目课时", "教师课程", "科目顺序"};
    return std::any_of(std::begin(judged), std::end(judged),
                       [&table](const char *name) { return std::strcmp(table.name, name) == 0; });
}

std::vector<RowProblem> ruleRowProblems(const RowsToCheck &rows, const PeriodLimits &limits, unsigned skip)
{
    RuleChecker checker(rows, limits);
    for (std::size_t r = 0; r < rows.rows.size(); ++r)
        checker.row(r);
    const bool school = rows.known && rows.known->knowsSchool();
    if (std::strcmp(rows.table->name, "固定科目") == 0 && school)
        checker.fixedOverWeek();
    if (std::strcmp(rows.table->name, "合班科目") == 0 && school)
        checker.combinedRoom();
    if (std::strcmp(rows.table->name, "科目课时") == 0 && school)
        checker.weeklyBelowFixed();
    if (!(skip & SkipGradesNoClassHas) || std::strcmp(rows.table->name, "教师课程") == 0)
        checker.gradeCoverage();
    if (std::strcmp(rows.table->name, "科目顺序") == 0)
        for (RowProblem &p : subjectOrderProblems(rows))
            checker.problems.push_back(std::move(p));
    return std::move(checker.problems);
}

} // namespace catalogue

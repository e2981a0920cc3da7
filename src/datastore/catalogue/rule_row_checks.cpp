#include "rule_row_checks.h"

#include "datastore/name_match.h"
#include "platform/recordset.h"
#include "row_view.h"

#include <QStringList>
#include <algorithm>
#include <cstring>
#include <iterator>

namespace catalogue {

namespace {

QString weekdayName(int day)
{
    static const char *const names[] = {"一", "二", "三", "四", "五", "六", "日"};
    return QStringLiteral("星期") + QString::fromUtf8(names[day - 1]);
}

const QString kWholeSchool = QStringLiteral("全校");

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
            teacherName(r, v, "教师");
        else if (table == "教师互斥") {
            teacherName(r, v, "教师1");
            teacherName(r, v, "教师2");
        }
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
        if (knownGrade(r, v))
            knownClass(r, v, v.text("年级"), QStringLiteral("全年级"));
        const QString subject = v.text("科目");
        if (subject.isEmpty())
            leftOut(r, v, "科目", QStringLiteral("不能为空，请填写科目名称或组合名称"));
        else if (known().groups.contains(subject) && subjectsOfGroup(subject).isEmpty())
            leftOut(r, v, "科目",
                    QStringLiteral("组合“%1”中没有科目课时或教师课程中的科目，请先在组合科目中改正这个组合")
                        .arg(subject));
        else if (!known().groups.contains(subject) && !known().subjects.contains(subject))
            leftOut(r, v, "科目",
                    QStringLiteral("“%1”既不是科目课时或教师课程中的科目，也不是组合科目中的组合名称，请改正")
                        .arg(subject));
    }

    // "全校" in the grade or the class stands for every class. A fixed lesson whose
    // class has no teacher of its subject places nothing; that is not judged here.
    void fixedNames(std::size_t r, const RowView &v)
    {
        if (v.text("年级") != kWholeSchool && v.text("班级") != kWholeSchool && knownGrade(r, v))
            knownClass(r, v, v.text("年级"), {});
    }

    // The classes of a combined lesson are classes of the row's grade, at least two.
    // Whether they are taught its subject is not judged here.
    void combinedNames(std::size_t r, const RowView &v)
    {
        if (!knownGrade(r, v))
            return;
        const QString grade = v.text("年级");
        const QSet<QString> &ofGrade = known().classesOfGrade.value(grade);
        const names::ListReading read = names::readList(v.text("合班班级"), known().classes);
        QStringList otherGrade;
        int members = 0;
        for (const QString &piece : read.pieces) {
            if (ofGrade.contains(piece))
                ++members;
            else if (!read.unknown.contains(piece))
                otherGrade << piece;
        }
        if (!otherGrade.isEmpty())
            leftOut(r, v, "合班班级",
                    QStringLiteral("“%1”不是“%2”的班级，请改正班级名称")
                        .arg(otherGrade.join(QStringLiteral("”、“")), grade));
        if (members < 2)
            leftOut(r, v, "合班班级",
                    QStringLiteral("其中只有 %1 个“%2”的班级，合班至少要两个班级，请填写合班的班级（班级之间用分号分隔）")
                        .arg(members)
                        .arg(grade));
    }

    void teacherName(std::size_t r, const RowView &v, const char *column)
    {
        const QString teacher = v.text(column);
        if (teacher.isEmpty())
            leftOut(r, v, column, QStringLiteral("不能为空，请填写教师姓名"));
        else if (!known().teachers.contains(teacher))
            leftOut(r, v, column, QStringLiteral("“%1”不是教师课程中的教师，请改正教师姓名").arg(teacher));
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
        const int last = limits_.dayLimit(grade, day);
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
    static const char *const judged[] = {"组合科目", "合班科目", "固定科目", "固定不安排", "教师特定安排", "教师互斥"};
    return std::any_of(std::begin(judged), std::end(judged),
                       [&table](const char *name) { return std::strcmp(table.name, name) == 0; });
}

std::vector<RowProblem> ruleRowProblems(const RowsToCheck &rows, const PeriodLimits &limits)
{
    RuleChecker checker(rows, limits);
    for (std::size_t r = 0; r < rows.rows.size(); ++r)
        checker.row(r);
    return std::move(checker.problems);
}

} // namespace catalogue

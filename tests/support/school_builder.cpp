/*
 * Collects the rows of a school in memory and inserts them into the database in one transaction.
 * The describing methods turn their arguments into column and value lists for row(), which queues
 * them; nothing reaches the database until write(). The functions at the end return builders
 * filled with ready-made schools but not yet written, so the caller still has to call write(). The
 * two benchmark schools differ only in the shape they pass to schoolOfShape(), which derives
 * teachers and rules from it.
 */
#include "school_builder.h"

#include "datastore/database.h"

namespace testsupport {

// Columns and values pair up by position, so both lists need the same length and order; nothing
// checks this here.
SchoolBuilder &SchoolBuilder::row(const QString &table, const QStringList &columns, const QVariantList &values)
{
    rows_.push_back({table, columns, values});
    return *this;
}

SchoolBuilder &SchoolBuilder::week(const QString &grade, const std::vector<int> &periodsPerDay, int morning,
                                   int afternoon, int evening)
{
    // The morning and afternoon counts are not cut for a shorter day: {8, 8, 8, 8, 6} with 4 and 4
    // stores 6 beside 4 and 4 for weekday 5.
    for (size_t i = 0; i < periodsPerDay.size(); ++i)
        day(grade, int(i) + 1, periodsPerDay[i], morning, afternoon, evening);
    return *this;
}

SchoolBuilder &SchoolBuilder::day(const QString &grade, int weekday, int periods, int morning, int afternoon,
                                  int evening)
{
    return row("每天课时", {"年级", "星期", "课时", "上午", "下午", "晚上"},
               {grade, weekday, periods, morning, afternoon, evening});
}

SchoolBuilder &SchoolBuilder::subject(const QString &grade, const QString &name, int weekly, int doubles,
                                      const QString &mainMark)
{
    return row("科目课时", {"年级", "科目", "课时", "连堂课", "主副课"}, {grade, name, weekly, doubles, mainMark});
}

SchoolBuilder &SchoolBuilder::teach(const QString &grade, const QString &cls, const QString &subject,
                                    const QString &teacher)
{
    return row("教师课程", {"年级", "班级", "科目", "教师"}, {grade, cls, subject, teacher});
}

SchoolBuilder &SchoolBuilder::fixed(const QString &grade, const QString &cls, int weekday, int period,
                                    const QString &subject)
{
    return row("固定科目", {"年级", "班级", "星期", "节次", "科目"}, {grade, cls, weekday, period, subject});
}

SchoolBuilder &SchoolBuilder::blocked(const QString &grade, const QString &cls, const QString &subject,
                                      QVariant dayFrom, QVariant dayTo, QVariant periodFrom, QVariant periodTo)
{
    return row("固定不安排", {"年级", "班级", "科目", "星期几", "至星期几", "第几节", "至几节"},
               {grade, cls, subject, dayFrom, dayTo, periodFrom, periodTo});
}

SchoolBuilder &SchoolBuilder::group(const QString &name, const QString &subjects)
{
    return row("组合科目", {"组合名称", "科目"}, {name, subjects});
}

SchoolBuilder &SchoolBuilder::combined(const QString &grade, const QString &subject, const QString &classes)
{
    // 合班数 is counted from the list: "1班;2班" gives 2, and a trailing semicolon adds nothing.
    return row("合班科目", {"年级", "科目", "合班数", "合班班级"},
               {grade, subject, int(classes.split(';', Qt::SkipEmptyParts).size()), classes});
}

SchoolBuilder &SchoolBuilder::unavailable(const QString &teacher, QVariant dayFrom, QVariant dayTo,
                                          QVariant periodFrom, QVariant periodTo)
{
    return row("教师特定安排", {"教师", "星期几", "至星期几", "第几节", "至几节"},
               {teacher, dayFrom, dayTo, periodFrom, periodTo});
}

SchoolBuilder &SchoolBuilder::exclusion(const QString &teacher1, const QString &teacher2, QVariant dayFrom,
                                        QVariant dayTo, QVariant periodFrom, QVariant periodTo)
{
    return row("教师互斥", {"教师1", "教师2", "星期几", "至星期几", "第几节", "至几节"},
               {teacher1, teacher2, dayFrom, dayTo, periodFrom, periodTo});
}

bool SchoolBuilder::write() const
{
    if (!Module1::BeginTrans())
        return false;
    // IDs count from 1 per table in the order rows were added. They restart on every call and take
    // no account of rows already stored.
    QHash<QString, int> ids;
    for (const Row &r : rows_) {
        QStringList columns = r.columns;
        QVariantList values = r.values;
        if (r.table != QStringLiteral("临时课时")) {
            columns.prepend("ID");
            values.prepend(++ids[r.table]);
        }
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(r.table, columns.join(','), QStringList(values.size(), "?").join(','));
        if (!Module1::ExecuteSql(sql, values)) {
            Module1::RollbackTrans();
            return false;
        }
    }
    return Module1::CommitTrans();
}

namespace {

struct Subject {
    const char *name;
    int weekly, doubles;
    bool main;
    int classesPerTeacher; // 2: main subjects in pairs; 5: the others; 0: the class's head teacher
};

// A school of equal grades: every class of a grade has the same week and subjects,
// main subjects are taught in pairs of classes and the others in fives; with blocked,
// fixed, unavailable, exclusion and combined-class rules.
struct SchoolShape {
    QStringList grades;
    int classesPerGrade;
    int periodsPerDay, morning, afternoon;
    std::vector<Subject> subjects;
};

// Needs at least two grades, because grades[1] is read, and seven classes per grade, because a
// combined rule names class 7. The rules also name subjects such as 体育 and 物理 directly, so the
// shape has to include them.
SchoolBuilder schoolOfShape(const SchoolShape &shape)
{
    auto teacher = [](const QString &grade, const QString &subject, int n) {
        return grade + subject + QStringLiteral("师") + QString::number(n);
    };
    const int last = shape.periodsPerDay;
    SchoolBuilder s;
    for (const QString &grade : shape.grades) {
        s.week(grade, std::vector<int>(5, last), shape.morning, shape.afternoon, 0);
        for (const Subject &sub : shape.subjects)
            s.subject(grade, sub.name, sub.weekly, sub.doubles, sub.main ? "主" : "副");
        for (int c = 1; c <= shape.classesPerGrade; ++c) {
            const QString cls = grade + QString::number(c);
            for (const Subject &sub : shape.subjects) {
                // The head teacher's subject is assigned after this loop; skipping it also keeps
                // zero out of the division below.
                if (sub.classesPerTeacher == 0)
                    continue;
                // Integer division gives neighbouring classes one teacher: in fives, classes 1 to
                // 5 get number 1 and class 6 gets (6 - 1) / 5 + 1 = 2.
                s.teach(grade, cls, sub.name, teacher(grade, sub.name, (c - 1) / sub.classesPerTeacher + 1));
            }
            // Class 3 is headed by 语文师2 and class 4 by 数学师2. As both subjects are taught in pairs,
            // a teacher heads just one class, so 班会 can be fixed at one period for the whole
            // school without needing anyone twice.
            const QString head = c % 2 == 1 ? "语文" : "数学";
            s.teach(grade, cls, "班会", teacher(grade, head, (c - 1) / 2 + 1));
        }
        s.blocked(grade, "全年级", "体育", 1, 5, 1, 1);
        // Both pairs stay inside one block of five, so the merged classes share a 体育 teacher;
        // classes 5 and 6 would not.
        s.combined(grade, "体育", grade + "1;" + grade + "2");
        s.combined(grade, "体育", grade + "6;" + grade + "7");
    }
    const QString first = shape.grades[0], second = shape.grades[1];
    s.fixed("全校", "全校", 5, last, "班会");
    // Covers the afternoon of weekday 3: periods 5 to 8 after a morning of 4, or 6 to 9 after a
    // morning of 5.
    for (int n = 1; n <= 10; ++n)
        s.unavailable(teacher(first, "物理", n), 3, 3, shape.morning + 1, last);
    // Teachers with the same number take the same five classes, so each rule joins two teachers
    // who share classes.
    for (int n = 1; n <= 4; ++n)
        s.exclusion(teacher(first, "政治", n), teacher(first, "历史", n), 1, 5, 1, last);
    s.exclusion(teacher(second, "政治", 1), teacher(second, "历史", 1), 1, 5, 1, last);
    return s;
}

} // namespace

// The lessons leave 2 of 40 periods free. Twenty classes need ten 物理 and four 政治 teachers per
// grade, so the rule loops reach all of them in 高一.
SchoolBuilder benchmarkSchool()
{
    return schoolOfShape({{"高一", "高二", "高三"},
                          20,
                          8,
                          4,
                          4,
                          {{"语文", 6, 1, true, 2},
                           {"数学", 6, 1, true, 2},
                           {"英语", 6, 1, true, 2},
                           {"物理", 4, 0, true, 2},
                           {"化学", 4, 0, true, 2},
                           {"生物", 3, 0, false, 5},
                           {"政治", 2, 0, false, 5},
                           {"历史", 2, 0, false, 5},
                           {"地理", 2, 0, false, 5},
                           {"体育", 2, 0, false, 5},
                           {"班会", 1, 0, false, 0}}});
}

// Again 2 periods stay free, out of 45. Thirty classes need fifteen 物理 and six 政治 teachers, so the
// loops reach only the first ten and four in 初一.
SchoolBuilder largeBenchmarkSchool()
{
    return schoolOfShape({{"初一", "初二", "初三", "高一", "高二", "高三"},
                          30,
                          9,
                          5,
                          4,
                          {{"语文", 7, 1, true, 2},
                           {"数学", 7, 1, true, 2},
                           {"英语", 6, 1, true, 2},
                           {"物理", 4, 0, true, 2},
                           {"化学", 4, 0, true, 2},
                           {"生物", 3, 0, false, 5},
                           {"政治", 3, 0, false, 5},
                           {"历史", 2, 0, false, 5},
                           {"地理", 2, 0, false, 5},
                           {"体育", 3, 0, false, 5},
                           {"音乐", 1, 0, false, 5},
                           {"班会", 1, 0, false, 0}}});
}

SchoolBuilder oneRowInEveryRuleTable(const QStringList &mathTeachers)
{
    SchoolBuilder s;
    s.week("高一", {4, 4, 4, 4, 4}, 2, 2);
    s.subject("高一", "语文", 5, 0, "主").subject("高一", "数学", 5, 0, "主").subject("高一", "体育", 2, 0, "副");
    const QStringList classes = {QStringLiteral("1班"), QStringLiteral("2班")};
    // A single name in mathTeachers serves both classes, because value() falls back to the first
    // entry.
    for (int i = 0; i < classes.size(); ++i)
        s.teach("高一", classes[i], "语文", "王语")
            .teach("高一", classes[i], "体育", "赵体")
            .teach("高一", classes[i], "数学", mathTeachers.value(i, mathTeachers.value(0)));
    // The timed rules use different slots: weekday 1 periods 1 and 2, weekday 5 period 4, and
    // weekday 2 period 1.
    s.fixed("高一", "1班", 1, 1, "语文");
    s.blocked("高一", "1班", "体育", 1, 1, 2, 2);
    s.group("文科", "语文,数学");
    s.combined("高一", "体育", "1班;2班");
    s.unavailable("王语", 5, 5, 4, 4);
    s.exclusion("王语", mathTeachers.value(0), 2, 2, 1, 1);
    return s;
}

} // namespace testsupport

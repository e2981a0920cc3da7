#include "school_builder.h"

#include "datastore/database.h"

namespace testsupport {

SchoolBuilder &SchoolBuilder::row(const QString &table, const QStringList &columns, const QVariantList &values)
{
    rows_.push_back({table, columns, values});
    return *this;
}

SchoolBuilder &SchoolBuilder::week(const QString &grade, const std::vector<int> &periodsPerDay, int morning,
                                   int afternoon, int evening)
{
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

SchoolBuilder benchmarkSchool()
{
    struct Subject {
        const char *name;
        int weekly, doubles;
        bool main;
        int classesPerTeacher; // 2: main subjects in pairs; 5: the others
    };
    static const Subject subjects[] = {
        {"语文", 6, 1, true, 2}, {"数学", 6, 1, true, 2}, {"英语", 6, 1, true, 2}, {"物理", 4, 0, true, 2},
        {"化学", 4, 0, true, 2}, {"生物", 3, 0, false, 5}, {"政治", 2, 0, false, 5}, {"历史", 2, 0, false, 5},
        {"地理", 2, 0, false, 5}, {"体育", 2, 0, false, 5}, {"班会", 1, 0, false, 0},
    };
    const QStringList grades = {"高一", "高二", "高三"};
    const int classesPerGrade = 20;
    auto teacher = [](const QString &grade, const QString &subject, int n) {
        return grade + subject + QStringLiteral("师") + QString::number(n);
    };

    SchoolBuilder s;
    for (const QString &grade : grades) {
        s.week(grade, {8, 8, 8, 8, 8}, 4, 4, 0);
        for (const Subject &sub : subjects)
            s.subject(grade, sub.name, sub.weekly, sub.doubles, sub.main ? "主" : "副");
        for (int c = 1; c <= classesPerGrade; ++c) {
            const QString cls = grade + QString::number(c);
            for (const Subject &sub : subjects) {
                if (sub.classesPerTeacher == 0)
                    continue;
                s.teach(grade, cls, sub.name, teacher(grade, sub.name, (c - 1) / sub.classesPerTeacher + 1));
            }
            const QString head = c % 2 == 1 ? "语文" : "数学";
            s.teach(grade, cls, "班会", teacher(grade, head, (c - 1) / 2 + 1));
        }
        s.blocked(grade, "全年级", "体育", 1, 5, 1, 1);
        s.combined(grade, "体育", grade + "1;" + grade + "2");
        s.combined(grade, "体育", grade + "6;" + grade + "7");
    }
    s.fixed("全校", "全校", 5, 8, "班会");
    for (int n = 1; n <= 10; ++n)
        s.unavailable(teacher("高一", "物理", n), 3, 3, 5, 8);
    for (int n = 1; n <= 4; ++n)
        s.exclusion(teacher("高一", "政治", n), teacher("高一", "历史", n), 1, 5, 1, 8);
    s.exclusion(teacher("高二", "政治", 1), teacher("高二", "历史", 1), 1, 5, 1, 8);
    return s;
}

} // namespace testsupport

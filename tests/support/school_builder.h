#pragma once
// Writes a school into the Database.db of the current data folder from a compact
// description, so that tests and benchmarks set up a school in a few lines.
//
//   SchoolBuilder s;
//   s.week("高一", {8, 8, 8, 8, 6}, 4, 4)           // 每天课时, weekdays 1..5
//    .subject("高一", "语文", 6, 1, "主")          // 科目课时
//    .teach("高一", "1班", "语文", "张老师")        // 教师课程
//    .blocked("高一", "全年级", "体育", 1, 5, 1, 1); // 固定不安排
//   ASSERT_TRUE(s.write());
//
// Rule-table bounds are QVariants so that a test can leave one empty (QVariant()).

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace testsupport {

class SchoolBuilder {
public:
    // One 每天课时 row per weekday 1..n with the given periods; morning, afternoon and
    // evening counts are the same for every day.
    SchoolBuilder &week(const QString &grade, const std::vector<int> &periodsPerDay, int morning, int afternoon,
                        int evening = 0);
    SchoolBuilder &day(const QString &grade, int weekday, int periods, int morning, int afternoon, int evening = 0);
    SchoolBuilder &subject(const QString &grade, const QString &name, int weekly, int doubles,
                           const QString &mainMark = QStringLiteral("副"));
    SchoolBuilder &teach(const QString &grade, const QString &cls, const QString &subject, const QString &teacher);
    SchoolBuilder &fixed(const QString &grade, const QString &cls, int weekday, int period, const QString &subject);
    SchoolBuilder &blocked(const QString &grade, const QString &cls, const QString &subject, QVariant dayFrom,
                           QVariant dayTo, QVariant periodFrom, QVariant periodTo);
    SchoolBuilder &group(const QString &name, const QString &subjects);
    SchoolBuilder &combined(const QString &grade, const QString &subject, const QString &classes);
    SchoolBuilder &unavailable(const QString &teacher, QVariant dayFrom, QVariant dayTo, QVariant periodFrom,
                               QVariant periodTo);
    SchoolBuilder &exclusion(const QString &teacher1, const QString &teacher2, QVariant dayFrom, QVariant dayTo,
                             QVariant periodFrom, QVariant periodTo);

    // Inserts every row in one transaction; false (nothing written) on a failure.
    bool write() const;

private:
    struct Row {
        QString table;
        QStringList columns;
        QVariantList values;
    };
    SchoolBuilder &row(const QString &table, const QStringList &columns, const QVariantList &values);
    std::vector<Row> rows_;
};

// The benchmark school: 3 grades × 20 classes, 5 days of 8 periods (4 + 4), 38
// lessons a week per class, with fixed, blocked, unavailable, exclusion and
// combined-class rules.
SchoolBuilder benchmarkSchool();

// The large benchmark school: 6 grades (初一 to 高三) × 30 classes, 5 days of 9 periods
// (5 + 4), 43 lessons a week per class, with the same kinds of rules.
SchoolBuilder largeBenchmarkSchool();

// 高一 of two classes, 5 days of 4 periods, 语文 王语 and 体育 赵体 in both classes and
// 数学 of `mathTeachers` (one name for both, or one per class), with one row in
// every rule table, each reaching lessons of the school.
SchoolBuilder oneRowInEveryRuleTable(const QStringList &mathTeachers);

} // namespace testsupport

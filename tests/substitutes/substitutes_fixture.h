#pragma once
// A small school whose timetable is written by hand into 课表 (every class, day and
// period; free cells as ''), with a teaching assignment for every lesson, then the
// rules and the grid model loaded as the substitutes window finds them.

#include "datastore/database.h"
#include "datastore/timetable.h"
#include "platform/dialogs.h"
#include "platform/sql_connection.h"
#include "session/school.h"
#include "support/school_builder.h"
#include "support/temp_data_dir.h"

#include <QSet>
#include <gtest/gtest.h>
#include <map>
#include <tuple>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

class SubstitutesFixture : public ::testing::Test {
protected:
    // 高一, five school days of four periods.
    SubstitutesFixture() { school.week("高一", {4, 4, 4, 4, 4}, 2, 2); }

    void lesson(const QString &cls, int day, int period, const QString &subject, const QString &teacher,
                const QString &status = QString())
    {
        lessons_[{cls, day, period}] = {subject, teacher, status};
        if (!classes_.contains(cls))
            classes_.append(cls);
        const QString key = cls + subject + teacher;
        if (!taught_.contains(key)) {
            taught_.insert(key);
            school.teach("高一", cls, subject, teacher);
        }
    }

    // Writes the school and 课表, then loads the rules and the grid model.
    void start(const QStringList &classOrder = {})
    {
        ASSERT_TRUE(school.write());
        QStringList order = classOrder;
        for (const QString &cls : classes_)
            if (!order.contains(cls))
                order << cls;
        platform::SqlConnection db;
        ASSERT_TRUE(db.open(Module1::DatabasePath()));
        ASSERT_TRUE(db.beginTransaction());
        int id = 0;
        for (const QString &cls : order) {
            for (int d = 1; d <= 5; ++d) {
                for (int p = 1; p <= 4; ++p) {
                    const auto it = lessons_.find({cls, d, p});
                    const QStringList v = it == lessons_.end() ? QStringList{"", "", ""} : it->second;
                    ASSERT_TRUE(db.execute("insert into 课表 (ID,年级,班级,星期,节数,科目,教师,状态) values "
                                           "(?,?,?,?,?,?,?,?)",
                                           {++id, "高一", cls, d, p, v[0], v[1], v[2]}))
                        << db.lastError().toStdString();
                }
            }
        }
        ASSERT_TRUE(db.commit());
        session::school().reload();
    }

    testsupport::TempDataDir data;
    platform::ScriptedDialogs dialogs;
    testsupport::SchoolBuilder school;

private:
    std::map<std::tuple<QString, int, int>, QStringList> lessons_;
    QStringList classes_;
    QSet<QString> taught_;
};

// The example school of the candidate and listing tests. 张三 teaches 语文 in 1班 and
// 3班; 李四四 (2班) is busy on Monday period 1, 李四 (1班) is not.
class ExampleSchool : public SubstitutesFixture {
protected:
    void SetUp() override
    {
        for (const char *s : {"语文", "数学", "英语"})
            school.subject("高一", s, 4, 0, "主");
        for (const char *s : {"体育", "数", "班会"})
            school.subject("高一", s, 2, 0, "副");
        school.blocked("高一", "全年级", "数", 1, 1, 1, 1);
        lesson("1班", 1, 1, "语文", "张三");
        lesson("1班", 1, 2, "数学", "李四");
        lesson("1班", 1, 3, "体育", "王五");
        lesson("1班", 1, 4, "英语", "钱七");
        lesson("1班", 2, 1, "英语", "钱七");
        lesson("1班", 2, 2, "数", "周九");
        lesson("1班", 3, 1, "班会", "王五", "固定科目");
        lesson("2班", 1, 1, "数学", "李四四");
        lesson("2班", 1, 2, "语文", "赵六");
        lesson("2班", 1, 3, "英语", "钱七");
        lesson("3班", 1, 1, "英语", "孙八");
        lesson("3班", 1, 2, "数学", "钱七");
        lesson("3班", 1, 3, "语文", "张三");
        start();
    }
};

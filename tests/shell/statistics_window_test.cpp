/*
 * Fills a database by SQL, then builds the statistics window and compares its nine box texts as
 * one list. Rows have to go in before the window is constructed, since the tests read the boxes
 * straight afterwards.
 */
#include "datastore/database.h"
#include "shell/statistics/statistics_window.h"
#include "shell_window_fixture.h"

namespace {

class StatisticsWindowTest : public ShellWindowTest {
protected:
    // A failed ASSERT_TRUE returns from this helper alone, so the calling test still runs on.
    static void exec(const char *sql) { ASSERT_TRUE(Module1::ExecuteSql(QString::fromUtf8(sql))); }
    static QStringList shown(const D4基本情况 &w)
    {
        QStringList texts;
        for (QLineEdit *box : w.Tenr)
            texts << box->text();
        return texts;
    }
};

} // namespace

TEST_F(StatisticsWindowTest, EmptyDatabaseLeavesBoxesEmptyButTheSum)
{
    D4基本情况 w;
    EXPECT_EQ(shown(w), (QStringList{"", "", "", " 节", "", "", "", "", ""}));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(StatisticsWindowTest, FiguresCountWhatTheirColumnsHold)
{
    exec("insert into 科目课时 values (1, '高一', '语文', 6, 1, '主'), (2, '高二', '语文', 6, 1, '主')");
    exec("insert into 教师课程 values (1, '高一', '1班', '语文', '王'), (2, '高二', '1班', '语文', '李'),"
         " (3, '高二', '2班', '语文', '李')");
    exec("insert into 合班科目 values (1, '高一', '体育', 2, '1班;2班')");
    exec("insert into 固定科目 values (1, '高一', '全校', 5, 8, '班会'), (2, '高二', '全校', 5, 8, '班会')");
    exec("insert into 教师互斥 values (1, '王', '李', 1, 5, 1, 8)");
    // Weekdays 1 to 5 for one class, up to 6 for another; 10 periods sort after 9.
    exec("insert into 课表 values (1, '高一', '1班', 5, 9, '', '', ''), (2, '高二', '1班', 6, 10, '', '', ''),"
         " (3, '高二', '2班', 1, 2, '', '', '')");
    D4基本情况 w;
    // Repeats collapse: the two 语文 rows give 1 科 but their periods add up, 6 + 6 = 12 节, and three
    // course rows name two teachers, 2 位.
    EXPECT_EQ(shown(w), (QStringList{"6 天", "10 节", "1 科", "12 节", "2 位", "1 科", "1 科", "1 人", "2 班"}));
    EXPECT_EQ(w.L2->text(), QStringLiteral("基本情况"));

    QTest::mouseClick(w.L5, Qt::LeftButton);
    EXPECT_EQ(Module1::State(), Module1::ConnectionState::Open) << "the window's close leaves the database to others";
}

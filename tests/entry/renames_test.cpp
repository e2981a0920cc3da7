// A save that renames or deletes a teacher, class or subject other rows still name asks
// first, naming those rows; No keeps the table as it was.

#include "entry_fixture.h"

#include "entry/basic_data_forms.h"

#include <functional>
#include <memory>

using namespace entrytest;

namespace {

// Each case changes one table through its window and then puts the old rows back, because the
// expected row numbers hold only for the school built in SetUp.
class RenamesTest : public EntryTest {
protected:
    void SetUp() override
    {
        testsupport::SchoolBuilder s;
        // The order of the calls fixes the row numbers used below: 数学 is subject row 2, and the
        // teaching rows are 1班 语文 张老师, 2班 数学 李老师 and 2班 语文 张老师. The later calls add the rows that
        // refer to these names.
        s.week("高一", {4, 4, 4, 4, 4}, 2, 2)
            .subject("高一", "语文", 5, 0)
            .subject("高一", "数学", 5, 0)
            .subject("高一", "英语", 3, 0)
            .teach("高一", "1班", "语文", "张老师")
            .teach("高一", "2班", "数学", "李老师")
            .teach("高一", "2班", "语文", "张老师")
            .fixed("高一", "2班", 1, 1, "数学")
            .group("文理", "语文,数学")
            .combined("高一", "语文", "1班;2班")
            .unavailable("李老师", 1, 1, 1, 4)
            .exclusion("张老师", "李老师", 1, 5, 1, 4);
        ASSERT_TRUE(s.write());
    }

    // Back to the school as built, for the next case.
    static void restore(const QString &table, const std::vector<QStringList> &rows)
    {
        ASSERT_TRUE(execute(QStringLiteral("delete from %1").arg(table)));
        for (const QStringList &row : rows) {
            // One placeholder for each value, such as ?,?,? for three. The table name goes into
            // the text itself because SQL cannot bind a name.
            QStringList marks;
            for (int i = 0; i < row.size(); ++i)
                marks << QStringLiteral("?");
            ASSERT_TRUE(execute(QStringLiteral("insert into %1 values(%2)").arg(table, marks.join(',')),
                                QVariantList(row.cbegin(), row.cend())));
        }
    }
};

} // namespace

TEST_F(RenamesTest, ASaveLeavingRowsOnTheOldNameNamesThemFirst)
{
    // Rows and columns are grid positions, so grid row 1 is index 0 in tableRows.
    const struct {
        const char *what;
        std::function<std::unique_ptr<entry::GridEditorWindow>()> open;
        const char *table;
        int row, col;
        const char *typed;
        // A row is named only when its name has no source left. Renaming 张老师 in teaching row 1
        // leaves row 3 with that name, so nothing is reported, while 李老师 appears in row 2 alone.
        QStringList named; // empty: nothing is left behind, the save just saves
    } cases[] = {
        {"teacher renamed", [] { return std::make_unique<A3教师信息>(); }, "教师课程", 2, 4, "李四",
         {"教师特定安排表第 1 行（编号 1）：李老师", "教师互斥表第 1 行（编号 1）：张老师 李老师"}},
        {"subject renamed", [] { return std::make_unique<A2科目课时>(); }, "科目课时", 2, 2, "算术",
         {"教师课程表第 2 行（编号 2）：高一 2班 数学 李老师", "固定科目表第 1 行（编号 1）：高一 2班 数学"}},
        {"a class's subject renamed", [] { return std::make_unique<A3教师信息>(); }, "教师课程", 2, 3, "英语",
         {"固定科目表第 1 行（编号 1）：高一 2班 数学"}},
        {"class renamed", [] { return std::make_unique<A3教师信息>(); }, "教师课程", 1, 2, "3班",
         {"合班科目表第 1 行（编号 1）：高一 1班;2班 语文"}},
        {"a teacher still teaching another class", [] { return std::make_unique<A3教师信息>(); }, "教师课程", 1,
         4, "赵老师", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = tableRows(c.table);
        std::unique_ptr<entry::GridEditorWindow> w = c.open();
        show(*w);
        type(w->MSFlexGrid1, c.row, c.col, c.typed);
        dialogs.clear();
        if (c.named.isEmpty()) {
            click(w->Command3);
            EXPECT_EQ(dialogs.messages(), QStringList{"数据保存成功！"});
            EXPECT_EQ(tableRows(c.table)[size_t(c.row - 1)][c.col], c.typed);
            restore(c.table, before);
            continue;
        }
        dialogs.queueAnswer(platform::MsgAnswer::No);
        click(w->Command3);
        ASSERT_EQ(dialogs.asked().size(), 1u);
        const platform::ScriptedDialogs::Question &q = dialogs.asked()[0];
        EXPECT_EQ(q.buttons, platform::MsgButtons::YesNo);
        for (const QString &line : c.named)
            EXPECT_TRUE(q.text.contains(line)) << q.text.toStdString();
        // Each reported row contains 表第 once, so the count catches extra rows that the contains
        // checks would miss.
        EXPECT_EQ(q.text.count("表第"), c.named.size()) << q.text.toStdString();
        EXPECT_EQ(tableRows(c.table), before) << "No keeps the table";
        // Questions count as messages too, so one message means that no success was reported after
        // No.
        EXPECT_EQ(dialogs.messages().size(), 1) << "the question alone";

        dialogs.clear();
        dialogs.queueAnswer(platform::MsgAnswer::Yes);
        // The edit is still in the grid after No, so the same click asks again and this time
        // saves.
        click(w->Command3);
        EXPECT_EQ(tableRows(c.table)[size_t(c.row - 1)][c.col], c.typed);
        EXPECT_EQ(dialogs.messages().back(), "数据保存成功！");
        w->close();
        restore(c.table, before);
    }
}

// Bad data typed into an entry window is refused on save with a message that names
// the table, the row and the column; the table keeps its rows.
#include "entry_fixture.h"

#include "entry/entry_windows.h"
#include "platform/widgets/window_registry.h"
#include "support/office_spellings.h"

using namespace entrytest;
using entry::GridEditorWindow;

namespace {

class BadDataTest : public EntryTest {
protected:
    void SetUp() override
    {
        Windows::clearRegistry();
        entry::registerWindows();
        testsupport::SchoolBuilder s;
        s.week("高一", {8, 8, 8, 8, 6}, 4, 4)
            .day("高二", 1, 7, 4, 3)
            .subject("高一", "语文", 6, 1, "主")
            .subject("高二", "语文", 5, 0, "副")
            .teach("高一", "1班", "语文", "张老师")
            .teach("高二", "高二3班", "语文", "王老师")
            .fixed("高一", "1班", 1, 1, "语文")
            .fixed("高一", "1班", 5, 6, "语文")
            .group("理科", "数学,物理")
            .combined("高一", "体育", "1班;2班")
            .unavailable("王老师", 3, 3, 5, 7);
        ASSERT_TRUE(s.write());
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            delete w;
        Windows::clearRegistry();
    }
};

} // namespace

TEST_F(BadDataTest, EachBadCellIsNamedAndNothingOfTheTableIsWritten)
{
    struct Case {
        const char *window, *table;
        int row, col;          // the grid cell typed into (row 1 is the first data row)
        const char *typed;
        QStringList expected;  // fragments of the message
    };
    const Case cases[] = {
        {"A3教师信息", "教师课程", 1, 2, "2_班", {"教师课程表第 1 行（编号 1）“班级”", "“2_班”中有“_”"}},
        {"A3教师信息", "教师课程", 2, 4, "王老师\u200b", {"教师课程表第 2 行（编号 2）“教师”", "“王老师<U+200B>”中有看不见的格式字符 U+200B"}},
        // One spelling of a teacher with a blank inside would be a second teacher.
        {"A3教师信息", "教师课程", 2, 4, "张 老师", {"教师课程表第 2 行（编号 2）“教师”", "“张 老师”与第 1 行的“张老师”只差空格"}},
        {"A3教师信息", "教师课程", 1, 3, "语文;数学", {"第 1 行（编号 1）“科目”", "“;”"}},
        {"A3教师信息", "教师课程", 1, 1, "", {"第 1 行（编号 1）“年级”", "不能为空"}},
        // 1班 of 高一 typed into 高二 as well: the views would merge the two classes.
        {"A3教师信息", "教师课程", 2, 2, "1班",
         {"第 2 行（编号 2）“班级”", "“1班”已在“高一”（第 1 行）中，这一行的年级却是“高二”", "“高一1班”、“高二1班”"}},
        {"A1教学课时", "每天课时", 2, 2, "1", {"每天课时表第 2 行（编号 2）“星期”", "与第 1 行的年级、星期相同"}},
        {"A1教学课时", "每天课时", 1, 2, "8", {"第 1 行（编号 1）“星期”", "1 到 7"}},
        {"A1教学课时", "每天课时", 1, 1, "高_一", {"第 1 行（编号 1）“年级”", "“_”"}},
        {"A2科目课时", "科目课时", 2, 1, "高一", {"科目课时表第 2 行（编号 2）“科目”", "与第 1 行的年级、科目相同"}},
        {"A2科目课时", "科目课时", 1, 3, "-1", {"第 1 行（编号 1）“课时”", "不能小于 0"}},
        {"A2科目课时", "科目课时", 1, 4, "4", {"第 1 行（编号 1）“连堂次数”", "4 次连堂要上 8 节课，多于每周课时“6”"}},
        {"B1固定科目", "固定科目", 1, 4, "9", {"固定科目表第 1 行（编号 1）“节次”", "1 到 8"}},
        {"B1固定科目", "固定科目", 1, 3, "0", {"第 1 行（编号 1）“星期”", "1 到 7"}},
        {"B1固定科目", "固定科目", 2, 4, "7", {"固定科目表第 2 行（编号 2）“节次”", "“高一”星期五只有 6 节"}},
        {"B2合班课", "合班科目", 1, 4, "1班;2_班", {"合班科目表第 1 行（编号 1）“合班班级”", "“2_班”"}},
        {"A4科目组合", "组合科目", 1, 2, "数学_物理", {"组合科目表第 1 行（编号 1）“科目”", "“数学_物理”不是科目课时或教师课程中的科目"}},
        {"B3教师特定", "教师特定安排", 1, 4, "0", {"教师特定安排表第 1 行（编号 1）“第几节”", "从 1 起"}},
        {"B3教师特定", "教师特定安排", 1, 1, "王_老师", {"第 1 行（编号 1）“教师”"}},
        {"B3教师特定", "教师特定安排", 1, 3, "2", {"第 1 行（编号 1）“至星期几”", "这个范围里没有一天"}},
        {"B3教师特定", "教师特定安排", 1, 5, "4", {"第 1 行（编号 1）“至几节”", "这个范围里没有一节"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.typed);
        const auto stored = tableRows(c.table);
        auto *w = dynamic_cast<GridEditorWindow *>(Windows::show(c.window));
        ASSERT_NE(w, nullptr);
        if (w->MSFlexGrid1->Rows() <= c.row) {
            // The case needs a second row: copy the first one into an appended row.
            click(w->Command1);
            for (int col = 1; col < w->MSFlexGrid1->Cols(); ++col)
                w->MSFlexGrid1->setTextMatrix(c.row, col, w->MSFlexGrid1->TextMatrix(1, col));
        }
        w->MSFlexGrid1->setTextMatrix(c.row, c.col, QString::fromUtf8(c.typed));
        dialogs.clear();
        click(w->Command3);
        const QString message = dialogs.messages().value(0);
        EXPECT_EQ(dialogs.messages().size(), 1);
        for (const QString &fragment : c.expected)
            EXPECT_TRUE(message.contains(fragment)) << message.toStdString() << " / " << fragment.toStdString();
        EXPECT_TRUE(message.endsWith("数据没有保存。")) << message.toStdString();
        EXPECT_EQ(tableRows(c.table), stored);
        delete w;
        settle();
    }
}

// Every name a user may type or paste that no path stores, in every name column of
// 教师课程: refused with its row and column, nothing written. Blanks around a name go.
TEST_F(BadDataTest, NamesThatCannotBeStoredAreRefusedAndBlanksAroundNamesGo)
{
    auto *w = dynamic_cast<GridEditorWindow *>(Windows::show("A3教师信息"));
    ASSERT_NE(w, nullptr);
    const auto stored = tableRows("教师课程");
    for (int col = 1; col <= 4; ++col)
        for (const QString &typed : testsupport::refusedTypedNames(w->MSFlexGrid1->TextMatrix(1, col))) {
            SCOPED_TRACE(QString("%1 %2").arg(col).arg(typed).toStdString());
            const QString before = w->MSFlexGrid1->TextMatrix(1, col);
            w->MSFlexGrid1->setTextMatrix(1, col, typed);
            dialogs.clear();
            click(w->Command3);
            ASSERT_EQ(dialogs.messages().size(), 1);
            EXPECT_TRUE(dialogs.messages()[0].contains(
                QStringLiteral("教师课程表第 1 行（编号 1）“%1”").arg(QStringList{"", "年级", "班级", "科目", "教师"}[col])))
                << dialogs.messages()[0].toStdString();
            EXPECT_EQ(tableRows("教师课程"), stored);
            w->MSFlexGrid1->setTextMatrix(1, col, before);
        }
    w->MSFlexGrid1->setTextMatrix(2, 4, QStringLiteral("\u3000王老师 "));
    dialogs.clear();
    click(w->Command3);
    EXPECT_EQ(tableRows("教师课程")[1][4], "王老师") << dialogs.messages().join('|').toStdString();
}

TEST_F(BadDataTest, ProblemsOfOneSaveComeInOneMessage)
{
    auto *w = dynamic_cast<GridEditorWindow *>(Windows::show("A3教师信息"));
    ASSERT_NE(w, nullptr);
    const auto stored = tableRows("教师课程");
    for (int i = 0; i < 14; ++i) {
        click(w->Command1);
        const int row = w->MSFlexGrid1->Rows() - 1;
        for (int col = 1; col <= 4; ++col)
            w->MSFlexGrid1->setTextMatrix(row, col, QStringLiteral("坏_%1").arg(row));
    }
    dialogs.clear();
    click(w->Command3);
    ASSERT_EQ(dialogs.messages().size(), 1);
    // Four names of each row, and each row's grade, which 每天课时 and 科目课时 lack.
    EXPECT_TRUE(dialogs.messages()[0].contains("另有 60 处问题")) << dialogs.messages()[0].toStdString();
    EXPECT_EQ(tableRows("教师课程"), stored);
}

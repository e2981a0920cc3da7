// Every table an entry window edits can be emptied there: deleting its last row and
// saving leaves the table empty, as read back from the file, and the window reads it
// back empty.

#include "entry_fixture.h"

#include "entry/entry_windows.h"
#include "entry/grid_editor_window.h"
#include "platform/widgets/window_registry.h"
#include "support/school_builder.h"
#include "support/table_rows.h"

using namespace entrytest;
using platform::MsgAnswer;

namespace {

class EmptyTablesTest : public EntryTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::oneRowInEveryRuleTable({"李数"}).write());
        Windows::clearRegistry();
        entry::registerWindows();
    }
    void TearDown() override { Windows::clearRegistry(); }
};

} // namespace

TEST_F(EmptyTablesTest, EveryTableIsEmptiedFromItsOwnWindow)
{
    const std::pair<const char *, const char *> windows[] = {
        {"B5教师互斥", "教师互斥"}, {"B1固定科目", "固定科目"},   {"B2合班课", "合班科目"},
        {"B4某时间不安排", "固定不安排"}, {"B3教师特定", "教师特定安排"}, {"A4科目组合", "组合科目"},
        {"A3教师信息", "教师课程"}, {"A2科目课时", "科目课时"},   {"A1教学课时", "每天课时"},
    };
    for (const auto &[name, table] : windows) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(testsupport::tableRows(table).empty());
        std::unique_ptr<QWidget> shown(Windows::show(QString::fromUtf8(name)));
        auto *w = dynamic_cast<entry::GridEditorWindow *>(shown.get());
        ASSERT_TRUE(w);
        dialogs.clear();
        QStringList said; // an emptied table is what the user meant: nothing more is said
        while (w->MSFlexGrid1->Rows() > 1) {
            selectRow(w->MSFlexGrid1, w->MSFlexGrid1->Rows() - 1);
            dialogs.queueAnswer(MsgAnswer::Yes);
            click(w->Command2);
            said << "真的要删除这一行吗？";
        }
        click(w->Command3);
        EXPECT_EQ(dialogs.messages(), said << "数据保存成功！") << dialogs.messages().join(" | ").toStdString();
        EXPECT_TRUE(testsupport::tableRows(table).empty());
        EXPECT_FALSE(w->hasUnsavedEdits());
        w->mf1();
        EXPECT_EQ(w->MSFlexGrid1->Rows(), 1) << "read back empty";
    }
}

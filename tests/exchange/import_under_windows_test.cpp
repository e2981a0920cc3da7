// An import under open entry windows: a window with unsaved edits of an imported
// table is asked first (取消 imports nothing), and every window showing an imported
// table shows the imported rows afterwards, so that none writes its old rows back.

#include "exchange_fixture.h"

#include "entry/entry_windows.h"
#include "entry/grid_editor_window.h"
#include "entry/rule_forms.h"
#include "exchange/import_window.h"
#include "platform/dialogs.h"
#include "platform/grid/flex_grid.h"
#include "platform/widgets/window_registry.h"
#include "support/temp_data_dir.h"

#include <QTest>

using namespace exchangetest;
using platform::MsgAnswer;

namespace {

class ImportUnderWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Windows::clearRegistry();
        entry::registerWindows();
        for (int id = 1; id <= 4; ++id)
            ASSERT_TRUE(execute(QStringLiteral("insert into 固定不安排 values (?, '高一', '全年级', 1, 5, ?, ?, '旧科目')"),
                                {id, id, id}));
        before = tableRows(QStringLiteral("固定不安排"));
        path = writeWorkbook(data.file(QStringLiteral("school.xlsx")), schoolSheets());
    }
    void TearDown() override
    {
        for (const char *name : {"B4某时间不安排", "D1导入所有"})
            if (QWidget *w = Windows::find(QString::fromUtf8(name))) {
                if (auto *holder = dynamic_cast<Windows::HoldsEdits *>(w))
                    holder->forgetEdits();
                w->close();
            }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Windows::clearRegistry();
    }
    // The blocked-times window, opened as the main window opens it, with one edit.
    entry::GridEditorWindow *openWithAnEdit()
    {
        auto *w = dynamic_cast<entry::GridEditorWindow *>(Windows::show(QStringLiteral("B4某时间不安排")));
        EXPECT_TRUE(w && QTest::qWaitForWindowExposed(w));
        w->MSFlexGrid1->setTextMatrix(4, 3, QStringLiteral("2"));
        EXPECT_TRUE(w->hasUnsavedEdits());
        return w;
    }
    // Checks the workbook, then imports every sheet of it, answering the save question.
    void importAll(MsgAnswer answer)
    {
        D1导入所有 w;
        w.show();
        dialogs.queueText(path);
        w.Command4_Click();
        ASSERT_FALSE(w.Picture1->isVisible()) << w.TxtMessage->toPlainText().toStdString();
        dialogs.clear();
        dialogs.queueAnswer(answer);
        w.Command3_Click();
    }

    testsupport::TempDataDir data;
    platform::ScriptedDialogs dialogs;
    std::vector<QStringList> before;
    QString path;
};

const std::vector<QStringList> kImported = {{"1", "高一", "全年级", "1", "5", "1", "1", "体育"}};

} // namespace

TEST_F(ImportUnderWindowsTest, CancelImportsNothingAndKeepsTheEdit)
{
    entry::GridEditorWindow *w = openWithAnEdit();
    importAll(MsgAnswer::Cancel);
    ASSERT_EQ(dialogs.asked().size(), 1u) << "the checked workbook is imported without a second file dialog";
    EXPECT_EQ(dialogs.asked()[0].text, QStringLiteral("是否保存修改?"));
    EXPECT_EQ(dialogs.asked()[0].title, QStringLiteral("某时间不安排某科目"));
    EXPECT_EQ(tableRows(QStringLiteral("固定不安排")), before);
    EXPECT_TRUE(tableRows(QStringLiteral("教师课程")).empty()) << "no other sheet is imported either";
    EXPECT_TRUE(w->hasUnsavedEdits());
}

TEST_F(ImportUnderWindowsTest, AWindowWhoseEditsWereLetGoShowsTheImportAndClosesWithoutWritingBack)
{
    entry::GridEditorWindow *w = openWithAnEdit();
    importAll(MsgAnswer::No);
    EXPECT_EQ(tableRows(QStringLiteral("固定不安排")), kImported);
    EXPECT_EQ(w->MSFlexGrid1->Rows(), 2) << "the window shows the imported rows";
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(1, 7), QStringLiteral("体育"));
    EXPECT_FALSE(w->hasUnsavedEdits());
    dialogs.clear();
    dialogs.queueAnswer(MsgAnswer::Yes);
    w->close();
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_EQ(tableRows(QStringLiteral("固定不安排")), kImported);
}

TEST_F(ImportUnderWindowsTest, SavedEditsGoFirstAndTheImportReplacesThem)
{
    entry::GridEditorWindow *w = openWithAnEdit();
    importAll(MsgAnswer::Yes);
    EXPECT_TRUE(dialogs.messages().contains(QStringLiteral("数据保存成功！")));
    EXPECT_EQ(tableRows(QStringLiteral("固定不安排")), kImported);
    EXPECT_EQ(w->MSFlexGrid1->Rows(), 2);
    EXPECT_FALSE(w->hasUnsavedEdits());
}

// A window opened outside the registry is not asked and not reloaded (as a second
// program would be): its save after the import is refused, naming the table.
TEST_F(ImportUnderWindowsTest, AStaleWindowsSaveAfterTheImportIsRefused)
{
    B4某时间不安排 other;
    other.MSFlexGrid1->setTextMatrix(4, 7, QStringLiteral("旧文字"));
    importAll(MsgAnswer::Cancel); // nothing is asked: no window of the registry holds edits
    ASSERT_EQ(tableRows(QStringLiteral("固定不安排")), kImported);
    dialogs.clear();
    other.Command3_Click();
    EXPECT_EQ(tableRows(QStringLiteral("固定不安排")), kImported);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().front().contains(QStringLiteral("《固定不安排》")));
    EXPECT_EQ(other.MSFlexGrid1->TextMatrix(1, 7), QStringLiteral("体育")) << "read afresh";
}

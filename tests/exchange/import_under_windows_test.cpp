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
#include <functional>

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
    // Checks the workbook, then imports every sheet of it (but those `untick` unticks),
    // answering the save question; `shown` is what the import window shows afterwards.
    void importAll(MsgAnswer answer, const std::function<void(D1导入所有 &)> &untick = {})
    {
        D1导入所有 w;
        w.show();
        dialogs.queueText(path);
        w.Command4_Click();
        ASSERT_FALSE(w.Picture1->isVisible()) << w.TxtMessage->toPlainText().toStdString();
        if (untick)
            untick(w);
        dialogs.clear();
        dialogs.queueAnswer(answer);
        w.Command3_Click();
        shown = w.TxtMessage->toPlainText();
    }

    testsupport::TempDataDir data;
    platform::ScriptedDialogs dialogs;
    std::vector<QStringList> before;
    QString path;
    QString shown;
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
    // An edit that names a subject the school has once the import has run, so that
    // only the rows having changed since the window read them refuse the save.
    for (int row = 1; row < other.MSFlexGrid1->Rows(); ++row)
        other.MSFlexGrid1->setTextMatrix(row, 7, QStringLiteral("体育"));
    importAll(MsgAnswer::Cancel); // nothing is asked: no window of the registry holds edits
    ASSERT_EQ(tableRows(QStringLiteral("固定不安排")), kImported);
    dialogs.clear();
    other.Command3_Click();
    EXPECT_EQ(tableRows(QStringLiteral("固定不安排")), kImported);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().front().contains(QStringLiteral("《固定不安排》"))) << dialogs.messages().front().toStdString();
    EXPECT_EQ(other.MSFlexGrid1->TextMatrix(1, 7), QStringLiteral("体育")) << "read afresh";
}

// An import that does not run says so in the import window, once (no box of its
// own), and imports nothing: 取消 to the save question, or a save refused because the
// table changed after the window read it.
TEST_F(ImportUnderWindowsTest, AnImportThatDoesNotRunSaysSoInTheWindow)
{
    struct Case {
        const char *what;
        MsgAnswer answer;
        bool changedBehind; // the table changes under the window before the import
        QStringList messages;
    };
    const Case cases[] = {
        {"取消", MsgAnswer::Cancel, false, {}},
        {"是, the save refused", MsgAnswer::Yes, true, {entry::tableChangedMessage(QStringLiteral("固定不安排"))}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        entry::GridEditorWindow *w = openWithAnEdit();
        if (c.changedBehind)
            ASSERT_TRUE(execute(QStringLiteral("update 固定不安排 set 科目 = '别处改的' where ID = 1")));
        const std::vector<QStringList> table = tableRows(QStringLiteral("固定不安排"));
        importAll(c.answer);
        ASSERT_FALSE(dialogs.asked().empty());
        EXPECT_EQ(dialogs.asked()[0].text, QStringLiteral("是否保存修改?"));
        EXPECT_EQ(dialogs.messages().mid(1), c.messages);
        EXPECT_TRUE(shown.startsWith(QStringLiteral("没有导入"))) << shown.toStdString();
        EXPECT_EQ(tableRows(QStringLiteral("固定不安排")), table);
        EXPECT_TRUE(tableRows(QStringLiteral("每天课时")).empty());
        w->forgetEdits();
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Sheets unticked after the check keep their tables, and the lists of the ticked ones
// are read against those: the import checks the ticked sheets again first, and what
// that check refuses is shown in the window with nothing imported.
TEST_F(ImportUnderWindowsTest, TheTickedSheetsAreCheckedAgainAsTheyWillBeTaken)
{
    // The database has no subjects or classes yet: the workbook's 组合科目 and 合班科目
    // pass only with its 科目课时 and 教师课程.
    importAll(MsgAnswer::OK, [](D1导入所有 &w) {
        w.Check2->setChecked(false);
        w.Check3->setChecked(false);
    });
    EXPECT_TRUE(shown.startsWith(QStringLiteral("没有导入"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("组合科目 中: "))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("合班科目 中: "))) << shown.toStdString();
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_TRUE(tableRows(QStringLiteral("每天课时")).empty());
    EXPECT_EQ(tableRows(QStringLiteral("固定不安排")), before);

    importAll(MsgAnswer::OK);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("共导入数据"))) << shown.toStdString();
    EXPECT_EQ(tableRows(QStringLiteral("固定不安排")), kImported);
}

// The workbook's 每天课时 has 星期一 and 星期二 only: the saved timetable's lesson on
// 星期三 now stands outside the week, and the import says so.
TEST_F(ImportUnderWindowsTest, AnImportOfTheDaysNamesTheLessonsLeftOutsideTheWeek)
{
    int id = 0;
    for (const auto &[day, subject, teacher] : {std::tuple{1, "语文", "张三"}, {3, "体育", "王五"}})
        ASSERT_TRUE(execute(QStringLiteral("insert into 课表 (ID,年级,班级,星期,节数,科目,教师,状态) "
                                           "values (?,'高一','高一1',?,1,?,?,'')"),
                            {++id, day, QString::fromUtf8(subject), QString::fromUtf8(teacher)}));
    importAll(MsgAnswer::OK);
    EXPECT_TRUE(shown.contains(QStringLiteral("课表中有 1 节课在每天课时之外"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("高一1 星期三 第1节 体育"))) << shown.toStdString();
}

#include "exchange_fixture.h"

#include "controls/image_button.h"
#include "controls/progress_bar.h"
#include "exchange/exchange_windows.h"
#include "exchange/export_window.h"
#include "exchange/import_window.h"
#include "platform/dialogs.h"
#include "platform/qt_dialogs.h"
#include "platform/shell.h"
#include "platform/sql_connection.h"
#include "platform/widgets/window_registry.h"
#include "platform/workbook/sheet_loaders.h"
#include "platform/workbook/workbook_dump_format.h"
#include "platform/workbook/workbook_reader.h"
#include "support/temp_data_dir.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace exchangetest;

namespace {

// The school workbook with a 科目顺序 that holds only its header row.
std::vector<FixtureSheet> schoolSheetsWithoutOrder()
{
    return replaced(schoolSheets(), {QStringLiteral("科目顺序"), {{s("order_no"), s("科目")}}});
}

class ExchangeWindowTest : public ::testing::Test {
protected:
    void show(QWidget &w)
    {
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    }
    void click(QWidget *button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // 检查数据 on the workbook: whether the check uncovered the import.
    bool check(D1导入所有 &w, const QString &workbookPath)
    {
        dialogs.queueText(workbookPath);
        click(w.Command4);
        return !w.Picture1->isVisible();
    }
    // Clicks the box's indicator, at its left end.
    void toggle(QCheckBox *box)
    {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        QCoreApplication::processEvents();
    }
    QString workbook(const std::vector<FixtureSheet> &sheets, const char *name = "school.xlsx")
    {
        return writeWorkbook(data.file(QString::fromUtf8(name)), sheets);
    }
    // Shows the import window with the school workbook checked and ready to import.
    void checkSchoolWorkbook(D1导入所有 &w)
    {
        show(w);
        dialogs.queueText(workbook(schoolSheets()));
        click(w.Command4);
        ASSERT_FALSE(w.Picture1->isVisible()) << w.TxtMessage->toPlainText().toStdString();
    }
    static std::vector<bool> ticks(const QList<QCheckBox *> &boxes)
    {
        std::vector<bool> t;
        for (QCheckBox *b : boxes)
            t.push_back(b->checkState() == Qt::Checked);
        return t;
    }

    testsupport::TempDataDir data;
    platform::ScriptedDialogs dialogs;
};

TEST_F(ExchangeWindowTest, ImportWindowOpensOnTheCheckPanelAndInvertsItsBoxes)
{
    D1导入所有 w;
    show(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("一键导入所有数据"));
    EXPECT_EQ(w.L2->text(), QStringLiteral("一键导入数据"));
    EXPECT_TRUE(w.Picture1->isVisible());
    EXPECT_FALSE(w.Command3->isVisible());
    EXPECT_FALSE(w.ProgressBar2->isVisible());
    EXPECT_EQ(ticks(w.sheetBoxes()), std::vector<bool>(9, true));
    w.Check5->setCheckState(Qt::PartiallyChecked);
    w.Command2_Click();
    std::vector<bool> inverted(9, false);
    inverted[4] = true; // a greyed box becomes ticked
    EXPECT_EQ(ticks(w.sheetBoxes()), inverted);
    w.Command1_Click();
    EXPECT_EQ(ticks(w.sheetBoxes()), std::vector<bool>(9, true));
}

// A workbook that takes seconds to read: the bar shows how far the reading has come and
// the window stays alive, though it can be neither closed nor checked again meanwhile.
TEST_F(ExchangeWindowTest, TheImportWindowStaysAliveWhileAWorkbookIsRead)
{
    platform::detail::WorkbookChildSettings &child = platform::detail::workbookChildSettings();
    const platform::detail::WorkbookChildSettings saved = child;
    // A stand-in for the reader's child that takes 1.2 s, telling how far it has come.
    child.program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("fake_workbook_dump"));
    QFile slow(data.file("slow.xls"));
    ASSERT_TRUE(slow.open(QIODevice::WriteOnly));
    slow.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "slow"
               + platform::detail::encodeWorkbookDump({platform::WorkbookSheet(QStringLiteral("空表"))}));
    slow.close();

    D1导入所有 w;
    show(w);
    dialogs.queueText(slow.fileName());
    bool busy = false;
    int shown = 0;
    QTimer::singleShot(700, &w, [&] {
        busy = w.busy();
        shown = w.ProgressBar2->Value();
        w.close();
    });
    click(w.Command4);
    child = saved;
    EXPECT_TRUE(busy);
    EXPECT_GE(shown, 10);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.busy());
    EXPECT_TRUE(w.TxtMessage->toPlainText().contains(QStringLiteral("工作簿中没有这张表")))
        << w.TxtMessage->toPlainText().toStdString();
}

TEST_F(ExchangeWindowTest, CheckPassUncoversTheImportOnlyWhenTheWorkbookIsClean)
{
    D1导入所有 w;
    show(w);
    dialogs.queueText(QString()); // cancelled
    click(w.Command4);
    EXPECT_TRUE(w.Text1->text().isEmpty());
    EXPECT_TRUE(w.Picture1->isVisible());
    // The dialog opens where the template workbooks are, not in the program's folder.
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].folder, data.file("模板"));
    dialogs.clear();

    QFile notABook(data.file("notes.xls"));
    ASSERT_TRUE(notABook.open(QIODevice::WriteOnly));
    notABook.write("plain text, no workbook");
    notABook.close();
    dialogs.queueText(notABook.fileName());
    click(w.Command4);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().front().startsWith(QStringLiteral("无法读取这个工作簿")));
    // The window itself keeps the outcome, as it keeps a passing check's.
    EXPECT_TRUE(w.TxtMessage->toPlainText().startsWith(
        QStringLiteral("检查没有通过：无法读取工作簿 ") + QDir::toNativeSeparators(notABook.fileName()) + "："))
        << w.TxtMessage->toPlainText().toStdString();
    EXPECT_TRUE(w.Picture1->isVisible());
    EXPECT_FALSE(w.ProgressBar2->isVisible());

    std::vector<FixtureSheet> sheets = schoolSheetsWithoutOrder();
    sheets[1].rows[1][2] = none;
    const QString bad = workbook(sheets, "bad.xlsx");
    // That 科目课时 row has no subject, so the workbook gives 语文 no weekly lessons for
    // its fixed and combined rows to take; the rows about 体育 still reach its lessons.
    const QString line = QStringLiteral("科目课时， 不能为空!如不开设,请在第: 2 行, 第 3 列,填上 “0” \n"
                                        "固定科目 中: 第 2 行“科目”：高一1、高一2每周有 1 节固定的“语文”，"
                                        "而科目课时中没有“高一”“语文”的每周课时。请删去这些固定科目，或在科目课时中填上课时。\n"
                                        "合班科目 中: 第 2 行“合班班级”：科目课时中“高一”的“语文”每周没有课时，"
                                        "这一行合不了任何一节课，请在科目课时中填写课时或删去这一行。\n");
    for (int pass = 0; pass < 2; ++pass) {
        dialogs.queueText(bad);
        click(w.Command4);
        EXPECT_EQ(w.Text1->text(), bad);
        EXPECT_EQ(w.TxtMessage->toPlainText(), QStringLiteral("检查没有通过：请改正下面的问题后再检查。\n") + line)
            << pass << w.TxtMessage->toPlainText().toStdString();
        EXPECT_TRUE(w.Picture1->isVisible());
        EXPECT_FALSE(w.ProgressBar2->isVisible());
    }
    const QString clean = workbook(schoolSheetsWithoutOrder());
    dialogs.clear();
    dialogs.queueText(clean);
    click(w.Command4);
    EXPECT_EQ(dialogs.asked()[0].folder, data.path()) << "where the last workbook was chosen";
    EXPECT_EQ(w.TxtMessage->toPlainText(), QStringLiteral("检查通过：没有发现问题，可以导入。"));
    EXPECT_EQ(w.Textdizu->text(), clean);
    EXPECT_FALSE(w.Picture1->isVisible());
    EXPECT_TRUE(w.Command3->isVisible());
    EXPECT_TRUE(w.Check9->isVisible());
}

// A workbook with a problem in each of thousands of rows: the box says how many lines
// there are and holds every one of them.
TEST_F(ExchangeWindowTest, ACheckWithThousandsOfProblemsShowsEveryLine)
{
    std::vector<FixtureSheet> sheets = schoolSheetsWithoutOrder();
    for (FixtureSheet &f : sheets)
        if (f.name == QStringLiteral("固定不安排"))
            for (int i = 0; i < 1200; ++i)
                f.rows.push_back({i + 2, s("高一"), s("全年级"), 1, 5, 1, 1, QStringLiteral("无此科%1").arg(i)});
    D1导入所有 w;
    show(w);
    EXPECT_FALSE(check(w, workbook(sheets)));
    const QStringList lines = w.TxtMessage->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The window's own line that the check failed, with the count, then every problem.
    ASSERT_EQ(lines.size(), 1201);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("检查没有通过："))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("共 1200 行"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("无此科0"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1200].contains(QStringLiteral("无此科1199"))) << lines[1200].toStdString();
}

// Every sheet filled down to the last row an old workbook has, with nothing but 编号:
// each column's run of empty cells is one line, and the box shows them at once.
TEST_F(ExchangeWindowTest, AWorkbookOfBlankRowsDownToTheLastRowGivesALinePerColumn)
{
    std::vector<FixtureSheet> sheets = schoolSheets();
    for (FixtureSheet &f : sheets) {
        f.rows.resize(1);
        for (int id = 1; id <= 65535; ++id)
            f.rows.push_back({id});
    }
    D1导入所有 w;
    show(w);
    EXPECT_FALSE(check(w, workbook(sheets)));
    const QString shown = w.TxtMessage->toPlainText();
    const QStringList lines = shown.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The window's line, then per sheet a line for its first data row and one per
    // column or problem: some fifty, where a line per cell made millions.
    EXPECT_LE(lines.size(), 60) << shown.toStdString();
    EXPECT_EQ(w.TxtMessage->document()->blockCount(), lines.size() + 1);
    for (const char *line : {"每天课时， 第 2–65536 行第 2 列是空的", "固定不安排， 第 2–65536 行第 8 列是空的",
                             "教师课程 中: 第 2–65536 行“年级”：不能为空，请填写。"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(line))) << line;
}

// After a pass 检查数据 stays in sight: another workbook is checked without reopening
// the window, and one with problems covers the import again, so that the workbook
// passed before cannot be imported in its place.
TEST_F(ExchangeWindowTest, CheckStaysAvailableAfterAPass)
{
    D1导入所有 w;
    show(w);
    const QString clean = workbook(schoolSheetsWithoutOrder());
    ASSERT_TRUE(check(w, clean));
    EXPECT_TRUE(w.Command3->isVisible());
    EXPECT_TRUE(w.Command4->isVisible());
    EXPECT_FALSE(w.Command4->geometry().intersects(w.Command3->geometry()));
    EXPECT_FALSE(w.Command4->geometry().intersects(w.Textdizu->geometry()));

    std::vector<FixtureSheet> sheets = schoolSheetsWithoutOrder();
    sheets[1].rows[1][2] = none;
    const QString bad = workbook(sheets, "bad.xlsx");
    EXPECT_FALSE(check(w, bad));
    EXPECT_FALSE(w.Command3->isVisible());
    EXPECT_TRUE(w.Command4->isVisible());
    EXPECT_EQ(w.Text1->text(), bad);
    EXPECT_TRUE(w.Textdizu->text().isEmpty());

    EXPECT_TRUE(check(w, clean));
    EXPECT_EQ(w.Textdizu->text(), clean);
}

// A warning is no problem: the import is uncovered and the warning stays beside it.
TEST_F(ExchangeWindowTest, CheckWarningLeavesTheImportOpen)
{
    D1导入所有 w;
    show(w);
    std::vector<FixtureSheet> sheets = schoolSheets();
    ASSERT_EQ(sheets[2].name, QStringLiteral("教师课程"));
    // Row 5's first cell is blank and row 6 still holds data; rows 2 to 4 above it name
    // both classes of the 合班 list and a class taught the blocked 体育, so the warning
    // comes alone.
    sheets[2].rows.push_back({none, s("高一"), s("高一2"), s("体育"), s("王五")});
    sheets[2].rows.push_back({5, s("高一"), s("高一2"), s("数学"), s("王五")});
    // 王五's rows fall below the blank one and so leave the school: the 教师特定安排
    // row names a teacher above it.
    FixtureSheet &times = sheets[sheetIndex("教师特定安排")];
    ASSERT_EQ(times.name, QStringLiteral("教师特定安排"));
    times.rows[1][1] = s("张三");
    dialogs.queueText(workbook(sheets));
    click(w.Command4);
    EXPECT_FALSE(w.Picture1->isVisible());
    EXPECT_TRUE(w.Command3->isVisible());
    EXPECT_TRUE(w.TxtMessage->toPlainText().startsWith(
        QStringLiteral("检查通过，可以导入；请留意以下提示：\n教师课程 中: 第 5 行第一格是空的")))
        << w.TxtMessage->toPlainText().toStdString();
}

TEST_F(ExchangeWindowTest, ImportReplacesTheTickedTablesAndSummarises)
{
    ASSERT_TRUE(execute(QStringLiteral("insert into 科目顺序 values (1, '旧')")));
    ASSERT_TRUE(execute(QStringLiteral("insert into 教师课程 values (5, '高二', '高二1', '化学', '旧老师')")));
    D1导入所有 w;
    show(w);
    const QString path = workbook(schoolSheetsWithoutOrder());
    ASSERT_TRUE(check(w, path)) << w.TxtMessage->toPlainText().toStdString();
    dialogs.clear();

    for (QCheckBox *b : w.sheetBoxes())
        b->setCheckState(Qt::Unchecked);
    click(w.Command3);
    EXPECT_EQ(dialogs.messages(), QStringList({"请选择您要导出的项目"}));
    ASSERT_EQ(dialogs.asked().size(), 1u); // no file dialog
    dialogs.clear();

    click(w.Command1);
    std::vector<int> bar;
    // The header-only 科目顺序 is reported while the bar shows 100.
    dialogs.onMsgBox = [&](const platform::ScriptedDialogs::Question &) {
        bar.push_back(w.ProgressBar1->Value());
        return std::optional<platform::MsgAnswer>();
    };
    click(w.Command3);
    EXPECT_EQ(w.Textdizu->text(), path);
    // The checked workbook is imported: no second file dialog.
    EXPECT_EQ(dialogs.messages(), QStringList({"《科目顺序$》表中没有资料可以导入的!请检查导入表是否正确！"}));
    EXPECT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(bar, std::vector<int>({100}));
    EXPECT_EQ(w.TxtMessage->toPlainText(),
              QStringLiteral("共导入数据: \n每天课时: 2 条数据\n科目课时: 2 条数据\n教师课程: 3 条数据\n"
                             "组合科目: 1 条数据\n固定科目: 1 条数据\n固定不排: 1 条数据\n合班科目: 1 条数据\n"
                             "教师特定: 1 条数据\n科目顺序: 没有导入，保持导入前的数据"));
    EXPECT_FALSE(w.ProgressBar1->isVisible());
    EXPECT_EQ(tableRows(QStringLiteral("教师课程")).front(), QStringList({"1", "高一", "高一1", "语文", "张三"}));
    EXPECT_EQ(tableRows(QStringLiteral("科目顺序")), (std::vector<QStringList>{{"1", "旧"}}));

    // Closing by the close mark leaves the shared connection to the other windows,
    // which see the imported tables.
    click(w.L5);
    const platform::RecordsetPtr rs = Module1::OpenRecordset(QStringLiteral("select 教师 from 教师课程"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->TextAt(0, 0), QStringLiteral("张三"));
}

// Sheets that could not be imported for one reason (here: another program holds the
// database) are named together, the reason said once, not in a box per sheet. The
// later sheets are not judged against names that could not be read: no sheet is
// called wrong for naming a subject the school has.
TEST_F(ExchangeWindowTest, SheetsNotImportedAreNamedInOneMessage)
{
    D1导入所有 w;
    ASSERT_NO_FATAL_FAILURE(checkSchoolWorkbook(w));
    platform::setBusyTimeout(50);
    platform::SqlConnection other;
    ASSERT_TRUE(other.open(Module1::DatabasePath()));
    ASSERT_TRUE(other.execute(QStringLiteral("begin exclusive")));
    dialogs.clear();
    click(w.Command3);
    other.close();
    platform::setBusyTimeout(2000);
    ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.messages().join("|").toStdString();
    const QString said = dialogs.messages().front();
    EXPECT_EQ(said.count(QStringLiteral("database is locked")), 1) << said.toStdString();
    for (const exchange::ImportSheet &sheet : exchange::importSheets())
        EXPECT_TRUE(said.contains(QStringLiteral("《%1》").arg(sheet.name))) << sheet.name.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("工作表第"))) << said.toStdString();
}

// The height of the program's own message box showing the text.
int shownBoxHeight(const QString &text)
{
    platform::QtDialogs onScreen;
    int height = 0;
    QTimer::singleShot(0, [&] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            height = box->frameGeometry().height();
            box->close();
        }
    });
    onScreen.msgBox(text, platform::MsgButtons::OK, platform::MsgIcon::Exclamation, {});
    return height;
}

// A database that refuses writes: every sheet fails for one reason, which the one
// message says once in Chinese, naming all nine tables, in a box that fits a screen
// 768 pixels high with room for the panel; the summary says that nothing was imported
// instead of counting rows.
TEST_F(ExchangeWindowTest, AnImportThatStoredNothingSaysSoAndWhyInABoxThatFitsTheScreen)
{
    D1导入所有 w;
    ASSERT_NO_FATAL_FAILURE(checkSchoolWorkbook(w));
    ASSERT_TRUE(testsupport::refuseDatabaseWrites(data.file(QStringLiteral("Database.db"))));
    dialogs.clear();
    click(w.Command3);
    ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.messages().join("|").toStdString();
    const QString said = dialogs.messages().front();
    QStringList tables;
    for (const exchange::ImportSheet &sheet : exchange::importSheets())
        tables << QStringLiteral("《%1》").arg(sheet.name);
    EXPECT_TRUE(said.startsWith(tables.join(QStringLiteral("、"))
                                + QStringLiteral("表没有导入，这些表保持导入前的数据。\n原因：文件夹或磁盘是只读的")))
        << said.toStdString();
    EXPECT_EQ(said.count(QStringLiteral("原因：")), 1);
    EXPECT_EQ(said.count(QStringLiteral("详细信息：")), 1);
    EXPECT_LE(said.count(QLatin1Char('\n')), 4) << said.toStdString();
    EXPECT_LE(shownBoxHeight(said), 768 - 100);
    EXPECT_EQ(w.TxtMessage->toPlainText(), QStringLiteral("没有导入任何数据：所选的表都保持导入前的数据。"));
}

// A disk that fills up half way through an import: the summary gives the rows of the
// tables that were replaced and says of the others that they kept their earlier rows,
// never "0 条数据" for a table that still holds its rows.
TEST_F(ExchangeWindowTest, APartialImportSaysWhichTablesKeptTheirEarlierRows)
{
    {
        platform::SqlConnection db;
        ASSERT_TRUE(db.open(data.file(QStringLiteral("Database.db"))));
        ASSERT_TRUE(db.execute(QStringLiteral("insert into 教师课程 (ID,年级,班级,科目,教师) values (1,'高一','高一1','语文','旧')")));
        // From 教师课程 on, the disk is full.
        ASSERT_TRUE(db.execute(QStringLiteral("create trigger full_disk before insert on 教师课程 "
                                              "begin select raise(abort, 'database or disk is full'); end")));
    }
    D1导入所有 w;
    ASSERT_NO_FATAL_FAILURE(checkSchoolWorkbook(w));
    dialogs.clear();
    click(w.Command3);
    ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.messages().join("|").toStdString();
    EXPECT_TRUE(dialogs.messages().front().contains(QStringLiteral("原因：磁盘已满"))) << dialogs.messages().front().toStdString();
    QStringList expected{QStringLiteral("共导入数据: "), QStringLiteral("每天课时: 2 条数据"), QStringLiteral("科目课时: 2 条数据")};
    for (const char *table : {"教师课程", "组合科目", "固定科目", "固定不排", "合班科目", "教师特定", "科目顺序"})
        expected << QString::fromUtf8(table) + QStringLiteral(": 没有导入，保持导入前的数据");
    EXPECT_EQ(w.TxtMessage->toPlainText(), expected.join(QLatin1Char('\n')));
    EXPECT_EQ(tableRows(QStringLiteral("教师课程")), (std::vector<QStringList>{{"1", "高一", "高一1", "语文", "旧"}}));
}

TEST_F(ExchangeWindowTest, ExportWindowExportsTheTickedSheets)
{
    QTemporaryDir exportDir;
    qputenv("LANXU_EXPORT_DIR", exportDir.path().toUtf8());
    platform::RecordingShell shell;
    D2打开文件 w;
    show(w);
    EXPECT_EQ(w.Lazt->text(), QStringLiteral("导出数据..."));

    // No timetable yet.
    click(w.Command4);
    EXPECT_EQ(dialogs.messages(), QStringList({"您还没排课，没数据可调整!"}));
    EXPECT_TRUE(shell.openedFiles().isEmpty());
    dialogs.clear();

    writeSmallTimetable();
    const QList<QCheckBox *> boxes = {w.Check1, w.Check2, w.Check3, w.Check4, w.Check5, w.Check6};
    click(w.Command3);
    EXPECT_EQ(ticks(boxes), std::vector<bool>(6, false));
    toggle(w.Check4);
    toggle(w.Check6);
    click(w.Command4);
    ASSERT_EQ(shell.openedFiles().size(), 1u);
    EXPECT_EQ(w.lastExport(), shell.openedFiles().front());
    platform::WorkbookReader back;
    ASSERT_TRUE(back.open(w.lastExport()));
    EXPECT_EQ(back.sheetNames(), QStringList({"全校课表2", "教师课表"}));
    EXPECT_EQ(w.Lazt->text(), QStringLiteral("导出数据..."));
    EXPECT_EQ(Module1::State(), Module1::ConnectionState::Open) << "an export leaves the database to the others";

    click(w.Command1);
    EXPECT_EQ(ticks(boxes), std::vector<bool>(6, true));
    qunsetenv("LANXU_EXPORT_DIR");
}

TEST_F(ExchangeWindowTest, WindowsAreRegisteredByName)
{
    Windows::clearRegistry();
    exchange::registerWindows();
    QWidget *importWindow = Windows::show(QStringLiteral("D1导入所有"));
    QWidget *exportWindow = Windows::show(QStringLiteral("D2打开文件"));
    EXPECT_NE(dynamic_cast<D1导入所有 *>(importWindow), nullptr);
    EXPECT_NE(dynamic_cast<D2打开文件 *>(exportWindow), nullptr);
    importWindow->close();
    exportWindow->close();
    Windows::clearRegistry();
}

} // namespace

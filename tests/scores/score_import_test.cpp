// The score workbook import: whole-table replacement per sheet, the end row, empty
// sheets and failures that leave the table as it was.

#include "scores_fixture.h"

#include "platform/dialogs.h"
#include "scores/score_import.h"
#include "support/temp_data_dir.h"

using namespace scorestest;
using scores::ImportChoice;
using scores::importScoreWorkbook;

namespace {

const QString kExam1 = QStringLiteral("初二第1次考试");
const QString kExam2 = QStringLiteral("初二第'2'次考试");

class ScoreImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(execute("insert into 成绩表 (编号, 班别, 姓名, 考试名称) values (9, 901, '旧', '旧考试')"));
        ASSERT_TRUE(execute("insert into 教师分工表 (编号, 班别, 年级和级别) values (9, 901, '旧级')"));
    }

    SheetRows twoExams() const
    {
        return {scoreHeader(), scoreRow(1, 801, 1, "甲", 120, QVariant(), 200, kExam1),
                scoreRow(2, 802, 3, "乙", 95.5, 88, 300.5, kExam1), scoreRow(3, 801, 1, "甲", 110, 90, 250, kExam2)};
    }

    SheetRows duties() const
    {
        return {dutyHeader(), dutyRow(1, 801, "郑一", "初二级"), dutyRow(2, 802, "郑二", "初二级")};
    }

    testsupport::TempDataDir data;
    platform::ScriptedDialogs dialogs;
    QTemporaryDir dir;
};

} // namespace

TEST_F(ScoreImportTest, BothSheetsReplaceTheirTablesInSheetOrder)
{
    const QString path = saveWorkbook(dir, {{"成绩表", twoExams()}, {"教师分工表", duties()}});
    scores::StoredRows stored;
    EXPECT_EQ(importScoreWorkbook(path, {}, &stored), 2);
    EXPECT_TRUE(dialogs.asked().empty()) << "the window says what was stored";
    EXPECT_EQ(stored.summary(), "成绩表：导入 3 行（初二第1次考试 2 行，初二第'2'次考试 1 行）\n教师分工表：导入 2 行");

    const std::vector<QStringList> scores = tableRows("成绩表");
    ASSERT_EQ(scores.size(), 3u);
    EXPECT_EQ(scores[0], (QStringList{"1", "801", "1", "甲", "120", "", "", "", "", "", "", "", "", "200", kExam1}));
    EXPECT_EQ(scores[1].mid(4, 2), (QStringList{"95.5", "88"}));
    EXPECT_EQ(scores[1][13], "300.5");
    EXPECT_EQ(scores[2][14], kExam2);
    platform::SqlConnection db;
    ASSERT_TRUE(db.open(连监考::MainDbPath()));
    EXPECT_EQ(db.query("select count(*) from 成绩表 where 数学 is null")->TextAt(0, 0), "1")
        << "an empty mark is stored as no value, not as zero";

    const std::vector<QStringList> dutyRows = tableRows("教师分工表");
    ASSERT_EQ(dutyRows.size(), 2u);
    EXPECT_EQ(dutyRows[1], (QStringList{"2", "802", "郑二", "郑二", "郑二", "郑二", "郑二", "郑二", "郑二", "郑二",
                                        "郑二", "郑二", "初二级"}));

    // A second import of one exam leaves only that exam.
    const QString second = saveWorkbook(dir, {{"成绩表", {scoreHeader(), scoreRow(1, 803, 2, "丙", 100, 100, 200, kExam2)}}},
                                        "second.xlsx");
    EXPECT_EQ(importScoreWorkbook(second, {true, false}), 1);
    ASSERT_EQ(tableRows("成绩表").size(), 1u);
    EXPECT_EQ(tableRows("成绩表")[0][1], "803");
    EXPECT_EQ(tableRows("教师分工表").size(), 2u) << "the duty table was not chosen";
}

TEST_F(ScoreImportTest, OnlyTheChosenSheetIsImported)
{
    const QString path = saveWorkbook(dir, {{"成绩表", twoExams()}, {"教师分工表", duties()}});
    EXPECT_EQ(importScoreWorkbook(path, {false, true}), 1);
    ASSERT_EQ(tableRows("成绩表").size(), 1u);
    EXPECT_EQ(tableRows("成绩表")[0][3], "旧");
    EXPECT_EQ(tableRows("教师分工表").size(), 2u);
}

TEST_F(ScoreImportTest, TheFirstEmptyOrEndCellEndsTheSheet)
{
    // An empty first cell with data below it, or a 编号 that is no number, is named and
    // nothing is stored: the rows below it would be lost, or stored in the wrong form.
    const struct {
        QVariant firstCell;
        size_t rowsStored; // 0: refused, the table keeps its one row
        const char *told;
    } cases[] = {
        {"结束", 2, ""},
        {" 结束 ", 2, ""},
        {QVariant(), 0, "《成绩表》第 4 行第一格是空的，导入到此为止"},
        {"   ", 0, "《成绩表》第 4 行第一格是空的"},
        {"结束了", 0, "《成绩表》第 4 行“编号”（第 1 列）：“结束了”不是整数"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.firstCell.toString().toStdString());
        ASSERT_TRUE(execute("delete from 成绩表"));
        ASSERT_TRUE(execute("insert into 成绩表 (编号, 班别, 姓名, 考试名称) values (9, 901, '旧', '旧考试')"));
        dialogs.clear();
        SheetRows rows = {scoreHeader()};
        for (int i = 1; i <= 4; ++i)
            rows.push_back(scoreRow(i, 801, i, "生", 100, 100, 200, kExam1));
        rows[3][0] = c.firstCell; // the third data row
        const QString path = saveWorkbook(dir, {{"成绩表", rows}}, "end.xlsx");
        importScoreWorkbook(path, {true, false});
        const auto stored = tableRows("成绩表");
        if (c.rowsStored) {
            EXPECT_EQ(stored.size(), c.rowsStored);
            EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('\n').toStdString();
            continue;
        }
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0][3], "旧");
        EXPECT_TRUE(dialogs.messages().join('\n').contains(QString::fromUtf8(c.told)))
            << dialogs.messages().join('\n').toStdString();
    }

    SheetRows first = {scoreHeader(), scoreRow(1, 801, 1, "生", 100, 100, 200, kExam1)};
    first[1][0] = QVariant();
    importScoreWorkbook(saveWorkbook(dir, {{"成绩表", first}}, "first.xlsx"), {true, false});
    EXPECT_TRUE(tableRows("成绩表").empty()) << "an end row at the top empties the table";
}

TEST_F(ScoreImportTest, AnEmptyOrFaultySheetKeepsItsTableAndTheOtherSheetIsStillImported)
{
    const QString empty = saveWorkbook(dir, {{"成绩表", {scoreHeader()}}, {"教师分工表", duties()}}, "empty.xlsx");
    EXPECT_EQ(importScoreWorkbook(empty, {}), 1);
    EXPECT_EQ(dialogs.messages(), QStringList{"《成绩表$》表中没有资料可以导入的!请检查导入表是否正确！"});
    EXPECT_EQ(tableRows("成绩表").size(), 1u);
    EXPECT_EQ(tableRows("教师分工表").size(), 2u);

    dialogs.clear();
    SheetRows narrow = {{"编号", "班别"}, {1, 801}};
    const QString faulty = saveWorkbook(dir, {{"成绩表", twoExams()}, {"教师分工表", narrow}}, "narrow.xlsx");
    EXPECT_EQ(importScoreWorkbook(faulty, {}), 1);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith("《教师分工表》导入失败")) << dialogs.messages()[0].toStdString();
    EXPECT_EQ(tableRows("教师分工表").size(), 2u);

    dialogs.clear();
    const QString missing = saveWorkbook(dir, {{"Sheet1", twoExams()}}, "missing.xlsx");
    EXPECT_EQ(importScoreWorkbook(missing, {}), 0);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith("没有导入任何数据")) << dialogs.messages()[0].toStdString();
    EXPECT_TRUE(dialogs.messages()[0].contains("《成绩表》导入失败") && dialogs.messages()[0].contains("《教师分工表》导入失败"));
    EXPECT_EQ(tableRows("成绩表").size(), 3u);

    dialogs.clear();
    QFile junk(dir.filePath("junk.xls"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a workbook");
    junk.close();
    EXPECT_EQ(importScoreWorkbook(junk.fileName(), {}), 0);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith("无法读取该工作簿"));
}

TEST_F(ScoreImportTest, AValueTheTableCannotHoldRollsTheWholeSheetBack)
{
    // A trigger stands for a value the database refuses part way through the sheet.
    ASSERT_TRUE(execute("create trigger refuse before insert on 成绩表 when new.姓名 = '坏' "
                        "begin select raise(abort, 'refused'); end"));
    SheetRows rows = twoExams();
    rows[2][3] = "坏";
    importScoreWorkbook(saveWorkbook(dir, {{"成绩表", rows}}, "bad.xlsx"), {true, false});
    ASSERT_EQ(tableRows("成绩表").size(), 1u);
    EXPECT_EQ(tableRows("成绩表")[0][3], "旧") << "the deletion was rolled back with the rows";
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith("没有导入任何数据")) << dialogs.messages()[0].toStdString();
    EXPECT_TRUE(dialogs.messages()[0].contains("《成绩表》导入失败"));
}

// A value outside what its column takes is refused with its sheet, row, column and the
// range, and nothing of the sheet is stored; the edges of each range are taken.
TEST_F(ScoreImportTest, ValuesOutsideTheirColumnsRangeAreNamedAndNothingIsStored)
{
    struct Case {
        const char *sheet;
        int column; // from 0
        QVariant value;
        const char *refusal; // "" when taken
    };
    const Case cases[] = {
        {"成绩表", 4, -5, "《成绩表》第 2 行“语文”（第 5 列）：“-5”小于 0，请填写 0 或更大的数。"},
        {"成绩表", 13, "-0.5", "《成绩表》第 2 行“总分”（第 14 列）：“-0.5”小于 0"},
        {"成绩表", 4, 0, ""},
        {"成绩表", 1, 202301, "《成绩表》第 2 行“班别”（第 2 列）：“202301”不在 1 到 32767 之间，请填写 1 到 32767 的整数。"},
        {"成绩表", 1, 0, "“班别”（第 2 列）：“0”不在 1 到 32767 之间"},
        {"成绩表", 1, 32767, ""},
        {"成绩表", 2, -1, "《成绩表》第 2 行“座号”（第 3 列）：“-1”小于 0，请填写 0 或更大的整数。"},
        {"成绩表", 2, 2.5, "“座号”（第 3 列）：“2.5”不是整数"},
        {"教师分工表", 1, 202301, "《教师分工表》第 2 行“班别”（第 2 列）：“202301”不在 1 到 32767 之间"},
        {"教师分工表", 1, "８０１", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.sheet) + " " + c.value.toString().toStdString());
        dialogs.clear();
        const bool scores = QString::fromUtf8(c.sheet) == "成绩表";
        SheetRows rows = scores ? SheetRows{scoreHeader(), scoreRow(1, 801, 1, "甲", 120, 90, 210, kExam1)}
                                : SheetRows{dutyHeader(), dutyRow(1, 801, "郑一", "初二级")};
        rows[1][c.column] = c.value;
        const auto before = tableRows(c.sheet);
        importScoreWorkbook(saveWorkbook(dir, {{c.sheet, rows}}, "range.xlsx"), {scores, !scores});
        const QString told = dialogs.messages().join('\n');
        if (*c.refusal) {
            EXPECT_TRUE(told.contains(QString::fromUtf8(c.refusal))) << told.toStdString();
            EXPECT_EQ(tableRows(c.sheet), before);
        } else {
            ASSERT_EQ(tableRows(c.sheet).size(), 1u) << told.toStdString();
            EXPECT_EQ(tableRows(c.sheet)[0][c.column],
                      c.value.typeId() == QMetaType::QString ? QString("801") : c.value.toString());
        }
    }
}

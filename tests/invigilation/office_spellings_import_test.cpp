// Workbooks filled the way an office fills them, through the invigilation import:
// every cell is stored as it is meant, or the sheet is refused naming the row and
// column of each refused cell and its table keeps its rows. The oracle is the table
// of spellings beside the meaning of each.

#include "main_db_fixture.h"

#include "invigilation/arrangement_engine.h"
#include "invigilation/workbook_import.h"
#include "platform/dialogs.h"
#include "platform/workbook/workbook_writer.h"
#include "support/office_spellings.h"

#include <QRandomGenerator>

using namespace invigilationtest;
using namespace testsupport;

namespace {

// One column to draw: its heading, the kind of value its spellings come from, and whether it stays
// out of the variation. A column's place in the list is its place in the sheet, so the same index
// finds the heading, the cell and the name.
struct ColumnDraw {
    QString header;
    ValueKind kind;
    // draw() gives a fixed column kEmpty and uses up no random number for it.
    bool fixed = false; // always the plain spelling (a column the test does not vary)
};

const std::vector<ColumnDraw> kTeacherColumns = {
    {"编号", ValueKind::Whole}, {"姓名", ValueKind::Name},  {"任教科目", ValueKind::Name},
    {"监考场数", ValueKind::Count}, {"不监考场次", ValueKind::Name, true}, {"指定监考场次", ValueKind::Name, true},
};
// 编号 has to stay first in both lists: draw() treats column 0 differently from the rest.
const std::vector<ColumnDraw> kExamColumns = {
    {"编号", ValueKind::Whole},    {"科目序号", ValueKind::Name}, {"考试科目", ValueKind::Name},
    {"监考补助", ValueKind::Amount}, {"开始日期", ValueKind::Date}, {"星期", ValueKind::Name},
    {"开始时间", ValueKind::Time}, {"结束时间", ValueKind::Time},
};

// Rows hold pointers to spellings, not copies, so this lives at file scope and outlasts every
// sheet that points to it.
const OfficeSpelling kEmpty{"empty", CellForm::Empty, {}, 0, ""};

// A sheet of 1 to 5 rows; in half the books only spellings that are read.
DrawnSheet draw(QRandomGenerator &random, const QString &sheet, const std::vector<ColumnDraw> &columns, bool onlyRead)
{
    DrawnSheet drawn{sheet, {}, {}, {}};
    for (const ColumnDraw &c : columns)
        drawn.headers << c.header;
    // The upper bound is exclusive, so this gives 1 to 5.
    const int rows = random.bounded(1, 6);
    for (int r = 0; r < rows; ++r) {
        std::vector<const OfficeSpelling *> cells;
        QStringList names;
        for (size_t c = 0; c < columns.size(); ++c) {
            // Added before the fixed check, so names keeps one entry for each column, as cells
            // does. Row 2 gives "021" in column 1 and "名22" in column 2; with fewer than ten
            // columns no text repeats within a sheet.
            names << QStringLiteral("%1%2").arg(c == 1 ? QStringLiteral("0") : QStringLiteral("名")).arg(r * 10 + int(c));
            if (columns[c].fixed) {
                cells.push_back(&kEmpty);
                continue;
            }
            // The last argument is false for column 0 alone. That is 编号, the column whose empty
            // cell ends the data in the blank row test below.
            const OfficeSpelling *s = drawSpelling(random, columns[c].kind, onlyRead, c != 0);
            cells.push_back(s);
        }
        drawn.rows.push_back(cells);
        drawn.names.push_back(names);
    }
    return drawn;
}

// Checks the stored table against the drawn sheet: the meant rows, or the rows it
// held before and a line naming each refused cell.
void expectStoredOrRefused(const DrawnSheet &drawn, const std::vector<QStringList> &before,
                           const std::vector<QStringList> &after, const QString &problems)
{
    std::vector<QStringList> meant;
    // meantRows fills meant, calls the lambda with the row and column of a refused cell, and
    // returns whether the sheet is refused.
    const bool refused = meantRows(drawn, meant, [&](size_t r, size_t c) {
        // r counts data rows from 0 and the headings fill sheet row 1, so r = 0 is reported as row
        // 2, for example 《监考教师》第 2 行“姓名”.
        const QString place = QStringLiteral("《%1》第 %2 行“%3”").arg(drawn.name).arg(r + 2).arg(drawn.headers[int(c)]);
        EXPECT_TRUE(problems.contains(place))
            << drawn.rows[r][c]->what << " not named: " << place.toStdString() << "\n" << problems.toStdString();
    });
    // One refused cell is enough to keep the whole table: the good rows beside it must not be
    // stored either.
    if (refused) {
        EXPECT_EQ(after, before) << drawn.name.toStdString();
        return;
    }
    EXPECT_EQ(after, meant) << drawn.name.toStdString() << "\n" << problems.toStdString();
}

class OfficeSpellingsImportTest : public MainDbTest {
protected:
    platform::ScriptedDialogs dialogs;
};

} // namespace

TEST_F(OfficeSpellingsImportTest, EveryCellIsStoredAsMeantOrRefusedByRowAndColumn)
{
    // The fixed seed gives the same 120 books on each run, and the trace names the one that
    // failed. The books share one generator, so adding a column or a draw changes all the books
    // after it.
    QRandomGenerator random(63);
    for (int book = 0; book < 120; ++book) {
        SCOPED_TRACE(book);
        // Both tables start each book with one known old row, so rows that were kept can be told
        // from rows just imported, and nothing carries over from the previous book.
        execMain("delete from 教师名单");
        execMain("delete from 考试科目");
        teachers({{"旧教师"}});
        exams({"旧科目"});
        // Drawn once for both sheets. Since a single refused cell keeps a table, books without any
        // are what reliably reach the comparison with the meant rows.
        const bool onlyRead = random.bounded(2) == 0;
        const DrawnSheet teacherSheet = draw(random, "监考教师", kTeacherColumns, onlyRead);
        const DrawnSheet examSheet = draw(random, "考试科目", kExamColumns, onlyRead);
        const QString path = data.file("office.xlsx");
        ASSERT_TRUE(writeCraftedBook(path, {teacherSheet, examSheet}));
        // Taken after the old rows are put in and before the import runs. The sheet 监考教师 is stored
        // in the table 教师名单, while 考试科目 names both a sheet and a table.
        const auto teachersBefore = mainRows("教师名单");
        const auto examsBefore = mainRows("考试科目");
        const invigilation::ImportResult result =
            invigilation::storeImport(invigilation::checkImport(path, invigilation::ImportChoice{true, true, false}));
        // Each sheet is judged against its own table, so a refusal among the teachers does not
        // excuse the exams from being stored.
        expectStoredOrRefused(teacherSheet, teachersBefore, mainRows("教师名单"), result.problems);
        expectStoredOrRefused(examSheet, examsBefore, mainRows("考试科目"), result.problems);
    }
}

// The row goes straight into the table, past the import, so it is LoadExams that must cope with
// the long forms. The date loses its time part, and the times lose their 1899 date and the leading
// zero of the hour. The Z shifts nothing: 08:00 stays 8:00.
TEST_F(OfficeSpellingsImportTest, ExamTimesArePrintedAsTheSchoolWritesThem)
{
    // Rows imported before times were read as times still print as times.
    execMain("insert into 考试科目 values (1, '01', '语文', 30, '2027-01-10 08:00:00', '星期日', "
             "'1899-12-31T08:00:00.000Z', '1899-12-31 10:30:00')");
    invigilation::LL ll(invigilation::seededRandom(1));
    ASSERT_TRUE(ll.LoadExams());
    ASSERT_EQ(ll.exams().size(), 1u);
    EXPECT_EQ(ll.exams()[0].开始日期, "2027-01-10");
    EXPECT_EQ(ll.exams()[0].开始时间 + "～" + ll.exams()[0].结束时间, "8:00～10:30");
}

TEST_F(OfficeSpellingsImportTest, ABlankRowBeforeTheEndIsNamedAndNothingIsStored)
{
    teachers({{"旧教师"}});
    platform::WorkbookWriter book;
    platform::SheetWriter &sheet = book.addSheet("监考教师");
    const QStringList headers = {"编号", "姓名", "任教科目", "监考场数", "不监考场次", "指定监考场次"};
    for (int c = 0; c < headers.size(); ++c)
        sheet.setText(1, c + 1, headers[c]);
    // Rows 2 and 4 are filled and row 3 is left out, so the gap has data after it.
    sheet.setNumber(2, 1, 1);
    sheet.setText(2, 2, "甲");
    sheet.setNumber(4, 1, 3);
    sheet.setText(4, 2, "丙");
    const QString path = data.file("blank.xlsx");
    QString error;
    ASSERT_TRUE(book.save(path, &error)) << error.toStdString();
    const invigilation::ImportResult result =
        invigilation::storeImport(invigilation::checkImport(path, invigilation::ImportChoice{true, false, false}));
    EXPECT_TRUE(result.problems.contains("《监考教师》第 3 行第一格是空的，导入到此为止")) << result.problems.toStdString();
    // The old teacher is still the only row: even 甲, who stands above the gap, is not stored.
    ASSERT_EQ(mainRows("教师名单").size(), 1u);
    EXPECT_EQ(mainRows("教师名单")[0][1], "旧教师");
}

// Every refused spelling of a name, as the teacher's or the exam's name: named with
// its row and column, nothing stored.
TEST_F(OfficeSpellingsImportTest, EachRefusedNameIsNamedAndNothingIsStored)
{
    // A plain 编号 of 1, so that the row counts as data and the name is the cell under test.
    const OfficeSpelling one{"one", CellForm::Number, {}, 1, "1"};
    for (const OfficeSpelling &name : officeSpellings(ValueKind::Name)) {
        // A spelling with a meaning is one the import reads; those without one are the refused
        // ones wanted here.
        if (name.meant)
            continue;
        SCOPED_TRACE(name.what);
        execMain("delete from 教师名单");
        execMain("delete from 考试科目");
        teachers({{"旧教师"}});
        exams({"旧科目"});
        // The spelling and its text sit at the same index in their lists: 1 for 姓名 here, 2 for
        // 考试科目 in the exam sheet.
        DrawnSheet teacherSheet{"监考教师", {}, {{&one, &name, &kEmpty, &kEmpty, &kEmpty, &kEmpty}}, {{"", "甲", "", "", "", ""}}};
        DrawnSheet examSheet{"考试科目", {}, {{&one, &kEmpty, &name, &kEmpty, &kEmpty, &kEmpty, &kEmpty, &kEmpty}},
                             {{"", "", "语文", "", "", "", "", ""}}};
        for (const ColumnDraw &c : kTeacherColumns)
            teacherSheet.headers << c.header;
        for (const ColumnDraw &c : kExamColumns)
            examSheet.headers << c.header;
        const QString path = data.file("names.xlsx");
        ASSERT_TRUE(writeCraftedBook(path, {teacherSheet, examSheet}));
        const invigilation::ImportResult result =
            invigilation::storeImport(invigilation::checkImport(path, invigilation::ImportChoice{true, true, false}));
        // Both sheets must be named in the same text, so a refusal in the first must not stop the
        // check of the second.
        EXPECT_TRUE(result.problems.contains("《监考教师》第 2 行“姓名”")) << result.problems.toStdString();
        EXPECT_TRUE(result.problems.contains("《考试科目》第 2 行“考试科目”")) << result.problems.toStdString();
        EXPECT_EQ(mainRows("教师名单")[0][1], "旧教师");
        EXPECT_EQ(mainRows("考试科目")[0][2], "旧科目");
    }
}

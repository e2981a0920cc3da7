// Import workbooks filled the way an office fills them, through the basic import:
// every cell is stored as it is meant, or the sheet is refused naming the row and
// column of each refused cell and its table keeps its rows. A class or teacher spelt
// in compatibility forms beside its plain spelling ("高１班", "高⑴班") is refused. The oracle is the table
// of spellings beside the meaning of each.

#include "exchange_fixture.h"

#include "exchange/import_pass.h"
#include "platform/dialogs.h"
#include "platform/workbook/workbook_reader.h"
#include "support/office_spellings.h"
#include "support/temp_data_dir.h"

#include <QRandomGenerator>
#include <algorithm>

using namespace exchangetest;
using namespace testsupport;

namespace {

class OfficeSpellingsBasicImportTest : public ::testing::Test {
protected:
    // Imports the one sheet; the stored table and what the import said.
    std::pair<std::vector<QStringList>, QString> import(const DrawnSheet &drawn)
    {
        const QString path = data.file("office.xlsx");
        EXPECT_TRUE(writeCraftedBook(path, {drawn}));
        platform::WorkbookReader book;
        EXPECT_TRUE(book.open(path)) << book.errorString().toStdString();
        const exchange::SheetImport result = exchange::importSheet(book, sheetIndex(drawn.name));
        // Every line the user can read: the message and, past its first lines, its details.
        return {tableRows(drawn.name), result.error + u'\n' + result.problems.join(u'\n')};
    }

    testsupport::TempDataDir data;
    platform::ScriptedDialogs dialogs;
};

const QStringList kAssignmentHeaders = {"编号", "年级", "班级", "科目", "教师"};

// Whether the import's message names the cell: by the column's label or its number.
bool named(const QString &told, size_t row, size_t column)
{
    const QString place = QStringLiteral("第 %1 行").arg(row + 2);
    return told.contains(place + QStringLiteral("“%1”").arg(kAssignmentHeaders[int(column)]))
        || told.contains(place + QStringLiteral("第 %1 列").arg(column + 1));
}

} // namespace

TEST_F(OfficeSpellingsBasicImportTest, EveryCellIsStoredAsMeantOrRefusedByRowAndColumn)
{
    ASSERT_TRUE(execute("insert into 教师课程 values (9, '高三', '高三9', '化学', '旧老师')"));
    QRandomGenerator random(6359);
    int storedBooks = 0;
    for (int book = 0; book < 160; ++book) {
        SCOPED_TRACE(book);
        const bool onlyRead = random.bounded(2) == 0;
        DrawnSheet drawn{"教师课程", kAssignmentHeaders, {}, {}};
        const int pairs = random.bounded(1, 4);
        for (int k = 1; k <= pairs; ++k)
            for (int twin = 0; twin < 2; ++twin) {
                // The two rows of a pair share grade, class and teacher, and no other row
                // names them: the second spells its class and teacher beside the first's.
                const QStringList names = {{}, QStringLiteral("高%1").arg(k), QStringLiteral("高%1班").arg(k),
                                           QStringLiteral("科%1%2").arg(k).arg(twin ? "乙" : "甲"),
                                           QStringLiteral("师%1").arg(k)};
                std::vector<const OfficeSpelling *> cells;
                for (int c = 0; c < kAssignmentHeaders.size(); ++c) {
                    const ValueKind kind = c == 0                       ? ValueKind::Whole
                        : twin == 1 && (c == 2 || c == 4) ? ValueKind::AlikeName
                                                                        : ValueKind::JoinedName;
                    cells.push_back(drawSpelling(random, kind, onlyRead));
                }
                drawn.rows.push_back(cells);
                drawn.names.push_back(names);
            }
        const auto before = tableRows("教师课程");
        const auto [after, told] = import(drawn);
        std::vector<QStringList> meant;
        const bool refused = meantRows(drawn, meant, [&](size_t r, size_t c) {
            // A row holding a cell without a value (an error value, a formula without
            // its result) is named by those cells and not read further.
            const auto valueless = [](const OfficeSpelling *s) {
                return s->form == CellForm::Error || s->form == CellForm::Formula;
            };
            const bool read = std::none_of(drawn.rows[r].begin(), drawn.rows[r].end(), valueless);
            // A spelling alike to the first row's is refused beside it: when that row or
            // its cell is refused itself, the two are not compared.
            const QString spelling = drawn.rows[r][c]->text;
            const bool alike = spelling.contains("%F") || spelling.contains("%E");
            const bool besideItsTwin = !alike
                || (meantOf(drawn, r - 1, c)
                    && std::none_of(drawn.rows[r - 1].begin(), drawn.rows[r - 1].end(), valueless));
            if ((read && besideItsTwin) || valueless(drawn.rows[r][c]))
                EXPECT_TRUE(named(told, r, c)) << drawn.rows[r][c]->what << " row " << r + 2 << " column " << c + 1
                                               << " not named:\n" << told.toStdString();
        });
        if (refused) {
            EXPECT_EQ(after, before);
            continue;
        }
        EXPECT_EQ(after, meant) << told.toStdString();
        ++storedBooks;
    }
    EXPECT_GT(storedBooks, 20);
}

// Every refused spelling of a name, in each name column of 教师课程: named with its
// row and column, nothing stored.
TEST_F(OfficeSpellingsBasicImportTest, EachRefusedNameIsNamedAndNothingIsStored)
{
    ASSERT_TRUE(execute("insert into 教师课程 values (9, '高三', '高三9', '化学', '旧老师')"));
    const auto before = tableRows("教师课程");
    const OfficeSpelling one{"one", CellForm::Number, {}, 1, "1"};
    const OfficeSpelling &plain = officeSpellings(ValueKind::JoinedName).front();
    for (const OfficeSpelling &name : officeSpellings(ValueKind::JoinedName)) {
        if (name.meant)
            continue;
        for (size_t column = 1; column < 5; ++column) {
            SCOPED_TRACE(std::string(name.what) + " in column " + std::to_string(column + 1));
            std::vector<const OfficeSpelling *> cells = {&one, &plain, &plain, &plain, &plain};
            cells[column] = &name;
            const DrawnSheet drawn{"教师课程", kAssignmentHeaders, {cells}, {{"", "高一", "高一1", "语文", "张三"}}};
            const auto [after, told] = import(drawn);
            EXPECT_TRUE(named(told, 0, column)) << told.toStdString();
            EXPECT_EQ(after, before);
        }
    }
}

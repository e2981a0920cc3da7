// The same school saved by a spreadsheet program as .ods, .xlsx and .xls passes the
// import's check and stores the same nine tables from each, formula cells as their
// results (教师课程's ID and 年级 are formulas in every file).
#include "exchange_fixture.h"

#include "exchange/check_pass.h"
#include "exchange/import_pass.h"
#include "exchange/import_sheets.h"
#include "platform/workbook/workbook_reader.h"
#include "support/temp_data_dir.h"

#include <gtest/gtest.h>
#include <map>

using namespace exchangetest;
using exchange::SheetImport;

namespace {

using Tables = std::map<QString, std::vector<QStringList>>;

Tables importSchool(const QString &path)
{
    platform::WorkbookReader book;
    EXPECT_TRUE(book.open(path)) << book.errorString().toStdString();
    EXPECT_EQ(exchange::checkWorkbook(book).text(), QString()) << path.toStdString();
    Tables tables;
    for (int k = 0; k < int(exchange::importSheets().size()); ++k) {
        const SheetImport result = exchange::importSheet(book, k);
        EXPECT_EQ(result.outcome, SheetImport::Outcome::Imported) << k << result.error.toStdString();
        const QString name = exchange::importSheets()[size_t(k)].name;
        tables[name] = tableRows(name);
    }
    return tables;
}

class ImportFormats : public ::testing::TestWithParam<const char *> {
protected:
    testsupport::TempDataDir data;
};

// The school files hold the sheets of schoolSheets(); imported from the workbook
// the program writes itself they give the tables to expect.
TEST_P(ImportFormats, SchoolSavedByASpreadsheetProgramStoresTheSameNineTables)
{
    const Tables expected = importSchool(writeWorkbook(data.file("written.xlsx"), schoolSheets()));
    ASSERT_EQ(expected.size(), 9u);
    ASSERT_EQ(expected.at("教师课程").front(), QStringList({"1", "高一", "高一1", "语文", "张三"}));
    EXPECT_EQ(importSchool(QStringLiteral(SCHOOL_WORKBOOKS "/") + GetParam()), expected);
}

INSTANTIATE_TEST_SUITE_P(SavedByCalc, ImportFormats, ::testing::Values("school.ods", "school.xlsx", "school.xls"),
                         [](const auto &info) { return std::string(info.param).substr(7); });

} // namespace

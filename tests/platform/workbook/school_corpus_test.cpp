// The school workbook as an office saves it: the same workbook saved by LibreOffice
// Calc as .ods, .xlsx and .xls must read cell for cell as school_cells.json says
// (fixtures/school/make_school.py makes all four files).
#include "platform/workbook/workbook_reader.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <map>

using namespace platform;

namespace {

// The trailing slash lets a file name be added directly.
const QString kSchool = QStringLiteral(WORKBOOK_FIXTURES "/school/");

// A cell as "kind:text", the form school_cells.json gives it in.
QString describe(const CellValue &v)
{
    switch (v.type) {
    case CellValue::Type::Empty: return QStringLiteral("empty");
    case CellValue::Type::Number: return QStringLiteral("number:") + v.toText();
    case CellValue::Type::Text: return QStringLiteral("text:") + v.toText();
    case CellValue::Type::Error: return QStringLiteral("error:") + v.text;
    // A boolean keeps its value in the number field, where anything but 0 is true.
    case CellValue::Type::Boolean: return QStringLiteral("boolean:") + (v.number != 0 ? "true" : "false");
    case CellValue::Type::Date:
        // A time of exactly midnight is left out, so 2024-09-01 00:00:00 reads "date:2024-09-01";
        // the expected text has to be written the same way.
        return QStringLiteral("date:") + v.dateTime.toString(v.dateTime.time() == QTime(0, 0)
                                                                 ? QStringLiteral("yyyy-MM-dd")
                                                                 : QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    // Reached only by a value outside the kinds listed; the switch has no default, so compilers
    // can warn when a kind is added and not handled.
    return {};
}

QString describe(const QJsonArray &cell)
{
    // A cell is the array row, column, kind, value. The first two are read by the test itself.
    const QString kind = cell[2].toString();
    const QJsonValue value = cell[3];
    // Numbers go through numberText(), so that 3 and 3.0 in the JSON give one spelling to compare.
    if (kind == "number")
        return kind + ":" + numberText(value.toDouble());
    if (kind == "boolean")
        return kind + ":" + (value.toBool() ? "true" : "false");
    return kind + ":" + value.toString();
}

QJsonArray expectedSheets()
{
    QFile file(kSchool + "school_cells.json");
    // An ASSERT cannot be used in a function that returns a value. If the file does not open, the
    // array comes back empty and the sheet count in the test fails.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(file.readAll()).array();
}

class SchoolWorkbook : public ::testing::TestWithParam<const char *> {};

TEST_P(SchoolWorkbook, EveryCellReadsAsWritten)
{
    WorkbookReader reader;
    ASSERT_TRUE(reader.open(kSchool + GetParam())) << reader.errorString().toStdString();
    const QJsonArray sheets = expectedSheets();
    ASSERT_EQ(reader.sheetCount(), sheets.size());
    for (int s = 0; s < sheets.size(); ++s) {
        const QJsonObject expected = sheets[s].toObject();
        const WorkbookSheet *sheet = reader.sheetAt(s);
        ASSERT_EQ(sheet->name(), expected["name"].toString());
        std::map<std::pair<int, int>, QString> want;
        for (const QJsonValue &c : expected["cells"].toArray())
            want[{c[0].toInt(), c[1].toInt()}] = describe(c.toArray());
        const CellRange used = sheet->usedRange();
        // The lower bound of 1 makes an empty sheet still have its cell (1, 1) checked.
        for (int r = 1; r <= std::max(used.lastRow, 1); ++r)
            for (int c = 1; c <= std::max(used.lastColumn, 1); ++c) {
                // A cell the JSON does not list must read as empty, so stray content inside the
                // used range fails too.
                const auto it = want.find({r, c});
                EXPECT_EQ(describe(sheet->cell(r, c)), it == want.end() ? QString("empty") : it->second)
                    << sheet->name().toStdString() << " row " << r << " column " << c;
            }
        QList<CellRange> merges;
        for (const QJsonValue &m : expected["merges"].toArray())
            merges.append({m[0].toInt(), m[1].toInt(), m[2].toInt(), m[3].toInt()});
        // Lists are compared in order, so the merges must come in the order the JSON gives them.
        EXPECT_EQ(sheet->mergedRanges(), merges) << sheet->name().toStdString();
    }
}

// Cutting the 7 characters of "school." leaves ods, xlsx and xls: test names may not hold a dot.
INSTANTIATE_TEST_SUITE_P(SavedByCalc, SchoolWorkbook, ::testing::Values("school.ods", "school.xlsx", "school.xls"),
                         [](const auto &info) { return std::string(info.param).substr(7); });

} // namespace

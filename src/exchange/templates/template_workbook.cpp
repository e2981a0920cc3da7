/*
 * Writes a template school as an import workbook, one sheet per TemplateSheet in the vector's
 * order, each with headers in row 1 and data from row 2, filled before it is formatted because
 * borders and column widths follow the cells' contents.
 */
#include "school_templates.h"

#include "platform/workbook/workbook_writer.h"

namespace exchange {

namespace {

constexpr quint32 HeaderFill = 0xDDEBF7;

void writeSheet(platform::SheetWriter &sheet, const TemplateSheet &data)
{
    for (int c = 0; c < data.headers.size(); ++c)
        sheet.setText(1, c + 1, data.headers.at(c));
    for (size_t r = 0; r < data.rows.size(); ++r) {
        const QVariantList &row = data.rows[r];
        for (int c = 0; c < row.size(); ++c) {
            const QVariant &v = row.at(c);
            if (v.typeId() == QMetaType::QString)
                sheet.setText(int(r) + 2, c + 1, v.toString());
            else
                sheet.setNumber(int(r) + 2, c + 1, v.toDouble());
        }
    }
    const platform::CellRange header{1, 1, 1, int(data.headers.size())};
    sheet.setBold(header);
    sheet.setFill(header, HeaderFill);
    sheet.setWrap(header);
    sheet.setVerticalAlignment(header, platform::VAlign::Center);
    sheet.setUsedRangeBorders();
    // Must run before the cap below, which narrows only the columns left wider than 24.
    sheet.autofitColumns();
    // Long explanations wrap in the header instead of widening their column.
    for (int c = 1; c <= data.headers.size(); ++c)
        if (sheet.columnWidth(c) > 24)
            sheet.setColumnWidth(c, c, 24);
    sheet.setRowHeight(1, 1, 42);
}

} // namespace

bool writeTemplateWorkbook(const SchoolTemplate &school, const QString &path, QString *error)
{
    platform::WorkbookWriter book;
    for (const TemplateSheet &sheet : school.sheets)
        writeSheet(book.addSheet(sheet.name), sheet);
    return book.save(path, error);
}

} // namespace exchange

// .xlsx through liborcus's document model.
#include "platform/workbook/date_formats.h"
#include "platform/workbook/sheet_loaders.h"
#include "platform/workbook/xlsx_package.h"

#include <ixion/address.hpp>
#include <ixion/cell_access.hpp>
#include <ixion/model_context.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/sheet.hpp>
#include <orcus/spreadsheet/styles.hpp>
#include <orcus/types.hpp>

#include <stdexcept>

namespace platform::detail {

namespace ss = orcus::spreadsheet;

namespace {

struct LimitError : std::runtime_error {
    explicit LimitError(const QString &message) : std::runtime_error("limit"), text(message) {}
    QString text;
};

// Refuses sheets past the limit before the model allocates them.
class BoundedFactory : public ss::import_factory {
public:
    BoundedFactory(ss::document &doc, int maxSheets) : ss::import_factory(doc), maxSheets_(maxSheets) {}

    ss::iface::import_sheet *append_sheet(ss::sheet_t index, std::string_view name) override
    {
        if (index < 0 || index >= maxSheets_)
            throw LimitError(tooManySheetsError(maxSheets_));
        return ss::import_factory::append_sheet(index, name);
    }

private:
    int maxSheets_;
};

QString toQString(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

class DateFormats {
public:
    explicit DateFormats(const ss::styles &styles) : styles_(styles) {}

    bool isDate(size_t xf) const
    {
        const ss::cell_format_t *format = styles_.get_cell_format(xf);
        if (!format)
            return false;
        const size_t id = format->number_format;
        // The cell format refers to a number format by its identifier: a custom one
        // carries its code, a built-in one only its number.
        for (size_t i = 0, n = styles_.get_number_format_count(); i < n; ++i) {
            const ss::number_format_t *nf = styles_.get_number_format(i);
            if (nf && nf->identifier == id && !nf->format_string.empty())
                return isDateFormatCode(nf->format_string);
        }
        return id < 200 && isBuiltinDateFormat(int(id));
    }

private:
    const ss::styles &styles_;
};

CellValue readCell(const ixion::model_context &cxt, const ss::sheet &sheet, const DateFormats &dates,
                   ixion::sheet_t index, ss::row_t row, ss::col_t col, bool system1904)
{
    const ixion::cell_access cell = cxt.get_cell_access(ixion::abs_address_t(index, row, col));
    switch (cell.get_value_type()) {
    case ixion::cell_value_t::string: {
        const QString text = toQString(cell.get_string_value());
        if (text.startsWith(QChar(kErrorResultMark)))
            return CellValue::fromError(text.mid(1));
        return CellValue::fromText(text);
    }
    case ixion::cell_value_t::boolean: return CellValue::fromBoolean(cell.get_boolean_value());
    case ixion::cell_value_t::numeric: {
        const double v = cell.get_numeric_value();
        if (dates.isDate(sheet.get_cell_format(row, col)))
            return CellValue::fromSerialDate(v, system1904);
        return CellValue::fromNumber(v);
    }
    case ixion::cell_value_t::error:
        return CellValue::fromError(QString::fromUtf8(ixion::get_formula_error_name(cell.get_error_value())));
    default: return {};
    }
}

// Tells the rows copied so far, from `from` to `to` percent of the whole reading.
struct CopyProgress {
    const ReadProgress &report;
    int from = 0, to = 100;
    qint64 rowsDone = 0, rowsTotal = 1;

    void row()
    {
        if (report && ++rowsDone % 1024 == 0)
            report(from + int((to - from) * rowsDone / qMax<qint64>(rowsTotal, 1)));
    }
};

qint64 dataRows(const ss::document &doc, ixion::sheet_t index)
{
    const ss::sheet *sheet = doc.get_sheet(index);
    const ixion::abs_range_t range = sheet ? sheet->get_data_range() : ixion::abs_range_t();
    return sheet && range.valid() ? range.last.row - range.first.row + 1 : 0;
}

void copySheet(const ss::document &doc, ixion::sheet_t index, const DateFormats &dates, bool system1904,
               const WorkbookLimits &limits, WorkbookSheet &out, CopyProgress &progress)
{
    const ss::sheet *sheet = doc.get_sheet(index);
    if (!sheet)
        return;
    const ixion::abs_range_t range = sheet->get_data_range();
    if (!range.valid())
        return;
    if (range.last.row >= limits.maxRows)
        throw LimitError(tooManyRowsError(out.name(), limits.maxRows));
    if (range.last.column >= limits.maxColumns)
        throw LimitError(tooManyColumnsError(out.name(), limits.maxColumns));
    const ixion::model_context &cxt = doc.get_model_context();
    for (ss::row_t r = range.first.row; r <= range.last.row; ++r) {
        progress.row();
        for (ss::col_t c = range.first.column; c <= range.last.column; ++c) {
            try {
                out.setCell(r + 1, c + 1, readCell(cxt, *sheet, dates, index, r, c, system1904));
            } catch (const std::exception &) {
                // A formula without a stored result reads as empty.
            }
            const ss::range_t merge = sheet->get_merge_cell_range(r, c);
            if (merge.last.row > merge.first.row || merge.last.column > merge.first.column)
                out.addMergedRange({merge.first.row + 1, merge.first.column + 1, merge.last.row + 1,
                                    merge.last.column + 1});
        }
    }
}

} // namespace

bool loadXlsx(const QByteArray &bytes, const WorkbookLimits &limits, std::vector<WorkbookSheet> &sheets,
              QString &error, const ReadProgress &progress)
{
    const auto tell = [&progress](int percent) {
        if (progress)
            progress(percent);
    };
    try {
        // The model keeps the full sheet size of the format: files describe whole
        // columns up to the last one (hidden or styled), and the model asserts on
        // positions outside its size. The limits are checked on the cells read.
        ss::document doc(ss::range_size_t{1048576, 16384});
        BoundedFactory factory(doc, limits.maxSheets);
        factory.set_recalc_formula_cells(false);
        const XlsxPackageFacts facts = inspectXlsxPackage(bytes);
        const QByteArray &package = facts.repacked ? *facts.repacked : bytes;
        tell(10);
        const std::string_view stream(package.constData(), size_t(package.size()));
        orcus::orcus_xlsx filter(&factory);
        filter.read_stream(stream);
        tell(60);
        const bool system1904 = facts.system1904 || doc.get_origin_date().year == 1904;
        const DateFormats dates(doc.get_styles());
        const size_t count = doc.get_sheet_count();
        CopyProgress copied{progress, 60, 95};
        for (size_t i = 0; i < count; ++i)
            copied.rowsTotal += dataRows(doc, ixion::sheet_t(i));
        for (size_t i = 0; i < count; ++i) {
            sheets.emplace_back(toQString(doc.get_sheet_name(ixion::sheet_t(i))));
            copySheet(doc, ixion::sheet_t(i), dates, system1904, limits, sheets.back(), copied);
        }
        return true;
    } catch (const LimitError &e) {
        error = e.text;
    } catch (const std::bad_alloc &) {
        sheets.clear();
        error = outOfMemoryError();
    } catch (const std::exception &) {
        error = damagedError();
    }
    return false;
}

} // namespace platform::detail

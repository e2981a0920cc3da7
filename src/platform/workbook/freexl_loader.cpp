// Excel 97-2003 (.xls, BIFF) through FreeXL, which reads only from a file.
#include "platform/workbook/sheet_loaders.h"

#include <freexl.h>

namespace platform::detail {

namespace {

// Owns one FreeXL handle for a scope, so each early return in the loader still closes it. One
// object serves one open: a second call would overwrite handle_ and lose the first workbook.
class FreeXLHandle {
public:
    FreeXLHandle() = default;
    // A copy would hold the same pointer, and both destructors would pass it to freexl_close.
    FreeXLHandle(const FreeXLHandle &) = delete;
    FreeXLHandle &operator=(const FreeXLHandle &) = delete;
    ~FreeXLHandle()
    {
        if (handle_)
            freexl_close(handle_);
    }
    // freexl_close is needed even after a failed open.
    bool open(const QByteArray &path, bool infoOnly)
    {
        const int rc = infoOnly ? freexl_open_info(path.constData(), &handle_) : freexl_open(path.constData(), &handle_);
        return rc == FREEXL_OK && handle_;
    }
    const void *get() const { return handle_; }

private:
    const void *handle_ = nullptr;
};

CellValue readCell(const void *xls, unsigned row, unsigned short col, bool system1904)
{
    FreeXL_CellValue v;
    // A cell that cannot be read becomes an empty value; the rest of the sheet still loads.
    if (freexl_get_cell_value(xls, row, col, &v) != FREEXL_OK)
        return {};
    switch (v.type) {
    case FREEXL_CELL_INT: return CellValue::fromNumber(v.value.int_value);
    case FREEXL_CELL_DOUBLE: return CellValue::fromNumber(v.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: return CellValue::fromText(QString::fromUtf8(v.value.text_value));
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: {
        // FreeXL has already applied the workbook's date system and gives text.
        const QString text = QString::fromUtf8(v.value.text_value);
        // Qt parses the text by position: "2024-09-01 08:30:00" gives left(10) as the date, and
        // mid(11) steps over the separator to "08:30:00". A time alone has no date, so it takes
        // 1899-12-31.
        QDateTime dt;
        if (v.type == FREEXL_CELL_TIME)
            dt = QDateTime(QDate(1899, 12, 31), QTime::fromString(text, QStringLiteral("hh:mm:ss")), Qt::UTC);
        else if (v.type == FREEXL_CELL_DATE)
            dt = QDateTime(QDate::fromString(text, QStringLiteral("yyyy-MM-dd")), QTime(0, 0), Qt::UTC);
        else
            dt = QDateTime(QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd")),
                           QTime::fromString(text.mid(11), QStringLiteral("hh:mm:ss")), Qt::UTC);
        // When the date part does not parse, the cell keeps FreeXL's text instead of being lost.
        if (!dt.isValid())
            return CellValue::fromText(text);
        // FreeXL hands over only text, so the serial number is computed back from it, in the
        // workbook's own date system: the same day has serials 1462 apart in the 1900 and 1904
        // systems.
        return {CellValue::Type::Date, serialFromDateTime(dt, system1904), {}, dt};
    }
    default: return {};
    }
}

// FreeXL reports dimensions for the active sheet, so each sheet is selected in turn and the last
// one stays active afterwards. A sheet exactly at a limit passes.
bool checkDimensions(const void *xls, unsigned sheetCount, const WorkbookLimits &limits, QString &error)
{
    for (unsigned i = 0; i < sheetCount; ++i) {
        const char *name = nullptr;
        unsigned rows = 0;
        unsigned short cols = 0;
        if (freexl_get_worksheet_name(xls, static_cast<unsigned short>(i), &name) != FREEXL_OK
            || freexl_select_active_worksheet(xls, static_cast<unsigned short>(i)) != FREEXL_OK
            || freexl_worksheet_dimensions(xls, &rows, &cols) != FREEXL_OK) {
            error = damagedError();
            return false;
        }
        const QString sheet = QString::fromUtf8(name ? name : "");
        if (rows > unsigned(limits.maxRows)) {
            error = tooManyRowsError(sheet, limits.maxRows);
            return false;
        }
        if (cols > unsigned(limits.maxColumns)) {
            error = tooManyColumnsError(sheet, limits.maxColumns);
            return false;
        }
    }
    return true;
}

} // namespace

// Sheets are appended only after every check has passed, so a false return leaves `sheets` as it
// came.
bool loadWithFreeXL(const QByteArray &path, const WorkbookLimits &limits, std::vector<WorkbookSheet> &sheets,
                    QString &error)
{
    // A first pass over the workbook's structure only: the full open allocates every
    // sheet's cells at the sizes the file declares, so those are checked first.
    unsigned sheetCount = 0;
    {
        // The inner scope closes this handle before the full open below.
        FreeXLHandle info;
        if (!info.open(path, true) || freexl_get_info(info.get(), FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK) {
            error = damagedError();
            return false;
        }
        // Tested before checkDimensions, whose loop runs once per declared sheet.
        if (sheetCount > unsigned(limits.maxSheets)) {
            error = tooManySheetsError(limits.maxSheets);
            return false;
        }
        if (!checkDimensions(info.get(), sheetCount, limits, error))
            return false;
    }

    FreeXLHandle xls;
    unsigned dateMode = FREEXL_BIFF_DATEMODE_1900;
    // The path is opened anew, so the count and dimensions are checked again on what this handle
    // holds.
    if (!xls.open(path, false) || freexl_get_info(xls.get(), FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK
        || freexl_get_info(xls.get(), FREEXL_BIFF_DATEMODE, &dateMode) != FREEXL_OK
        || sheetCount > unsigned(limits.maxSheets) || !checkDimensions(xls.get(), sheetCount, limits, error)) {
        // checkDimensions has set its own message, which is kept; the other failures leave `error`
        // as it was, so the caller must pass it in empty.
        if (error.isEmpty())
            error = damagedError();
        return false;
    }
    const bool system1904 = dateMode == FREEXL_BIFF_DATEMODE_1904;
    for (unsigned i = 0; i < sheetCount; ++i) {
        const char *name = nullptr;
        unsigned rows = 0;
        unsigned short cols = 0;
        freexl_get_worksheet_name(xls.get(), static_cast<unsigned short>(i), &name);
        // Cell reads go to the active sheet, and checkDimensions left the last one selected.
        freexl_select_active_worksheet(xls.get(), static_cast<unsigned short>(i));
        freexl_worksheet_dimensions(xls.get(), &rows, &cols);
        sheets.emplace_back(QString::fromUtf8(name ? name : ""));
        // FreeXL counts rows and columns from 0, the sheet from 1: its cell (0, 0) is stored at
        // row 1, column 1.
        for (unsigned r = 0; r < rows; ++r)
            for (unsigned short c = 0; c < cols; ++c)
                sheets.back().setCell(int(r) + 1, c + 1, readCell(xls.get(), r, c, system1904));
    }
    return true;
}

} // namespace platform::detail

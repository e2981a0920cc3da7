/*
 * Streams one worksheet's XML into a WorkbookSheet. readWorksheet builds a SheetReader for a
 * single read(), which sends the root's children to readRows or readMerges and skips the rest;
 * readRows passes its row number to readCells, which works out position, type and style and gives
 * readCell's result to place. They share one xml_ cursor, so each method must leave it at the end
 * of the element it was called on, or the caller's loop loses its level. Damage and exceeded
 * limits leave as exceptions, and what was stored in the sheet before the throw is not taken back
 * here.
 */
#include "platform/workbook/xlsx_sheet_reader.h"

#include "platform/workbook/sheet_loaders.h"
#include "platform/workbook/xlsx_book_parts.h"
#include "platform/workbook/xlsx_package.h"
#include "platform/workbook/xlsx_xml.h"

#include <cmath>

namespace platform::detail {

namespace {

constexpr int kSheetRows = 1048576;
// The last column is "XFD": 24 * 676 + 6 * 26 + 4 = 16384.
constexpr int kSheetColumns = 16384;

struct CellPosition {
    int row = 0;
    int column = 0;
};

// "B12" as row 12, column 2; throws XlsxDamaged for anything else or a cell
// outside the sheet.
CellPosition parseReference(QStringView ref)
{
    CellPosition p;
    qsizetype i = 0;
    // Testing the column in the loop keeps a long run of letters from overflowing the int: "XFE1"
    // stops at 16385 and the range check below rejects it.
    for (; i < ref.size() && p.column <= kSheetColumns; ++i) {
        const char16_t c = ref[i].unicode();
        // Letters count from 1 with no zero digit, so "AB" is 1 * 26 + 2 = 28.
        if (c >= u'A' && c <= u'Z')
            p.column = p.column * 26 + (c - u'A' + 1);
        else if (c >= u'a' && c <= u'z')
            p.column = p.column * 26 + (c - u'a' + 1);
        else
            break;
    }
    bool ok = false;
    p.row = ref.mid(i).toInt(&ok);
    // ref[i] is read only after ok has shown that digits follow the letters, so the index is
    // inside the view; keep this order. The sign test is needed because toInt would take "B+12" as
    // row 12.
    if (i == 0 || !ok || ref[i] == u'+' || ref[i] == u'-' || p.row < 1 || p.row > kSheetRows || p.column < 1
        || p.column > kSheetColumns)
        throw XlsxDamaged{};
    return p;
}

double parseNumber(QStringView text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        throw XlsxDamaged{};
    return v;
}

// "2024-09-01", "2024-09-02T08:30:00(.fraction)(Z)" or a time alone "08:30:00".
CellValue parseDate(QStringView text, bool system1904)
{
    if (text.endsWith(u'Z'))
        text.chop(1);
    // "2024-09-02T08:30:00" splits at index 10. Without a "T", a colon marks a time alone, and
    // anything else is a date alone, which gets midnight.
    const qsizetype t = text.indexOf(u'T');
    const bool timeOnly = t < 0 && text.contains(u':');
    const QStringView datePart = timeOnly ? QStringView() : text.left(t < 0 ? text.size() : t);
    const QStringView timePart = timeOnly ? text : t < 0 ? QStringView() : text.mid(t + 1);
    const QTime time = timePart.isEmpty() ? QTime(0, 0) : QTime::fromString(timePart.toString(), Qt::ISODateWithMs);
    if (!time.isValid())
        throw XlsxDamaged{};
    // The serial is the fraction of a day: "08:30:00" is 30600000 ms of 86400000, about 0.354.
    if (timeOnly)
        return CellValue::fromSerialDate(time.msecsSinceStartOfDay() / 86400000.0, system1904);
    // UTC has no daylight saving gaps, so no time of day becomes invalid because of the machine's
    // own time zone.
    const QDateTime dt(QDate::fromString(datePart.toString(), Qt::ISODate), time, Qt::UTC);
    if (!dt.isValid())
        throw XlsxDamaged{};
    return CellValue::fromSerialDate(serialFromDateTime(dt, system1904), system1904);
}

// A cell's "t": what its value is.
enum class CellType { Number, SharedText, FormulaText, InlineText, Boolean, Error, Date };

CellType cellType(QStringView t)
{
    // A cell without a "t" is a number. A type unknown to this list throws at the end rather than
    // being guessed at.
    if (t.isEmpty() || t == u"n")
        return CellType::Number;
    if (t == u"s")
        return CellType::SharedText;
    if (t == u"str")
        return CellType::FormulaText;
    if (t == u"inlineStr")
        return CellType::InlineText;
    if (t == u"b")
        return CellType::Boolean;
    if (t == u"e")
        return CellType::Error;
    if (t == u"d")
        return CellType::Date;
    throw XlsxDamaged{};
}

// Good for one read(), as xml_ is never rewound. The context, sheet and progress are held by
// reference and must outlive the object.
class SheetReader {
public:
    SheetReader(const QByteArray &bytes, const XlsxCellContext &context, WorkbookSheet &sheet, XmlProgress &progress)
        : xml_(bytes), context_(context), sheet_(sheet), progress_(progress)
    {
    }

    void read()
    {
        if (!xml_.readNextStartElement() || !isSpreadsheetElement(xml_, u"worksheet")) {
            throwIfMalformed(xml_);
            throw XlsxDamaged{};
        }
        while (xml_.readNextStartElement()) {
            if (isSpreadsheetElement(xml_, u"sheetData"))
                readRows();
            else if (isSpreadsheetElement(xml_, u"mergeCells"))
                readMerges();
            else
                xml_.skipCurrentElement();
        }
        // The loops above stop on an XML error just as they do at an end element, so only this
        // check tells a truncated sheet from a finished one. Cells read before the break are
        // already stored by then.
        throwIfMalformed(xml_);
    }

private:
    void readRows()
    {
        int row = 0;
        qint64 rowsRead = 0;
        while (xml_.readNextStartElement()) {
            if (!isSpreadsheetElement(xml_, u"row")) {
                xml_.skipCurrentElement();
                continue;
            }
            // A row or cell without its reference follows the one before it.
            const QStringView r = xml_.attributes().value(QLatin1String("r"));
            // After r="5", a row without a reference is row 6. Text that is no number makes toInt
            // return 0, which the range check turns into damage.
            row = r.isEmpty() ? row + 1 : r.trimmed().toInt();
            if (row < 1 || row > kSheetRows)
                throw XlsxDamaged{};
            readCells(row);
            // Counts row elements read, not row numbers, so sparse sheets report at the same pace
            // as dense ones.
            if (++rowsRead % 256 == 0)
                progress_.at(xml_);
        }
    }

    void readCells(int row)
    {
        int column = 0;
        while (xml_.readNextStartElement()) {
            if (!isSpreadsheetElement(xml_, u"c")) {
                xml_.skipCurrentElement();
                continue;
            }
            // The attributes are the reader's until it moves on.
            const QXmlStreamAttributes &a = xml_.attributes();
            const QStringView ref = a.value(QLatin1String("r"));
            // The row and the next column are the fallback; a cell's own reference replaces both.
            CellPosition at{row, column + 1};
            if (!ref.isEmpty())
                at = parseReference(ref);
            // parseReference has checked its own result; this catches a cell without a reference
            // that follows column 16384.
            if (at.column > kSheetColumns)
                throw XlsxDamaged{};
            // Moves on for empty cells too: after an empty "C1", a cell without a reference lands
            // in column 4.
            column = at.column;
            const CellType type = cellType(a.value(QLatin1String("t")));
            const QStringView style = a.value(QLatin1String("s"));
            // The style becomes an int before readCell starts, since readCell moves the reader on
            // and the attribute views do not outlast that. A missing or unreadable style counts as
            // format 0.
            place(at, readCell(type, style.isEmpty() ? 0 : style.trimmed().toInt()));
        }
    }

    void place(const CellPosition &at, const CellValue &value)
    {
        // Comes before the limit checks so that blank cells, such as ones that carry only a style,
        // cannot make a sheet exceed its limits.
        if (value.isEmpty())
            return;
        if (at.row > context_.limits.maxRows)
            throw XlsxLimit{tooManyRowsError(sheet_.name(), context_.limits.maxRows)};
        if (at.column > context_.limits.maxColumns)
            throw XlsxLimit{tooManyColumnsError(sheet_.name(), context_.limits.maxColumns)};
        sheet_.setCell(at.row, at.column, value);
    }

    // The reader stands at the cell's start and ends at its end.
    CellValue readCell(CellType type, int style)
    {
        // The flags tell an absent element from an empty one: <v/> sets hasValue and leaves value
        // empty, which the checks below treat differently from no <v> at all.
        bool formula = false, hasValue = false, hasText = false;
        QString value, text;
        while (xml_.readNextStartElement()) {
            if (isSpreadsheetElement(xml_, u"v")) {
                value = xml_.readElementText(QXmlStreamReader::SkipChildElements);
                hasValue = true;
            } else if (isSpreadsheetElement(xml_, u"is")) {
                text = readStringItem(xml_);
                hasText = true;
            } else {
                // Only the presence of a formula matters; its text is skipped. It decides whether
                // a cell without a value is uncomputed or empty.
                formula = formula || isSpreadsheetElement(xml_, u"f");
                xml_.skipCurrentElement();
            }
        }
        // A value that does not fit the cell's type is damage, not an empty cell: an
        // inline text holds its text in <is>, every other type its value in <v>.
        if (type == CellType::InlineText) {
            if (hasValue && !hasText)
                throw XlsxDamaged{};
            return hasText ? CellValue::fromText(text) : CellValue();
        }
        if (hasText)
            throw XlsxDamaged{};
        // Handled before trimming because spaces belong to a text. An empty <v/> is an empty text
        // here, while a formula with no <v> is uncomputed.
        if (type == CellType::FormulaText)
            return hasValue ? CellValue::fromText(decodeEscapes(value))
                            : formula ? CellValue::uncomputedFormula() : CellValue();
        const QStringView trimmed = QStringView(value).trimmed();
        // An empty number or date is taken as no value, as some writers leave it; an
        // empty index into the string table, truth value or error is none of them.
        if (trimmed.isEmpty() && hasValue
            && (type == CellType::SharedText || type == CellType::Boolean || type == CellType::Error))
            throw XlsxDamaged{};
        if (trimmed.isEmpty())
            return formula ? CellValue::uncomputedFormula() : CellValue();
        if (type == CellType::Number) {
            const double number = parseNumber(trimmed);
            // A date is stored as a plain number, and only the cell's format tells them apart. A
            // style outside the table, negative ones included, leaves the value a number; the
            // bounds are tested before the lookup.
            const bool date = style >= 0 && size_t(style) < context_.dateFormats.size() && context_.dateFormats[size_t(style)];
            return date ? CellValue::fromSerialDate(number, context_.system1904) : CellValue::fromNumber(number);
        }
        if (type == CellType::SharedText) {
            bool ok = false;
            const qsizetype index = trimmed.toLongLong(&ok);
            // Indexes start at 0: with 10 shared strings, 9 is the last one and 10 is damage.
            if (!ok || index < 0 || size_t(index) >= context_.sharedStrings.size())
                throw XlsxDamaged{};
            return CellValue::fromText(context_.sharedStrings[size_t(index)]);
        }
        if (type == CellType::Boolean) {
            if (trimmed == u"1" || trimmed == u"true")
                return CellValue::fromBoolean(true);
            if (trimmed == u"0" || trimmed == u"false")
                return CellValue::fromBoolean(false);
            throw XlsxDamaged{};
        }
        if (type == CellType::Error)
            return CellValue::fromError(trimmed.toString());
        // Only Date is left here. A new CellType must be handled above, or its values would be
        // parsed as dates.
        return parseDate(trimmed, context_.system1904);
    }

    void readMerges()
    {
        const WorkbookLimits &limits = context_.limits;
        while (xml_.readNextStartElement()) {
            if (isSpreadsheetElement(xml_, u"mergeCell")) {
                const QStringView ref = xml_.attributes().value(QLatin1String("ref"));
                const qsizetype colon = ref.indexOf(u':');
                // A reference without a colon names one cell and merges nothing, so it is passed
                // over.
                if (colon > 0) {
                    // Both corners are parsed before the reader moves on, as ref is a view of its
                    // attributes. The range is then clipped: with a limit of 1000 rows,
                    // "A999:B2000" is stored as rows 999 to 1000.
                    const CellPosition first = parseReference(ref.left(colon));
                    const CellPosition last = parseReference(ref.mid(colon + 1));
                    // Merges are formatting; parts past the limits are of no use to the reader.
                    if (first.row <= last.row && first.column <= last.column && first.row <= limits.maxRows
                        && first.column <= limits.maxColumns && (last.row > first.row || last.column > first.column))
                        sheet_.addMergedRange({first.row, first.column, qMin(last.row, limits.maxRows),
                                               qMin(last.column, limits.maxColumns)});
                }
            }
            xml_.skipCurrentElement();
        }
    }

    QXmlStreamReader xml_;
    // The context itself holds references to the string and format tables, so those must stay
    // alive as well.
    const XlsxCellContext &context_;
    WorkbookSheet &sheet_;
    XmlProgress &progress_;
};

} // namespace

void readWorksheet(const QByteArray &xml, const XlsxCellContext &context, WorkbookSheet &sheet, XmlProgress &progress)
{
    SheetReader(xml, context, sheet, progress).read();
    // Reached only when read() did not throw, so a failed part is not reported as done.
    progress.partDone(xml.size());
}

} // namespace platform::detail

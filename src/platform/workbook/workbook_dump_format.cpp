/*
 * Turns sheets into a flat byte dump and back. Encoding appends through DumpWriter, and the counts
 * of cells are filled in after the cells themselves. Decoding moves a DumpReader forward once over
 * the bytes, from decodeWorkbookDump to readSheets and on to readCell and readMerge, and the first
 * field that is short or out of range ends it. Nothing in the dump marks where a field begins, so
 * both directions must agree on the order and width of every field. A dump carries either sheets
 * or one error text, told apart by the byte after the magic.
 */
#include "platform/workbook/workbook_dump_format.h"

#include "platform/workbook/date_formats.h"
#include "platform/workbook/sheet_loaders.h"

#include <QtEndian>
#include <cstring>

namespace platform::detail {

namespace {

const QByteArray kMagic("LXWB2");
// Bytes of UTF-8, not characters; the encoder cuts its text so that it stays below this.
const int kMaxErrorBytes = 4096;

// These numbers are part of the dump and are also written by the .xls decoder, so a changed value
// must change there too. The encoder below never writes FormattedNumberKind; readCell turns it
// into a plain number or a date.
enum Kind : quint8 {
    NumberKind = 1,
    TextKind = 2,
    BooleanKind = 3,
    DateKind = 4,
    FormattedNumberKind = 5,
    ErrorKind = 6
};

class DumpWriter {
public:
    explicit DumpWriter(char kind) : out_(kMagic) { out_.append(kind); }

    // The width written is the width of T, so callers cast to a fixed-size type; a bare int or
    // size_t would shift every field after it.
    template <typename T> void put(T v)
    {
        char bytes[sizeof(T)];
        qToLittleEndian(v, bytes);
        out_.append(bytes, sizeof(T));
    }
    void putDouble(double v)
    {
        // The bits travel as an integer, which gives doubles the same byte order as other fields
        // and keeps their value exact.
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        put(bits);
    }
    void putText(const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        // The length counts encoded bytes, so a single character such as 表 is written with length
        // 3.
        put(quint32(utf8.size()));
        out_.append(utf8);
    }
    // A count written once the items are: its offset, for patch().
    qsizetype putPlaceholder()
    {
        put(quint32(0));
        // An offset rather than a pointer, since later appends may move the buffer. With one sheet
        // named A, 6 bytes of header, 4 of sheet count and 5 of name come first, so the size is
        // now 19 and the result 15.
        return out_.size() - qsizetype(sizeof(quint32));
    }
    void patch(qsizetype offset, quint32 v) { qToLittleEndian(v, out_.data() + offset); }
    const QByteArray &bytes() const { return out_; }

private:
    QByteArray out_;
};

// A cursor over the dump. Each read reports false when too few bytes are left, and callers must
// stop there, because a read of several parts may already have moved past its first one.
class DumpReader {
public:
    explicit DumpReader(const QByteArray &in) : in_(in) {}

    bool take(qsizetype n, const char *&at)
    {
        // Comparing with what is left, instead of adding n to pos_, cannot overflow however large
        // n is.
        if (n < 0 || n > in_.size() - pos_)
            return false;
        at = in_.constData() + pos_;
        pos_ += n;
        return true;
    }
    template <typename T> bool get(T &v)
    {
        const char *at = nullptr;
        if (!take(sizeof(T), at))
            return false;
        v = qFromLittleEndian<T>(at);
        return true;
    }
    bool getDouble(double &v)
    {
        quint64 bits = 0;
        if (!get(bits))
            return false;
        std::memcpy(&v, &bits, sizeof v);
        return true;
    }
    bool getText(QString &text, qsizetype maxBytes)
    {
        quint32 size = 0;
        const char *at = nullptr;
        // The size is checked as a 64-bit number before it is narrowed to qsizetype, and no text
        // is built until its bytes are known to be there.
        if (!get(size) || qint64(size) > maxBytes || !take(qsizetype(size), at))
            return false;
        text = QString::fromUtf8(at, qsizetype(size));
        return true;
    }
    qsizetype remaining() const { return in_.size() - pos_; }

private:
    // Held by reference, so the byte array must outlive the reader and the pointers take() hands
    // out.
    const QByteArray &in_;
    qsizetype pos_ = 0;
};

bool readCell(DumpReader &in, const WorkbookLimits &limits, WorkbookSheet &sheet)
{
    // Rows and columns count from 1. They are compared unsigned, before the cast to int, so a
    // value above the int range is refused rather than turning negative.
    quint32 row = 0, column = 0;
    quint8 kind = 0;
    if (!in.get(row) || !in.get(column) || !in.get(kind) || row < 1 || row > quint32(limits.maxRows) || column < 1
        || column > quint32(limits.maxColumns))
        return false;
    CellValue value;
    switch (kind) {
    case NumberKind:
        value.type = CellValue::Type::Number;
        if (!in.getDouble(value.number))
            return false;
        break;
    case TextKind:
        if (!in.getText(value.text, in.remaining()) || value.text.isEmpty())
            return false;
        value.type = CellValue::Type::Text;
        break;
    case ErrorKind:
        if (!in.getText(value.text, in.remaining()) || value.text.isEmpty())
            return false;
        value.type = CellValue::Type::Error;
        break;
    case BooleanKind: {
        quint8 b = 0;
        if (!in.get(b) || b > 1)
            return false;
        value = CellValue::fromBoolean(b == 1);
        break;
    }
    case DateKind: {
        qint64 ms = 0;
        value.type = CellValue::Type::Date;
        if (!in.getDouble(value.number) || !in.get(ms))
            return false;
        value.dateTime = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
        if (!value.dateTime.isValid())
            return false;
        break;
    }
    case FormattedNumberKind: {
        // The child tells the number and its format; whether that makes a date is
        // decided here, by the same rule for every format.
        double number = 0;
        quint8 system1904 = 0;
        quint16 formatIndex = 0;
        QString code;
        if (!in.getDouble(number) || !in.get(system1904) || system1904 > 1 || !in.get(formatIndex)
            || !in.getText(code, in.remaining()))
            return false;
        // A format code, when present, decides alone and the index is ignored; with an empty code
        // the index decides. The index is read in both cases to keep the cursor in step.
        const bool date = code.isEmpty() ? isBuiltinDateFormat(formatIndex) : isDateFormatCode(code.toStdString());
        value = date ? CellValue::fromSerialDate(number, system1904 == 1) : CellValue::fromNumber(number);
        break;
    }
    default: return false;
    }
    sheet.setCell(int(row), int(column), value);
    return true;
}

// Both ends are inclusive and may be equal. With a limit of 100, 1 to 100 passes, while 0 to 5, 7
// to 3 and 90 to 101 fail.
bool inLimits(quint32 first, quint32 last, int limit) { return first >= 1 && first <= last && last <= quint32(limit); }

bool readMerge(DumpReader &in, const WorkbookLimits &limits, WorkbookSheet &sheet)
{
    quint32 firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
    if (!in.get(firstRow) || !in.get(firstColumn) || !in.get(lastRow) || !in.get(lastColumn)
        || !inLimits(firstRow, lastRow, limits.maxRows) || !inLimits(firstColumn, lastColumn, limits.maxColumns))
        return false;
    sheet.addMergedRange({int(firstRow), int(firstColumn), int(lastRow), int(lastColumn)});
    return true;
}

// False with the error: the damaged-file one, or the too-many-cells one when the
// cells are more than this program should hold, which is known before they are read.
bool readSheets(DumpReader &in, const WorkbookLimits &limits, std::vector<WorkbookSheet> &sheets, QString &error)
{
    // Set first, so that each plain return of false below reports damage; only the cell limit
    // replaces it.
    error = damagedError();
    quint32 sheetCount = 0;
    if (!in.get(sheetCount) || sheetCount > quint32(limits.maxSheets))
        return false;
    qint64 cellsInAll = 0;
    for (quint32 i = 0; i < sheetCount; ++i) {
        QString name;
        quint32 cellCount = 0;
        if (!in.getText(name, in.remaining()) || !in.get(cellCount))
            return false;
        // Summed over all sheets in 64 bits. With a limit of 1000 and sheets of 600 and 500 cells,
        // the second brings the sum to 1100 and is refused before any of its cells is read.
        cellsInAll += cellCount;
        if (cellsInAll > limits.maxCells) {
            error = tooManyCellsError(limits.maxCells);
            return false;
        }
        sheets.emplace_back(name);
        for (quint32 c = 0; c < cellCount; ++c)
            if (!readCell(in, limits, sheets.back()))
                return false;
        quint32 mergeCount = 0;
        if (!in.get(mergeCount))
            return false;
        // The count needs no limit of its own: each range takes 16 bytes, so a count larger than
        // the input holds fails at the first missing one.
        for (quint32 m = 0; m < mergeCount; ++m)
            if (!readMerge(in, limits, sheets.back()))
                return false;
    }
    // Bytes left over mean that the counts and the content disagree, which is damage as well.
    return in.remaining() == 0;
}

} // namespace

QByteArray encodeWorkbookDump(const std::vector<WorkbookSheet> &sheets)
{
    DumpWriter out('S');
    out.put(quint32(sheets.size()));
    for (const WorkbookSheet &sheet : sheets) {
        out.putText(sheet.name());
        // The number of filled cells is known only after the walk over the used range, so its
        // place is kept here and patched below.
        const qsizetype countAt = out.putPlaceholder();
        quint32 count = 0;
        const CellRange used = sheet.usedRange();
        for (int r = used.firstRow; r <= used.lastRow; ++r) {
            for (int c = used.firstColumn; c <= used.lastColumn; ++c) {
                const CellValue v = sheet.cell(r, c);
                if (v.isEmpty())
                    continue;
                ++count;
                out.put(quint32(r));
                out.put(quint32(c));
                switch (v.type) {
                case CellValue::Type::Number: out.put(quint8(NumberKind)); out.putDouble(v.number); break;
                case CellValue::Type::Text: out.put(quint8(TextKind)); out.putText(v.text); break;
                case CellValue::Type::Error: out.put(quint8(ErrorKind)); out.putText(v.text); break;
                // Any nonzero number becomes 1, as readCell accepts only 0 and 1.
                case CellValue::Type::Boolean: out.put(quint8(BooleanKind)); out.put(quint8(v.number != 0)); break;
                case CellValue::Type::Date:
                    out.put(quint8(DateKind));
                    out.putDouble(v.number);
                    // Milliseconds since the epoch name an instant whatever the time zone of the
                    // value; the reader rebuilds it in UTC.
                    out.put(qint64(v.dateTime.toMSecsSinceEpoch()));
                    break;
                case CellValue::Type::Empty: break;
                }
            }
        }
        out.patch(countAt, count);
        out.put(quint32(sheet.mergedRanges().size()));
        for (const CellRange &m : sheet.mergedRanges()) {
            out.put(quint32(m.firstRow));
            out.put(quint32(m.firstColumn));
            out.put(quint32(m.lastRow));
            out.put(quint32(m.lastColumn));
        }
    }
    return out.bytes();
}

QByteArray encodeWorkbookDumpError(const QString &error)
{
    DumpWriter out('E');
    // Cuts at 1024 UTF-16 units. A unit takes at most 3 bytes in UTF-8, so the text is at most
    // 3072 bytes and getText accepts it under the 4096 limit.
    out.putText(error.left(kMaxErrorBytes / 4));
    return out.bytes();
}

bool decodeWorkbookDump(const QByteArray &dump, const WorkbookLimits &limits, std::vector<WorkbookSheet> &sheets,
                   QString &error)
{
    sheets.clear();
    DumpReader in(dump);
    const char *magic = nullptr;
    quint8 kind = 0;
    // fromRawData only views the bytes, which take() has already found to be present, so a dump
    // shorter than the magic is never compared.
    if (in.take(kMagic.size(), magic) && QByteArray::fromRawData(magic, kMagic.size()) == kMagic && in.get(kind)) {
        if (kind == 'S') {
            if (readSheets(in, limits, sheets, error))
                return true;
            // Sheets read before the failure are dropped, so a caller never sees part of a
            // workbook. The error from readSheets stands.
            sheets.clear();
            return false;
        }
        QString childError;
        // The child's text is passed on only when it is not empty, within the limit and the last
        // thing in the dump; otherwise the damaged-file error below takes its place.
        if (kind == 'E' && in.getText(childError, kMaxErrorBytes) && in.remaining() == 0 && !childError.isEmpty()) {
            error = childError;
            return false;
        }
    }
    sheets.clear();
    error = damagedError();
    return false;
}

} // namespace platform::detail

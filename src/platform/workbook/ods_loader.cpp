// .ods read straight from its content.xml. Every cell there carries its value type and
// its value (for a formula, the result the spreadsheet program last computed), so the
// value is read as the program shows it: a date only when stored as one, whatever
// the cell's style, and text results of formulas as text.
#include "platform/workbook/sheet_loaders.h"
#include "platform/workbook/xlsx_xml.h"

#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <QBuffer>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace platform::detail {

namespace {

const QString kTableNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kOfficeNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kTextNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
// LibreOffice marks a formula whose result is an error here; the shown text is its name.
const QString kCalcExtNs = QStringLiteral("urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0");

// More spaces than this in one text:s is a crafted file, not a workbook.
constexpr int kMaxSpaceRun = 1 << 16;
// Row groups and text runs nest; real files nest a few levels, crafted ones could
// nest deep enough to exhaust the stack.
constexpr int kMaxNesting = 64;

struct OdsError {
    QString text;
};

int repeatCount(const QXmlStreamAttributes &attrs, const QString &name)
{
    const QStringView value = attrs.value(kTableNs, name);
    if (value.isEmpty())
        return 1;
    bool ok = false;
    const int n = value.toInt(&ok);
    if (!ok || n < 1)
        throw OdsError{damagedError()};
    return n;
}

// "2024-09-01" or "2024-09-02T08:30:00(.fraction)", without a zone.
CellValue dateValue(QStringView text)
{
    const qsizetype t = text.indexOf(u'T');
    const QDate date = QDate::fromString(text.left(t < 0 ? text.size() : t).toString(), Qt::ISODate);
    const QTime time = t < 0 ? QTime(0, 0) : QTime::fromString(text.mid(t + 1).toString(), Qt::ISODateWithMs);
    const QDateTime dt(date, time, Qt::UTC);
    if (!dt.isValid())
        throw OdsError{damagedError()};
    return CellValue::fromSerialDate(serialFromDateTime(dt, false), false);
}

// A duration such as "PT08H30M00S", read as a time of day as the other formats give it.
CellValue timeValue(QStringView text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^-?P(?:(\d+)D)?T?(?:(\d+)H)?(?:(\d+)M)?(?:([\d.]+)S)?$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        throw OdsError{damagedError()};
    const double days = m.captured(1).toDouble() + m.captured(2).toDouble() / 24 + m.captured(3).toDouble() / 1440
        + m.captured(4).toDouble() / 86400;
    return CellValue::fromSerialDate(days, false);
}

double numberValue(QStringView text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        throw OdsError{damagedError()};
    return v;
}

// A merge that starts in the row being read.
struct Span {
    int firstColumn;
    int lastColumn;
    int rows;
};

// How far the parse has come: the share of content.xml read, within the span of the
// whole reading that the parse takes. A row repeated many times costs its placing, not
// its bytes: while its copies are placed the figure moves over the row's own bytes.
class ParseProgress {
public:
    ParseProgress(const ReadProgress &progress, qint64 total, int from, int to)
        : progress_(progress), total_(total), from_(from), to_(to)
    {
    }
    // The reader stands `offset` characters in, and `share` (0 to 1) of what the row
    // ending there costs is done.
    void update(qint64 offset, double share = 1.0)
    {
        if (!progress_ || total_ <= 0)
            return;
        const double at = double(rowStart_) + double(offset - rowStart_) * std::clamp(share, 0.0, 1.0);
        if (share >= 1.0)
            rowStart_ = offset;
        const int percent = from_ + int(std::min(at, double(total_)) * (to_ - from_) / double(total_));
        if (percent > told_) {
            told_ = percent;
            progress_(percent);
        }
    }

private:
    const ReadProgress &progress_;
    qint64 total_;
    int from_, to_;
    qint64 rowStart_ = 0;
    int told_ = -1;
};

class ContentReader {
public:
    ContentReader(QBuffer &content, const WorkbookLimits &limits, std::vector<WorkbookSheet> &sheets,
                  ParseProgress &progress)
        : xml_(&content), limits_(limits), sheets_(sheets), progress_(progress)
    {
    }

    void read()
    {
        while (xml_.readNextStartElement()) {
            if (xml_.namespaceUri() == kTableNs && xml_.name() == u"table")
                readTable();
            else if (!descend())
                xml_.skipCurrentElement();
        }
        if (xml_.hasError())
            throw OdsError{damagedError()};
    }

private:
    // The document, its body and the spreadsheet hold the tables.
    bool descend() const
    {
        return xml_.namespaceUri() == kOfficeNs
            && (xml_.name() == u"document-content" || xml_.name() == u"body" || xml_.name() == u"spreadsheet");
    }

    void readTable()
    {
        if (int(sheets_.size()) >= limits_.maxSheets)
            throw OdsError{tooManySheetsError(limits_.maxSheets)};
        sheets_.emplace_back(xml_.attributes().value(kTableNs, QStringLiteral("name")).toString());
        row_ = 0;
        readRows();
    }

    // Rows sit in the table or in its row groups and header rows.
    void readRows(int depth = 0)
    {
        if (depth > kMaxNesting)
            throw OdsError{damagedError()};
        while (xml_.readNextStartElement()) {
            if (xml_.namespaceUri() != kTableNs) {
                xml_.skipCurrentElement();
            } else if (xml_.name() == u"table-row") {
                readRow();
            } else if (xml_.name() == u"table-row-group" || xml_.name() == u"table-header-rows"
                       || xml_.name() == u"table-rows") {
                readRows(depth + 1);
            } else {
                xml_.skipCurrentElement();
            }
        }
    }

    void readRow()
    {
        const int repeat = repeatCount(xml_.attributes(), QStringLiteral("number-rows-repeated"));
        std::vector<std::pair<int, CellValue>> cells;
        std::vector<Span> spans;
        int column = 0;
        while (xml_.readNextStartElement()) {
            const bool cell = xml_.namespaceUri() == kTableNs
                && (xml_.name() == u"table-cell" || xml_.name() == u"covered-table-cell");
            if (!cell) {
                xml_.skipCurrentElement();
                continue;
            }
            const QXmlStreamAttributes attrs = xml_.attributes();
            const int columns = repeatCount(attrs, QStringLiteral("number-columns-repeated"));
            const int spanColumns = repeatCount(attrs, QStringLiteral("number-columns-spanned"));
            const int spanRows = repeatCount(attrs, QStringLiteral("number-rows-spanned"));
            const CellValue value = readCell(attrs);
            if (!value.isEmpty()) {
                if (qint64(column) + columns > limits_.maxColumns)
                    throw OdsError{tooManyColumnsError(sheets_.back().name(), limits_.maxColumns)};
                for (int c = 0; c < columns; ++c)
                    cells.emplace_back(column + c + 1, value);
            }
            if ((spanColumns > 1 || spanRows > 1) && column < limits_.maxColumns)
                spans.push_back({column + 1, int(std::min<qint64>(qint64(column) + spanColumns, limits_.maxColumns)),
                                 spanRows});
            column = int(std::min<qint64>(qint64(column) + columns, 1 << 30));
        }
        placeRows(repeat, cells, spans);
        progress_.update(xml_.characterOffset());
    }

    void placeRows(int repeat, const std::vector<std::pair<int, CellValue>> &cells,
                   const std::vector<Span> &spans)
    {
        WorkbookSheet &sheet = sheets_.back();
        if (!cells.empty() && qint64(row_) + repeat > limits_.maxRows)
            throw OdsError{tooManyRowsError(sheet.name(), limits_.maxRows)};
        // A few bytes can repeat a row of values over every row and column the limits
        // allow: refused before the memory for them is asked for.
        cellsPlaced_ += qint64(repeat) * qint64(cells.size());
        if (cellsPlaced_ > limits_.maxCells)
            throw OdsError{tooManyCellsError(limits_.maxCells)};
        for (const Span &m : spans) {
            // Merges are formatting; parts past the limits are of no use to the reader.
            const int first = row_ + 1;
            if (first <= limits_.maxRows)
                sheet.addMergedRange({first, m.firstColumn, int(std::min<qint64>(qint64(first) + m.rows - 1,
                                                                                 limits_.maxRows)),
                                      m.lastColumn});
        }
        if (!cells.empty())
            for (int r = 0; r < repeat; ++r) {
                for (const auto &[column, value] : cells)
                    sheet.setCell(row_ + r + 1, column, value);
                if (r % 1024 == 1023)
                    progress_.update(xml_.characterOffset(), double(r) / repeat);
            }
        row_ = int(std::min<qint64>(qint64(row_) + repeat, 1 << 30));
    }

    CellValue readCell(const QXmlStreamAttributes &attrs)
    {
        const QStringView type = attrs.value(kOfficeNs, QStringLiteral("value-type"));
        const QString shown = readShownText();
        if (attrs.value(kCalcExtNs, QStringLiteral("value-type")) == u"error")
            return CellValue::fromError(shown.trimmed());
        if (type == u"float" || type == u"percentage" || type == u"currency") {
            const double v = numberValue(attrs.value(kOfficeNs, QStringLiteral("value")));
            // A logical formula's result is stored as 1 or 0 and shown as TRUE or FALSE.
            if (attrs.hasAttribute(kTableNs, QStringLiteral("formula")) && (v == 0 || v == 1)
                && shown.compare(v == 1 ? u"TRUE" : u"FALSE", Qt::CaseInsensitive) == 0)
                return CellValue::fromBoolean(v == 1);
            return CellValue::fromNumber(v);
        }
        if (type == u"date")
            return dateValue(attrs.value(kOfficeNs, QStringLiteral("date-value")));
        if (type == u"time")
            return timeValue(attrs.value(kOfficeNs, QStringLiteral("time-value")));
        if (type == u"boolean")
            return CellValue::fromBoolean(attrs.value(kOfficeNs, QStringLiteral("boolean-value")) == u"true");
        if (type == u"string")
            return CellValue::fromText(attrs.hasAttribute(kOfficeNs, QStringLiteral("string-value"))
                                           ? attrs.value(kOfficeNs, QStringLiteral("string-value")).toString()
                                           : shown);
        return {};
    }

    // The cell's paragraphs, one line each; comments are not part of the value.
    QString readShownText()
    {
        QString text;
        bool first = true;
        while (xml_.readNextStartElement()) {
            if (xml_.namespaceUri() == kTextNs && (xml_.name() == u"p" || xml_.name() == u"h")) {
                if (!first)
                    text += QLatin1Char('\n');
                first = false;
                readParagraph(text);
            } else {
                xml_.skipCurrentElement();
            }
        }
        return text;
    }

    void readParagraph(QString &text, int depth = 0)
    {
        if (depth > kMaxNesting)
            throw OdsError{damagedError()};
        while (!xml_.atEnd()) {
            switch (xml_.readNext()) {
            case QXmlStreamReader::Characters: text += xml_.text(); break;
            case QXmlStreamReader::StartElement: readInline(text, depth); break;
            case QXmlStreamReader::EndElement: return;
            default: break;
            }
            if (text.size() > limits_.maxUnpackedBytes)
                throw OdsError{damagedError()};
        }
    }

    void readInline(QString &text, int depth)
    {
        if (xml_.namespaceUri() != kTextNs) {
            xml_.skipCurrentElement();
            return;
        }
        if (xml_.name() == u"s") {
            const QStringView count = xml_.attributes().value(kTextNs, QStringLiteral("c"));
            const int n = count.isEmpty() ? 1 : count.toInt();
            text += QString(std::clamp(n, 0, kMaxSpaceRun), QLatin1Char(' '));
            xml_.skipCurrentElement();
        } else if (xml_.name() == u"tab") {
            text += QLatin1Char('\t');
            xml_.skipCurrentElement();
        } else if (xml_.name() == u"line-break") {
            text += QLatin1Char('\n');
            xml_.skipCurrentElement();
        } else if (xml_.name() == u"note" || xml_.name() == u"ruby-text") {
            xml_.skipCurrentElement();
        } else {
            readParagraph(text, depth + 1); // a span, link or other run: its text counts
        }
    }

    QXmlStreamReader xml_;
    const WorkbookLimits &limits_;
    std::vector<WorkbookSheet> &sheets_;
    ParseProgress &progress_;
    int row_ = 0;
    qint64 cellsPlaced_ = 0;
};

} // namespace

bool loadOds(const QByteArray &bytes, const WorkbookLimits &limits, std::vector<WorkbookSheet> &sheets,
             QString &error, const ReadProgress &progress)
{
    try {
        orcus::zip_archive_stream_blob stream(reinterpret_cast<const uint8_t *>(bytes.constData()),
                                              size_t(bytes.size()));
        orcus::zip_archive archive(&stream);
        archive.load();
        std::vector<unsigned char> content;
        const bool found = archive.read_file_entry("content.xml", content);
        if (!found) {
            error = damagedError();
            return false;
        }
        QByteArray raw = unpackedXml(content);
        std::vector<unsigned char>().swap(content);
        if (declaresDocumentType(raw)) {
            error = damagedError(QStringLiteral("content.xml"));
            return false;
        }
        if (progress)
            progress(5);
        QBuffer xml(&raw);
        xml.open(QIODevice::ReadOnly);
        ParseProgress parsed(progress, raw.size(), 5, 95);
        ContentReader(xml, limits, sheets, parsed).read();
        return true;
    } catch (const OdsError &e) {
        error = e.text;
    } catch (const std::bad_alloc &) {
        error = outOfMemoryError();
    } catch (const std::exception &) {
        error = damagedError();
    }
    sheets.clear();
    return false;
}

} // namespace platform::detail

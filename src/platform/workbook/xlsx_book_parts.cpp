/*
 * Turns the workbook, styles and shared string parts into plain tables and works out the
 * percentages reported while parts are parsed. The three readers share readChildren, which checks
 * the root and stops at the start of each child; the handler must consume that child to its end.
 * Entries keep document order, because cells refer to formats and strings by position. Malformed
 * XML leaves as an exception, so no half-filled table is returned.
 */
#include "platform/workbook/xlsx_book_parts.h"

#include "platform/workbook/date_formats.h"
#include "platform/workbook/xlsx_package.h"
#include "platform/workbook/xlsx_xml.h"

#include <QHash>

namespace platform::detail {

namespace {

bool isTrue(QStringView value) { return value == u"1" || value == u"true"; }

// Calls `onChild` at the start of every child element of the document's root element
// named `rootName`, then `xml` stands at the child's start and `onChild` must read it
// to its end; other children are skipped. Throws XlsxDamaged for malformed XML or
// another root.
template <typename OnChild>
void readChildren(QXmlStreamReader &xml, QStringView rootName, OnChild onChild)
{
    if (!xml.readNextStartElement() || !isSpreadsheetElement(xml, rootName)) {
        throwIfMalformed(xml);
        throw XlsxDamaged{};
    }
    while (xml.readNextStartElement())
        onChild();
    // readNextStartElement() returns false at the root's end and on an XML error alike; this check
    // tells a finished part from one that broke off.
    throwIfMalformed(xml);
}

} // namespace

XlsxWorkbook readWorkbookPart(const QByteArray &bytes)
{
    XlsxWorkbook book;
    QXmlStreamReader xml(bytes);
    readChildren(xml, u"workbook", [&] {
        if (isSpreadsheetElement(xml, u"workbookPr")) {
            book.system1904 = isTrue(xml.attributes().value(QLatin1String("date1904")));
            xml.skipCurrentElement();
        } else if (isSpreadsheetElement(xml, u"sheets")) {
            while (xml.readNextStartElement()) {
                if (isSpreadsheetElement(xml, u"sheet")) {
                    const QXmlStreamAttributes a = xml.attributes();
                    book.sheets.push_back({a.value(QLatin1String("name")).toString(), relationshipAttribute(a, u"id").toString()});
                }
                xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    });
    return book;
}

std::vector<bool> readDateFormats(const QByteArray &bytes)
{
    QHash<int, QString> codes; // the workbook's own number formats by their identifier
    std::vector<int> formatOfCellFormat;
    QXmlStreamReader xml(bytes);
    readChildren(xml, u"styleSheet", [&] {
        if (isSpreadsheetElement(xml, u"numFmts")) {
            while (xml.readNextStartElement()) {
                if (isSpreadsheetElement(xml, u"numFmt")) {
                    const QXmlStreamAttributes a = xml.attributes();
                    codes.insert(a.value(QLatin1String("numFmtId")).trimmed().toInt(), a.value(QLatin1String("formatCode")).toString());
                }
                xml.skipCurrentElement();
            }
        } else if (isSpreadsheetElement(xml, u"cellXfs")) {
            // Only the xf elements under cellXfs count, since a cell's "s" is a position in that
            // list; cellStyleXfs holds xf elements too and is skipped.
            while (xml.readNextStartElement()) {
                if (isSpreadsheetElement(xml, u"xf"))
                    formatOfCellFormat.push_back(xml.attributes().value(QLatin1String("numFmtId")).trimmed().toInt());
                xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    });
    // Decided only after the whole part is read, so the order of numFmts and cellXfs does not
    // matter. With an own format 164 and cell formats 0 and 164, the first is judged by its
    // number, the second by its code.
    std::vector<bool> dates;
    dates.reserve(formatOfCellFormat.size());
    for (const int id : formatOfCellFormat) {
        // A format of the workbook's own carries its code; a built-in one only its number.
        const auto code = codes.constFind(id);
        dates.push_back(code != codes.cend() && !code->isEmpty() ? isDateFormatCode(code->toStdString())
                                                                : isBuiltinDateFormat(id));
    }
    return dates;
}

std::vector<QString> readSharedStrings(const QByteArray &bytes, XmlProgress &progress)
{
    std::vector<QString> strings;
    QXmlStreamReader xml(bytes);
    readChildren(xml, u"sst", [&] {
        if (isSpreadsheetElement(xml, u"si")) {
            // Each si adds one entry, even an empty one, or the indexes in later cells would
            // shift.
            strings.push_back(readStringItem(xml));
            if (strings.size() % 1024 == 0)
                progress.at(xml);
        } else {
            xml.skipCurrentElement();
        }
    });
    // Must follow the last at() for this part, which adds its offset to the bytes of the parts
    // before it.
    progress.partDone(bytes.size());
    return strings;
}

// A total of at least 1 keeps tell() from dividing by zero. `report` is held by reference and must
// outlive this object.
XmlProgress::XmlProgress(const ReadProgress &report, qint64 totalBytes, int from, int to)
    : report_(report), total_(qMax<qint64>(totalBytes, 1)), from_(from), to_(to)
{
}

void XmlProgress::at(const QXmlStreamReader &xml)
{
    tell(before_ + xml.characterOffset());
}

void XmlProgress::partDone(qint64 bytes)
{
    before_ += bytes;
    tell(before_);
}

void XmlProgress::tell(qint64 done)
{
    // From 5 to 99 with 50 of 200 bytes done gives 5 + 94 * 50 / 200 = 28, rounded down; qMin
    // keeps the figure from passing `to_`.
    const int percent = from_ + int((to_ - from_) * qMin(done, total_) / total_);
    if (report_ && percent > told_) {
        told_ = percent;
        report_(percent);
    }
}

} // namespace platform::detail

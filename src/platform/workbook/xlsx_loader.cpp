// .xlsx read part by part as XML: the package's relationships lead from the workbook to
// its sheets, string table and styles, and every part is parsed by a namespace-aware
// reader, the sheets as they stream by.
#include "platform/workbook/sheet_loaders.h"
#include "platform/workbook/xlsx_book_parts.h"
#include "platform/workbook/xlsx_package.h"
#include "platform/workbook/xlsx_sheet_reader.h"

namespace platform::detail {

namespace {

const QString kSharedStringsType =
    QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml");
const QString kStylesType = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml");

// The part the workbook's relationships name for `kind`, else the part of that
// content type.
QString workbookPart(const XlsxPackage &package, const QString &workbook, QStringView kind, const QString &contentType)
{
    const QString related = package.related(workbook, kind);
    return related.isEmpty() ? package.partOfContentType(contentType) : related;
}

// Each sheet's name and its part, or an empty part for a sheet of no cells (a chart
// sheet).
struct SheetPart {
    QString name;
    QString part;
};

std::vector<SheetPart> sheetParts(const XlsxPackage &package, const QString &workbook, const XlsxWorkbook &book)
{
    const std::vector<XlsxRelationship> relationships = package.relationships(workbook);
    std::vector<SheetPart> parts;
    for (const XlsxSheetEntry &entry : book.sheets) {
        const auto r = std::find_if(relationships.begin(), relationships.end(),
                                    [&](const XlsxRelationship &r) { return r.id == entry.relationshipId; });
        if (r == relationships.end() || r->external)
            throw XlsxDamaged{};
        const bool worksheet = r->type.endsWith(QStringLiteral("/worksheet"));
        if (worksheet && package.find(r->target).isEmpty())
            throw XlsxDamaged{};
        parts.push_back({entry.name, worksheet ? r->target : QString()});
    }
    return parts;
}

// Runs `read` on a part: damage found inside it without a part named is named as that part's.
template <typename Read>
auto inPart(const QString &part, Read read) -> decltype(read())
{
    try {
        return read();
    } catch (XlsxDamaged &damaged) {
        if (damaged.part.isEmpty())
            damaged.part = part;
        throw;
    }
}

void readBook(const QByteArray &bytes, const WorkbookLimits &limits, std::vector<WorkbookSheet> &sheets,
              const ReadProgress &progress)
{
    const XlsxPackage package(bytes);
    if (progress)
        progress(2);
    QString workbook = package.related({}, u"officeDocument");
    if (workbook.isEmpty())
        workbook = package.find(QStringLiteral("xl/workbook.xml"));
    const XlsxWorkbook book = inPart(workbook, [&] { return readWorkbookPart(package.read(workbook)); });
    if (qsizetype(book.sheets.size()) > limits.maxSheets)
        throw XlsxLimit{tooManySheetsError(limits.maxSheets)};
    const std::vector<SheetPart> parts = inPart(workbook, [&] { return sheetParts(package, workbook, book); });
    const QString strings = workbookPart(package, workbook, u"sharedStrings", kSharedStringsType);
    const QString styles = workbookPart(package, workbook, u"styles", kStylesType);

    qint64 total = strings.isEmpty() ? 0 : package.size(strings);
    for (const SheetPart &p : parts)
        total += p.part.isEmpty() ? 0 : package.size(p.part);
    XmlProgress told(progress, total, 5, 99);
    const std::vector<bool> dates = styles.isEmpty()
        ? std::vector<bool>()
        : inPart(styles, [&] { return readDateFormats(package.read(styles)); });
    const std::vector<QString> sharedStrings = strings.isEmpty()
        ? std::vector<QString>()
        : inPart(strings, [&] { return readSharedStrings(package.read(strings), told); });
    const XlsxCellContext context{sharedStrings, dates, book.system1904, limits};
    for (const SheetPart &p : parts) {
        sheets.emplace_back(p.name);
        if (!p.part.isEmpty())
            inPart(p.part, [&] { readWorksheet(package.read(p.part), context, sheets.back(), told); });
    }
}

} // namespace

bool loadXlsx(const QByteArray &bytes, const WorkbookLimits &limits, std::vector<WorkbookSheet> &sheets,
              QString &error, const ReadProgress &progress)
{
    try {
        readBook(bytes, limits, sheets, progress);
        return true;
    } catch (const XlsxLimit &e) {
        error = e.text;
    } catch (const XlsxDamaged &damaged) {
        error = damagedError(damaged.part);
    } catch (const std::bad_alloc &) {
        error = outOfMemoryError();
    } catch (const std::exception &) {
        error = damagedError();
    }
    sheets.clear();
    return false;
}

} // namespace platform::detail

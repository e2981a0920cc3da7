#include "xlsx_package.h"

#include "platform/workbook/zip_store.h"

#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <QDir>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::detail {

namespace {

// "/xl/worksheets/sheet1.xml" seen from the relations of a part in "xl/" becomes
// "worksheets/sheet1.xml"; from elsewhere it climbs up with "../".
QString relativeTarget(const QString &absolute, const QString &sourceDir)
{
    const QString path = absolute.mid(1);
    if (path.startsWith(sourceDir))
        return path.mid(sourceDir.size());
    return QStringLiteral("../").repeated(sourceDir.count(QLatin1Char('/'))) + path;
}

QByteArray patchRelations(const QByteArray &xml, const QString &entryName, bool &changed)
{
    // "xl/_rels/workbook.xml.rels" describes a part in "xl/".
    QString sourceDir = entryName.left(entryName.lastIndexOf(QStringLiteral("_rels/")));
    QString text = QString::fromUtf8(xml);
    static const QRegularExpression target(QStringLiteral("Target=\"(/[^\"]*)\""));
    QString result;
    qsizetype last = 0;
    for (auto it = target.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        result += text.mid(last, m.capturedStart(1) - last) + relativeTarget(m.captured(1), sourceDir);
        last = m.capturedEnd(1);
        changed = true;
    }
    result += text.mid(last);
    return result.toUtf8();
}

using Part = ZipPart;

Part *findPart(std::vector<Part> &parts, const char *name)
{
    for (Part &p : parts)
        if (p.name == name)
            return &p;
    return nullptr;
}

// The number of items in a shared string table. Read only when items are added to it,
// and in one pass: a table may hold a hundred thousand items.
qsizetype sharedStringCount(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    qsizetype count = 0;
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"si")
            ++count;
    return count;
}

// Appends items to a shared string table, dropping the counts in its start tag, which
// would no longer hold.
QByteArray appendSharedStrings(const QByteArray &table, const QString &added)
{
    QString text = QString::fromUtf8(table);
    const qsizetype tagStart = text.indexOf(QStringLiteral("<sst"));
    const qsizetype tagEnd = tagStart < 0 ? -1 : text.indexOf(QLatin1Char('>'), tagStart);
    if (tagEnd < 0)
        return table; // not a table liborcus reads either
    static const QRegularExpression counts(QStringLiteral("\\s(count|uniqueCount)=\"\\d*\""));
    QString tag = text.mid(tagStart, tagEnd + 1 - tagStart);
    tag.remove(counts);
    const qsizetype end = text.lastIndexOf(QStringLiteral("</sst>"));
    if (tag.endsWith(QStringLiteral("/>"))) // an empty <sst .../>
        tag = tag.chopped(2) + QLatin1Char('>') + added + QStringLiteral("</sst>");
    else if (end > tagEnd)
        text.insert(end, added);
    else
        return table;
    text.replace(tagStart, tagEnd + 1 - tagStart, tag);
    return text.toUtf8();
}

// Inline strings become shared strings (an inline string holds what a shared string
// item holds), since liborcus reads only the latter. False when there were none.
bool moveInlineStringsToSharedStrings(std::vector<Part> &parts)
{
    static const QRegularExpression inlineCell(QStringLiteral(
        "<c\\b([^>]*?)\\bt=\"inlineStr\"([^>]*)>\\s*<is>(.*?)</is>\\s*</c>"),
        QRegularExpression::DotMatchesEverythingOption);
    Part *shared = findPart(parts, "xl/sharedStrings.xml");
    qsizetype count = -1; // counted once a sheet holds inline strings
    QString added;
    for (Part &p : parts) {
        if (!p.name.startsWith("xl/worksheets/") || !p.data.contains("inlineStr"))
            continue;
        if (count < 0)
            count = shared ? sharedStringCount(shared->data) : 0;
        const QString xml = QString::fromUtf8(p.data);
        QString result;
        qsizetype last = 0;
        for (auto it = inlineCell.globalMatch(xml); it.hasNext();) {
            const auto m = it.next();
            result += xml.mid(last, m.capturedStart() - last);
            result += QStringLiteral("<c%1t=\"s\"%2><v>%3</v></c>").arg(m.captured(1), m.captured(2)).arg(count++);
            added += QStringLiteral("<si>") + m.captured(3) + QStringLiteral("</si>");
            last = m.capturedEnd();
        }
        result += xml.mid(last);
        p.data = result.toUtf8();
    }
    if (added.isEmpty())
        return false;
    if (shared) {
        shared->data = appendSharedStrings(shared->data, added);
        return true;
    }
    parts.push_back({"xl/sharedStrings.xml",
                     (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<sst xmlns="
                                     "\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">")
                      + added + QStringLiteral("</sst>"))
                         .toUtf8()});
    if (Part *rels = findPart(parts, "xl/_rels/workbook.xml.rels"))
        rels->data.replace("</Relationships>",
                           "<Relationship Id=\"rIdLanxuSharedStrings\" Type=\"http://schemas.openxmlformats.org/"
                           "officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>"
                           "</Relationships>");
    if (Part *types = findPart(parts, "[Content_Types].xml"))
        types->data.replace("</Types>",
                            "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/"
                            "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/></Types>");
    return true;
}

// Replaces the matches of `cells` in every sheet that holds cells of the type `typeMark`
// (such as t="b"). False when nothing changed.
bool rewriteSheetCells(std::vector<Part> &parts, const QByteArray &typeMark, const QRegularExpression &cells,
                       const QString &replacement)
{
    bool changed = false;
    for (Part &p : parts) {
        if (!p.name.startsWith("xl/worksheets/") || !p.data.contains(typeMark))
            continue;
        QString xml = QString::fromUtf8(p.data);
        const qsizetype before = xml.size();
        xml.replace(cells, replacement);
        if (xml.size() != before) {
            p.data = xml.toUtf8();
            changed = true;
        }
    }
    return changed;
}

// liborcus 0.17 keeps no boolean result of a formula, so such a cell would read as
// empty; since formulas are never recalculated, the cell keeps only its result and
// reads as the boolean it shows. False when there were none.
bool keepBooleanFormulaResults(std::vector<Part> &parts)
{
    static const QRegularExpression booleanFormula(QStringLiteral(
        "(<c\\b[^>]*?\\bt=\"b\"[^>]*>)\\s*<f\\b[^>]*?(?:/>|>.*?</f>)"),
        QRegularExpression::DotMatchesEverythingOption);
    return rewriteSheetCells(parts, "t=\"b\"", booleanFormula, QStringLiteral("\\1"));
}

// See kErrorResultMark: a formula cell of type "e" becomes one of type "str" whose
// text is the mark and the error's name. False when there were none.
bool keepErrorFormulaResults(std::vector<Part> &parts)
{
    static const QRegularExpression errorFormula(QStringLiteral(
        "(<c\\b[^>]*?\\bt=\")e(\"[^>]*>\\s*<f\\b(?:[^>]*/>|[^>]*>[^<]*</f>)\\s*<v>)([^<]*</v>)"));
    return rewriteSheetCells(parts, "t=\"e\"", errorFormula,
                             QStringLiteral("\\1str\\2") + QChar(kErrorResultMark) + QStringLiteral("\\3"));
}

// See kErrorResultMark: an error typed as a value (a cell of type "e" without a
// formula, as a spreadsheet program stores a typed or pasted #N/A) becomes an inline
// string of the mark and the error's name, which then moves to the shared strings.
// Runs before the inline strings move. False when there were none.
bool keepErrorValues(std::vector<Part> &parts)
{
    static const QRegularExpression errorValue(QStringLiteral(
        "(<c\\b[^>]*?\\bt=\")e(\"[^>]*>)\\s*<v>([^<]*)</v>\\s*</c>"));
    return rewriteSheetCells(parts, "t=\"e\"", errorValue,
                             QStringLiteral("\\1inlineStr\\2<is><t>") + QChar(kErrorResultMark)
                                 + QStringLiteral("\\3</t></is></c>"));
}

// liborcus 0.17's XML parser reads past the end of a part that breaks off inside a
// tag, and may then fail an assertion, depending on the bytes that happen to follow
// it in memory. A part that is not well-formed XML is refused before liborcus sees it.
bool wellFormed(QByteArray xml)
{
    // The zip reader ends what it unpacks with a NUL for the parser's sake.
    while (xml.endsWith('\0'))
        xml.chop(1);
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

// liborcus 0.17 asserts (and so ends the program) on column ranges outside the
// sheet; a sheet with a column range that is missing, unreadable or outside the
// sheet is refused before liborcus reads it.
bool columnRangesInSheet(const QByteArray &sheetXml)
{
    static const QRegularExpression col(QStringLiteral("<(\\w+:)?col(?![s\\w])[^>]*>"));
    static const QRegularExpression bound(QStringLiteral("\\b(min|max)=\"([^\"]*)\""));
    const QString xml = QString::fromUtf8(sheetXml);
    for (auto it = col.globalMatch(xml); it.hasNext();) {
        const QString element = it.next().captured();
        long long min = 0, max = 0;
        for (auto b = bound.globalMatch(element); b.hasNext();) {
            const auto m = b.next();
            bool ok = false;
            const long long v = m.captured(2).trimmed().toLongLong(&ok);
            if (!ok)
                return false;
            (m.captured(1) == QLatin1String("min") ? min : max) = v;
        }
        if (min < 1 || max < min || max > 16384)
            return false;
    }
    return true;
}

// The sheets and the shared strings are where cell text comes from; whatever their
// names, they are XML that must be well-formed (see kErrorResultMark).
void checkCellParts(const std::vector<Part> &parts)
{
    const Part *rels = nullptr;
    for (const Part &p : parts)
        if (p.name == "xl/_rels/workbook.xml.rels")
            rels = &p;
    if (!rels)
        return;
    QXmlStreamReader reader(rels->data);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != u"Relationship")
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        const QStringView type = attributes.value(QLatin1String("Type"));
        if (!type.endsWith(u"/worksheet") && !type.endsWith(u"/sharedStrings"))
            continue;
        const QByteArray target =
            QDir::cleanPath(QStringLiteral("xl/") + attributes.value(QLatin1String("Target")).toString()).toUtf8();
        for (const Part &p : parts)
            if (p.name == target && !p.name.endsWith(".xml") && !wellFormed(p.data))
                throw std::runtime_error("part is not well-formed XML");
    }
}

} // namespace

XlsxPackageFacts inspectXlsxPackage(const QByteArray &xlsx)
{
    XlsxPackageFacts facts;
    orcus::zip_archive_stream_blob stream(reinterpret_cast<const uint8_t *>(xlsx.constData()), size_t(xlsx.size()));
    orcus::zip_archive archive(&stream);
    archive.load();

    std::vector<Part> parts;
    bool changed = false;
    std::vector<unsigned char> buffer;
    for (size_t i = 0, n = archive.get_file_entry_count(); i < n; ++i) {
        const std::string_view name = archive.get_file_entry_name(i);
        if (!archive.read_file_entry(name, buffer))
            throw std::runtime_error("unreadable part");
        Part part{QByteArray(name.data(), qsizetype(name.size())),
                  QByteArray(reinterpret_cast<const char *>(buffer.data()), qsizetype(buffer.size()))};
        if ((part.name.endsWith(".xml") || part.name.endsWith(".rels")) && !wellFormed(part.data))
            throw std::runtime_error("part is not well-formed XML");
        if (part.name.endsWith(".rels"))
            part.data = patchRelations(part.data, QString::fromUtf8(part.name), changed);
        if (part.name.startsWith("xl/worksheets/") && part.data.contains("col") && !columnRangesInSheet(part.data))
            throw std::runtime_error("column range outside the sheet");
        if (part.name == "xl/workbook.xml") {
            static const QRegularExpression date1904(QStringLiteral("<(\\w+:)?workbookPr\\b[^>]*\\bdate1904=\"(1|true)\""));
            facts.system1904 = date1904.match(QString::fromUtf8(part.data)).hasMatch();
        }
        parts.push_back(std::move(part));
    }
    checkCellParts(parts);
    if (keepErrorValues(parts))
        changed = true;
    if (moveInlineStringsToSharedStrings(parts))
        changed = true;
    if (keepBooleanFormulaResults(parts))
        changed = true;
    if (keepErrorFormulaResults(parts))
        changed = true;
    if (!changed)
        return facts;

    facts.repacked = storedZip(parts);
    return facts;
}

} // namespace platform::detail

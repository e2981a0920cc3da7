/*
 * Assembles an .xlsx package in memory from the XML fragments held in a CraftedXlsx. package()
 * writes the sheets, string table, styles and workbook as separate parts, and collects their
 * content types and relationships on the way. Those two lists tie the parts together, so a part's
 * name, its relationship and its content type must agree. oneRowBook() is the short way to a book
 * with a single row.
 */
#include "support/crafted_xlsx.h"

#include "platform/workbook/zip_store.h"

namespace testsupport {

namespace {

const QString kMainNs = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
const QString kOfficeRelNs = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString kXmlHead = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");

// HTML escaping also serves for XML here: it replaces the angle brackets, the ampersand and the
// double quote, which would end an attribute.
QString escaped(const QString &text) { return text.toHtmlEscaped(); }

struct Relationship {
    QString type, target;
};

// The ids follow the position in the list, rId1 for the first entry, so whoever refers to an id
// depends on the order in which entries were added.
QString relationships(const std::vector<Relationship> &list)
{
    QString xml = kXmlHead + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (size_t i = 0; i < list.size(); ++i)
        xml += QStringLiteral("<Relationship Id=\"rId%1\" Type=\"%2/%3\" Target=\"%4\"/>")
                   .arg(i + 1)
                   .arg(kOfficeRelNs, list[i].type, escaped(list[i].target));
    return xml + "</Relationships>";
}

} // namespace

QByteArray CraftedXlsx::package() const
{
    const QString ns = prefix.isEmpty() ? QStringLiteral("xmlns=\"%1\"").arg(kMainNs)
                                        : QStringLiteral("xmlns:%1=\"%2\"").arg(prefix, kMainNs);
    // The start tag is left open so that the caller can add attributes, as the workbook does with
    // xmlns:r, before closing it with '>'.
    const auto open = [&](const QString &root) { return kXmlHead + '<' + tag(root) + ' ' + ns; };
    // Targets relative to the workbook's folder, such as "xl/".
    const QString folder = workbookPart.left(workbookPart.lastIndexOf('/') + 1);
    const auto target = [&](const QString &part) {
        if (absoluteTargets)
            return '/' + part;
        // With the workbook at "xl/workbook.xml", "xl/styles.xml" becomes "styles.xml". With it at
        // "book/main.xml", the folder has one slash and the result is "../xl/styles.xml".
        return part.startsWith(folder) ? part.mid(folder.size()) : QString("../").repeated(folder.count('/')) + part;
    };

    std::vector<platform::ZipPart> parts;
    QString types = kXmlHead + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                                "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                                "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                                "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
        + QStringLiteral("<Override PartName=\"/%1\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>").arg(workbookPart);
    std::vector<Relationship> bookRelations;
    QString sheetList;
    // Sheet i is given r:id rId(i+1), which is right only because the sheets are the first entries
    // in bookRelations. Styles and strings must be added after this loop: with two sheets, styles
    // get rId3.
    for (size_t i = 0; i < sheets.size(); ++i) {
        const QString part = sheetFolder + QStringLiteral("sheet%1.xml").arg(i + 1);
        bookRelations.push_back({"worksheet", target(part)});
        sheetList += QStringLiteral("<%1 name=\"%2\" sheetId=\"%3\" r:id=\"rId%3\"/>")
                         .arg(tag("sheet"), escaped(sheets[i].name))
                         .arg(i + 1);
        types += QStringLiteral("<Override PartName=\"/%1\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>").arg(part);
        QString xml = open("worksheet") + '>' + '<' + tag("sheetData") + '>' + sheets[i].rows + "</" + tag("sheetData")
            + '>' + sheets[i].after + "</" + tag("worksheet") + '>';
        // A document type has to stand between the XML declaration and the root element, hence the
        // insertion right after the head.
        xml.insert(kXmlHead.size(), sheetDoctype);
        QByteArray bytes = xml.toUtf8();
        // The declared encoding is changed along with the bytes, since a UTF-8 declaration in a
        // UTF-16 part would contradict them. Each UTF-16 unit takes two bytes, behind the
        // byte-order mark.
        if (utf16Sheets) {
            xml.replace("encoding=\"UTF-8\"", "encoding=\"UTF-16\"");
            bytes = QByteArray("\xff\xfe", 2)
                + QByteArray(reinterpret_cast<const char *>(xml.utf16()), xml.size() * 2); // little-endian here
        }
        parts.push_back({part.toUtf8(), bytes});
    }
    bookRelations.push_back({"styles", target("xl/styles.xml")});
    // Without a string table, its relationship, content type and part are all left out together.
    if (!stringsPart.isEmpty()) {
        bookRelations.push_back({"sharedStrings", target(stringsPart)});
        types += QStringLiteral("<Override PartName=\"/%1\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>").arg(stringsPart);
        QString sst = open("sst") + '>';
        // Items go in as ready XML, unescaped. A cell refers to one by its position from 0, so the
        // order must be kept.
        for (const QString &item : strings)
            sst += '<' + tag("si") + '>' + item + "</" + tag("si") + '>';
        parts.push_back({stringsPart.toUtf8(), (sst + "</" + tag("sst") + '>').toUtf8()});
    }
    QString styles = open("styleSheet") + '>';
    if (!numberFormats.isEmpty())
        styles += '<' + tag("numFmts") + '>' + numberFormats + "</" + tag("numFmts") + '>';
    styles += '<' + tag("cellXfs") + '>';
    // A cell's s attribute is a position in this list: with {"0", "20"}, s="1" selects number
    // format 20.
    for (const QString &id : cellFormats)
        styles += QStringLiteral("<%1 numFmtId=\"%2\" applyNumberFormat=\"1\"/>").arg(tag("xf"), id);
    styles += "</" + tag("cellXfs") + "></" + tag("styleSheet") + '>';
    parts.push_back({"xl/styles.xml", styles.toUtf8()});
    parts.push_back({workbookPart.toUtf8(),
                     (open("workbook") + " xmlns:r=\"" + kOfficeRelNs + "\"><" + tag("workbookPr")
                      + (date1904 ? " date1904=\"1\"" : "") + "/><" + tag("sheets") + '>' + sheetList + "</"
                      + tag("sheets") + "></" + tag("workbook") + '>')
                         .toUtf8()});
    const QString workbookName = workbookPart.mid(folder.size());
    // The format looks for a part's relationships in a _rels folder beside it: "xl/workbook.xml"
    // has "xl/_rels/workbook.xml.rels".
    parts.push_back({(folder + "_rels/" + workbookName + ".rels").toUtf8(), relationships(bookRelations).toUtf8()});
    // These targets start from the package root, so the workbook's full part name is already the
    // relative form and target() is not used.
    parts.push_back({"_rels/.rels", relationships({{"officeDocument", absoluteTargets ? '/' + workbookPart : workbookPart}}).toUtf8()});
    // The content types go in front of the other parts but can only be finished here, after every
    // part has added its entry.
    parts.insert(parts.begin(), {"[Content_Types].xml", (types + "</Types>").toUtf8()});
    return platform::storedZip(parts);
}

QByteArray oneRowBook(const QString &cells, const QStringList &strings)
{
    CraftedXlsx book;
    book.strings = strings;
    book.sheets = {{"表", "<row r=\"1\">" + cells + "</row>", {}}};
    return book.package();
}

} // namespace testsupport

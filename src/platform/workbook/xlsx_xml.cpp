/*
 * Gives the part readers their common XML tools: matching elements by namespace and local name,
 * turning string items into plain text, and preparing or checking raw bytes. No state is kept
 * here; position and errors live in the caller's QXmlStreamReader. readStringItem moves that
 * reader forward and passes each text through decodeEscapes, while the element tests only look at
 * where it stands. Since reading loops end quietly on broken XML, callers finish with
 * throwIfMalformed.
 */
#include "platform/workbook/xlsx_xml.h"

#include "platform/workbook/xlsx_package.h"

namespace platform::detail {

namespace {

constexpr QStringView kSpreadsheetNs = u"http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr QStringView kStrictSpreadsheetNs = u"http://purl.oclc.org/ooxml/spreadsheetml/main";
constexpr QStringView kRelationshipsNs = u"http://schemas.openxmlformats.org/package/2006/relationships";
constexpr QStringView kContentTypesNs = u"http://schemas.openxmlformats.org/package/2006/content-types";
constexpr QStringView kOfficeRelationshipsNs = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr QStringView kStrictOfficeRelationshipsNs = u"http://purl.oclc.org/ooxml/officeDocument/relationships";

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The character of "_xHHHH_" at `at`, or -1 when no escape starts there.
int escapeAt(QStringView text, qsizetype at)
{
    // The length test comes first so that the lookups up to at + 6 stay inside the text. It also
    // makes at == text.size() a valid call, which decodeEscapes relies on after a high surrogate.
    if (at + 7 > text.size() || text[at] != u'_' || text[at + 1] != u'x' || text[at + 6] != u'_')
        return -1;
    int code = 0;
    for (qsizetype i = at + 2; i < at + 6; ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0)
            return -1;
        // Four digits give at most 0xFFFF, so the result fits a char16_t; "000D" becomes 13.
        code = code * 16 + digit;
    }
    return code;
}

} // namespace

bool isSpreadsheetElement(const QXmlStreamReader &xml, QStringView name)
{
    if (xml.name() != name)
        return false;
    const QStringView ns = xml.namespaceUri();
    return ns == kSpreadsheetNs || ns == kStrictSpreadsheetNs;
}

bool isPackageElement(const QXmlStreamReader &xml, QStringView name)
{
    if (xml.name() != name)
        return false;
    const QStringView ns = xml.namespaceUri();
    return ns == kRelationshipsNs || ns == kContentTypesNs;
}

QStringView relationshipAttribute(const QXmlStreamAttributes &attributes, QStringView name)
{
    // The result is a view, valid only as long as the attributes' own text; a null view means no
    // such attribute.
    for (const QXmlStreamAttribute &a : attributes)
        if (a.name() == name
            && (a.namespaceUri() == kOfficeRelationshipsNs || a.namespaceUri() == kStrictOfficeRelationshipsNs))
            return a.value();
    return {};
}

QString decodeEscapes(QStringView text)
{
    if (!text.contains(u"_x"))
        return text.toString();
    QString out;
    out.reserve(text.size());
    // A decoded character is never scanned again. In "_x005F_x000D_" the first escape yields "_"
    // and moves i to 7, where "x000D_" has no leading underscore and is copied as it stands.
    for (qsizetype i = 0; i < text.size();) {
        const int code = escapeAt(text, i);
        if (code < 0) {
            out += text[i++];
            continue;
        }
        i += 7;
        const QChar c{char16_t(code)};
        // i already stands past the first escape, so the low half must be the very next one:
        // "_xD83D__xDE00_" gives the pair for U+1F600. A low half that is not escaped does not
        // count.
        if (c.isHighSurrogate()) {
            const int low = escapeAt(text, i);
            if (low < 0 || !QChar(char16_t(low)).isLowSurrogate())
                throw XlsxDamaged{};
            out += c;
            out += QChar(char16_t(low));
            i += 7;
        } else if (c.isLowSurrogate()) {
            throw XlsxDamaged{};
        } else {
            out += c;
        }
    }
    return out;
}

QString readStringItem(QXmlStreamReader &xml)
{
    QString text;
    while (xml.readNextStartElement()) {
        if (isSpreadsheetElement(xml, u"t")) {
            // Each <t> is decoded on its own, so an escape cannot begin in one run and end in the
            // next.
            text += decodeEscapes(xml.readElementText(QXmlStreamReader::SkipChildElements));
        } else if (isSpreadsheetElement(xml, u"r")) {
            // Ends at the run's end element, which lets the outer loop go on with the item's next
            // child.
            while (xml.readNextStartElement()) {
                if (isSpreadsheetElement(xml, u"t"))
                    text += decodeEscapes(xml.readElementText(QXmlStreamReader::SkipChildElements));
                else
                    xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement(); // phonetic runs and their properties are no part of the text
        }
    }
    return text;
}

void throwIfMalformed(const QXmlStreamReader &xml)
{
    if (xml.hasError())
        throw XlsxDamaged{};
}

QByteArray unpackedXml(std::vector<unsigned char> &buffer)
{
    const bool utf16 = buffer.size() >= 2
        && ((buffer[0] == 0xFF && buffer[1] == 0xFE) || (buffer[0] == 0xFE && buffer[1] == 0xFF));
    if (utf16) {
        // The two bytes FF FE, then 41 00 for "A" and one added NUL make 5 bytes; dropping one
        // leaves 4. Stripping all zeros would cut the "A" in half.
        if (buffer.size() % 2 == 1 && buffer.back() == 0)
            buffer.pop_back();
    } else {
        while (!buffer.empty() && buffer.back() == 0)
            buffer.pop_back();
    }
    // Copies the bytes, so the result does not depend on the buffer, which has itself been
    // shortened.
    return QByteArray(reinterpret_cast<const char *>(buffer.data()), qsizetype(buffer.size()));
}

bool declaresDocumentType(const QByteArray &bytes)
{
    // A document type stands before the root element: the reader stops there.
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD: return true;
        case QXmlStreamReader::StartElement:
        // Malformed XML answers false here; it is left to the actual parse to report it.
        case QXmlStreamReader::Invalid: return false;
        default: break;
        }
    }
    return false;
}

} // namespace platform::detail

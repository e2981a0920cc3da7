// What an .xlsx may hide that a loose reader would read as something else: a document
// type and the entities it declares, a value that does not fit its cell's type, half
// of a surrogate pair, a zip whose end record disagrees with its directory. Each is
// refused as damaged, naming the part where it lies; a part in UTF-16 and sizes given
// in zip64 records are read.
#include "platform/workbook/sheet_loaders.h"
#include "platform/workbook/workbook_reader.h"
#include "support/crafted_xlsx.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;
using testsupport::CraftedXlsx;
using testsupport::oneRowBook;

namespace {

const QString kSheetPart = QStringLiteral("xl/worksheets/sheet1.xml");

CraftedXlsx inlineTextBook(const QString &text)
{
    CraftedXlsx book;
    book.sheets = {{"表", "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + text + "</t></is></c></row>", {}}};
    return book;
}

// The package with its end record counting `entries` entries, whatever stands.
QByteArray withEntryCount(QByteArray zip, int entries)
{
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    const char count[2] = {char(entries & 0xff), char(entries >> 8)};
    zip.replace(end + 8, 2, QByteArray(count, 2));
    zip.replace(end + 10, 2, QByteArray(count, 2));
    return zip;
}

// A book whose local headers mark their sizes and give them in zip64 records, as
// Python's zipfile writes it with force_zip64 (the fixtures' make_fixtures.py).
QByteArray zip64Book()
{
    QFile file(QStringLiteral(WORKBOOK_FIXTURES "/zip64_local_headers.xlsx"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The zip64 record of the first local header: its id, then its packed size.
qsizetype firstZip64Record(const QByteArray &zip) { return 30 + (uchar(zip[26]) | uchar(zip[27]) << 8); }

QByteArray withBytes(QByteArray zip, qsizetype at, const QByteArray &bytes) { return zip.replace(at, bytes.size(), bytes); }

} // namespace

TEST(XlsxStrict, SizesInZip64RecordsAreRead)
{
    const QByteArray book = zip64Book();
    ASSERT_EQ(book.mid(18, 8), QByteArray(8, '\xff')) << "the fixture's first local header marks its sizes";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zip64.xlsx"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(book) == book.size());
    file.close();
    WorkbookReader reader; // through the child program, as the import reads a file
    ASSERT_TRUE(reader.open(path)) << reader.errorString().toStdString();
    ASSERT_EQ(reader.sheetCount(), 1);
    EXPECT_EQ(reader.sheetAt(0)->name(), QStringLiteral("教师课程"));
    EXPECT_EQ(reader.sheetAt(0)->cell(3, 5), CellValue::fromText(QStringLiteral("李四")));
    EXPECT_EQ(reader.sheetAt(0)->cell(3, 1).number, 2);
}

TEST(XlsxStrict, DamageIsRefusedNamingItsPart)
{
    CraftedXlsx doctype = inlineTextBook("甲&e;乙");
    doctype.sheetDoctype = "<!DOCTYPE worksheet [<!ENTITY e SYSTEM \"file:///etc/hostname\">]>";
    CraftedXlsx plainDoctype = inlineTextBook("甲");
    plainDoctype.sheetDoctype = "<!DOCTYPE worksheet>";
    const QByteArray whole = inlineTextBook("甲").package();
    struct Case {
        const char *what;
        QByteArray book;
        QString part;
    };
    const Case cases[] = {
        {"a document type with an entity it does not resolve", doctype.package(), kSheetPart},
        {"a document type alone", plainDoctype.package(), kSheetPart},
        {"an inline text cell holding a value", oneRowBook("<c r=\"A1\" t=\"inlineStr\"><v>text</v></c>"), kSheetPart},
        {"a shared text cell with an empty value", oneRowBook("<c r=\"A1\" t=\"s\"><v/></c>", {"<t>甲</t>"}), kSheetPart},
        {"a number cell holding an inline text", oneRowBook("<c r=\"A1\"><is><t>甲</t></is></c>"), kSheetPart},
        {"a lone high surrogate escape", inlineTextBook("a_xD800_b").package(), kSheetPart},
        {"a lone low surrogate escape", inlineTextBook("_xDC00_").package(), kSheetPart},
        {"a lone surrogate in the string table", oneRowBook("<c r=\"A1\" t=\"s\"><v>0</v></c>", {"<t>_xD800_</t>"}),
         QStringLiteral("xl/sharedStrings.xml")},
        {"an end record counting fewer entries than stand", withEntryCount(whole, 2), QStringLiteral("压缩包目录")},
        {"marked sizes without their zip64 record",
         withBytes(zip64Book(), firstZip64Record(zip64Book()), QByteArray("\x99\x99", 2)), QStringLiteral("压缩包目录")},
        {"a zip64 record's packed size past the end of the file",
         withBytes(zip64Book(), firstZip64Record(zip64Book()) + 12, QByteArray("\x00\x00\x00\x01", 4)),
         QStringLiteral("压缩包目录")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WorkbookReader reader;
        EXPECT_FALSE(reader.openData(c.book));
        EXPECT_EQ(reader.errorString().toStdString(), detail::damagedError(c.part).toStdString());
        EXPECT_EQ(reader.sheetCount(), 0);
    }
}

TEST(XlsxStrict, Utf16PartsAndSurrogatePairsAreRead)
{
    CraftedXlsx utf16 = inlineTextBook("语文_x000A_数学");
    utf16.utf16Sheets = true;
    struct Case {
        const char *what;
        QByteArray book;
        QString text;
    };
    const Case cases[] = {
        {"a sheet in UTF-16LE with its byte-order mark", utf16.package(), QStringLiteral("语文\n数学")},
        {"a surrogate pair written as two escapes", inlineTextBook("_xD83D__xDE00_").package(),
         QString::fromUtf8("\xF0\x9F\x98\x80")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WorkbookReader reader;
        ASSERT_TRUE(reader.openData(c.book)) << reader.errorString().toStdString();
        EXPECT_EQ(reader.sheetAt(0)->cell(1, 1), CellValue::fromText(c.text));
    }
}

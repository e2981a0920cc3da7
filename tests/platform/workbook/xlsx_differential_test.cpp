// Hundreds of random books in every form that writers of .xlsx choose, each read by
// the reader and by an independent one, Debian's python3-openpyxl: every cell of
// every sheet must agree. openpyxl leaves the format's "_xHHHH_" escapes in the text,
// so its texts are decoded here before they are compared.
#include "platform/workbook/sheet_loaders.h"
#include "support/crafted_xlsx.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Builds one valid book from a seed. The draws come from one generator, so adding or removing a
// pick changes what follows it in the book, and with it the 300 books of the test.
class RandomBook {
public:
    explicit RandomBook(quint32 seed) : rng_(seed) {}

    // The prefix, quote and spacing are drawn first because tag() and attribute() read them while
    // the rows are written. The string table fills as a side effect of rows(), so the book is
    // complete only after the last sheet. Call it once per object: a second call would append more
    // sheets to the same book.
    testsupport::CraftedXlsx make()
    {
        static const char *const prefixes[] = {"", "x", "ss"};
        static const char *const stringParts[] = {"xl/sharedStrings.xml", "xl/strings1.xml", "xl/shared/table.xml"};
        book_.prefix = prefixes[pick(3)];
        book_.stringsPart = stringParts[pick(3)];
        book_.sheetFolder = pick(2) ? "xl/worksheets/" : "xl/sheets/";
        book_.absoluteTargets = pick(2);
        book_.date1904 = pick(4) == 0;
        quote_ = pick(2) ? '"' : '\'';
        spacedEquals_ = pick(3) == 0;
        // 1-3: dates; 0, 4, 5: numbers
        book_.cellFormats = {"0", "14", "164", "165", "2", "166"};
        // Every %1 here is replaced by the same prefixed tag name, so one arg() serves all three
        // formats.
        book_.numberFormats = QStringLiteral("<%1 numFmtId=\"164\" formatCode=\"yyyy-mm-dd\"/>"
                                             "<%1 numFmtId=\"165\" formatCode=\"yyyy-mm-dd hh:mm:ss\"/>"
                                             "<%1 numFmtId=\"166\" formatCode=\"0.00\"/>")
                                  .arg(book_.tag("numFmt"));
        static const char *const names[] = {"教师课程", "表1", "A&B", "<名单>", "Sheet 2", "科目\"顺序\""};
        const int sheets = 1 + pick(3);
        const int first = pick(6);
        // Names are taken in a run from a random start, wrapping at 6, so at most three sheets
        // never share a name: a start of 5 gives names 5, 0 and 1.
        for (int s = 0; s < sheets; ++s)
            book_.sheets.push_back({QString::fromUtf8(names[(first + s) % 6]), rows(), {}});
        return book_;
    }

private:
    // Gives 0 to n - 1, so pick(4) == 0 holds about once in four.
    int pick(int n) { return int(rng_.bounded(n)); }
    QString tag(const char *name) const { return book_.tag(QString::fromLatin1(name)); }
    QString element(const char *name, const QString &content) const
    {
        return '<' + tag(name) + '>' + content + "</" + tag(name) + '>';
    }
    QString attribute(const char *name, const QString &value) const
    {
        // The value is written without escaping; the callers pass only cell references, numbers
        // and type names, which need none. %3 stands twice so that the closing quote matches the
        // opening one.
        return QStringLiteral(" %1%2%3%4%3").arg(QLatin1String(name), spacedEquals_ ? " = " : "=", QChar(quote_), value);
    }
    // The comment holds end tags, so a reader that searches for "</c>" instead of parsing would
    // end the cell too early.
    QString maybeComment() { return pick(8) == 0 ? QStringLiteral("<!-- </c></row> -->") : QString(); }

    // Text as a <t> holds it: escaped characters, "_xHHHH_" escapes, a CDATA section.
    QString textXml()
    {
        // The pieces are XML source, already escaped. The bound in pick(17) is the length of this
        // list and must change with it.
        static const char *const pieces[] = {"高一", "语文", "张三", "a", "Z9", " ", "&amp;", "&lt;b&gt;", "\"", "'",
                                             "_x000D_", "_x000A_", "_x0009_", "_x4E2D_", "_x0041_", "0", "1.5"};
        QString text;
        // Zero to four pieces: a count of 0 gives an empty text, which must read as an empty cell
        // or string on both sides.
        const int count = pick(5);
        for (int i = 0; i < count; ++i)
            text += QString::fromUtf8(pieces[pick(17)]);
        if (pick(10) == 0)
            text += "<![CDATA[</is></c><&>]]>";
        return text;
    }

    QString t(const QString &text) { return pick(3) == 0 && !text.isEmpty() ? "<" + tag("t") + " xml:space=\"preserve\">" + text + "</" + tag("t") + ">" : element("t", text); }

    // The content of a string item: plain, rich runs, phonetic runs, or empty.
    QString stringItem()
    {
        // Values 3 to 5 fall to the default, so half of the items are plain text.
        switch (pick(6)) {
        case 0: return '<' + tag("t") + "/>";
        case 1: {
            QString runs;
            // One to three runs; the cell's text is their texts joined, with the bold mark of a
            // run left out.
            for (int i = 1 + pick(3); i > 0; --i)
                runs += element("r", (pick(2) ? element("rPr", '<' + tag("b") + "/>") : QString()) + t(textXml()));
            return runs;
        }
        case 2:
            // The phonetic run has a <t> of its own, which must not be added to the text before
            // it.
            return t(textXml()) + maybeComment() + '<' + tag("rPh") + " sb=\"0\" eb=\"1\">" + element("t", "よみ") + "</"
                + tag("rPh") + "><" + tag("phoneticPr") + " fontId=\"0\"/>";
        default: return maybeComment() + t(textXml());
        }
    }

    QString number()
    {
        static const char *const forms[] = {"123", "-7", "2.5", "1.5E3", "3e-2", "0", "1000000", "-0.125"};
        const QString v = QString::fromLatin1(forms[pick(8)]);
        // One number in five stands between blanks, as in " 2.5 ", and must still read as a
        // number.
        return pick(5) == 0 ? '<' + tag("v") + " xml:space=\"preserve\"> " + v + " </" + tag("v") + '>' : element("v", v);
    }

    // Writes one cell of a random type. The reference is one letter and a row, which holds because
    // rows() stays within columns A to H. Without a reference the cell's place follows from the
    // cell before it, so the caller must count columns in the same way.
    QString cell(int row, int column, bool withReference)
    {
        QString a = withReference ? attribute("r", QStringLiteral("%1%2").arg(QChar('A' + column - 1)).arg(row)) : QString();
        const QString formula = pick(3) == 0 ? element("f", "A1") : QString();
        static const char *const errors[] = {"#N/A", "#DIV/0!", "#REF!", "#VALUE!", "#NAME?", "#NUM!", "#NULL!"};
        QString content;
        switch (pick(11)) {
        case 0:
        case 1: {
            // The size before the append is the index the new item will get: with five items in
            // the table, the sixth is number 5. One time in three an earlier item is used again,
            // so several cells may share one.
            int index = int(book_.strings.size());
            if (index > 0 && pick(3) == 0)
                index = pick(index);
            else
                book_.strings.append(stringItem());
            a += attribute("t", "s");
            content = element("v", QString::number(index));
            break;
        }
        case 2:
            a += attribute("t", "inlineStr");
            content = element("is", stringItem()) + (pick(3) == 0 ? '<' + tag("extLst") + "/>" : QString());
            break;
        case 3:
            a += attribute("t", "str");
            content = element("f", "\"x\"") + element("v", textXml());
            break;
        case 4: content = formula + number(); break;
        case 5: {
            // Serials start at 3000, well past the 1900 system's false leap day at 60. The
            // fraction is a multiple of 1/32 day, or 45 minutes, which a double holds exactly and
            // which falls on a whole second.
            const double serial = 3000 + pick(50000) + pick(32) / 32.0;
            // Styles 1 to 3 are the date formats of book_.cellFormats; with another style the same
            // value would read as a plain number.
            a += attribute("s", QString::number(1 + pick(3)));
            content = formula + element("v", QString::number(serial, 'g', 17));
            break;
        }
        case 6:
            a += attribute("t", "b");
            content = formula + element("v", QString::number(pick(2)));
            break;
        case 7:
            a += attribute("t", "e");
            content = formula + element("v", QString::fromLatin1(errors[pick(7)]));
            break;
        case 8:
            a += attribute("t", "d");
            // Days run from 10 to 27, so the date exists in every month; the other form gives days
            // 10 to 18 and hours 10 to 22, with two digits each without padding.
            content = element("v", pick(2) ? QStringLiteral("2024-%1-%2").arg(1 + pick(12), 2, 10, QChar('0')).arg(10 + pick(18))
                                            : QStringLiteral("2023-0%1-1%2T%3:15:30").arg(1 + pick(9)).arg(pick(9)).arg(10 + pick(13)));
            break;
        // A cell with a style but no value returns here, without content, and must read as empty.
        case 9: a += attribute("s", QString::number(pick(6))); return '<' + tag("c") + a + "/>";
        default: a += attribute("s", QString::number(4 + pick(2))); content = number(); break;
        }
        return '<' + tag("c") + a + '>' + content + "</" + tag("c") + '>';
    }

    QString rows()
    {
        QString xml;
        int row = 0;
        for (int r = 1 + pick(25); r > 0; --r) {
            // Rows advance by 1 to 3, leaving gaps. With at most 25 rows the last is 75, inside
            // the 80 rows that the test compares.
            row += 1 + pick(3);
            QString cells;
            int column = 0;
            while (column < 8) {
                const bool withReference = pick(6) != 0;
                // Only a cell with a reference may skip columns; one without must stand right
                // after the last, or its place here and in the file would differ.
                column += withReference ? 1 + pick(3) : 1;
                if (column > 8)
                    break;
                cells += maybeComment() + cell(row, column, withReference);
            }
            xml += '<' + tag("row") + attribute("r", QString::number(row)) + '>' + cells + "</" + tag("row") + '>';
        }
        return xml;
    }

    QRandomGenerator rng_;
    testsupport::CraftedXlsx book_;
    char quote_ = '"';
    bool spacedEquals_ = false;
};

// openpyxl keeps "_xHHHH_" as it stands; the format makes it the character.
QString decodedEscapes(QString text)
{
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QRegularExpressionMatch m;
    qsizetype from = 0;
    while ((m = escape.match(text, from)).hasMatch()) {
        text.replace(m.capturedStart(), m.capturedLength(), QChar(char16_t(m.captured(1).toUInt(nullptr, 16))));
        // The search goes on after the new character, so a decoded "_" cannot open another escape:
        // "_x005F_x000D_" becomes "_x000D_" and stays so.
        from = m.capturedStart() + 1;
    }
    return text;
}

// How openpyxl's reading of a cell (type and value; none for a cell it reads empty)
// reads in the cell model.
CellValue asOpenpyxlReadsIt(const QJsonArray &cell)
{
    // A cell missing from the JSON arrives here as an empty array too, so both cases compare as an
    // empty cell.
    if (cell.isEmpty())
        return {};
    const QString type = cell[0].toString();
    const QJsonValue v = cell[1];
    if (type == "s")
        return CellValue::fromText(decodedEscapes(v.toString()));
    if (type == "n")
        return CellValue::fromNumber(v.toDouble());
    if (type == "b")
        return CellValue::fromBoolean(v.toBool());
    if (type == "e")
        return CellValue::fromError(v.toString());
    CellValue date; // "d": compared by how it shows
    date.type = CellValue::Type::Date;
    date.text = v.toString();
    return date;
}

// Dates are matched by type and shown text only, because the expected cell carries no serial
// number; other cells must be equal as a whole.
bool agree(const CellValue &ours, const CellValue &theirs)
{
    if (theirs.type == CellValue::Type::Date)
        return ours.type == CellValue::Type::Date && ours.toText() == theirs.text;
    return ours == theirs;
}

QString cellName(int row, int column) { return QStringLiteral("%1%2").arg(QChar('A' + column - 1)).arg(row); }

} // namespace

TEST(XlsxDifferential, EveryCellOfRandomBooksReadsAsOpenpyxlReadsIt)
{
    const char *python = "/usr/bin/python3";
    if (!QFileInfo::exists(python))
        GTEST_SKIP() << "no Debian python3";
    QTemporaryDir dir;
    constexpr int kBooks = 300;
    for (int i = 0; i < kBooks; ++i) {
        // The file closes at the end of each turn, so every book is fully written before the
        // Python process starts. The zero-padded number also gives the seed, so a mismatch can be
        // traced to its book.
        QFile f(dir.filePath(QStringLiteral("book%1.xlsx").arg(i, 3, 10, QChar('0'))));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(RandomBook(quint32(i) * 7919u + 1u).make().package());
    }
    QProcess oracle;
    oracle.start(python, {ORACLE_CELLS_SCRIPT, dir.path()});
    ASSERT_TRUE(oracle.waitForFinished(120000));
    // Exit code 3 means the library is absent and must be tested before the check for 0, or the
    // test would fail instead of being skipped.
    if (oracle.exitCode() == 3)
        GTEST_SKIP() << "python3-openpyxl is not installed";
    ASSERT_EQ(oracle.exitCode(), 0) << oracle.readAllStandardError().toStdString();
    const QJsonObject theirs = QJsonDocument::fromJson(oracle.readAllStandardOutput()).object();
    // A book the script left out would otherwise go unnoticed, since the loop below walks only the
    // books in its answer.
    ASSERT_EQ(theirs.size(), kBooks);

    int mismatches = 0, cellsCompared = 0;
    QStringList shown;
    for (auto book = theirs.begin(); book != theirs.end(); ++book) {
        QFile f(dir.filePath(book.key()));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        std::vector<WorkbookSheet> sheets;
        QString error;
        ASSERT_TRUE(detail::loadXlsx(f.readAll(), {}, sheets, error)) << book.key().toStdString() << ": " << error.toStdString();
        const QJsonArray theirSheets = book.value().toArray();
        ASSERT_EQ(sheets.size(), size_t(theirSheets.size())) << book.key().toStdString();
        for (size_t s = 0; s < sheets.size(); ++s) {
            const WorkbookSheet &sheet = sheets[s];
            EXPECT_EQ(sheet.name(), theirSheets[qsizetype(s)][0].toString()) << book.key().toStdString();
            const QJsonObject theirCells = theirSheets[qsizetype(s)][1].toObject();
            for (int row = 1; row <= 80; ++row)
                for (int column = 1; column <= 8; ++column) {
                    const CellValue ours = sheet.cell(row, column);
                    const CellValue expected = asOpenpyxlReadsIt(theirCells.value(cellName(row, column)).toArray());
                    // Cells empty on both sides are not counted, so the lower bound at the end
                    // fails if both readers find next to nothing.
                    cellsCompared += ours.isEmpty() && expected.isEmpty() ? 0 : 1;
                    if (agree(ours, expected))
                        continue;
                    // Only the first 20 mismatches are described, but all are counted.
                    if (++mismatches <= 20)
                        shown << QStringLiteral("%1 %2!%3: ours %4 \"%5\", openpyxl %6 \"%7\"")
                                     .arg(book.key(), sheet.name(), cellName(row, column))
                                     .arg(int(ours.type))
                                     .arg(ours.toText())
                                     .arg(int(expected.type))
                                     .arg(expected.type == CellValue::Type::Date ? expected.text : expected.toText());
                }
        }
    }
    EXPECT_EQ(mismatches, 0) << shown.join('\n').toStdString();
    EXPECT_GT(cellsCompared, 10000);
}

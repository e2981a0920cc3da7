/*
 * Lays out printable notices for substituted and swapped lessons, one block of 14 rows per record,
 * down a workbook's first sheet. The two public writers supply widths, heights, a record test and
 * a lambda that fills one block; writeNotices picks the records, places the blocks, records where
 * each begins and marks the untrue ones. Cells are addressed from a row offset r, so r + 1 is a
 * block's first row and r + 14 its last. The writers only fill the caller's book;
 * showNoticeWorkbook exports it afterwards.
 */
#include "notices.h"

#include "leave_range.h"

#include "datastore/database.h"
#include "datastore/name_match.h"
#include "platform/dialogs.h"
#include "platform/workbook/export_folder.h"
#include "platform/widgets/window_registry.h"

#include <QLineEdit>

using platform::CellRange;
using platform::HAlign;
using platform::SheetWriter;
using platform::VAlign;

namespace substitutes {

namespace {

// Takes one capital letter: 'A' gives 1, 'V' gives 22 and 'Z' gives 26. Columns beyond Z cannot be
// named this way.
int columnNumber(char letter) { return letter - 'A' + 1; }

// One row, both end columns included: span(5, 'C', 'I') is row 5, columns 3 to 9.
CellRange span(int row, char first, char last) { return {row, columnNumber(first), row, columnNumber(last)}; }

// What a text sets beyond the style its cells already have. A default means "leave alone": put()
// copies only what is set, so false, an empty font and size 0 never reach the style.
struct Look {
    bool bottom = false;
    bool centre = false;
    QString font = {};
    bool bold = false;
    double size = 0;
};

const Look kPlain{};
const Look kBottom{.bottom = true};
const Look kTitle{.bottom = true, .centre = true, .font = QStringLiteral("黑体"), .bold = true, .size = 20};

// Merges the range and writes into its top left cell, the one whose text a merged range shows.
// Merged ranges must not overlap, so texts that share a row need separate columns.
void put(SheetWriter &sheet, const CellRange &range, const QString &text, const Look &look)
{
    sheet.merge(range);
    sheet.setText(range.firstRow, range.firstColumn, text);
    platform::CellStyle style;
    if (look.bottom)
        style.vAlign = VAlign::Bottom;
    if (look.centre)
        style.hAlign = HAlign::Center;
    if (!look.font.isEmpty())
        style.fontName = look.font;
    if (look.bold)
        style.bold = true;
    if (look.size > 0)
        style.fontSize = look.size;
    // With kPlain nothing was set, so no style is applied at all.
    if (!style.isEmpty())
        sheet.applyStyle(range, style);
}

// Column widths set in order, later ones over earlier ones.
struct ColumnWidth {
    char first;
    char last;
    double width;
};

// "YYYY-MM-DD" of a stored date; empty when the field holds none.
QString lessonDate(const QString &stored)
{
    // Only the first ten characters are parsed, which drops a time behind an ISO date: "2014-03-10
    // 00:00:00" gives "2014-03-10".
    QDate d = QDate::fromString(stored.left(10), Qt::ISODate);
    // The slash form must fill the whole field: "2014/3/10" becomes "2014-03-10", but with a time
    // behind it the result is empty.
    if (!d.isValid())
        d = QDate::fromString(stored, QStringLiteral("yyyy/M/d"));
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString chineseDate(const QDate &d) { return d.toString(QStringLiteral("yyyy年MM月dd日")); }

QString officeLine(const QString &office) { return office + QStringLiteral(" 教务处：_____________."); }

// Writes a notice for every record that `printable` accepts, one under the other, the
// untrue ones marked; returns how many.
template <typename Printable, typename WriteOne>
int writeNotices(platform::WorkbookWriter &book, const platform::Recordset &records, int gap,
                 const std::vector<double> &heights, const std::vector<ColumnWidth> &widths, const QHash<int, QString> &untrue,
                 const Printable &printable, const WriteOne &writeOne)
{
    // Reuses the first sheet if the book has one, and rows are always counted from its top, so a
    // second batch written to the same book would land on the first.
    SheetWriter &sheet = book.sheetCount() ? book.sheet(0) : book.addSheet(QStringLiteral("Sheet1"));
    // Record numbers that get a notice. They are collected first so that a skipped record leaves
    // no empty block between the printed ones.
    std::vector<int> shown;
    for (int n = 0; n < records.RecordCount(); ++n) {
        if (printable([&](const char *name) { return records.TextAt(n, records.FieldIndex(QString::fromUtf8(name))); }))
            shown.push_back(n);
    }
    // Nothing to print: the sheet exists by now but stays unstyled, and the caller can tell from
    // the 0 that there is no notice to show.
    if (shown.empty())
        return 0;
    // The white fill goes on before any text, as the base that the styles of single ranges are
    // laid over.
    sheet.applyStyle(SheetWriter::allCells(), [] {
        platform::CellStyle s;
        s.fill = 0xFFFFFF;
        return s;
    }());
    for (const ColumnWidth &w : widths)
        sheet.setColumnWidth(columnNumber(w.first), columnNumber(w.last), w.width);
    SheetWriter::PrintShape notices; // a page never splits a notice
    for (size_t i = 0; i < shown.size(); ++i) {
        const int n = shown[i];
        // The row before the notice, so that r + k is its k-th row. With gap 3 the fifth notice (i
        // = 4) starts at row 60, hence r = 59.
        const int r = noticeFirstRow(int(i), gap) - 1;
        notices.blockStarts.push_back(r + 1);
        for (size_t i = 0; i < heights.size(); ++i) {
            // heights[0] belongs to row r + 1. A height of 0 leaves that row at the sheet's
            // default, as for row r + 9 of the substitute notice.
            if (heights[i] > 0)
                sheet.setRowHeight(r + 1 + int(i), r + 1 + int(i), heights[i]);
        }
        auto field = [&](const char *name) { return records.TextAt(n, records.FieldIndex(QString::fromUtf8(name))); };
        writeOne(sheet, r, field);
        // The mark goes into row r + 1, which both layouts leave empty because their first text is
        // in row r + 3.
        if (const auto why = untrue.constFind(field("ID").toInt()); why != untrue.constEnd())
            put(sheet, span(r + 1, 'B', 'V'), untrueMark(*why), kPlain);
    }
    sheet.setMargins({0, 0, 0, 0});
    sheet.setPrintShape(notices);
    return int(shown.size());
}

} // namespace

// Adds up the rows of the n notices above, with the gap counted after the 4th, 8th and so on. For
// gap 3, n = 0 gives 1, n = 3 gives 43, and n = 4 gives 14 * 3 + 17 + 1 = 60.
int noticeFirstRow(int n, int gap)
{
    int r = 0;
    for (int counter = 1; counter <= n; ++counter)
        r += counter % 4 == 0 ? 14 + gap : 14;
    return r + 1;
}

int writeSubstituteNotices(platform::WorkbookWriter &book, const platform::Recordset &records,
                           const QString &officeName, const QDate &today, const QHash<int, QString> &untrue)
{
    // One height for each of the block's 14 rows. The texts sit in the odd rows from r + 3 on, and
    // the even rows are mostly thin spacers.
    const std::vector<double> heights{12, 2, 30, 4, 20, 10, 20, 10, 0, 13, 20, 10, 20, 7};
    // The wide entry for A to Z has to come first, since the later ones narrow single columns
    // again. J to M become the thin strip between the counterfoil and the notice.
    const std::vector<ColumnWidth> widths{{'A', 'Z', 4.6}, {'A', 'A', 2}, {'B', 'B', 0.5}, {'J', 'M', 1}, {'W', 'W', 0.5}};
    // A lesson nobody covers has no one to notify: "由  老师代上" would tell no one anything.
    const auto covered = [](const auto &field) { return !field("调课教师").trimmed().isEmpty(); };
    return writeNotices(book, records, 3, heights, widths, untrue, covered, [&](SheetWriter &sheet, int r, const auto &field) {
        const QString date = lessonDate(field("原上课日期"));
        // All fields are used as stored text. The leave reason goes through readReason, and only
        // its reason part is printed.
        const QString weekday = field("星期"), period = field("节数"), cls = field("班级"), subject = field("科目"),
                      teacher = field("教师"), reason = readReason(field("请假原因")).reason, substitute = field("调课教师");
        // The left half, within columns C to J, is the counterfoil: lesson, absent teacher,
        // reason, substitute and date of issue.
        put(sheet, span(r + 3, 'E', 'G'), QStringLiteral("存    根"), Look{.bottom = true, .bold = true, .size = 20});
        put(sheet, span(r + 3, 'O', 'U'), QStringLiteral("代  课  通  知  单"), kTitle);
        put(sheet, span(r + 5, 'C', 'I'),
            date + QStringLiteral(" 星期 ") + weekday + QStringLiteral(" 第 ") + period + QStringLiteral(" 节")
                + QStringLiteral(" (") + names::fullClassName(cls) + QStringLiteral(")"),
            kBottom);
        put(sheet, span(r + 7, 'C', 'I'),
            subject + QStringLiteral("课， ") + teacher + QStringLiteral(" 老师， ") + reason + QStringLiteral(" "),
            kPlain);
        put(sheet, span(r + 9, 'C', 'J'),
            QStringLiteral("不能到校，由 ") + substitute + QStringLiteral("  老师") + QStringLiteral(" 代上")
                + QStringLiteral(" (") + subject + QStringLiteral(")"),
            kPlain);
        put(sheet, span(r + 11, 'F', 'I'), today.toString(QStringLiteral("yyyy-MM-dd ")), kBottom);
        // The right half, from column N on, is addressed to the substitute and repeats the same
        // lesson. It shares rows with the counterfoil, so its ranges must stay clear of column J.
        put(sheet, span(r + 5, 'N', 'P'), substitute + QStringLiteral(" 老师："), kBottom);
        put(sheet, span(r + 7, 'N', 'V'),
            QStringLiteral("   ") + names::fullClassName(cls) + QStringLiteral(",") + QStringLiteral("星期 ") + weekday
                + QStringLiteral(" 第 ") + period + QStringLiteral(" 节") + QStringLiteral("(") + date
                + QStringLiteral(") ") + teacher + QStringLiteral(" ") + subject,
            kBottom);
        put(sheet, span(r + 9, 'N', 'V'), reason + QStringLiteral("，请您代上 ") + subject + QStringLiteral(" 。"),
            kBottom);
        put(sheet, span(r + 11, 'O', 'V'), officeLine(officeName), kBottom);
        put(sheet, span(r + 13, 'S', 'U'), chineseDate(today), kBottom);
    });
}

int writeSwapNotices(platform::WorkbookWriter &book, const platform::Recordset &records, const QString &officeName,
                     const QDate &today, const QHash<int, QString> &untrue)
{
    // Row r + 14 is 20 high here, not 7 as in the substitute notice, because it carries the date
    // of issue.
    const std::vector<double> heights{12, 2, 30, 5, 20, 5, 20, 5, 20, 5, 20, 5, 20, 20};
    const std::vector<ColumnWidth> widths{{'A', 'Z', 4.4}, {'A', 'A', 1}, {'J', 'M', 1}, {'W', 'W', 0.5}};
    // Every record is accepted, so the return value equals the number of records. The caller must
    // therefore pass a selection that holds swaps only.
    return writeNotices(book, records, 4, heights, widths, untrue, [](const auto &) { return true; }, [&](SheetWriter &sheet, int r, const auto &field) {
        const QString date = lessonDate(field("原上课日期"));
        const QString teacher = field("教师"), weekday = field("星期"), period = field("节数"), cls = field("班级"),
                      subject = field("科目"), reason = readReason(field("请假原因")).reason, partner = field("调课教师"),
                      partnerClass = field("调课班级"), newDate = field("新上课日期"),
                      partnerWeekday = field("调课星期"), partnerPeriod = field("调课节数"),
                      partnerSubject = field("调课科目");
        const QString title = QStringLiteral("调  课  通  知  单");
        put(sheet, span(r + 3, 'C', 'K'), title, kTitle);
        put(sheet, span(r + 3, 'O', 'U'), title, kTitle);
        // The left half, columns B to K, goes to the absent teacher: first the lesson given away,
        // then the partner's lesson taken in exchange.
        put(sheet, span(r + 5, 'B', 'K'), teacher + QStringLiteral(" 老师:"), kBottom);
        put(sheet, span(r + 7, 'B', 'K'),
            QStringLiteral("    ") + date + QStringLiteral(" 星期 ") + weekday + QStringLiteral(" 第 ") + period
                + QStringLiteral(" 节") + QStringLiteral(" (") + names::fullClassName(cls) + QStringLiteral(",") + subject
                + QStringLiteral(")"),
            kPlain);
        put(sheet, span(r + 9, 'B', 'K'),
            QStringLiteral("与:") + partner + QStringLiteral("老师的:") + names::fullClassName(partnerClass) + QStringLiteral(" (")
                + newDate + QStringLiteral(")"),
            kPlain);
        put(sheet, span(r + 11, 'B', 'K'),
            QStringLiteral("星期") + partnerWeekday + QStringLiteral(" 第") + partnerPeriod + QStringLiteral("节,")
                + partnerSubject + QStringLiteral("对调。"),
            kPlain);
        put(sheet, span(r + 13, 'B', 'K'), officeLine(officeName), kBottom);
        put(sheet, span(r + 14, 'F', 'K'), chineseDate(today), kBottom);
        // The right half, columns N to V, goes to the partner and names the same two lessons in
        // the same order. Only this half states the reason for the leave.
        put(sheet, span(r + 5, 'N', 'P'), partner + QStringLiteral(" 老师："), kBottom);
        put(sheet, span(r + 7, 'N', 'V'),
            QStringLiteral("   ") + names::fullClassName(cls) + QStringLiteral(",") + QStringLiteral("星期 ") + weekday
                + QStringLiteral(" 第 ") + period + QStringLiteral(" 节") + QStringLiteral("(") + date
                + QStringLiteral(") ") + teacher + QStringLiteral(" "),
            kBottom);
        put(sheet, span(r + 9, 'N', 'V'),
            QStringLiteral("(") + subject + QStringLiteral(") ") + reason + QStringLiteral(",与您的:")
                + names::fullClassName(partnerClass) + QStringLiteral(", (") + newDate + QStringLiteral(")"),
            kBottom);
        put(sheet, span(r + 11, 'N', 'V'),
            QStringLiteral("星期") + partnerWeekday + QStringLiteral(" 第") + partnerPeriod + QStringLiteral(" 节,")
                + partnerSubject + QStringLiteral("对调。"),
            kBottom);
        put(sheet, span(r + 13, 'O', 'V'), officeLine(officeName), kBottom);
        put(sheet, span(r + 14, 'S', 'U'), chineseDate(today), kBottom);
    });
}

void showNoticeWorkbook(const platform::WorkbookWriter &book, const QString &description)
{
    QString error;
    // An empty result from exportWorkbook means failure; the message is then built from the
    // description and the error text it filled in.
    if (platform::exportWorkbook(book, description, &error).isEmpty())
        platform::dialogs().msgBox(platform::exportFailedMessage(description, error), platform::MsgButtons::OK,
                                   platform::MsgIcon::Exclamation);
}

// Tries the open settings window first, so a name typed there but not yet stored is already
// printed.
QString officeName()
{
    if (QWidget *settings = Windows::find(QStringLiteral("D3设置"))) {
        // The field's text is returned even when it is empty; the table is read only if the window
        // or the field is not found.
        if (auto *field = settings->findChild<QLineEdit *>(QStringLiteral("Text2")))
            return field->text();
    }
    QString name;
    if (const platform::RecordsetPtr rs = Module1::OpenRecordset(QStringLiteral("select * from 学校设置"))) {
        // Each row overwrites the one before, so the last row decides. The name stays empty if the
        // table has no rows or cannot be opened.
        for (int r = 0; r < rs->RecordCount(); ++r)
            name = rs->TextAt(r, rs->FieldIndex(QStringLiteral("单位")));
    }
    return name;
}

} // namespace substitutes

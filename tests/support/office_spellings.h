#pragma once
// How an office fills a cell, each spelling beside the value it means (as the stored
// table reads back as text) or "refused": the oracle of the import tests. Cells are
// written into a crafted .xlsx sheet as the spreadsheet program saves them: shared
// strings (control characters as "_xHHHH_"), numbers under a general, time, date or
// date-and-time format, error values and formulas with or without a stored result.

#include "support/crafted_xlsx.h"

#include <QDate>
#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <optional>
#include <vector>

namespace testsupport {

enum class CellForm { Empty, Text, Number, TimeNumber, DateNumber, DateTimeNumber, Error, Formula, FormulaResult };

struct OfficeSpelling {
    const char *what;
    CellForm form;
    // Text: the string ("%1" stands for the row's own name, "%F" for it with its letters
    // and digits full width, "%E" for it with each digit 1 to 9 as one bracketed
    // character "⑴"); Error: its name
    QString text;
    double number;  // the number cells and a formula's result
    std::optional<QString> meant; // nullopt: refused ("%1" as in text)
};

// Name: a field of its own; JoinedName: a name joined into keys and lists; AlikeName:
// a joined name that also stands, plainly spelt, in an earlier row of its column, so
// that a spelling reading as it but written otherwise is refused; Whole: any whole
// number; Count: a whole number of 0 or more; ClassNumber: a class number the score
// statistics take (1 to 32767); Amount: a number of 0 or more; Mark: a mark of 0 or
// more, or none.
enum class ValueKind { Name, JoinedName, AlikeName, Whole, Count, ClassNumber, Amount, Mark, Time, Date };

inline double serialOf(const QDate &d) { return double(QDate(1899, 12, 30).daysTo(d)); }

// The text of a spelling with "%1", "%F" and "%E" put in for `name`.
inline QString spelt(const QString &text, const QString &name)
{
    QString full, bracketed;
    for (QChar ch : name) {
        const char16_t u = ch.unicode();
        const bool ascii = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
        full += ascii ? QChar(char16_t(u + 0xFEE0)) : ch;
        bracketed += u >= u'1' && u <= u'9' ? QChar(char16_t(0x2474 + (u - u'1'))) : ch;
    }
    return QString(text).replace("%1", name).replace("%F", full).replace("%E", bracketed);
}

inline const std::vector<OfficeSpelling> &officeSpellings(ValueKind kind)
{
    using F = CellForm;
    const std::optional<QString> refused;
    static const std::vector<OfficeSpelling> names = {
        {"plain", F::Text, "%1", 0, "%1"},
        {"blank before", F::Text, " %1", 0, "%1"},
        {"full-width space after", F::Text, "%1\u3000", 0, "%1"},
        {"no-break space after", F::Text, "%1\u00a0", 0, "%1"},
        {"zero-width space", F::Text, "%1\u200b", 0, refused},
        {"byte order mark", F::Text, "%1\ufeff", 0, refused},
        {"zero-width joiner", F::Text, "李\u200d%1", 0, refused},
        {"word joiner", F::Text, "%1\u2060", 0, refused},
        {"soft hyphen", F::Text, "数\u00ad%1", 0, refused},
        {"escaped NUL", F::Text, "李_x0000_%1", 0, refused},
        {"escaped unit separator", F::Text, "李_x001F_%1", 0, refused},
        {"escaped tab inside", F::Text, "李_x0009_%1", 0, refused},
        {"escaped non-character", F::Text, "李_xFFFF_%1", 0, refused},
        {"error value", F::Error, "#N/A", 0, refused},
    };
    static const std::vector<OfficeSpelling> joined = [&] {
        std::vector<OfficeSpelling> out = names;
        out.push_back({"underscore", F::Text, "李_%1", 0, refused});
        out.push_back({"semicolon", F::Text, "%1;高一2", 0, refused});
        return out;
    }();
    static const std::vector<OfficeSpelling> alike = [&] {
        std::vector<OfficeSpelling> out = joined;
        out.push_back({"full-width digits", F::Text, "%F", 0, refused});
        out.push_back({"full-width digits, blank around", F::Text, " %F", 0, refused});
        out.push_back({"bracketed digit", F::Text, "%E", 0, refused});
        return out;
    }();
    static const std::vector<OfficeSpelling> wholes = {
        {"number", F::Number, {}, 801, "801"},
        {"text", F::Text, "801", 0, "801"},
        {"full-width digits", F::Text, "８０１", 0, "801"},
        {"blanks around", F::Text, " 801 ", 0, "801"},
        {"point zero", F::Text, "801.0", 0, "801"},
        {"formula with result", F::FormulaResult, "800+1", 801, "801"},
        {"fraction", F::Number, {}, 2.5, refused},
        {"unit", F::Text, "1号", 0, refused},
        {"total", F::Text, "合计", 0, refused},
        {"error value", F::Error, "#REF!", 0, refused},
        {"formula without result", F::Formula, "800+1", 0, refused},
    };
    static const std::vector<OfficeSpelling> counts = [&] {
        std::vector<OfficeSpelling> out = wholes;
        out.push_back({"zero", F::Number, {}, 0, "0"});
        out.push_back({"negative", F::Number, {}, -1, refused});
        out.push_back({"negative text", F::Text, "-2", 0, refused});
        out.push_back({"full-width negative", F::Text, "－１", 0, refused});
        return out;
    }();
    static const std::vector<OfficeSpelling> classNumbers = [&] {
        std::vector<OfficeSpelling> out = wholes;
        out.push_back({"year and class", F::Number, {}, 202301, refused});
        out.push_back({"one past the class numbers", F::Text, "32768", 0, refused});
        out.push_back({"zero", F::Number, {}, 0, refused});
        out.push_back({"negative", F::Text, "-801", 0, refused});
        return out;
    }();
    static const std::vector<OfficeSpelling> amounts = {
        {"number", F::Number, {}, 30, "30"},
        {"half", F::Number, {}, 12.5, "12.5"},
        {"zero", F::Number, {}, 0, "0"},
        {"full-width digits", F::Text, "３０．５", 0, "30.5"},
        {"empty", F::Empty, {}, 0, ""},
        {"negative", F::Number, {}, -30, refused},
        {"negative text", F::Text, " -1 ", 0, refused},
        {"unit", F::Text, "30元", 0, refused},
        {"absent", F::Text, "缺考", 0, refused},
        {"error value", F::Error, "#VALUE!", 0, refused},
    };
    static const std::vector<OfficeSpelling> marks = {
        {"number", F::Number, {}, 102, "102"},
        {"half mark", F::Number, {}, 98.5, "98.5"},
        {"zero", F::Number, {}, 0, "0"},
        {"full-width digits", F::Text, "１０２", 0, "102"},
        {"full-width point", F::Text, "８５．５", 0, "85.5"},
        {"negative", F::Number, {}, -5, refused},
        {"negative text", F::Text, "-0.5", 0, refused},
        {"text with blanks", F::Text, " 98.5 ", 0, "98.5"},
        {"absent", F::Text, "缺考", 0, ""},
        {"empty", F::Empty, {}, 0, ""},
        {"formula with result", F::FormulaResult, "90+6", 96, "96"},
        {"unit", F::Text, "103分", 0, refused},
        {"not available", F::Error, "#N/A", 0, refused},
        {"broken reference", F::Error, "#REF!", 0, refused},
        {"formula without result", F::Formula, "90+6", 0, refused},
    };
    const double day = serialOf(QDate(2027, 1, 10));
    static const std::vector<OfficeSpelling> times = {
        {"time format", F::TimeNumber, {}, 8.0 / 24, "8:00"},
        {"text", F::Text, "8:00", 0, "8:00"},
        {"two-digit hour", F::Text, "08:00", 0, "8:00"},
        {"full-width colon", F::Text, "10：30", 0, "10:30"},
        {"general number", F::Number, {}, 9.0 / 24, "9:00"},
        {"date and time format", F::DateTimeNumber, {}, day + 10.5 / 24, "10:30"},
        {"empty", F::Empty, {}, 0, ""},
        {"words", F::Text, "8点", 0, refused},
        {"error value", F::Error, "#VALUE!", 0, refused},
    };
    static const std::vector<OfficeSpelling> dates = {
        {"date format", F::DateNumber, {}, day, "2027-01-10"},
        {"text", F::Text, "2027-01-10", 0, "2027-01-10"},
        {"slashes", F::Text, "2027/1/10", 0, "2027-01-10"},
        {"Chinese", F::Text, "2027年1月10日", 0, "2027-01-10"},
        {"date and time format", F::DateTimeNumber, {}, day + 8.0 / 24, "2027-01-10"},
        {"date and time text", F::Text, "2027-01-10 08:00:00", 0, "2027-01-10"},
        {"month and day, kept as written", F::Text, " 6月1日", 0, "6月1日"},
        {"empty", F::Empty, {}, 0, ""},
        {"words", F::Text, "明天", 0, refused},
        {"a time", F::TimeNumber, {}, 8.0 / 24, refused},
    };
    switch (kind) {
    case ValueKind::Name: return names;
    case ValueKind::JoinedName: return joined;
    case ValueKind::AlikeName: return alike;
    case ValueKind::Whole: return wholes;
    case ValueKind::Count: return counts;
    case ValueKind::ClassNumber: return classNumbers;
    case ValueKind::Amount: return amounts;
    case ValueKind::Mark: return marks;
    case ValueKind::Time: return times;
    case ValueKind::Date: break;
    }
    return dates;
}

// The cell formats a crafted book needs for the forms above: general, h:mm,
// yyyy-mm-dd, yyyy-mm-dd h:mm.
inline QStringList spellingCellFormats() { return {"0", "20", "14", "22"}; }

// The cell's XML at `ref` ("B3"); text goes into `strings`. `name` stands for "%1".
inline QString spellingXml(const QString &ref, const OfficeSpelling &s, const QString &name, QStringList &strings)
{
    const auto number = [](double v) { return QString::number(v, 'g', 17); };
    switch (s.form) {
    case CellForm::Empty: return {};
    case CellForm::Text:
        strings << QStringLiteral("<t xml:space=\"preserve\">%1</t>").arg(spelt(s.text, name).toHtmlEscaped());
        return QStringLiteral("<c r=\"%1\" t=\"s\"><v>%2</v></c>").arg(ref).arg(strings.size() - 1);
    case CellForm::Number: return QStringLiteral("<c r=\"%1\"><v>%2</v></c>").arg(ref, number(s.number));
    case CellForm::TimeNumber: return QStringLiteral("<c r=\"%1\" s=\"1\"><v>%2</v></c>").arg(ref, number(s.number));
    case CellForm::DateNumber: return QStringLiteral("<c r=\"%1\" s=\"2\"><v>%2</v></c>").arg(ref, number(s.number));
    case CellForm::DateTimeNumber: return QStringLiteral("<c r=\"%1\" s=\"3\"><v>%2</v></c>").arg(ref, number(s.number));
    case CellForm::Error: return QStringLiteral("<c r=\"%1\" t=\"e\"><v>%2</v></c>").arg(ref, s.text);
    case CellForm::Formula: return QStringLiteral("<c r=\"%1\"><f>%2</f></c>").arg(ref, s.text);
    case CellForm::FormulaResult:
        return QStringLiteral("<c r=\"%1\"><f>%2</f><v>%3</v></c>").arg(ref, s.text, number(s.number));
    }
    return {};
}

// A1-style reference of a cell, columns from 1 (up to Z).
inline QString cellRef(int row, int column) { return QChar(u'A' + column - 1) + QString::number(row); }

// One sheet of rows drawn from the spellings of its columns, as a crafted sheet.
struct DrawnSheet {
    QString name;
    QStringList headers;
    std::vector<std::vector<const OfficeSpelling *>> rows; // the spelling of each cell
    std::vector<QStringList> names;                        // the name "%1" stands for, per cell
};

inline CraftedSheet craftedSheet(const DrawnSheet &drawn, QStringList &strings)
{
    CraftedSheet sheet{drawn.name, {}, {}};
    const OfficeSpelling header{"header", CellForm::Text, "%1", 0, {}};
    QString row = QStringLiteral("<row r=\"1\">");
    for (int c = 0; c < drawn.headers.size(); ++c)
        row += spellingXml(cellRef(1, c + 1), header, drawn.headers[c], strings);
    sheet.rows = row + "</row>";
    for (size_t r = 0; r < drawn.rows.size(); ++r) {
        sheet.rows += QStringLiteral("<row r=\"%1\">").arg(r + 2);
        for (size_t c = 0; c < drawn.rows[r].size(); ++c)
            sheet.rows += spellingXml(cellRef(int(r) + 2, int(c) + 1), *drawn.rows[r][c], drawn.names[r][int(c)], strings);
        sheet.rows += "</row>";
    }
    return sheet;
}

// What a drawn cell means as stored text, or nullopt when it is refused.
inline std::optional<QString> meantOf(const DrawnSheet &drawn, size_t row, size_t column)
{
    const OfficeSpelling &s = *drawn.rows[row][column];
    if (!s.meant)
        return std::nullopt;
    return QString(*s.meant).replace("%1", drawn.names[row][int(column)]);
}

// A spelling of the kind drawn at random; only those that are read when `onlyRead`,
// never an empty cell when not `mayBeEmpty` (a first column, where it ends the data).
inline const OfficeSpelling *drawSpelling(QRandomGenerator &random, ValueKind kind, bool onlyRead, bool mayBeEmpty = true)
{
    const std::vector<OfficeSpelling> &all = officeSpellings(kind);
    const OfficeSpelling *s = nullptr;
    do
        s = &all[size_t(random.bounded(int(all.size())))];
    while ((onlyRead && !s->meant) || (!mayBeEmpty && s->form == CellForm::Empty));
    return s;
}

// The crafted book of the drawn sheets, written to `path`.
inline bool writeCraftedBook(const QString &path, const std::vector<DrawnSheet> &sheets)
{
    CraftedXlsx crafted;
    crafted.cellFormats = spellingCellFormats();
    for (const DrawnSheet &drawn : sheets)
        crafted.sheets.push_back(craftedSheet(drawn, crafted.strings));
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(crafted.package()) >= 0;
}

// The rows the drawn sheet means, as the stored table reads back; `refused` hears of
// each refused cell (row and column from 0) and the result says whether there was one.
template <typename Refused>
bool meantRows(const DrawnSheet &drawn, std::vector<QStringList> &meant, Refused refused)
{
    bool any = false;
    for (size_t r = 0; r < drawn.rows.size(); ++r) {
        QStringList row;
        for (size_t c = 0; c < drawn.rows[r].size(); ++c) {
            const std::optional<QString> m = meantOf(drawn, r, c);
            if (!m) {
                any = true;
                refused(r, c);
            }
            row << m.value_or(QString());
        }
        meant.push_back(row);
    }
    return any;
}

// The names a user may type or paste that every path refuses, each as typed: the
// spellings of a joined name that are refused, with a workbook's "_xHHHH_" escapes as
// the characters they stand for. `name` stands for "%1".
inline QStringList refusedTypedNames(const QString &name)
{
    QStringList out;
    for (const OfficeSpelling &s : officeSpellings(ValueKind::JoinedName)) {
        if (s.meant || s.form != CellForm::Text)
            continue;
        QString text = spelt(s.text, name);
        for (qsizetype at = text.indexOf("_x"); at >= 0; at = text.indexOf("_x", at + 1)) {
            bool ok = false;
            const uint code = text.mid(at + 2, 4).toUInt(&ok, 16);
            if (ok && text.mid(at + 6, 1) == "_")
                text.replace(at, 7, QChar(char16_t(code)));
        }
        out << text;
    }
    return out;
}

} // namespace testsupport

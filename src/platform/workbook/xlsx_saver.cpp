// WorkbookWriter::save: the in-memory sheets written out through libxlsxwriter.
#include "platform/workbook/workbook_writer.h"

#include "platform/workbook/print_layout.h"
#include "platform/workbook/zip_bounds.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <cerrno>
#include <cstring>
#include <sys/resource.h>
#include <xlsxwriter.h>

namespace platform {

namespace {

lxw_color_t color(quint32 rgb) { return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : lxw_color_t(rgb); }

QString styleKey(const CellStyle &s)
{
    QString key;
    const auto add = [&key](const auto &field, auto &&toText) {
        key += field ? toText(*field) : QStringLiteral("-");
        key += QLatin1Char('|');
    };
    const auto num = [](auto v) { return QString::number(double(v)); };
    add(s.fontName, [](const QString &v) { return v; });
    add(s.fontSize, num);
    add(s.bold, num);
    add(s.fontColor, num);
    add(s.fill, num);
    add(s.hAlign, [](HAlign v) { return QString::number(int(v)); });
    add(s.vAlign, [](VAlign v) { return QString::number(int(v)); });
    add(s.wrap, num);
    add(s.shrinkToFit, num);
    add(s.textFormat, num);
    add(s.borders, num);
    add(s.diagonal, num);
    return key;
}

// One format per distinct look; a cell that names no font gets the workbook's.
class FormatCache {
public:
    FormatCache(lxw_workbook *wb, const QString &defaultFont) : wb_(wb)
    {
        if (!defaultFont.isEmpty())
            base_.fontName = defaultFont;
    }

    lxw_format *get(const CellStyle &own)
    {
        CellStyle s = base_;
        s.overlay(own);
        if (s.isEmpty())
            return nullptr;
        const QString key = styleKey(s);
        if (lxw_format *f = cache_.value(key))
            return f;
        lxw_format *f = workbook_add_format(wb_);
        if (s.fontName)
            format_set_font_name(f, s.fontName->toUtf8().constData());
        if (s.fontSize)
            format_set_font_size(f, *s.fontSize);
        if (s.bold.value_or(false))
            format_set_bold(f);
        if (s.fontColor)
            format_set_font_color(f, color(*s.fontColor));
        if (s.fill) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, color(*s.fill));
        }
        if (s.hAlign) {
            switch (*s.hAlign) {
            case HAlign::General: break;
            case HAlign::Left: format_set_align(f, LXW_ALIGN_LEFT); break;
            case HAlign::Center: format_set_align(f, LXW_ALIGN_CENTER); break;
            case HAlign::Right: format_set_align(f, LXW_ALIGN_RIGHT); break;
            }
        }
        if (s.vAlign) {
            switch (*s.vAlign) {
            case VAlign::Bottom: format_set_align(f, LXW_ALIGN_VERTICAL_BOTTOM); break;
            case VAlign::Center: format_set_align(f, LXW_ALIGN_VERTICAL_CENTER); break;
            case VAlign::Top: format_set_align(f, LXW_ALIGN_VERTICAL_TOP); break;
            }
        }
        if (s.wrap.value_or(false))
            format_set_text_wrap(f);
        if (s.shrinkToFit.value_or(false))
            format_set_shrink(f);
        if (s.textFormat.value_or(false))
            format_set_num_format(f, "@");
        if (s.borders.value_or(false))
            format_set_border(f, LXW_BORDER_THIN);
        if (s.diagonal.value_or(false)) {
            format_set_diag_type(f, LXW_DIAGONAL_BORDER_DOWN);
            format_set_diag_border(f, LXW_BORDER_THIN);
        }
        cache_.insert(key, f);
        return f;
    }

private:
    lxw_workbook *wb_;
    CellStyle base_;
    QHash<QString, lxw_format *> cache_;
};

// Column widths and styles as runs of equal neighbours, since the file format wants
// column ranges that do not overlap.
lxw_error writeColumns(lxw_worksheet *ws, const SheetWriter &sheet, FormatCache &formats)
{
    int runStart = 1;
    double runWidth = 0;
    CellStyle runStyle;
    const auto flush = [&](int last) -> lxw_error {
        if (runWidth == 0 && runStyle.isEmpty())
            return LXW_NO_ERROR;
        return worksheet_set_column(ws, lxw_col_t(runStart - 1), lxw_col_t(last - 1),
                                    runWidth == 0 ? LXW_DEF_COL_WIDTH : runWidth, formats.get(runStyle));
    };
    for (int c = 1; c <= SheetWriter::kMaxColumns; ++c) {
        const double width = sheet.columnWidth(c);
        const CellStyle style = sheet.columnStyle(c);
        if (c == 1) {
            runWidth = width;
            runStyle = style;
            continue;
        }
        if (width != runWidth || !(style == runStyle)) {
            if (lxw_error e = flush(c - 1))
                return e;
            runStart = c;
            runWidth = width;
            runStyle = style;
        }
    }
    return flush(SheetWriter::kMaxColumns);
}

lxw_error writePageSetup(lxw_worksheet *ws, const PageSetup &setup)
{
    constexpr uint8_t kA4 = 9;
    worksheet_set_paper(ws, kA4);
    if (setup.landscape)
        worksheet_set_landscape(ws);
    worksheet_set_print_scale(ws, uint16_t(setup.scale));
    const auto inches = [](double points) { return points / 72.0; };
    const SheetWriter::Margins &m = setup.margins;
    worksheet_set_margins(ws, inches(m.left), inches(m.right), inches(m.top), inches(m.bottom));
    worksheet_center_horizontally(ws);
    if (setup.headerRows > 0)
        if (lxw_error e = worksheet_repeat_rows(ws, 0, lxw_row_t(setup.headerRows - 1)))
            return e;
    if (setup.titleColumns > 0)
        if (lxw_error e = worksheet_repeat_columns(ws, 0, lxw_col_t(setup.titleColumns - 1)))
            return e;
    if (!setup.pageStarts.empty()) {
        // The break before a row is given as its 0-based number; 0 ends the list.
        std::vector<lxw_row_t> breaks;
        for (int row : setup.pageStarts)
            breaks.push_back(lxw_row_t(row - 1));
        breaks.push_back(0);
        if (lxw_error e = worksheet_set_h_pagebreaks(ws, breaks.data()))
            return e;
    }
    return LXW_NO_ERROR;
}

lxw_error writeSheet(lxw_worksheet *ws, const SheetWriter &sheet, FormatCache &formats)
{
    if (lxw_error e = writeColumns(ws, sheet, formats))
        return e;
    if (sheet.defaultRowHeight())
        worksheet_set_default_row(ws, *sheet.defaultRowHeight(), LXW_FALSE);
    for (const auto &[row, height] : sheet.rowHeights())
        if (lxw_error e = worksheet_set_row(ws, lxw_row_t(row - 1), height, nullptr))
            return e;
    // Merges first: they write every covered cell, which the cells below then
    // overwrite with their own value and look.
    for (const CellRange &m : sheet.mergedRanges()) {
        if (lxw_error e = worksheet_merge_range(ws, lxw_row_t(m.firstRow - 1), lxw_col_t(m.firstColumn - 1),
                                                lxw_row_t(m.lastRow - 1), lxw_col_t(m.lastColumn - 1), "",
                                                formats.get(sheet.style(m.firstRow, m.firstColumn))))
            return e;
    }
    for (const auto &[pos, cell] : sheet.cells()) {
        const auto [r, c] = pos;
        const CellStyle style = sheet.style(r, c);
        lxw_format *format = formats.get(style);
        lxw_error e = LXW_NO_ERROR;
        switch (cell.value.type) {
        case CellValue::Type::Text:
            e = worksheet_write_string(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), cell.value.text.toUtf8().constData(),
                                       format);
            break;
        case CellValue::Type::Number:
            e = worksheet_write_number(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), cell.value.number, format);
            break;
        default:
            // An empty cell is written only when its look shows (or keeps "@" for
            // what the user types); font and alignment alone leave no mark.
            if (format && style.marksEmptyCell())
                e = worksheet_write_blank(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), format);
            break;
        }
        if (e)
            return e;
    }
    return writePageSetup(ws, pageSetupFor(sheet));
}

// Errors of a step that writes a file, after which errno holds the system's reason.
bool writesFiles(lxw_error e)
{
    return e == LXW_ERROR_CREATING_XLSX_FILE || e == LXW_ERROR_CREATING_TMPFILE
           || (e >= LXW_ERROR_ZIP_FILE_OPERATION && e <= LXW_ERROR_ZIP_CLOSE);
}

// libxlsxwriter writes each part to a temporary file and packs it without checking
// those writes. A temporary file cannot grow past the process's file-size limit, so a
// part that reaches it was cut short, though the packed workbook may be small enough
// to be written whole.
bool partCutAtFileSizeLimit(const QString &path)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    for (const ZipEntryInfo &entry : readZipDirectory(file.readAll(), 100000).entries)
        if (entry.unpackedSize >= limit.rlim_cur)
            return true;
    return false;
}

} // namespace

bool WorkbookWriter::save(const QString &path, QString *error) const
{
    const auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    for (size_t i = 0; i < sheets_.size(); ++i) {
        const QString &name = sheets_[i]->name();
        if (!isValidSheetName(name))
            return fail(QStringLiteral("工作表名称不可用：%1").arg(name));
        for (size_t j = 0; j < i; ++j)
            if (sheets_[j]->name().compare(name, Qt::CaseInsensitive) == 0)
                return fail(QStringLiteral("工作表名称重复：%1").arg(name));
    }
    const QByteArray file = QFile::encodeName(path);
    // The temporary parts go beside the workbook: a full disk then shows in the
    // workbook's own, checked write, and a full /tmp elsewhere does not matter. They
    // stand in a folder of this program's own, named as an unfinished export is, so that
    // what a killed program left is never taken for a workbook and the next start
    // removes it.
    const QString partsPath = QFileInfo(path).absolutePath() + QStringLiteral("/.lanxu-export-")
        + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-parts");
    const bool ownParts = QDir().mkpath(partsPath);
    const auto removeParts = qScopeGuard([&] {
        if (ownParts)
            QDir(partsPath).removeRecursively();
    });
    QByteArray folder = QFile::encodeName(ownParts ? partsPath : QFileInfo(path).absolutePath());
    lxw_workbook_options options{};
    options.tmpdir = folder.data();
    lxw_workbook *wb = workbook_new_opt(file.constData(), &options);
    if (!wb)
        return fail(QStringLiteral("无法写入文件：%1").arg(path));
    FormatCache formats(wb, defaultFont_);
    lxw_error e = LXW_NO_ERROR;
    std::vector<lxw_worksheet *> written;
    for (const auto &sheet : sheets_) {
        lxw_worksheet *ws = workbook_add_worksheet(wb, sheet->name().toUtf8().constData());
        if (!ws) {
            e = LXW_ERROR_MEMORY_MALLOC_FAILED;
            break;
        }
        written.push_back(ws);
        if ((e = writeSheet(ws, *sheet, formats)))
            break;
    }
    if (!e && active_ >= 0 && size_t(active_) < written.size())
        worksheet_activate(written[size_t(active_)]);
    errno = 0;
    const lxw_error closed = workbook_close(wb);
    const int systemError = errno;
    if (e || closed) {
        QFile::remove(path);
        QString text = QStringLiteral("无法写入工作簿 %1：%2").arg(path, QString::fromUtf8(lxw_strerror(e ? e : closed)));
        // The library names only its own step ("Zip generic error ZIP_ERRNO"); the
        // system's reason (a full disk, a read-only folder) is what the user can act on.
        if (writesFiles(closed) && systemError != 0)
            text += QStringLiteral("（%1）").arg(QString::fromLocal8Bit(std::strerror(systemError)));
        return fail(text);
    }
    if (partCutAtFileSizeLimit(path)) {
        QFile::remove(path);
        return fail(QStringLiteral("无法写入工作簿 %1：%2").arg(path, QString::fromLocal8Bit(std::strerror(EFBIG))));
    }
    return true;
}

} // namespace platform

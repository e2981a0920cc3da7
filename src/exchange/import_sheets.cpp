/*
 * Derives the list of import sheets from the table catalogue and recognises where a sheet's data
 * ends. A sheet's position in the list is the index used throughout the import.
 */
#include "import_sheets.h"

#include <algorithm>

namespace exchange {

const std::vector<ImportSheet> &importSheets()
{
    static const std::vector<ImportSheet> sheets = [] {
        std::vector<const catalogue::Table *> ordered;
        // Tables whose importOrder is zero or negative take no part in the import.
        for (const catalogue::Table &t : catalogue::tables())
            if (t.importOrder > 0)
                ordered.push_back(&t);
        std::sort(ordered.begin(), ordered.end(),
                  [](const catalogue::Table *a, const catalogue::Table *b) { return a->importOrder < b->importOrder; });
        std::vector<ImportSheet> out;
        for (const catalogue::Table *t : ordered) {
            // The entry keeps pointers to the table and its columns, so the catalogue must stay in
            // place as long as this static list.
            ImportSheet sheet{QString::fromUtf8(t->name), QString::fromUtf8(t->importCaption),
                              QString::fromUtf8(t->importSummary), {}, t};
            for (const catalogue::Column &c : t->columns)
                sheet.columns.push_back({QString::fromUtf8(c.name), c.type == catalogue::Type::Integer, &c});
            out.push_back(std::move(sheet));
        }
        return out;
    }();
    return sheets;
}

bool isEndMarker(const QString &firstCell, bool empty)
{
    if (empty)
        return true;
    qsizetype from = 0;
    qsizetype to = firstCell.size();
    while (from < to && firstCell.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && firstCell.at(to - 1) == QLatin1Char(' '))
        --to;
    // For two spaces, 结束 and one space, from is 2 and to is 4, so the two characters match. A cell
    // of spaces alone leaves nothing and is no end marker unless `empty` is set.
    return QStringView(firstCell).mid(from, to - from) == QStringLiteral("结束");
}

} // namespace exchange

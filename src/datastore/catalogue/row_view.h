#pragma once
// The cells of one row to check, by column name.

#include "row_checks.h"

#include "platform/recordset.h"

#include <cstring>

namespace catalogue {

class RowView {
public:
    RowView(const RowsToCheck &rows, std::size_t r) : rows_(rows), r_(r) {}

    int column(const char *name) const
    {
        const auto &columns = rows_.table->columns;
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (std::strcmp(columns[c].name, name) == 0)
                return int(c);
        return -1;
    }
    QString text(const char *name) const
    {
        const QVariant v = rows_.rows[r_].value(column(name));
        return v.isNull() ? QString() : platform::variantText(v).trimmed();
    }
    // The whole number of the cell, when it holds one within [low, high].
    bool number(const char *name, int low, int high, int &out) const
    {
        return cellWholeNumber(rows_.rows[r_].value(column(name)), out) && out >= low && out <= high;
    }

private:
    const RowsToCheck &rows_;
    std::size_t r_;
};

} // namespace catalogue

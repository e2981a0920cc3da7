#pragma once
// The column names of a catalogue table as Qt texts, in stored order.

#include "tables.h"

#include <QStringList>

namespace catalogue {

inline QStringList columnNames(const char *table)
{
    QStringList names;
    if (const Table *t = find(table))
        for (const Column &c : t->columns)
            names << QString::fromUtf8(c.name);
    return names;
}

} // namespace catalogue

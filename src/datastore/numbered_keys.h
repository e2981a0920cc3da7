#pragma once
// Rule maps whose rows can share a key store them as base, base_1, base_2 …, numbered
// without gaps for every base key on its own; readers walk the series up to the
// first missing number.

#include "platform/ordered_dict.h"

namespace numbered {

inline QString keyAt(const QString &base, int n)
{
    return n == 0 ? base : base + QLatin1Char('_') + QString::number(n);
}

// Adds the value under the base key or, when taken, under the first free number.
// Returns the key used.
inline QString add(platform::OrderedDict<> &map, const QString &base, const QString &value)
{
    int n = 0;
    while (map.Exists(keyAt(base, n)))
        ++n;
    const QString key = keyAt(base, n);
    map.Add(key, value);
    return key;
}

} // namespace numbered

#include "double_pairs.h"

#include "datastore/name_match.h"
#include "engine.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// Cells of periods 1..n (index 0 is period 1); nullptr for a cell the grid lacks.
using DayCells = std::vector<const QString *>;

bool isDoubleCell(const QString *v) { return v && !v->isEmpty() && names::part(*v, 2) == kDouble; }

int loneDoubleCells(const DayCells &cells)
{
    int lone = 0;
    for (size_t i = 0; i < cells.size();) {
        if (!isDoubleCell(cells[i])) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < cells.size() && cells[end] && *cells[end] == *cells[i])
            ++end;
        lone += int((end - i) % 2); // a run of equal double cells pairs off from its first
        i = end;
    }
    return lone;
}

// Cells of periods 1..last + 1 of a class's day: one period past the last one looked
// at decides whether that one is paired.
DayCells dayCells(const datastore::Timetable &grid, const datastore::ClassRef &cls, int day, int last)
{
    DayCells cells(size_t(last) + 1);
    for (int p = 1; p <= last + 1; ++p)
        cells[size_t(p - 1)] = grid.Cell(cls.id, day, p);
    return cells;
}

} // namespace

int doublePartner(const datastore::Timetable &grid, int classId, int day, int period)
{
    const QString *value = grid.Cell(classId, day, period);
    if (!isDoubleCell(value))
        return 0;
    auto same = [&](int p) {
        const QString *other = grid.Cell(classId, day, p);
        return other && *other == *value;
    };
    int first = period;
    while (first > 1 && same(first - 1))
        --first;
    if ((period - first) % 2 == 1)
        return period - 1;
    return same(period + 1) ? period + 1 : 0;
}

bool isPairedDouble(const datastore::Timetable &grid, const datastore::ClassRef &cls, int day, int period)
{
    return doublePartner(grid, cls.id, day, period) != 0;
}

bool swapsKeepDoublesWhole(const datastore::Timetable &grid, const datastore::ClassRef &cls, int day,
                           std::initializer_list<std::pair<int, int>> exchanges)
{
    int last = 0;
    for (const auto &[a, b] : exchanges)
        last = std::max({last, a, b});
    DayCells cells = dayCells(grid, cls, day, last);
    const int before = loneDoubleCells(cells);
    for (const auto &[a, b] : exchanges) {
        // An exchange with a cell the grid lacks changes nothing, as in the grid itself.
        if (a >= 1 && b >= 1 && cells[size_t(a - 1)] && cells[size_t(b - 1)])
            std::swap(cells[size_t(a - 1)], cells[size_t(b - 1)]);
    }
    return loneDoubleCells(cells) <= before;
}

} // namespace engine

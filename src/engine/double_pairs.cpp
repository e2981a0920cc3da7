#include "double_pairs.h"

#include "grid_access.h"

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

} // namespace

bool swapsKeepDoublesWhole(const ClassRef &cls, int day, std::initializer_list<std::pair<int, int>> exchanges)
{
    int last = 0;
    for (const auto &[a, b] : exchanges)
        last = std::max({last, a, b});
    // One period past the last exchanged one decides whether that one is paired.
    DayCells cells(size_t(last) + 1);
    for (int p = 1; p <= last + 1; ++p)
        cells[size_t(p - 1)] = grid().Cell(cls.id, day, p);
    const int before = loneDoubleCells(cells);
    for (const auto &[a, b] : exchanges) {
        // An exchange with a cell the grid lacks changes nothing, as in the grid itself.
        if (a >= 1 && b >= 1 && cells[size_t(a - 1)] && cells[size_t(b - 1)])
            std::swap(cells[size_t(a - 1)], cells[size_t(b - 1)]);
    }
    return loneDoubleCells(cells) <= before;
}

} // namespace engine

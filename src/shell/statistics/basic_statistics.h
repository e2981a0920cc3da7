#pragma once
// The nine figures of the basic statistics window, from Database.db.

#include <QString>
#include <array>
#include <optional>

namespace shell {

// Each figure as the window shows it ("5 天", "12 节" …); nothing where the box keeps
// its text (a query without rows, or one that failed).
using BasicFigures = std::array<std::optional<QString>, 9>;

BasicFigures computeBasicFigures();

} // namespace shell

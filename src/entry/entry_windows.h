#pragma once
// The basic data and rule entry windows, opened by name through Windows::show.

namespace entry {
// Registers A1教学课时 … A4科目组合 and B1固定科目 … B6主课设置.
void registerWindows();
} // namespace entry

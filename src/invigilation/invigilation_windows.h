#pragma once
// The invigilation windows, opened by name through Windows::show.

namespace invigilation {
// Registers 数据导入, 监考安排 and 监考费用.
void registerWindows();
} // namespace invigilation

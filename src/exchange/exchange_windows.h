#pragma once
// The import and export windows, opened by name through Windows::show.

namespace exchange {
// Registers D1导入所有 and D2打开文件.
void registerWindows();
} // namespace exchange

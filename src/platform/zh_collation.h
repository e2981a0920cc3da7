#pragma once
// The text order of the old database on a Simplified-Chinese system: pinyin order
// (ICU, zh_CN), registered as the SQLite collation "ZH" on every connection we open.
// Statements that sort text write "COLLATE ZH"; the schema never names it.

#include <QString>

struct sqlite3;

namespace platform {

bool registerZhCollation(sqlite3 *handle);

// The same order for sorting in memory: negative, zero or positive.
int compareZh(const QString &a, const QString &b);

} // namespace platform

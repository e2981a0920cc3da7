#pragma once
// The text order of the program: pinyin order (ICU, zh_CN) in natural form, registered as the
// SQLite collation "ZH" on every connection we open. Runs of digits and runs of the Chinese
// numerals 〇/零 一 … 十 compare by their value, so 2班 < 10班 and 高一 < 高二 < 高三; texts
// still equal afterwards fall back to code-unit order so the order is always total.
// Statements that sort text write "COLLATE ZH"; the schema never names it.

#include <QString>
#include <QStringView>

struct sqlite3;

namespace platform {

bool registerZhCollation(sqlite3 *handle);

// The same order for sorting in memory: negative, zero or positive.
int compareZh(QStringView a, QStringView b);

} // namespace platform

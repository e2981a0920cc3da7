#include "zh_collation.h"

#include <QCollator>
#include <QLocale>
#include <sqlite3.h>

namespace platform {

namespace {

QCollator &collator()
{
    thread_local QCollator c(QLocale(QLocale::Chinese, QLocale::China));
    return c;
}

int zhCompare(void *, int lenA, const void *a, int lenB, const void *b)
{
    const QStringView va(static_cast<const char16_t *>(a), lenA / 2);
    const QStringView vb(static_cast<const char16_t *>(b), lenB / 2);
    const int r = collator().compare(va, vb);
    if (r != 0)
        return r;
    // Texts the collator takes as equal still need a fixed order.
    return va.compare(vb, Qt::CaseSensitive);
}

} // namespace

int compareZh(const QString &a, const QString &b)
{
    const int r = collator().compare(a, b);
    return r != 0 ? r : a.compare(b, Qt::CaseSensitive);
}

bool registerZhCollation(sqlite3 *handle)
{
    if (!handle)
        return false;
    return sqlite3_create_collation_v2(handle, "ZH", SQLITE_UTF16_ALIGNED, nullptr, zhCompare, nullptr) == SQLITE_OK;
}

} // namespace platform

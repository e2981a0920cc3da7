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

int chineseDigit(QChar c)
{
    switch (c.unicode()) {
    case u'〇': case u'零': return 0;
    case u'一': return 1;
    case u'二': return 2;
    case u'三': return 3;
    case u'四': return 4;
    case u'五': return 5;
    case u'六': return 6;
    case u'七': return 7;
    case u'八': return 8;
    case u'九': return 9;
    case u'十': return 10;
    default: return -1;
    }
}

// One piece of a name: a number (digits kept as a decimal text without leading zeros, so
// runs of any length compare without overflow) or a stretch of other text.
struct Piece {
    bool number = false;
    QString digits;     // number pieces
    QStringView text;   // text pieces
};

// The value of a run of Chinese numerals written the usual ways: 三, 十二, 二十, 二十三,
// and digit by digit for runs like 二〇二六.
QString chineseValue(QStringView run)
{
    const int ten = run.indexOf(u'十');
    if (ten >= 0 && ten <= 1 && run.size() - ten <= 2 && run.count(u'十') == 1) {
        const int tens = ten == 0 ? 1 : chineseDigit(run[0]);
        const int ones = ten + 1 < run.size() ? chineseDigit(run[ten + 1]) : 0;
        if (tens >= 1 && tens <= 9 && ones >= 0 && ones <= 9)
            return QString::number(tens * 10 + ones);
    }
    QString digits;
    for (QChar c : run)
        digits += QChar(u'0' + (chineseDigit(c) % 10));
    return digits;
}

QString withoutLeadingZeros(QString digits)
{
    int i = 0;
    while (i + 1 < digits.size() && digits[i] == u'0')
        ++i;
    return digits.mid(i);
}

// Cuts the next piece off the front of s.
Piece nextPiece(QStringView &s)
{
    Piece p;
    qsizetype n = 0;
    if (s[0].isDigit()) {
        while (n < s.size() && s[n].isDigit())
            p.digits += QChar(u'0' + s[n++].digitValue());
        p.number = true;
        p.digits = withoutLeadingZeros(p.digits);
    } else if (chineseDigit(s[0]) >= 0) {
        while (n < s.size() && chineseDigit(s[n]) >= 0)
            ++n;
        p.number = true;
        p.digits = withoutLeadingZeros(chineseValue(s.first(n)));
    } else {
        while (n < s.size() && !s[n].isDigit() && chineseDigit(s[n]) < 0)
            ++n;
        p.text = s.first(n);
    }
    s = s.sliced(n);
    return p;
}

int sign(qsizetype v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Numbers come before text, as digits do in the plain pinyin order, so every pair of pieces
// has one fixed order and sorting stays consistent.
int comparePieces(const Piece &a, const Piece &b)
{
    if (a.number != b.number)
        return a.number ? -1 : 1;
    if (a.number) {
        if (a.digits.size() != b.digits.size())
            return sign(a.digits.size() - b.digits.size());
        return sign(a.digits.compare(b.digits));
    }
    return collator().compare(a.text, b.text);
}

int naturalCompare(QStringView a, QStringView b)
{
    QStringView ra = a, rb = b;
    while (!ra.isEmpty() && !rb.isEmpty()) {
        const int r = comparePieces(nextPiece(ra), nextPiece(rb));
        if (r != 0)
            return r;
    }
    if (ra.isEmpty() != rb.isEmpty())
        return ra.isEmpty() ? -1 : 1;
    // Texts equal so far (2班 and 02班, 高1 and 高一) still need a fixed order.
    return sign(a.compare(b, Qt::CaseSensitive));
}

int zhCompare(void *, int lenA, const void *a, int lenB, const void *b)
{
    return naturalCompare(QStringView(static_cast<const char16_t *>(a), lenA / 2),
                          QStringView(static_cast<const char16_t *>(b), lenB / 2));
}

} // namespace

int compareZh(QStringView a, QStringView b)
{
    return naturalCompare(a, b);
}

bool registerZhCollation(sqlite3 *handle)
{
    if (!handle)
        return false;
    return sqlite3_create_collation_v2(handle, "ZH", SQLITE_UTF16_ALIGNED, nullptr, zhCompare, nullptr) == SQLITE_OK;
}

} // namespace platform

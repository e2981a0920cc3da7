/*
 * Turns a typed list of exam numbers into integers, or reports the first entry that is none, and
 * words the error text around such an entry.
 */
#include "exam_list.h"

#include "datastore/typed_value.h"

#include <QRegularExpression>

namespace invigilation {

std::optional<QList<int>> parseExamList(const QString &list, int examCount, QString *bad)
{
    static const QRegularExpression separators(QStringLiteral("[,，;；、]"));
    QList<int> numbers;
    for (const QString &part : list.split(separators)) {
        const QString entry = part.trimmed();
        // Blank entries are skipped, so "1,,3," gives 1 and 3, and an empty list gives an empty
        // result, not a failure.
        if (entry.isEmpty())
            continue;
        // Read as every typed number is ("６" is 6).
        const std::optional<qint64> n = typed::readWhole(QVariant(entry));
        // With examCount 6 the entry "7" ends the reading here; with 0 it passes. Duplicates are
        // kept: "2,2" gives 2 twice.
        if (!n || *n < 1 || (examCount > 0 && *n > examCount)) {
            if (bad)
                *bad = entry;
            return std::nullopt;
        }
        numbers.append(int(*n));
    }
    return numbers;
}

QString examListError(const QString &where, const QString &teacher, const QString &column, const QString &bad,
                      int examCount)
{
    const QString range = examCount > 0 ? QStringLiteral("1 到 %1 之间的考试序号").arg(examCount)
                                        : QStringLiteral("考试序号");
    // One arg call fills all five places, so a typed "%1" in an entry is not taken for a place
    // itself.
    return QStringLiteral("%1教师 %2 的%3“%4”不是%5（多个序号用逗号、分号或顿号隔开）")
        .arg(where, teacher, column, bad, range);
}

} // namespace invigilation

#include "exam_list.h"

#include <QRegularExpression>

namespace invigilation {

std::optional<QList<int>> parseExamList(const QString &list, int examCount, QString *bad)
{
    static const QRegularExpression separators(QStringLiteral("[,，;；、]"));
    QList<int> numbers;
    for (const QString &part : list.split(separators)) {
        const QString entry = part.trimmed();
        if (entry.isEmpty())
            continue;
        bool digitsOnly = true;
        for (const QChar c : entry)
            digitsOnly = digitsOnly && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        bool ok = false;
        const int n = digitsOnly ? entry.toInt(&ok) : 0;
        if (!ok || n < 1 || (examCount > 0 && n > examCount)) {
            if (bad)
                *bad = entry;
            return std::nullopt;
        }
        numbers.append(n);
    }
    return numbers;
}

QString examListError(const QString &where, const QString &teacher, const QString &column, const QString &bad,
                      int examCount)
{
    const QString range = examCount > 0 ? QStringLiteral("1 到 %1 之间的考试序号").arg(examCount)
                                        : QStringLiteral("考试序号");
    return QStringLiteral("%1教师 %2 的%3“%4”不是%5（多个序号用逗号、分号或顿号隔开）")
        .arg(where, teacher, column, bad, range);
}

} // namespace invigilation

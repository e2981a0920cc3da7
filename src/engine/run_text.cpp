#include "auto_schedule.h"
#include "platform/write_refusal.h"

#include "datastore/catalogue/row_checks.h"

namespace engine {

QString statusText(const RunResult &result)
{
    using Outcome = RunResult::Outcome;
    const QString lineBreaks = QStringLiteral("\r\n\r\n");
    QString outcome;
    switch (result.outcome) {
    case Outcome::Cancelled:
    case Outcome::AlreadyRunning:
        return {};
    case Outcome::Failed:
        return lineBreaks
            + (result.faultDuringRun ? QStringLiteral("   排课未完成：排课时出错，课表仍是上次排课的结果。")
                                     : QStringLiteral("   排课未完成：排课数据有错误，请按提示改正后再排课。"));
    case Outcome::SaveFailed:
        // What was not saved and why, as every refused write says it.
        outcome = QStringLiteral("   ")
            + platform::notSavedMessage(QStringLiteral("课表保存失败,课表仍是上次排课的结果!"), result.saveError)
                  .replace(QStringLiteral("\n"), QStringLiteral("\r\n   "));
        break;
    case Outcome::Finished:
        // A lesson in a forbidden time is a conflict of the timetable as much as a clash.
        // A rule left out is never passed over with a plain "完成!".
        // So is a row the stored timetable does not honour, or a class off its weekly count.
        if (result.clashCount > 0 || !result.breaches.empty())
            outcome = QStringLiteral("   自动排课完成!您的课表有冲突,请打开课表进行手动调整!");
        else if (!result.rulesLeftOut.isEmpty() || !result.rowsNotHonoured.isEmpty() || !result.untrueMarks.isEmpty())
            outcome = QStringLiteral("   自动排课完成!但有的排课规则没有起作用，请看下面的说明。");
        else if (!result.gaps.empty() || !result.classesWithoutWeekly.isEmpty())
            outcome = QStringLiteral("   自动排课完成!但有的班级排的课与科目课时不符，请看下面的说明。");
        else
            outcome = QStringLiteral("   自动排课完成!");
        // A finished run still names the lessons it could not place or placed too often,
        // and those it had to leave in a forbidden time.
        if (const QString gaps = describeGaps(result.gaps); !gaps.isEmpty())
            outcome += QStringLiteral("\r\n   ") + gaps;
        if (!result.classesWithoutWeekly.isEmpty())
            outcome += QStringLiteral("\r\n   科目课时表中没有这些班所在的年级，它们的课没有按周课时排：")
                + result.classesWithoutWeekly.join(QStringLiteral("；"));
        for (const QString &line : describeBreaches(result.breaches))
            outcome += QStringLiteral("\r\n   ") + line;
        const auto block = [&outcome](const QString &head, const QStringList &lines) {
            if (!lines.isEmpty())
                outcome += QStringLiteral("\r\n   ") + head.arg(lines.size()) + QStringLiteral("\r\n   ")
                    + catalogue::joinProblems(lines).replace(u'\n', QStringLiteral("\r\n   "));
        };
        block(QStringLiteral("课表没有按下面 %1 处规则排出，请改正规则或打开课表手动调整："), result.rowsNotHonoured);
        block(QStringLiteral("课表中有 %1 处固定科目或合班课的标记与规则不符："), result.untrueMarks);
        if (!result.rulesLeftOut.isEmpty())
            outcome += QStringLiteral("\r\n   排课时略过了下面 %1 处规则中不起作用的部分%2，请改正：\r\n   ")
                           .arg(result.rulesLeftOut.size())
                           .arg(result.blocksPastDayEnd ? QStringLiteral("（超出当天节次的禁排只禁排现有的节次）")
                                                        : QString())
                + catalogue::joinProblems(result.rulesLeftOut).replace(u'\n', QStringLiteral("\r\n   "));
        break;
    }
    return lineBreaks + outcome + lineBreaks + QStringLiteral("   共用时：") + formatSeconds(result.elapsedMs)
        + QStringLiteral("秒");
}

QStringList problemLines(const RunResult &result)
{
    QStringList lines = result.rowsNotHonoured + result.untrueMarks;
    for (const LessonGap &gap : result.gaps)
        lines << describeGap(gap);
    for (const QString &grade : result.classesWithoutWeekly)
        lines << QStringLiteral("科目课时表中没有这些班所在的年级：%1").arg(grade);
    return lines + result.rulesLeftOut;
}

} // namespace engine

#include "auto_schedule.h"
#include "platform/write_refusal.h"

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
        outcome = result.clashCount == 0 && result.breaches.empty()
            ? QStringLiteral("   自动排课完成!")
            : QStringLiteral("   自动排课完成!您的课表有冲突,请打开课表进行手动调整!");
        // A finished run still names the lessons it could not place or placed too often,
        // and those it had to leave in a forbidden time.
        if (const QString gaps = describeGaps(result.gaps); !gaps.isEmpty())
            outcome += QStringLiteral("\r\n   ") + gaps;
        for (const QString &line : describeBreaches(result.breaches))
            outcome += QStringLiteral("\r\n   ") + line;
        break;
    }
    return lineBreaks + outcome + lineBreaks + QStringLiteral("   共用时：") + formatSeconds(result.elapsedMs)
        + QStringLiteral("秒");
}

} // namespace engine

#pragma once
// Messages that several handlers of E代课 show.

#include "platform/dialogs.h"
#include "platform/write_refusal.h"

#include <QString>

namespace substitutes {

inline const QString kDatesAndPeriods = QStringLiteral("请选择起始/结束星期(日期不能小于今天)及起始/终止节数");
inline const QString kNoLessons = QStringLiteral("所选择的时间段内该教师没有课程,请重新选时间段!");

// The record query's column that says why a record no longer holds against 课表.
inline const QString kStaleColumn = QStringLiteral("课表核对");

// A hint titled "提示" with the exclamation icon.
inline void hint(const QString &text)
{
    platform::dialogs().msgBox(text, platform::MsgButtons::OK, platform::MsgIcon::Exclamation,
                               QStringLiteral("提示"));
}

// A save that failed, in the wording of every refused write: what was not saved,
// why (a full disk, a read-only folder), then the raw text.
inline void notSavedBox(const QString &notSaved, const QString &rawError, const QStringList &details = {})
{
    platform::dialogs().msgBoxDetails(platform::notSavedMessage(notSaved, rawError), details, platform::MsgButtons::OK,
                                      platform::MsgIcon::Exclamation);
}

} // namespace substitutes

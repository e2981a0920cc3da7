#pragma once
// The process-wide maps of invigilation: created empty on first use and shared by
// every arrangement engine. The fee window reads the fees of whichever random
// arrangement ran last.

#include "platform/ordered_dict.h"

#include <QString>
#include <QVariant>

namespace 连监考 {

// 姓名 → 不监考场次 + "_" + 指定监考场次, for teachers with either list filled.
platform::OrderedDict<QString> &TeacherConstraints();
// 考试科目 → 监考补助 of the subject's first row, as stored.
platform::OrderedDict<QVariant> &SubjectFees();
// 姓名 → number of exams the teacher may still be given.
platform::OrderedDict<int> &TeacherQuota();
// 姓名 → sum of the allowances of the exams the last random arrangement gave.
platform::OrderedDict<QVariant> &TeacherFees();

} // namespace 连监考

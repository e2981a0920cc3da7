#pragma once
// Fixed lessons judged together, as the run writes them before anything else: two rows
// whose lessons fall on one class and period with different subjects (the later would
// replace the earlier), one teacher fixed in two classes at one period outside one
// combined lesson, and two teachers excluded from each other both fixed at one period.
// The run can honour none of these as written: every path refuses them.

#include "fixed_lesson_count.h"

#include <utility>
#include <vector>

namespace catalogue {

// One entry per contradiction, with the 固定科目 rows that give it, in row order. The
// exclusions are the school's (KnownNames::exclusions), the combined lessons its
// 合班科目 rows.
std::vector<FixedOverWeek> fixedLessonClashes(const RowsToCheck &fixed, const KnownNames &school);

// 教师互斥 rows that the school's fixed lessons (KnownNames::fixedRows) contradict: each
// row with what to say of it.
std::vector<std::pair<std::size_t, QString>> exclusionsAgainstFixedLessons(const RowsToCheck &exclusions,
                                                                          const KnownNames &school);

} // namespace catalogue

#pragma once
// A template school made ready to work with: its workbook imported into the current
// data folder's Database.db, the rules the workbook has no sheet for (teacher
// exclusions) added, and the school's name set. The sample start of the program
// uses it on a data folder of its own.

#include "exchange/templates/school_templates.h"

#include <QString>

namespace exchange {

// Imports every sheet of the workbook at `workbookPath` (the school's template), then
// adds the rest of the school (addTemplateExtras). False with `error` set on the
// first failure.
bool importTemplateSchool(const SchoolTemplate &school, const QString &workbookPath, QString *error = nullptr);

// What the workbook does not carry: replaces 教师互斥 by the school's exclusions and
// 学校设置 by its name.
bool addTemplateExtras(const SchoolTemplate &school, QString *error = nullptr);

} // namespace exchange

#pragma once
// The mark settings the user last confirmed, kept in Config.ini (section AppVer,
// keys MarkFull, MarkExcellent and MarkPass, ten marks each joined with ","), so the
// next opening of the score window starts from them instead of the defaults.

#include "class_analysis.h"

namespace scores {

// The saved settings; a row that is missing or does not hold ten marks is the default.
MarkSettings loadMarkSettings();
// Empty when stored, else the file library's reason why Config.ini refused them.
QString saveMarkSettings(const MarkSettings &marks);

} // namespace scores

/*
 * Stores the three rows of mark settings as comma-joined ini values and reads them back over the
 * defaults.
 */
#include "mark_settings_file.h"

#include "datastore/ini.h"

namespace scores {

namespace {

using Row = std::array<QString, kSubjectCount>;

const QString kFull = QStringLiteral("MarkFull");
const QString kExcellent = QStringLiteral("MarkExcellent");
const QString kPass = QStringLiteral("MarkPass");

void readRow(const QString &key, Row &row)
{
    // An empty value splits into one part. Any count other than ten leaves the row as
    // loadMarkSettings filled it, with the defaults.
    const QStringList parts = settings::appVer(key).split(QLatin1Char(','));
    if (parts.size() != kSubjectCount)
        return;
    for (int s = 0; s < kSubjectCount; ++s)
        row[size_t(s)] = parts[s].trimmed();
}

QString joined(const Row &row)
{
    QStringList parts;
    // A comma inside a mark would give readRow an eleventh part, so it is removed: "1,200" is
    // stored as 1200.
    for (const QString &mark : row)
        parts << QString(mark).remove(QLatin1Char(',')).trimmed();
    return parts.join(QLatin1Char(','));
}

} // namespace

MarkSettings loadMarkSettings()
{
    MarkSettings marks = MarkSettings::defaults();
    readRow(kFull, marks.full);
    readRow(kExcellent, marks.excellent);
    readRow(kPass, marks.pass);
    return marks;
}

QString saveMarkSettings(const MarkSettings &marks)
{
    QString error;
    // The rows are written one after another, and a failure does not undo those already stored.
    for (const auto &[key, row] : {std::pair{kFull, &marks.full}, std::pair{kExcellent, &marks.excellent},
                                   std::pair{kPass, &marks.pass}})
        if (!settings::setAppVer(key, joined(*row), &error))
            return error;
    return {};
}

} // namespace scores

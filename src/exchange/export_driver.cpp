/*
 * Runs the writer function of each ticked sheet on one workbook in memory, then saves it as 课表 and
 * hands back the path. The week size is read before the workbook is created, so a timetable
 * without days ends the export before any writer runs.
 */
#include "export_driver.h"

#include "datastore/database.h"
#include "platform/dialogs.h"
#include "platform/workbook/export_folder.h"
#include "platform/workbook/workbook_writer.h"
#include "session/timetable_store.h"

namespace exchange {

QString exportTimetable(const SheetChoice &chosen, const daocu::Progress &progress)
{
    using Writer = void (*)(platform::WorkbookWriter &, int, const daocu::Progress &);
    // Indexed by the position in SheetChoice, so the entries must keep the order of
    // TimetableSheet.
    static constexpr Writer writers[kTimetableSheetCount] = {
        daocu::ExportSchoolTimetableSubjects, daocu::ExportSchoolTimetableTeachers, daocu::ExportSchoolTimetableBoth,
        daocu::ExportClassTimetables,         daocu::ExportTeacherTimetables,       daocu::ExportTeacherWorkload,
    };

    const auto week = session::timetableStore().weekSize();
    if (!week)
        return {};
    if (week->days <= 0) {
        platform::dialogs().msgBox(QStringLiteral("您还没排课，没数据可调整!"));
        return {};
    }

    platform::WorkbookWriter book;
    int written = 0;
    for (int i = 0; i < kTimetableSheetCount; ++i) {
        if (!chosen[size_t(i)])
            continue;
        // The position counts written sheets, not choices: with only 0 and 3 ticked, the writers
        // get 0 and 1.
        writers[i](book, written, progress);
        ++written;
    }
    // A workbook holds at least one sheet: with nothing chosen the user gets a blank one.
    if (book.sheetCount() == 0)
        book.addSheet(QStringLiteral("Sheet1"));

    QString error;
    const QString path = platform::exportWorkbook(book, QStringLiteral("课表"), &error);
    if (path.isEmpty())
        platform::dialogs().msgBox(platform::exportFailedMessage(QStringLiteral("课表"), error),
                                   platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    // Reached after a failed save too.
    if (progress)
        progress(QStringLiteral("导出数据..."));
    return path;
}

} // namespace exchange

/*
 * Checks the shipped school templates in two stages: first their in-memory sheets against the
 * import layout, then each template's workbook through the import window and the scheduler. Both
 * stages pair a template's sheets with the import layout by position, so the two must keep the
 * same order. The second stage passes its result along through the stored data and the shared
 * session school, which is why import, extras and scheduling run in that order.
 */
#include "datastore/database.h"
#include "engine/auto_schedule.h"
#include "exchange/import_sheets.h"
#include "exchange/import_window.h"
#include "exchange/templates/sample_school.h"
#include "exchange/templates/school_templates.h"
#include "platform/dialogs.h"
#include "session/school.h"
#include "support/temp_data_dir.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Builds the exact text the window should show after a full import: a heading, then one line per
// sheet in layout order. A sheet labelled "每天课时: " with 2 rows gives "每天课时: 2 条数据"; the join
// leaves no newline at the end.
QString expectedSummary(const exchange::SchoolTemplate &school)
{
    QStringList lines{QStringLiteral("共导入数据: ")};
    for (size_t k = 0; k < school.sheets.size(); ++k)
        lines << exchange::importSheets()[k].summaryLabel + QString::number(school.sheets[k].rows.size())
                     + QStringLiteral(" 条数据");
    return lines.join(QLatin1Char('\n'));
}

} // namespace

TEST(TemplateSchools, SheetsFollowTheImportLayoutWithAHeaderForEveryColumn)
{
    ASSERT_EQ(exchange::schoolTemplates().size(), 3u);
    for (const exchange::SchoolTemplate &school : exchange::schoolTemplates()) {
        // Stops the test on a count mismatch, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(school.sheets.size(), exchange::importSheets().size());
        for (size_t k = 0; k < school.sheets.size(); ++k) {
            const exchange::TemplateSheet &sheet = school.sheets[k];
            const auto &layout = exchange::importSheets()[k];
            SCOPED_TRACE((school.level + QLatin1Char(' ') + sheet.name).toStdString());
            EXPECT_EQ(sheet.name, layout.name);
            EXPECT_EQ(sheet.headers.size(), qsizetype(layout.columns.size()));
            EXPECT_FALSE(sheet.rows.empty());
            for (const QVariantList &row : sheet.rows)
                ASSERT_EQ(row.size(), sheet.headers.size());
        }
    }
}

// Each shipped template goes through the import window as a user would take it
// (check, then import, no question or message on the way) and the school it holds
// is scheduled with every lesson placed and no teacher in two places at once.
TEST(TemplateSchools, EachImportsWithoutAMessageAndSchedulesEveryLesson)
{
    for (const exchange::SchoolTemplate &school : exchange::schoolTemplates()) {
        SCOPED_TRACE(school.level.toStdString());
        // Created anew on each pass, so one school's rows cannot reach the next school's import.
        testsupport::TempDataDir data;
        platform::ScriptedDialogs dialogs;
        const QString path = data.file(exchange::templateFolderName() + QLatin1Char('/') + school.fileName);
        {
            // The inner block destroys the window before the extras are added and the school is
            // scheduled.
            D1导入所有 w;
            w.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
            // The answer must be queued before the click, which asks for the workbook path while
            // it is being handled.
            dialogs.queueText(path);
            QTest::mouseClick(w.Command4, Qt::LeftButton);
            EXPECT_EQ(w.TxtMessage->toPlainText(), QStringLiteral("检查通过：没有发现问题，可以导入。"));
            // While Picture1 is visible the import stays covered, so going on to click Command3
            // would prove nothing.
            ASSERT_FALSE(w.Picture1->isVisible());
            QTest::mouseClick(w.Command3, Qt::LeftButton);
            EXPECT_EQ(w.TxtMessage->toPlainText(), expectedSummary(school));
        }
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(" | ").toStdString();
        ASSERT_TRUE(exchange::addTemplateExtras(school));

        engine::QuietReporter reporter;
        const engine::RunResult result = session::school().schedule(reporter);
        ASSERT_EQ(result.outcome, engine::RunResult::Outcome::Finished);
        EXPECT_EQ(result.lessonsUnplaced, 0);
        EXPECT_EQ(result.clashCount, 0);
        const QString status = engine::statusText(result);
        EXPECT_TRUE(status.contains(QStringLiteral("自动排课完成!"))) << status.toStdString();
        EXPECT_FALSE(status.contains(QStringLiteral("冲突"))) << status.toStdString();
        // Every rule row of a shipped school acts: none is passed over.
        EXPECT_TRUE(result.rulesLeftOut.isEmpty()) << status.toStdString();
        // The message list was not cleared after the import, so this also covers the extras and
        // the scheduling.
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(" | ").toStdString();
    }
}

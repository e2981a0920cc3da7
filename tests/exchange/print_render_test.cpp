// The timetable exports as they print: every sheet of the benchmark school and of the
// 高中 template school, rendered to PDF by LibreOffice and read back page by page.
// The whole-school sheets print one page per grade, full width, under the repeated
// week header; a class's or teacher's week is never split over two pages; the
// workload sheet prints its full width on every page.

#include "datastore/database.h"
#include "engine/auto_schedule.h"
#include "exchange/export_driver.h"
#include "exchange/templates/sample_school.h"
#include "exchange/templates/school_templates.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "session/school.h"
#include "session/timetable_store.h"
#include "support/school_builder.h"
#include "support/temp_data_dir.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <set>
#include <QRegularExpression>
#include <QUrl>

namespace {

// The position in this list is also the index set in exchange::SheetChoice, so the order must
// match the one the export uses. The names serve again as part of each file name and to pick the
// checks a sheet gets, so a renamed sheet must be changed in the test body too.
const QStringList kSheets = {"全校课表1", "全校课表2", "全校课表3", "各班课表", "教师课表", "教师工作量"};

// One exported workbook: school is the key into gradeOf, periods and lastDay, sheet decides which
// checks apply, and the base name of xlsx gives the PDF its name.
struct Export {
    QString school, sheet, xlsx;
};

// The words of each page of a PDF, as pdftotext lays them out.
std::vector<QStringList> pageWords(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // A tool that does not start or finish within a minute gives no pages, which the test reports
    // through its check that the pages are not empty.
    if (!p.waitForFinished(60000))
        return {};
    // pdftotext ends every page with a form feed, so two pages "a\fb\f" split into three parts.
    // Only the one empty part behind the last feed is dropped: a blank page at the end of the PDF
    // still counts as a page.
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    std::vector<QStringList> out;
    for (const QString &page : pages)
        out.push_back(page.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts));
    return out;
}

class PrintRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so a machine without the tools reports
        // a skipped test and not a failed one.
        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
            GTEST_SKIP() << "LibreOffice (soffice) is not installed: the exports are not rendered to PDF";
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: the rendered pages cannot be read";
        ASSERT_TRUE(out.isValid());
        qputenv("LANXU_EXPORT_DIR", out.path().toUtf8());
        dialogs.onMsgBox = [](const platform::ScriptedDialogs::Question &) { return platform::MsgAnswer::OK; };
    }
    void TearDown() override { qunsetenv("LANXU_EXPORT_DIR"); }

    // Each timetable sheet of the school scheduled in the current data folder, as a
    // workbook of its own.
    void exportSheets(const QString &school)
    {
        engine::QuietReporter run;
        ASSERT_EQ(session::school().schedule(run).outcome, engine::RunResult::Outcome::Finished);
        for (int k = 0; k < int(kSheets.size()); ++k) {
            // Value-initialised, so no sheet is chosen until the next line picks exactly one.
            exchange::SheetChoice chosen{};
            chosen[size_t(k)] = true;
            const QString path = exchange::exportTimetable(chosen);
            ASSERT_FALSE(path.isEmpty());
            // School and sheet together make the name unique, as in "benchmark-各班课表.xlsx". Both
            // schools export into the same folder, and QFile::rename does not overwrite an
            // existing file.
            const QString named = out.filePath(school + QLatin1Char('-') + kSheets[k] + QStringLiteral(".xlsx"));
            ASSERT_TRUE(QFile::rename(path, named));
            exports.push_back({school, kSheets[k], named});
        }
        // The expected values are read while this school's data folder is still the current one;
        // by the time the PDFs are checked, another school has been scheduled.
        Module1::OpenDatabase();
        for (const session::ClassRow &c : session::timetableStore().classRows().value_or(std::vector<session::ClassRow>{}))
            gradeOf[school][c.cls] = c.grade;
        periods[school] = QString::number(session::timetableStore().weekSize()->periods);
        // The day count is turned into the last heading of the week: 5 days take index 4, "五",
        // giving "星期五". The count has to lie between 1 and 7.
        lastDay[school] = QStringLiteral("星期") + QStringLiteral("一二三四五六日").at(session::timetableStore().weekSize()->days - 1);
        session::school().closeDatabase();
    }

    // One LibreOffice run for every workbook, in a profile of its own so that parallel
    // runs do not meet.
    void render()
    {
        QTemporaryDir profile;
        QStringList args{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                         QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                         QStringLiteral("--outdir"), out.path()};
        for (const Export &e : exports)
            args << e.xlsx;
        QProcess p;
        p.start(QStringLiteral("soffice"), args);
        ASSERT_TRUE(p.waitForFinished(120000)) << "LibreOffice did not finish";
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }

    // Finds the PDF by swapping the last suffix of the workbook's name: "benchmark-全校课表1.xlsx" is
    // read from "benchmark-全校课表1.pdf". render() must have run before.
    std::vector<QStringList> pages(const Export &e)
    {
        return pageWords(QFileInfo(e.xlsx).path() + QLatin1Char('/') + QFileInfo(e.xlsx).completeBaseName()
                         + QStringLiteral(".pdf"));
    }

    testsupport::TempDataDir data;
    platform::ScriptedDialogs dialogs;
    platform::RecordingShell shell;
    QTemporaryDir out;
    std::vector<Export> exports;
    std::map<QString, std::map<QString, QString>> gradeOf; // school → class → grade
    std::map<QString, QString> periods, lastDay;
};

TEST_F(PrintRenderTest, EveryTimetableSheetPrintsWholeBlocksFullWidthUnderItsHeader)
{
    ASSERT_TRUE(testsupport::benchmarkSchool().write());
    exportSheets(QStringLiteral("benchmark"));
    {
        // The second school lives in a data folder of its own, which lasts only for this block;
        // its export has to happen inside it.
        testsupport::TempDataDir highSchool;
        const exchange::SchoolTemplate *school = exchange::schoolTemplate(QStringLiteral("高中"));
        ASSERT_NE(school, nullptr);
        QString error;
        ASSERT_TRUE(exchange::importTemplateSchool(
            *school, highSchool.file(exchange::templateFolderName() + QLatin1Char('/') + school->fileName), &error))
            << error.toStdString();
        exportSheets(QStringLiteral("高中"));
    }
    // Rendering waits until both schools are exported, so one run converts all twelve workbooks.
    render();

    for (const Export &e : exports) {
        SCOPED_TRACE((e.school + QLatin1Char(' ') + e.sheet).toStdString());
        const std::vector<QStringList> words = pages(e);
        ASSERT_FALSE(words.empty());
        std::cout << e.school.toStdString() << ' ' << e.sheet.toStdString() << ": " << words.size() << " pages\n";
        const std::map<QString, QString> &grades = gradeOf[e.school];
        const QString lastPeriod = QStringLiteral("第%1节").arg(periods[e.school]);
        if (e.sheet.startsWith(QStringLiteral("全校课表"))) {
            // The set leaves each grade once however many classes it has, so three grades must
            // print as three pages.
            std::set<QString> allGrades;
            for (const auto &[cls, grade] : grades)
                allGrades.insert(grade);
            EXPECT_EQ(words.size(), allGrades.size());
            std::map<QString, int> seen;
            for (size_t k = 0; k < words.size(); ++k) {
                EXPECT_TRUE(words[k].contains(QStringLiteral("星期一"))) << "page " << k + 1;
                EXPECT_TRUE(words[k].contains(lastDay[e.school])) << "page " << k + 1;
                std::set<QString> pageGrades;
                // Only words equal to a class name count; headings, subjects and teachers find no
                // entry in the map and are passed over.
                for (const QString &w : words[k])
                    if (const auto it = grades.find(w); it != grades.end()) {
                        ++seen[w];
                        pageGrades.insert(it->second);
                    }
                EXPECT_EQ(pageGrades.size(), 1u) << "page " << k + 1;
            }
            // A class missing from the print counts 0, since the map creates the entry, and one
            // whose row is printed on two pages counts 2; both fail.
            for (const auto &[cls, grade] : grades)
                EXPECT_EQ(seen[cls], 1) << cls.toStdString();
        } else if (e.sheet == QStringLiteral("教师工作量")) {
            for (size_t k = 0; k < words.size(); ++k) {
                EXPECT_TRUE(words[k].contains(QStringLiteral("序号"))) << "page " << k + 1;
                EXPECT_TRUE(words[k].contains(QStringLiteral("任教班级科目"))) << "page " << k + 1;
            }
        } else {
            // A block starts with its title and ends with the last period's row.
            const QString title = e.sheet == QStringLiteral("各班课表") ? QStringLiteral("课程表")
                                                                         : QStringLiteral("老师课表");
            int blocks = 0;
            for (size_t k = 0; k < words.size(); ++k) {
                const int starts = int(std::count_if(words[k].begin(), words[k].end(),
                                                     [&](const QString &w) { return w.endsWith(title); }));
                EXPECT_GT(starts, 0) << "page " << k + 1;
                // A block split after its title leaves its page with one more title than
                // last-period rows, for example 2 against 1, so equal counts on each page mean
                // that no block crosses a page break.
                EXPECT_EQ(starts, words[k].count(lastPeriod)) << "page " << k + 1;
                blocks += starts;
            }
            // Only the class sheet has its total compared: exportSheets() collects the classes of
            // a school but not its teachers.
            if (e.sheet == QStringLiteral("各班课表")) {
                EXPECT_EQ(blocks, int(grades.size()));
            }
        }
    }
}

} // namespace

// Choosing an absent teacher in the substitutes window (代课 mode, a leave of one
// school week) on the 高中 template school after a scheduling run, with 25, 1,000 and
// 5,000 saved cover records spread over a term. Prints per record count:
//   substitutes_listing_ms <records> <ms>        median of repeated choices
//   substitutes_first_listing_ms <records> <ms>  the first choice after the window opened
//   substitutes_listed_lessons <records> <rows>  the lessons of the leave listed
// Usage: bench_substitutes_listing [records ...]

#include "../bench_stats.h"
#include "controls/datepicker/date_picker.h"
#include "datastore/database.h"
#include "exchange/templates/sample_school.h"
#include "platform/dialogs.h"
#include "platform/grid/flex_grid.h"
#include "session/school.h"
#include "substitutes/substitutes_window.h"
#include "support/temp_data_dir.h"
#include "support/term_of_covers.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QRadioButton>
#include <cstdio>
#include <vector>

namespace {

const QDate kTermStart(2026, 3, 2); // a Monday
constexpr int kTermWeeks = 20;

struct Times {
    double first = 0, median = 0;
    int listed = 0;
};

Times timeListing(const QString &teacher, const QDate &monday)
{
    E代课 window;
    window.show();
    QCoreApplication::processEvents();
    window.Option3->click();
    window.DTPicker1->SetValue(monday);
    window.DTPicker2->SetValue(monday.addDays(4));
    const int index = window.Combo1->findText(teacher);
    std::vector<double> runs;
    for (int run = 0; run < 11; ++run) {
        QElapsedTimer timer;
        timer.start();
        window.Combo1->setCurrentIndex(index);
        emit window.Combo1->activated(index);
        QCoreApplication::processEvents();
        runs.push_back(timer.nsecsElapsed() / 1e6);
    }
    return {runs.front(), bench::median({runs.begin() + 1, runs.end()}), window.MSFlexGrid2->Rows() - 1};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.push_back(QString::fromLocal8Bit(argv[i]).toInt());
    if (counts.empty())
        counts = {25, 1000, 5000};

    testsupport::TempDataDir data;
    platform::ScriptedDialogs dialogs;
    const exchange::SchoolTemplate *school = exchange::schoolTemplate(QStringLiteral("高中"));
    QString error;
    if (!school
        || !exchange::importTemplateSchool(
            *school, data.file(exchange::templateFolderName() + QLatin1Char('/') + school->fileName), &error)) {
        std::fprintf(stderr, "could not import the 高中 template: %s\n", qPrintable(error));
        return 1;
    }
    session::school().reload();
    engine::QuietReporter reporter;
    session::school().schedule(reporter);
    const auto teachers = session::timetableStore().teachers();
    if (!teachers || teachers->isEmpty()) {
        std::fprintf(stderr, "the run left no timetable\n");
        return 1;
    }
    const QString teacher = teachers->at(teachers->size() / 2);
    const QDate leaveWeek = kTermStart.addDays(7 * (kTermWeeks / 2));

    for (int count : counts) {
        if (!Module1::ExecuteSql(QStringLiteral("delete from 调代课表")) || !testsupport::saveTermOfCovers(count, *teachers, kTermStart, kTermWeeks)) {
            std::fprintf(stderr, "could not save %d records\n", count);
            return 1;
        }
        const Times t = timeListing(teacher, leaveWeek);
        std::printf("substitutes_first_listing_ms %d %.1f\n", count, t.first);
        std::printf("substitutes_listing_ms %d %.1f\n", count, t.median);
        std::printf("substitutes_listed_lessons %d %d\n", count, t.listed);
        std::fflush(stdout);
    }
    return 0;
}

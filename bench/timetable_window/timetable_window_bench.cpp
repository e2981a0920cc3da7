// The whole-school view of the benchmark school (60 classes × 40 periods) with its
// conflict colours, after a scheduling run. Prints `name value unit` lines: the time
// of one build of the view (conflict report included) and of showing it.

#include "../bench_stats.h"
#include "session/school.h"
#include "support/school_builder.h"
#include "support/temp_data_dir.h"
#include "views/timetable_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testsupport::TempDataDir data;
    if (!testsupport::benchmarkSchool().write()) {
        std::fprintf(stderr, "could not write the benchmark school\n");
        return 1;
    }
    engine::QuietReporter reporter;
    session::school().schedule(reporter);

    C2课表查询 window;
    window.show();
    QCoreApplication::processEvents();
    std::vector<double> builds, shows;
    for (int run = 0; run < 20; ++run) {
        QElapsedTimer timer;
        timer.start();
        window.Command1_Click();
        builds.push_back(timer.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();
        shows.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("whole_school_classes %d classes\n", window.MSFlexGrid1->Rows() - 2);
    std::printf("whole_school_cells %d cells\n", (window.MSFlexGrid1->Rows() - 2) * (window.MSFlexGrid1->Cols() - 2));
    std::printf("whole_school_conflicts %d cells\n", window.wholeSchool().conflicts().Count());
    std::printf("whole_school_build_median %.2f ms\n", bench::median(builds));
    std::printf("whole_school_build_and_show_median %.2f ms\n", bench::median(shows));
    std::printf("whole_school_build_and_show_max %.2f ms\n", *std::max_element(shows.begin(), shows.end()));
    return 0;
}

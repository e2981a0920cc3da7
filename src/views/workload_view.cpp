// The teacher workload view: one row per teacher, one column per weekday and period,
// and the teacher's number of lessons at the end of the row. It is not adjustable.

#include "controls/image_button.h"
#include "datastore/window_utils/window_utils.h"
#include "timetable_window.h"
#include "view_support.h"
#include "workload.h"

#include <QCheckBox>
#include <QRadioButton>
#include <cmath>

using namespace views;

void C2课表查询::Command5_Click()
{
    platform::FlexGrid &g = *MSFlexGrid1;
    Op3->setChecked(true);
    Picture2->setVisible(false);
    g.setWidth(innerWidthTwips() - 120);
    Personal.hide();
    Adjust.stop();
    Command6->SetCaption(QStringLiteral("调  整"));
    g.Clear();
    try {
        const bool withSubject = Check2->isChecked();
        const Workload w = teacherWorkload(withSubject);
        if (w.days == 0)
            return;
        const int last = w.days * w.periods + 1;
        g.setCols(last + 1);
        g.setRows(int(w.teachers.size()) + 2);
        for (int d = 1; d <= w.days; ++d)
            for (int p = 1; p <= w.periods; ++p) {
                const int col = (d - 1) * w.periods + p;
                g.setTextMatrix(0, col, WeekdayLabel(d));
                g.setTextMatrix(1, col, QString::number(p));
            }
        g.setMergeCells(1);
        g.setMergeRow(0, true);
        for (size_t t = 0; t < w.teachers.size(); ++t) {
            const int row = int(t) + 2;
            const TeacherWorkload &tw = w.teachers[t];
            g.setTextMatrix(row, 0, tw.teacher);
            for (const auto &[col, cell] : tw.cells) {
                if (col < 1 || col >= last)
                    throw ViewError(QStringLiteral("课表数据有误: ") + tw.teacher);
                g.setTextMatrix(row, col, cell.text);
                if (cell.fixed)
                    setFore(g, row, col, FixedLessonGreen);
            }
            g.setTextMatrix(row, last, QString::number(tw.lessons) + QStringLiteral(" 节"));
        }
        g.setTextMatrix(0, last, QStringLiteral("合"));
        g.setTextMatrix(1, last, QStringLiteral("计"));
        g.setTextMatrix(0, 0, QStringLiteral("星 期"));
        g.setTextMatrix(1, 0, QStringLiteral("节 次"));

        移动窗体::AutoFitColumns(this, &g, 0);
        g.setColAlignment(-1, platform::FlexGrid::AlignCenterCenter);
        g.setFixedRows(2);
        for (int row = 2; row < g.Rows(); ++row)
            g.setRowHeight(row, withSubject ? 600 : 400);
        const int width = int(std::lround(double(innerWidthTwips()) / (g.Cols() + 2)));
        for (int col = 1; col < g.Cols(); ++col)
            g.setColWidth(col, width);
        g.setRowHeight(0, 350);
        g.setRowHeight(1, 350);
        g.setWordWrap(true);
    } catch (const ViewError &e) {
        showError(e.description());
    }
}

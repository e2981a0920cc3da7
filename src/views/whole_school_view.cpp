// The whole-school timetable: every class in one row, every weekday and period in
// one column, drawn from the grid model and coloured by the conflict report.

#include "session/timetable_store.h"
#include "datastore/window_utils/window_utils.h"
#include "engine/clashes.h"
#include "session/school.h"
#include "timetable_window.h"
#include "view_support.h"

#include <QCheckBox>
#include <QRadioButton>

#include "controls/image_button.h"

using namespace views;

namespace {
const QString Corner = QStringLiteral("总  课\r\n\r\n程  表");
}

void C2课表查询::Command1_Click()
{
    showLoadingNotice();
    platform::FlexGrid &g = *MSFlexGrid1;
    try {
        Adjust.stop();
        Personal.hide();
        Op1->setChecked(true);
        Check1->setVisible(true);
        Check2->setVisible(false);
        Check3->setVisible(false);
        Command6->SetCaption(QStringLiteral("调  整"));
        Picture2->setVisible(false);
        g.setWidth(innerWidthTwips());
        MSFlexGrid4->setVisible(true);
        g.Clear();

        const int days = largestInTimetable(QStringLiteral("星期"));
        const int periods = largestInTimetable(QStringLiteral("节数"));
        const auto classRows = stored(session::timetableStore().classRows());
        const int classCount = int(classRows.size());
        g.setCols(days * periods + 2);
        g.setRows(classCount + 2);

        QStringList dayLabels;
        for (int d = 1; d <= days; ++d) {
            dayLabels << WeekdayLabel(d);
            for (int p = 1; p <= periods; ++p) {
                const int col = (d - 1) * periods + p + 1;
                g.setTextMatrix(0, col, dayLabels.back());
                g.setTextMatrix(1, col, QString::number(p));
            }
        }
        g.setMergeCells(1);
        g.setMergeRow(0, true);

        session::School &school = session::school();
        const datastore::Timetable &model = school.timetable();
        ConflictReport = Module2::CheckConflicts(school.rules(), model);
        const bool withTeacher = Check1->isChecked();
        for (int c = 0; c < classCount; ++c) {
            const int row = c + 2;
            const QString &cls = classRows[size_t(c)].cls, &grade = classRows[size_t(c)].grade;
            g.setTextMatrix(row, 0, grade);
            g.setTextMatrix(row, 1, cls);
            const int classId = model.classes().find(grade, cls);
            for (int d = 1; d <= days; ++d)
                for (int p = 1; p <= periods; ++p) {
                    const QString *value = model.Cell(classId, d, p);
                    if (!value || datastore::isFreeCell(*value))
                        continue;
                    const QStringList parts = value->split(QLatin1Char('_'));
                    if (parts.size() < 3)
                        throw ViewError(QStringLiteral("课表数据有误: ") + *value);
                    const int col = (d - 1) * periods + p + 1;
                    g.setTextMatrix(row, col, withTeacher ? parts[0] + CrLf + CrLf + parts[1] : parts[0]);
                    colourLesson(g, row, col, parts[2], ConflictReport, datastore::Timetable::makeKey(grade, cls, d, p));
                }
        }

        g.setTextMatrix(0, 0, Corner);
        g.setTextMatrix(1, 0, Corner);
        g.setTextMatrix(0, 1, QStringLiteral("星 期"));
        g.setTextMatrix(1, 1, QStringLiteral("节 次"));
        g.setMergeCells(1);
        g.setMergeCol(0, true);

        移动窗体::AutoFitColumns(this, &g, 0);
        g.setColAlignment(-1, platform::FlexGrid::AlignCenterCenter);
        g.setFixedRows(2);

        g.setRowHeight(-1, withTeacher ? 720 : 480);
        g.setRowHeight(1, 300);
        for (int col = withTeacher ? 1 : 2; col < g.Cols(); ++col)
            g.setColWidth(col, withTeacher ? 720 : 420);
        g.setWordWrap(!withTeacher);
    } catch (const ViewError &e) {
        showError(e.description());
    }
}

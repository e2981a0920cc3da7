// The class timetable: one row per period, one column per weekday, read from 课表
// and coloured by the conflict report of the last whole-school build.

#include "controls/image_button.h"
#include "datastore/timetable.h"
#include "session/timetable_store.h"
#include "datastore/window_utils/window_utils.h"
#include "platform/dialogs.h"
#include "timetable_window.h"
#include "view_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

using namespace views;

// Prepares the window for a class view (true) or the other personal view (false): Check2 belongs
// to the first, Check3 to the second. The grid is emptied here, so the caller must draw it
// afterwards.
void C2课表查询::setPersonalViewState(bool classView)
{
    Personal.show(classView);
    // Drops any picked lesson; otherwise the first click in the new view would count as the second
    // of a swap begun in the old one.
    Adjust.stop();
    Op2->setChecked(true);
    Check1->setVisible(false);
    Check2->setVisible(classView);
    Check3->setVisible(!classView);
    Picture2->setVisible(false);
    MSFlexGrid4->setVisible(false);
    Command6->SetCaption(QStringLiteral("停  调"));
    MSFlexGrid1->setWidth(innerWidthTwips() - 120);
    MSFlexGrid1->Clear();
}

void C2课表查询::Command2_Click()
{
    if (Combo1->currentText() == QStringLiteral("选班")) {
        platform::dialogs().msgBox(QStringLiteral("请选择您要查询的班级!"));
        return;
    }
    platform::FlexGrid &g = *MSFlexGrid1;
    try {
        // Runs before the week is read, so a class that is not found leaves an empty grid and not
        // the previous timetable.
        setPersonalViewState(true);
        const auto week = stored(session::timetableStore().classWeek(Combo1->currentText()));
        if (week.empty())
            throw ViewError(QStringLiteral("课表中没有此班级"));
        // The grade comes from the first stored lesson, which is why an empty week has to be
        // turned away before this.
        Personal.setClass(week.front().grade, Combo1->currentText());

        g.setRows(10);
        g.setCols(6);
        g.setColAlignment(-1, platform::FlexGrid::AlignCenterCenter);
        drawWeekShape(g, QStringLiteral("星  期"), &C2课表查询::WeekdayLabel);
        g.setColAlignment(-1, platform::FlexGrid::AlignCenterCenter);
        const bool withTeacher = Check2->isChecked();
        // With teachers shown, a cell holds the subject, a blank line and the teacher, three lines
        // in all, so its row needs the greater height.
        g.setRowHeight(-1, withTeacher ? 680 : 380);

        for (const session::StoredLesson &l : week) {
            // Period is the row and day the column, so day 2, period 3 lands in row 3, column 2; a
            // second lesson at the same time would overwrite the first.
            g.setTextMatrix(l.period, l.day, withTeacher ? l.subject + CrLf + CrLf + l.teacher : l.subject);
            colourLesson(g, l.period, l.day, l.status, ConflictReport,
                         datastore::Timetable::makeKey(l.grade, l.cls, l.day, l.period));
        }
        移动窗体::AutoFitColumns(this, &g, 0);
        g.setFixedRows(1);
        g.setRow(0);
        g.setCol(0);
    } catch (const ViewError &e) {
        showError(e.description());
    }
}

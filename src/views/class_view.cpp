// The class timetable: one row per period, one column per weekday, read from 课表
// and coloured by the conflict report of the last whole-school build.

#include "controls/image_button.h"
#include "datastore/timetable.h"
#include "datastore/window_utils/window_utils.h"
#include "platform/dialogs.h"
#include "timetable_window.h"
#include "view_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

using namespace views;

void C2课表查询::setPersonalViewState(bool classView)
{
    IsPersonalView = true;
    IsClassView = classView;
    HasSelection = false;
    AdjustMode = false;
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
        setPersonalViewState(true);
        auto rs = query(QStringLiteral("select * from 课表 where 班级=? order by ID"), {Combo1->currentText()});
        if (rs->RecordCount() == 0)
            throw ViewError(QStringLiteral("课表中没有此班级"));
        ViewGrade = rs->TextAt(0, rs->FieldIndex(QStringLiteral("年级")));
        ViewClass = Combo1->currentText();

        g.setRows(10);
        g.setCols(6);
        g.setColAlignment(-1, platform::FlexGrid::AlignCenterCenter);
        drawWeekShape(g, QStringLiteral("星  期"), &C2课表查询::WeekdayLabel);
        g.setColAlignment(-1, platform::FlexGrid::AlignCenterCenter);
        const bool withTeacher = Check2->isChecked();
        g.setRowHeight(-1, withTeacher ? 680 : 380);

        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            const int day = rs->Text(QStringLiteral("星期")).toInt();
            const int period = rs->Text(QStringLiteral("节数")).toInt();
            const QString subject = rs->Text(QStringLiteral("科目"));
            g.setTextMatrix(period, day,
                            withTeacher ? subject + CrLf + CrLf + rs->Text(QStringLiteral("教师")) : subject);
            colourLesson(g, period, day, rs->Text(QStringLiteral("状态")), ConflictReport,
                         Timetable::makeKey(rs->Text(QStringLiteral("年级")), rs->Text(QStringLiteral("班级")), day,
                                            period));
        }
        移动窗体::AutoFitColumns(this, &g, 0);
        g.setFixedRows(1);
        g.setRow(0);
        g.setCol(0);
    } catch (const ViewError &e) {
        showError(e.description());
    }
}

// Which view the timetable window shows: the tool panel's state for it, then the
// view draws itself into the grid.

#include "controls/image_button.h"
#include "datastore/window_utils/window_utils.h"
#include "platform/dialogs.h"
#include "timetable_window.h"
#include "workload_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

// Ends any adjustment and sets the panel before the view draws into the grid.
void C2课表查询::Command1_Click()
{
    showLoadingNotice();
    wholeSchoolPanel();
    wholeSchool_->draw(Check1->isChecked());
}

// Sets the same panel state as Command1_Click, but clears the grid instead of asking the view to
// draw.
void C2课表查询::showNoTimetable()
{
    wholeSchoolPanel();
    adjustment_->viewRedrawn();
    setWindowTitle(QStringLiteral("课表查询"));
    MSFlexGrid1->Clear();
}

void C2课表查询::wholeSchoolPanel()
{
    adjustment_->stop();
    personal_->hide();
    // MSFlexGrid1_Click opens the side panel only while Op1 is checked and fills it only when
    // personal_->shown() is false, so this mark and the hide above belong together.
    Op1->setChecked(true);
    Check1->setVisible(true);
    Check2->setVisible(false);
    Check3->setVisible(false);
    Command6->SetCaption(QStringLiteral("调  整"));
    Picture2->setVisible(false);
    MSFlexGrid1->setWidth(innerWidthTwips());
    MSFlexGrid4->setVisible(true);
}

void C2课表查询::showPersonalView(bool classView)
{
    personal_->show(classView);
    adjustment_->stop();
    Op2->setChecked(true);
    Check1->setVisible(false);
    Check2->setVisible(classView);
    Check3->setVisible(!classView);
    Picture2->setVisible(false);
    MSFlexGrid4->setVisible(false);
    Command6->SetCaption(QStringLiteral("停  调"));
    MSFlexGrid1->setWidth(innerWidthTwips() - 120);
}

void C2课表查询::Command2_Click()
{
    // The entry 选班 means no class is chosen; returning before showPersonalView leaves the view on
    // show and its adjustment as they were.
    if (Combo1->currentText() == QStringLiteral("选班")) {
        platform::dialogs().msgBox(QStringLiteral("请选择您要查询的班级!"));
        return;
    }
    showPersonalView(true);
    personal_->drawClass(Combo1->currentText(), Check2->isChecked());
}

void C2课表查询::Command3_Click()
{
    if (Combo2->currentText() == QStringLiteral("选人")) {
        platform::dialogs().msgBox(QStringLiteral("请选择您要查询的教师!"));
        return;
    }
    showPersonalView(false);
    personal_->drawTeacher(Combo2->currentText(), Check3->isChecked());
}

void C2课表查询::Command5_Click()
{
    // While Op3 is checked, MSFlexGrid1_Click hides the side panel, sets this same width and
    // returns, so a click on the workload grid does not reach the adjustment.
    Op3->setChecked(true);
    Picture2->setVisible(false);
    MSFlexGrid1->setWidth(innerWidthTwips() - 120);
    personal_->hide();
    adjustment_->stop();
    Command6->SetCaption(QStringLiteral("调  整"));
    views::drawWorkload(*this, *MSFlexGrid1, Check2->isChecked());
}

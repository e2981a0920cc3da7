// Clicks on the timetable grid: a lesson of the whole-school view fills the side
// panel, and the adjustment decides what the click does to the timetable; the right
// button opens the grid's menu.

#include "platform/dialogs.h"
#include "platform/widgets/window_registry.h"
#include "popup_menu.h"
#include "timetable_window.h"
#include "view_support.h"

#include <QCheckBox>
#include <QCursor>
#include <QRadioButton>

void C2课表查询::MSFlexGrid1_Click()
{
    platform::FlexGrid &g = *MSFlexGrid1;
    if (Op3->isChecked()) {
        Picture2->setVisible(false);
        g.setWidth(innerWidthTwips() - 120);
        return;
    }
    // A header click leaves the current cell on a lesson never clicked: it changes nothing.
    if (!g.MouseOnMovableCell())
        return;
    const int row = g.Row(), col = g.Col();
    try {
        if (!personal_->shown()) {
            if (row < 2 || col < 2 || g.Rows() < 3)
                return;
            if (Op1->isChecked())
                showSidePanel();
            sidePanel_->fill(*wholeSchool_, row, col);
        }
        adjustment_->click(row, col);
    } catch (const views::ViewError &) {
        // A click that fails ends silently; what it did so far stays.
    }
}

void C2课表查询::MSFlexGrid1_MouseUp(int Button, int, float, float)
{
    if (Button != 2)
        return;
    const int command = views::choosePopupItem(
        this, {QStringLiteral("调整课表"), QStringLiteral("手工录入"), QStringLiteral("导出数据")}, QCursor::pos());
    if (command == 1) {
        Command6_Click();
    } else if (command == 2) {
        if (!HasItems(sidePanel_->manualEntryItems()))
            platform::dialogs().msgBox(
                QStringLiteral("此班所有课程都已经正确安排,不需要手动录入!如需调整请使用调整功能,谢谢!"),
                platform::MsgButtons::OK, platform::MsgIcon::Information, QStringLiteral("手动录入"));
        else
            Windows::show(QStringLiteral("D6手工录入"), this);
    } else if (command == 3) {
        Command4_Click();
    }
}

// What a click on the timetable grid means in the view on show: the side panel and
// the teacher highlight of the whole-school view, and the two-click swap of the
// whole-school view (while adjusting) and of the class and teacher views.

#include "platform/dialogs.h"
#include "timetable_window.h"
#include "view_support.h"

#include <QLineEdit>
#include <QRadioButton>

using namespace views;

namespace {

bool confirmForcedSwap()
{
    return platform::dialogs().msgBox(QStringLiteral("所选择的课程不能交换，您需要强制交换吗？"),
                                      platform::MsgButtons::YesNo, platform::MsgIcon::Question,
                                      QStringLiteral("提示"))
           == platform::MsgAnswer::Yes;
}

} // namespace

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
    try {
        if (!Personal.shown()) {
            if (g.Row() < 2 || g.Col() < 2 || g.Rows() < 3)
                return;
            fillSidePanel(g.Row(), g.Col());
            if (!Adjust.adjusting()) {
                highlightTeacherLessons();
                return;
            }
        }
        if (Adjust.adjusting())
            wholeSchoolClick();
        else if (Personal.shown())
            personalClick();
    } catch (const ViewError &) {
        // A click that fails ends silently; what it did so far stays.
    }
}

void C2课表查询::wholeSchoolClick()
{
    platform::FlexGrid &g = *MSFlexGrid1;
    const int row = g.Row(), col = g.Col();
    if (!Adjust.hasSelection()) {
        Adjust.pick(row, col);
        setBack(g, row, col, Highlight);
        Marks.mark({Text3->text(), Text2->text(), Text1->text()});
        MarkSwapTargets(row, col);
        Adjust.select();
        return;
    }
    if (row != Adjust.row())
        return;
    if (foreAt(g, row, col) == TargetBlue) {
        SwapAndClearMarks(row, col);
        Adjust.release();
        return;
    }
    if (col == Adjust.col()) {
        Adjust.release();
        clearRowMarks(Adjust.row(), Adjust.col(), false);
        setBack(g, Adjust.row(), Adjust.col(), White);
        paintTeacherLessons(Text3->text(), Text2->text(), Text1->text(), White);
        return;
    }
    if (confirmForcedSwap()) {
        SwapAndClearMarks(row, col);
        Adjust.release();
    }
}

void C2课表查询::personalClick()
{
    platform::FlexGrid &g = *MSFlexGrid1;
    const int row = g.Row(), col = g.Col();
    if (row < 1 || col < 1)
        return;
    if (!Adjust.hasSelection()) {
        Adjust.pick(row, col);
        if (g.TextMatrix(row, col).isEmpty())
            return;
        setBack(g, row, col, Highlight);
        if (MarkPersonalSwapTargets(row, col)) {
            Adjust.select();
        } else {
            // No class was chosen for the lesson: a later click must not swap the
            // lessons of whatever class was chosen before.
            setBack(g, row, col, White);
        }
        return;
    }
    if (backAt(g, row, col) == TargetBlue) {
        SwapSelectedLessons(row, col);
        Adjust.release();
        return;
    }
    if (Adjust.isPicked(row, col)) {
        Adjust.release();
        clearPersonalMarks();
        setFore(g, Adjust.row(), Adjust.col(), WindowText);
        setBack(g, Adjust.row(), Adjust.col(), White);
        return;
    }
    if (confirmForcedSwap()) {
        SwapSelectedLessons(row, col);
        Adjust.release();
    }
}

void C2课表查询::clearPersonalMarks()
{
    platform::FlexGrid &g = *MSFlexGrid1;
    for (int r = 1; r < g.Rows(); ++r)
        for (int c = 1; c < g.Cols(); ++c) {
            const ColorRef back = backAt(g, r, c);
            if (back == RefusedViolet || back == TargetBlue)
                g.setCellBackColor(White);
        }
}

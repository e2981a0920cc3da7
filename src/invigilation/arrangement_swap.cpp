// Swapping two cells of the invigilation table by dragging, and showing where the
// teacher of the released cell invigilates. A swap changes the engine's arrangement
// and the grid together.

#include "arrangement_window.h"

#include "platform/dialogs.h"

#include <QSet>

using invigilation::CellRef;

namespace {

constexpr platform::ColorRef kDropTarget = 33023; // orange
constexpr platform::ColorRef kLeftBehind = 0x8000000E;
constexpr platform::ColorRef kPlain = 0xFFFFFF;
constexpr platform::ColorRef kSharesTeacher = platform::SysColorHighlight;

} // namespace

CellRef 监考安排::CellUnderMouse() const
{
    if (!hasArrangement())
        return {0, 0, false};
    const int row = MSFlexGrid1->MouseRow();
    const int col = MSFlexGrid1->MouseCol();
    return {row, col, row >= 4 && col >= 2};
}

void 监考安排::ColourCell(const CellRef &cell, platform::ColorRef colour)
{
    if (!cell.valid)
        return;
    MSFlexGrid1->setRow(cell.row);
    MSFlexGrid1->setCol(cell.col);
    MSFlexGrid1->setCellBackColor(colour);
}

void 监考安排::MSFlexGrid1_MouseDown()
{
    const CellRef cell = CellUnderMouse();
    if (!cell.valid)
        return;
    DragActive = 1;
    DragSource = cell;
    HoverCell = cell;
}

void 监考安排::MSFlexGrid1_MouseMove(int button)
{
    if (button == 0 || DragActive != 1)
        return;
    const CellRef cell = CellUnderMouse();
    if (SameCell(cell, HoverCell))
        return;
    ColourCell(HoverCell, kLeftBehind);
    HoverCell = cell;
    ColourCell(HoverCell, kDropTarget);
}

void 监考安排::MSFlexGrid1_MouseUp()
{
    if (DragActive == 1) {
        ColourCell(HoverCell, kPlain);
        const CellRef drop = CellUnderMouse();
        if (!SameCell(drop, DragSource))
            SwapCells(drop, DragSource);
        DragActive = 0;
        DragSource = {};
        HoverCell = {};
    }
    if (!hasArrangement())
        return;
    highlightSharedTeachers();
}

void 监考安排::highlightSharedTeachers()
{
    // Whole names on both sides: 王小 is not 王小明, and every name of a joined cell counts.
    const QStringList releasedNames = invigilation::cellNames(MSFlexGrid1->Text());
    colourCellsSeating(QSet<QString>(releasedNames.begin(), releasedNames.end()));
}

// Cells seating one of the names in the highlight colour, the others plain; the
// current cell stays where it was.
void 监考安排::colourCellsSeating(const QSet<QString> &released)
{
    const int row = MSFlexGrid1->Row();
    const int col = MSFlexGrid1->Col();
    for (int r = 4; r < MSFlexGrid1->Rows(); ++r) {
        for (int c = 2; c < MSFlexGrid1->Cols(); ++c) {
            bool shares = false;
            for (const QString &name : invigilation::cellNames(MSFlexGrid1->TextMatrix(r, c)))
                shares = shares || released.contains(name);
            ColourCell({r, c, true}, shares ? kSharesTeacher : kPlain);
        }
    }
    MSFlexGrid1->setRow(row);
    MSFlexGrid1->setCol(col);
}

void 监考安排::SwapCells(const CellRef &drop, const CellRef &source)
{
    platform::FlexGrid *grid = MSFlexGrid1;
    if (drop.row < 4 || drop.row >= grid->Rows() || drop.col < 2 || drop.col >= grid->Cols()) {
        platform::dialogs().msgBox(QStringLiteral("您对换的位置有错,请再选择！"));
        return;
    }
    const QString dropRoom = grid->TextMatrix(drop.row, 0), sourceRoom = grid->TextMatrix(source.row, 0);
    const invigilation::SwapCheck check = engine().checkSwap(dropRoom, drop.col - 2, sourceRoom, source.col - 2);
    if (check.seatedTwice) {
        platform::dialogs().msgBox(*check.seatedTwice + QStringLiteral("  老师 本场次已安排,不能对调!"));
        return;
    }
    // A rule may be broken on purpose (a teacher fell ill), but never unnoticed.
    if (!check.rulesBroken.isEmpty()
        && platform::dialogs().msgBox(check.rulesBroken.join(QLatin1Char('\n'))
                                          + QStringLiteral("\n所选择的监考不能对调，您需要强制对调吗？"),
                                      platform::MsgButtons::YesNo, platform::MsgIcon::Question, QStringLiteral("提示"))
               != platform::MsgAnswer::Yes)
        return;
    // The engine holds the arrangement shown, so the fees and every export follow the swap.
    engine().swapCells(dropRoom, drop.col - 2, sourceRoom, source.col - 2);
    const QString sourceText = grid->TextMatrix(source.row, source.col);
    grid->setTextMatrix(source.row, source.col, grid->TextMatrix(drop.row, drop.col));
    grid->setTextMatrix(drop.row, drop.col, sourceText);
    changedSinceExport_ = true;
    refreshFeeWindow();
}

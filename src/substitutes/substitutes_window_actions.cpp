// E代课: the handlers that act on the leave-lesson grid as a whole: the automatic
// proposals, the saves, the record query, clearing and printing.

#include "substitutes_window.h"

#include "leave_records.h"
#include "name_pickers.h"
#include "notices.h"
#include "proposals.h"
#include "plan_judgement.h"
#include "typed_substitute.h"
#include "window_messages.h"

#include "controls/datepicker/date_picker.h"
#include "datastore/window_utils/window_utils.h"
#include "platform/dialogs.h"
#include "platform/grid/flex_grid.h"
#include "platform/twips.h"
#include "session/school.h"

#include <QComboBox>
#include <QPushButton>
#include <limits>

using platform::FlexGrid;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;
using namespace substitutes;

// ---- automatic proposals ----

bool E代课::proposalPossible() const
{
    if (!leaveChosen()) {
        hint(kDatesAndPeriods);
        return false;
    }
    if (CandidateLists.empty()) {
        hint(kNoLessons);
        return false;
    }
    return true;
}

void E代课::Command1_Click()
{
    if (!proposalPossible())
        return;
    Command2->setEnabled(true);
    GridRows rows = gridRows();
    const SubstituteOutcome outcome = autoSubstitute(rows, CandidateLists);
    showRows(rows, col::SubTeacher);
    unsavedProposal_ = LeaveMode::Substitute;
    if (outcome == SubstituteOutcome::FirstCandidates) {
        MSFlexGrid2->setColAlignment(-1, FlexGrid::AlignCenterCenter);
        dqjs();
    }
}

void E代课::Command4_Click()
{
    if (!proposalPossible())
        return;
    GridRows rows = gridRows();
    autoSwap(rows, CandidateLists, DTPicker2->Value(),
             [](const QString &grade) { return session::school().rules().GetPeriodInfo(grade, 1, 5); });
    showRows(rows, col::Partner);
    unsavedProposal_ = LeaveMode::Swap;
    MSFlexGrid2->setColAlignment(-1, FlexGrid::AlignCenterCenter);
}

// ---- saving, query, clearing, printing ----

namespace {

QString leaveOnlyMessage(const LeavePeriod &period)
{
    const QString periods = period.periods.wholeDay() ? QString() : QLatin1Char(' ') + period.periods.text();
    return QStringLiteral("保存资料完成!\n%1 在 %2 至 %3%4 没有课程:已保存一条不带课程的请假记录(代课,节数0),"
                          "这段时间不再安排其代课或调课。")
        .arg(period.teacher, isoDate(period.start), isoDate(period.end), periods);
}

QString notSaved(LeaveMode m)
{
    return m == LeaveMode::Substitute ? QStringLiteral("代课记录没有保存。") : QStringLiteral("调课记录没有保存。");
}

const QString kAlreadyRecorded = QStringLiteral("此教师在时间段有保存请假资料,无法重复保存!");

// The rows on show were listed for another teacher, other dates or periods or another
// type, or before 课表 or the records changed.
QString relistedMessage(const LeavePeriod &period)
{
    return QStringLiteral("表中的课程不是 %1 在 %2 至 %3 的课程(列出后改过教师、日期、节数或调代类型,或课表已变),"
                          "现已重新列出,请核对后再保存。")
        .arg(period.teacher, isoDate(period.start), isoDate(period.end));
}

// A leave saved again says what it replaced and what it left out as already arranged.
QString savedMessage(const SaveResult &result)
{
    QString text = QStringLiteral("保存资料完成!");
    if (result.alreadyRecorded > 0)
        text += QStringLiteral("\n此请假已保存的 %1 节课的安排保持不变，没有重复保存。").arg(result.alreadyRecorded);
    if (!result.replaced.isEmpty())
        text += QStringLiteral("\n以下不再成立的记录已由本次保存替换：\n") + result.replaced.join(u'\n');
    return text;
}

} // namespace

void E代课::Command2_Click() { save(LeaveMode::Substitute); }
void E代课::Command5_Click() { save(LeaveMode::Swap); }

bool E代课::askToSaveEdits()
{
    if (!unsavedProposal_)
        return true;
    switch (platform::dialogs().msgBox(QStringLiteral("是否保存修改?"), MsgButtons::YesNoCancel, MsgIcon::Question,
                                       windowTitle())) {
    case MsgAnswer::Yes: return save(*unsavedProposal_);
    case MsgAnswer::No: forgetEdits(); return true;
    default: return false;
    }
}

bool E代课::save(LeaveMode m)
{
    // The leave is the one the boxes name now; the rows on show must be its lessons.
    if (const QString refused = absentTeacherRefusal(pickedOrTyped(Combo1)); !refused.isEmpty()) {
        hint(refused);
        return false;
    }
    // Periods not chosen are the whole day: a teacher without any lesson is recorded so.
    const bool periodsChosen = leaveChosen();
    LeaveRequest request = boxRequest(m);
    // A leave that ends before it starts holds no day: stored, it would record nothing
    // and still bar the teacher's later leaves.
    if (request.end < request.start) {
        hint(QStringLiteral("结束日期 %1 早于起始日期 %2,请重新选择请假日期。")
                 .arg(isoDate(request.end), isoDate(request.start)));
        return false;
    }
    if (!periodsChosen) {
        request.firstPeriod = 1;
        request.lastPeriod = std::numeric_limits<int>::max();
    }
    const LeavePeriod period{request.teacher, request.start, request.end, Combo2->currentText(),
                             periodsChosen ? chosenPeriods() : LeaveRange{}};
    const LessonPlan *week = Week.plan();
    if (!week)
        return false;
    const GridRows rows = gridRows();
    // The rows on show must be the lessons the leave has now: those of a saved leave that
    // no true record arranges, all of them for a new one.
    const LeaveListing standing = listLeaveLessons(request, *week);
    if (!standing.ok)
        return false;
    if (!sameLessons(rows, standing.rows, m)) {
        bool read = true;
        const bool recorded = hasRecordInside(period, &read);
        if (!read) {
            notSavedBox(notSaved(m), QStringLiteral("无法读取调代课表"));
            return false;
        }
        if (recorded && standing.rows.size() <= 1) {
            platform::dialogs().msgBox(kAlreadyRecorded);
            return false;
        }
        if (!periodsChosen) {
            hint(kDatesAndPeriods);
            return false;
        }
        ListLeaveLessons();
        hint(relistedMessage(period));
        return false;
    }
    const SaveResult result = saveLeaveRecords(m, rows, period, *week);
    if (result.status == SaveResult::Saved || result.status == SaveResult::LeaveOnly) {
        Week.drop();
        unsavedProposal_.reset();
    }
    if (result.status == SaveResult::AlreadyRecorded) {
        platform::dialogs().msgBox(kAlreadyRecorded);
        return false;
    }
    if (result.status == SaveResult::Conflict) {
        platform::dialogs().msgBoxDetails(QStringLiteral("与当天的课程或已保存的调代记录冲突,无法保存!\n") + result.error,
                                          result.details, MsgButtons::OK, MsgIcon::Exclamation);
        return false;
    }
    if (result.status == SaveResult::Failed) {
        notSavedBox(notSaved(m), result.error, result.details);
        return false;
    }
    if (result.status == SaveResult::LeaveOnly) {
        platform::dialogs().msgBox(leaveOnlyMessage(period));
        dqjs();
        redrawTeacherWeek();
        return true;
    }
    platform::dialogs().msgBox(savedMessage(result));
    if (const platform::RecordsetPtr rs = savedRecords(m, period, result.lastIdBefore))
        writeNotices(m, *rs);
    dqjs();
    redrawTeacherWeek();
    return true;
}

void E代课::writeNotices(LeaveMode m, const platform::Recordset &records)
{
    platform::WorkbookWriter book;
    const QDate today = QDate::currentDate();
    const std::optional<PlanJudgement> judged = judgeSavedPlan();
    const QHash<int, QString> untrue = judged ? judged->untrueReasons() : QHash<int, QString>{};
    const bool sub = m == LeaveMode::Substitute;
    const int written = sub ? writeSubstituteNotices(book, records, officeName(), today, untrue)
                            : writeSwapNotices(book, records, officeName(), today, untrue);
    if (written == 0) {
        platform::dialogs().msgBox(sub ? QStringLiteral("没有代课：这些记录中没有由他人代上的课程，无需打印代课通知单。")
                                       : QStringLiteral("没有调课：这些记录中没有对调的课程，无需打印调课通知单。"));
        return;
    }
    showNoticeWorkbook(book, sub ? QStringLiteral("代课通知单") : QStringLiteral("调课通知单"));
}

void E代课::cmdFind_Click()
{
    const RecordFilter filter{Combo5->currentText(), pickedItem(Combo3),
                              pickedItem(Combo4), DTPicker3->Value(),
                              DTPicker4->Value()};
    const platform::RecordsetPtr rs = selectRecords(filter);
    if (!rs)
        return;
    FlexGrid *grid = MSFlexGrid2;
    unsavedProposal_.reset();
    grid->Clear();
    grid->setRows(rs->RecordCount() + 1);
    grid->setCols(rs->FieldCount());
    for (int c = 0; c < rs->FieldCount(); ++c)
        grid->setTextMatrix(0, c, rs->FieldName(c));
    const int reasonField = rs->FieldIndex(QStringLiteral("请假原因"));
    for (int r = 0; r < rs->RecordCount(); ++r)
        for (int c = 0; c < rs->FieldCount(); ++c)
            grid->setTextMatrix(r + 1, c, c == reasonField ? shownReason(rs->TextAt(r, c)) : rs->TextAt(r, c));
    // A record that 课表 contradicts since, or whose leave has a lesson no record
    // arranges, says why in a column of its own.
    const std::optional<PlanJudgement> judged = judgeSavedPlan();
    if (const QHash<int, QString> marks = judged ? judged->marks() : QHash<int, QString>{}; !marks.isEmpty()) {
        const int mark = grid->Cols();
        grid->setCols(mark + 1);
        grid->setTextMatrix(0, mark, kStaleColumn);
        const int idField = rs->FieldIndex(QStringLiteral("ID"));
        for (int r = 0; r < rs->RecordCount(); ++r)
            grid->setTextMatrix(r + 1, mark, marks.value(rs->TextAt(r, idField).toInt()));
    }
    grid->setColAlignment(-1, FlexGrid::AlignCenterCenter);
    grid->setWordWrap(false);
    移动窗体::AutoFitColumns(this, grid, 0);
    grid->setRowHeight(-1, kGridRowHeight);
    fitMarkColumn(*grid, rs->FieldCount());
    cmdPrint->setEnabled(!filter.type.isEmpty() && rs->RecordCount() > 0);
}

// The grid scrolls by whole columns: a mark wider than the grid would never show whole.
// It wraps within the grid's width instead, beside the record's number, in taller rows.
void E代课::fitMarkColumn(FlexGrid &grid, int mark)
{
    if (mark >= grid.Cols())
        return;
    const int room = platform::pixelsToTwips(grid.viewport()->width()) - grid.ColWidth(0) - kGridRowHeight;
    if (grid.ColWidth(mark) <= room || room <= 0)
        return;
    grid.setColWidth(mark, room);
    grid.setColAlignment(mark, FlexGrid::AlignLeftCenter);
    grid.setWordWrap(true);
    grid.FitRowHeights(1, grid.Rows() - 1);
}

void E代课::Command3_Click()
{
    if (platform::dialogs().msgBox(QStringLiteral("您确定要清空调课，代课的数据吗？"), MsgButtons::YesNo,
                                   MsgIcon::Question, QStringLiteral("清空数据"))
        != MsgAnswer::Yes)
        return;
    const bool cleared = clearRecords();
    Week.drop();
    if (cleared)
        platform::dialogs().msgBox(QStringLiteral("数据已清空..."));
}

void E代课::cmdPrint_Click()
{
    const QString type = Combo5->currentText();
    const bool known = type == typeName(LeaveMode::Substitute) || type == typeName(LeaveMode::Swap);
    if (!known) {
        platform::dialogs().msgBox(QStringLiteral("请选择调代类型(代课/调课)后才能打印!"));
        Combo5->setFocus();
        return;
    }
    const RecordFilter filter{type, pickedItem(Combo3),
                              pickedItem(Combo4), DTPicker3->Value(),
                              DTPicker4->Value()};
    if (const platform::RecordsetPtr rs = selectRecords(filter))
        writeNotices(type == typeName(LeaveMode::Substitute) ? LeaveMode::Substitute : LeaveMode::Swap, *rs);
}

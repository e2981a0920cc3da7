// Where a picked lesson may go, and the swap of two lessons of one class: in the
// whole-school view within the class's row, in the class and teacher views within
// the week on show.

#include "absent_periods.h"
#include "adjustment_controller.h"
#include "engine/double_pairs.h"
#include "engine/engine.h"
#include "personal_view.h"
#include "platform/dialogs.h"
#include "session/school.h"
#include "session/timetable_store.h"
#include "substitutes/plan_judgement.h"
#include "side_panel.h"
#include "view_support.h"
#include "whole_school_view.h"

namespace views {

namespace {

struct Lesson {
    QString subject, teacher, status;
};

// The lesson of a class at a time in the school's in-memory timetable, which the swap
// rules read; nothing for a free period.
std::optional<Lesson> timetableLesson(const QString &grade, const QString &cls, int day, int period)
{
    const QString value = session::school().timetable().Item(datastore::Timetable::makeKey(grade, cls, day, period));
    if (value.isEmpty())
        return std::nullopt;
    const QStringList parts = value.split(QLatin1Char('_'));
    return Lesson{parts.value(0), parts.value(1), parts.value(2)};
}

// Whether the two lessons may not change places: a teacher would meet another lesson
// of theirs, an unavailable time or an excluded colleague at the new time, or a
// subject would stand in a blocked time. A teacher of both lessons keeps the times.
// The week is read as it stands, with the lessons typed in by hand.
bool swapRefused(const QString &grade, const QString &cls, const Lesson &selected, Slot from, const Lesson &target,
                 Slot to)
{
    session::School &school = session::school();
    const datastore::Timetable &model = school.timetable();
    const datastore::RuleSet &rules = school.rules();
    const bool teacherClash = !datastore::sameTeacher(selected.teacher, target.teacher)
                              && (rules.IsTeacherBusyInWeek(model, target.subject, target.teacher, from.day, from.period)
                                  || rules.IsTeacherBusyInWeek(model, selected.subject, selected.teacher, to.day,
                                                               to.period));
    return teacherClash || rules.IsSlotBlocked(grade, cls, target.subject, from.day, from.period)
           || rules.IsSlotBlocked(grade, cls, selected.subject, to.day, to.period);
}

// What a lesson was arranged as, or nothing for a lesson placed freely: a fixed
// lesson, one half of a double lesson or one class's part of a combined lesson.
// Moving it undoes the arrangement.
QString arrangement(const QString &grade, const QString &cls, const Lesson &l, Slot at)
{
    if (l.status == FixedStatus || l.status == DoubleStatus || l.status == CombinedStatus)
        return l.status;
    const datastore::Timetable &model = session::school().timetable();
    return session::school().rules().SharesCombinedLesson(model, model.classes().find(grade, cls), at.day, at.period)
        ? CombinedStatus
        : QString();
}

// One judgement of a swap of the class's lessons at two times, which both the target
// colours and the question at the click read.
struct SwapJudgement {
    bool refused = true; // the rules refuse it, or there is nothing to swap with
    QString arranged;    // the fixed, double or combined lessons it moves, one line each
    SwapExchanges exchanges; // the cells it exchanges

    // A light-blue target: the swap is made without a question.
    bool free() const { return !refused && arranged.isEmpty(); }
};

// A double lesson whose partner stands next to it moves with it: the picked half to the
// target and the partner beside it in the same order, each exchanged with the lesson
// standing there. Judged only as a whole: nothing when the pair cannot go there
// freely (two periods of the day a double lesson may take, two lessons placed freely,
// neither teacher meeting another lesson, no blocked time), and the swap is then
// judged as a swap of the one lesson.
std::optional<SwapJudgement> judgePairMove(const QString &grade, const QString &cls, Slot from, Slot to)
{
    session::School &school = session::school();
    const datastore::Timetable &model = school.timetable();
    const datastore::RuleSet &rules = school.rules();
    const int classId = model.classes().find(grade, cls);
    const int partner = engine::doublePartner(model, classId, from.day, from.period);
    if (partner == 0)
        return std::nullopt;
    const int first = std::min(partner, from.period);
    const int target = to.period - (from.period - first);
    if (!rules.DayHasPeriod(grade, from.day, first + 1)
        || !engine::doubleMayStartAt(target, rules.GetPeriodInfo(grade, to.day, 1), rules.GetPeriodInfo(grade, to.day, 2))
        || (to.day == from.day && std::abs(target - first) < 2))
        return std::nullopt;
    // One class's part of a combined double lesson stays with the other classes.
    if (rules.SharesCombinedLesson(model, classId, from.day, first)
        || rules.SharesCombinedLesson(model, classId, from.day, first + 1))
        return std::nullopt;
    SwapJudgement judged;
    for (int i = 0; i < 2; ++i) {
        const Slot a{from.day, first + i}, b{to.day, target + i};
        const auto moving = timetableLesson(grade, cls, a.day, a.period);
        const auto standing = timetableLesson(grade, cls, b.day, b.period);
        if (!moving || !standing || standing->subject == moving->subject
            || !arrangement(grade, cls, *standing, b).isEmpty() || swapRefused(grade, cls, *moving, a, *standing, b))
            return std::nullopt;
        judged.exchanges.push_back({a.day, a.period, b.day, b.period});
    }
    judged.refused = false;
    return judged;
}

SwapJudgement judgeSwap(const QString &grade, const QString &cls, Slot from, Slot to)
{
    if (auto pair = judgePairMove(grade, cls, from, to))
        return *pair;
    SwapJudgement judged;
    const auto selected = timetableLesson(grade, cls, from.day, from.period);
    const auto target = timetableLesson(grade, cls, to.day, to.period);
    for (const auto &[lesson, slot] : {std::pair{selected, from}, std::pair{target, to}}) {
        const QString arranged = lesson ? arrangement(grade, cls, *lesson, slot) : QString();
        if (!arranged.isEmpty())
            judged.arranged += QStringLiteral("%1 %2 第%3节 %4（%5）")
                                   .arg(cls, weekdayLabel(slot.day))
                                   .arg(slot.period)
                                   .arg(lesson->subject, arranged)
                               + CrLf;
    }
    judged.refused = !selected || !target || target->subject == selected->subject
                     || swapRefused(grade, cls, *selected, from, *target, to);
    judged.exchanges = {{from.day, from.period, to.day, to.period}};
    return judged;
}

void swapStored(const QString &grade, const QString &cls, const SwapExchanges &exchanges)
{
    // A written swap redraws the view from the store: a teacher's cell then shows what
    // 课表 holds, not the texts of the two clicked cells.
    const substitutes::SavedPlanWatch savedRecords;
    if (!session::timetableStore().swap(grade, cls, exchanges))
        throw ViewError(QStringLiteral("课表中找不到要交换的课，课表未改变"));
    savedRecords.tellAfterChange();
}

} // namespace

std::optional<SwapExchanges> AdjustmentController::confirmSwap(const QString &grade, const QString &cls, Slot from,
                                                              Slot to)
{
    if (refuseSwapIntoAbsentPeriod(grade, cls, from, to))
        return std::nullopt;
    SwapJudgement judged = judgeSwap(grade, cls, from, to);
    if (judged.free()
        || platform::dialogs().msgBox(judged.arranged + QStringLiteral("所选择的课程不能交换，您需要强制交换吗？"),
                                      platform::MsgButtons::YesNo, platform::MsgIcon::Question,
                                      QStringLiteral("提示"))
               == platform::MsgAnswer::Yes)
        return std::move(judged.exchanges);
    return std::nullopt;
}

void AdjustmentController::MarkSwapTargets(int Row, int Col)
{
    platform::FlexGrid &g = grid_;
    try {
        const QString grade = wholeSchool_.gradeOf(Row), cls = wholeSchool_.classOf(Row);
        const Slot from = wholeSchool_.slotOf(Col);
        const auto selected = timetableLesson(grade, cls, from.day, from.period);
        if (!selected)
            return;
        const QString pickedSubject = wholeSchool_.subjectAt(state_.row(), state_.col());
        const datastore::RuleSet &rules = session::school().rules();

        g.setRow(Row);
        for (int c = 2; c < g.Cols(); ++c) {
            if (g.TextMatrix(0, c).isEmpty())
                continue;
            const Slot to = wholeSchool_.slotOf(c);
            // A lesson outside the week may go only to a free period of it.
            if (!rules.DayHasPeriod(grade, to.day, to.period) || !rules.DayHasPeriod(grade, from.day, from.period)
                || c == Col)
                continue;
            const auto target = timetableLesson(grade, cls, to.day, to.period);
            if (!target || target->status == FixedStatus)
                continue;
            if (target->subject == pickedSubject) {
                setBack(g, Row, c, SameTeacherGrey);
                continue;
            }
            if (judgeSwap(grade, cls, from, to).free())
                setFore(g, Row, c, TargetBlue);
            else if (!wholeSchool_.conflictColourAt(Row, c))
                setFore(g, Row, c, RefusedViolet);
        }
        const MarkedLesson clicked = sidePanel_.lesson();
        wholeSchool_.paintTeacherLessons(clicked.subject, clicked.teacher, clicked.cls, SameTeacherGrey);
    } catch (const ViewError &e) {
        showError(e.description());
    }
}

void AdjustmentController::SwapAndClearMarks(int Row, const SwapExchanges &exchanges)
{
    try {
        const QString grade = wholeSchool_.gradeOf(Row), cls = wholeSchool_.classOf(Row);
        clearRowMarks(Row, state_.col());
        const MarkedLesson &marked = marks_.lesson();
        wholeSchool_.paintTeacherLessons(marked.subject, marked.teacher, marked.cls, White);
        swapStored(grade, cls, exchanges);
    } catch (const ViewError &e) {
        showError(e.description());
    }
}

namespace {

// The class of a teacher-view cell: its only class, or the one the user names when
// the cell lists several. Empty when the user names none. The classes are the
// teacher's lessons at that time in 课表, never read back from the cell's text (a
// class name may hold the blank that the cell puts between class and subject).
QString classOfTeacherCell(const QString &teacher, const Slot &at)
{
    QStringList listed;
    for (const session::StoredLesson &l : session::timetableStore().teacherWeek(teacher).value_or(
             std::vector<session::StoredLesson>{})) {
        if (l.day == at.day && l.period == at.period && !listed.contains(l.cls))
            listed << l.cls;
    }
    if (listed.size() <= 1)
        return listed.value(0);
    QString list;
    for (const QString &cls : std::as_const(listed))
        list += cls + CrLf;
    const QString cls = platform::dialogs()
                            .inputBox(QStringLiteral("由于有多个班级冲突，如下冲突班级列表。请输入要调整的班级名称：")
                                          + CrLf + list,
                                      QStringLiteral("输入班级名称"), listed.back())
                            .trimmed();
    // Only a class of this cell has a lesson of the teacher here: another class's
    // lessons are not the ones on show.
    if (listed.contains(cls))
        return cls;
    platform::dialogs().msgBox(QStringLiteral("请输入班级名称后再试，谢谢!"), platform::MsgButtons::YesNo,
                               platform::MsgIcon::Information, QStringLiteral("提示"));
    return QString();
}

} // namespace

bool AdjustmentController::MarkPersonalSwapTargets(int Row, int Col)
{
    platform::FlexGrid &g = grid_;
    bool classChosen = personal_.showsClass();
    try {
        if (!personal_.showsClass()) {
            const QString cls =
                classOfTeacherCell(personal_.drawnName(), {personal_.dayOf(Col), personal_.periodOf(Row)});
            if (cls.isEmpty())
                return false;
            auto rs = query(QStringLiteral("select 年级 from 教师课程 where 班级=? order by ID"), {cls});
            if (rs->RecordCount() == 0)
                throw ViewError(QStringLiteral("教师课程中没有此班级: ") + cls);
            personal_.setClass(rs->TextAt(0, 0), cls);
            classChosen = true;
        }

        const QString grade = personal_.grade(), cls = personal_.cls();
        const Slot from{personal_.dayOf(Col), personal_.periodOf(Row)};
        const auto selected = timetableLesson(grade, cls, from.day, from.period);
        if (!selected)
            return true;
        const datastore::RuleSet &rules = session::school().rules();

        for (int c = 1; c < g.Cols() && !g.TextMatrix(0, c).isEmpty(); ++c) {
            const int day = personal_.dayOf(c);
            for (int r = 1; r < g.Rows(); ++r) {
                const Slot to{day, personal_.periodOf(r)};
                if (!rules.DayHasPeriod(grade, to.day, to.period) || !rules.DayHasPeriod(grade, from.day, from.period)
                    || (r == Row && c == Col))
                    continue;
                const auto target = timetableLesson(grade, cls, to.day, to.period);
                if (!target || target->status == FixedStatus)
                    continue;
                if (judgeSwap(grade, cls, from, to).free())
                    setBack(g, r, c, TargetBlue);
                else if (foreAt(g, r, c) != ClashOrange)
                    g.setCellBackColor(RefusedViolet);
            }
        }
    } catch (const ViewError &e) {
        showError(e.description());
    }
    return classChosen;
}

void AdjustmentController::SwapSelectedLessons(const SwapExchanges &exchanges)
{
    platform::FlexGrid &g = grid_;
    try {
        clearPersonalMarks();
        setBack(g, state_.row(), state_.col(), personal_.drawnBackgroundAt(state_.row(), state_.col()));
        swapStored(personal_.grade(), personal_.cls(), exchanges);
    } catch (const ViewError &e) {
        showError(e.description());
    }
}

} // namespace views

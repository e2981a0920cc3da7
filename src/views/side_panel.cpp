// The side panel of the whole-school view: the clicked class's compact week and
// lesson balance, the clicked lesson's teacher and subject; the grey highlight of
// that teacher's lessons; and the grid's right-click menu.

#include "session/timetable_store.h"
#include "engine/engine.h"
#include "platform/dialogs.h"
#include "platform/widgets/window_registry.h"
#include "popup_menu.h"
#include "timetable_window.h"
#include "view_support.h"

#include <QCheckBox>
#include <QCursor>
#include <QHash>
#include <QLineEdit>
#include <QRadioButton>

using namespace views;

void C2课表查询::fillSidePanel(int row, int col)
{
    platform::FlexGrid &g = *MSFlexGrid1;
    if (Op1->isChecked())
        showSidePanel();
    const QString cls = g.TextMatrix(row, 1);
    Text1->setText(cls);
    const QString shown = g.TextMatrix(row, col);
    Text3->setText(Check1->isChecked() ? shown.section(CrLf + CrLf, 0, 0) : shown);

    // Compact week: the first character of each subject.
    platform::FlexGrid &week = *MSFlexGrid2;
    week.Clear();
    session::TimetableStore &store = session::timetableStore();
    const auto lessons = stored(store.classWeek(cls));
    week.setRows(10);
    week.setCols(6);
    week.setColAlignment(-1, platform::FlexGrid::AlignCenterCenter);
    drawWeekShape(week, QStringLiteral("星期"), &weekdayCharacter);
    for (const session::StoredLesson &l : lessons)
        week.setTextMatrix(l.period, l.day, l.subject.left(1));
    week.setColWidth(-1, 430);
    week.setRowHeight(-1, 250);
    week.setRow(0);
    week.setCol(0);

    // Lesson balance: required against placed, and the subjects to correct by hand.
    platform::FlexGrid &balance = *MSFlexGrid4;
    balance.Clear();
    QStringList &items = ManualEntryItems;
    items.clear();
    auto required = query(QStringLiteral("select * from 临时课时 where 班级  =? order by rowid"), {cls});
    const QHash<QString, int> placedCount = stored(store.lessonBalance(cls));
    balance.setCols(6);
    balance.setRows(required->RecordCount() + 1);
    balance.setColAlignment(-1, platform::FlexGrid::AlignCenterCenter);
    const QStringList headers = {"班级", "科目", "课时", "已排", "连堂", "主副"};
    for (int c = 0; c < 6; ++c)
        balance.setTextMatrix(0, c, headers[c]);
    int i = 1;
    for (required->MoveFirst(); !required->Eof(); required->MoveNext(), ++i) {
        const QString subject = required->Text(QStringLiteral("科目"));
        const QString periods = required->Text(QStringLiteral("课时"));
        const QString count = QString::number(placedCount.value(subject, 0));
        balance.setTextMatrix(i, 0, required->Text(QStringLiteral("班级")));
        balance.setTextMatrix(i, 1, subject);
        balance.setTextMatrix(i, 2, periods);
        balance.setTextMatrix(i, 3, count);
        if (periods != count) {
            bool ok = false;
            const int wanted = periods.toInt(&ok);
            if (!ok)
                throw ViewError(QStringLiteral("课时不是数字: ") + periods);
            items << subject + (wanted > count.toInt() ? QStringLiteral("_2") : QStringLiteral("_1"));
            setBack(balance, i, 2, UnbalancedRed);
            setBack(balance, i, 3, UnbalancedRed);
        }
        balance.setTextMatrix(i, 4, required->Text(QStringLiteral("连堂课")));
        balance.setTextMatrix(i, 5, required->Text(QStringLiteral("主副课")));
    }
    balance.setColWidth(-1, 470);
    balance.setRowHeight(-1, 260);

    const auto lesson =
        stored(store.lessonAt(cls, Module2::WeekdayNumber(g.TextMatrix(0, col)), g.TextMatrix(1, col).toInt()));
    Text2->setText(lesson.teacher);
    ShowTeacherSideGrid();
}

void C2课表查询::highlightTeacherLessons()
{
    platform::FlexGrid &g = *MSFlexGrid1;
    if (Marks.isHighlighted(g.Row(), g.Col()))
        return;
    const MarkedLesson &marked = Marks.lesson();
    if (!marked.subject.isEmpty())
        paintTeacherLessons(marked.subject, marked.teacher, std::nullopt, White);
    // A free period is no lesson: nothing to highlight.
    if (!Text3->text().isEmpty() || !Text2->text().isEmpty())
        paintTeacherLessons(Text3->text(), Text2->text(), std::nullopt, SameTeacherGrey);
    Marks.highlight(g.Row(), g.Col(), {Text3->text(), Text2->text(), Text1->text()});
}

void C2课表查询::MSFlexGrid1_MouseUp(int Button, int, float, float)
{
    if (Button != 2)
        return;
    const int command = choosePopupItem(this, {QStringLiteral("调整课表"), QStringLiteral("手工录入"),
                                               QStringLiteral("导出数据")},
                                        QCursor::pos());
    if (command == 1) {
        Command6_Click();
    } else if (command == 2) {
        if (!HasItems(ManualEntryItems))
            platform::dialogs().msgBox(
                QStringLiteral("此班所有课程都已经正确安排,不需要手动录入!如需调整请使用调整功能,谢谢!"),
                platform::MsgButtons::OK, platform::MsgIcon::Information, QStringLiteral("手动录入"));
        else
            Windows::show(QStringLiteral("D6手工录入"), this);
    } else if (command == 3) {
        Command4_Click();
    }
}

/*
 * Sets up three table editing windows by description alone. Each builder fills a GridEditorParams
 * with the table, its columns, widths, pick lists and layout, and the matching constructor at the
 * end passes the result to GridEditorWindow, so a window's settings are changed in its builder.
 */
#include "basic_data_forms.h"

#include "entry_columns.h"

using namespace entry;

namespace {

GridEditorParams periodsPerDay()
{
    GridEditorParams s;
    s.caption = QStringLiteral("每周每天节数设置");
    s.table = QStringLiteral("每天课时");
    // The catalogue is asked by the table's name, so this name and `s.table` must change together.
    s.columns = catalogueColumns("每天课时");
    s.widths = ColumnWidths::Fixed;
    s.fixedWidth = 900;
    s.layout.buttonTop = 4700;
    return s;
}

GridEditorParams subjectPeriods()
{
    GridEditorParams s;
    s.caption = QStringLiteral("科目课时设置");
    s.table = QStringLiteral("科目课时");
    s.columns = catalogueColumns("科目课时");
    s.widths = ColumnWidths::Fixed;
    s.fixedWidth = 1050;
    // The lists offer what the table itself holds when the window opens, and take new
    // grades, subjects and marks typed in.
    s.lists = {{{1}, QStringLiteral("Select 年级 from 科目课时 group by 年级 order by 年级 COLLATE ZH"),
                QStringLiteral("年级"), nullptr, true},
               {{2}, QStringLiteral("Select 科目 from 科目课时 group by 科目 order by 科目 COLLATE ZH"),
                QStringLiteral("科目"), nullptr, true},
               {{5}, QStringLiteral("Select 主副课 from 科目课时 group by 主副课 order by 主副课 COLLATE ZH"),
                QStringLiteral("主副课"), nullptr, true}};
    s.layout.windowHeight = 5280;
    s.layout.panel = QRect(120, 500, 7005, 4695);
    s.layout.buttonWidth = 975;
    s.layout.buttonTop = 4695;
    return s;
}

GridEditorParams teachingAssignments()
{
    GridEditorParams s;
    s.caption = QStringLiteral("教师任课编辑");
    s.title = QStringLiteral("教师任课编排");
    s.table = QStringLiteral("教师课程");
    s.columns = catalogueColumns("教师课程");
    s.widths = ColumnWidths::Fixed;
    s.fixedWidth = 1050;
    // The subjects offered come from 科目课时, not from the table being edited. The closing `true` of
    // the subjectPeriods lists is left out, so that field keeps its default.
    s.lists = {{{3}, QStringLiteral("Select 科目 from 科目课时 group by 科目 order by 科目 COLLATE ZH"),
                QStringLiteral("科目"), nullptr}};
    s.layout.panel = QRect(120, 500, 6975, 4695);
    s.layout.buttonTop = 4695;
    s.layout.hintTop = 4320;
    return s;
}

} // namespace

// Each window gets freshly built parameters, so no settings are shared between two windows.
A1教学课时::A1教学课时(QWidget *owner) : GridEditorWindow(periodsPerDay(), owner) {}
A2科目课时::A2科目课时(QWidget *owner) : GridEditorWindow(subjectPeriods(), owner) {}
A3教师信息::A3教师信息(QWidget *owner) : GridEditorWindow(teachingAssignments(), owner) {}

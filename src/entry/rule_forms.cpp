/*
 * Sets up five entry windows over one shared grid editor. Each builder function fills a
 * GridEditorParams with a caption, a table, that table's catalogue columns, the lists offered in
 * some columns and a layout, and the matching constructor hands the result to GridEditorWindow.
 * Lists name their grid columns by number, with the ID as column 0, so they depend on the order in
 * which catalogueColumns returns the columns.
 */
#include "rule_forms.h"

#include "datastore/database.h"
#include "entry_columns.h"
#include "platform/twips.h"

using namespace entry;

namespace entry {

// Runs two queries and joins their results: subjects A and B and a group G give "|A|B|G|". A query
// that returns no recordset adds nothing, so with neither readable the result is a single "|".
QString blockedSubjectList()
{
    QString list;
    auto appendField = [&list](const QString &sql, const QString &field) {
        if (const platform::RecordsetPtr rs = Module1::OpenRecordset(sql)) {
            for (int i = 0; i < rs->RecordCount(); ++i)
                list += QLatin1Char('|') + rs->TextAt(i, rs->FieldIndex(field));
        }
    };
    appendField(teachingAssignmentValues(QStringLiteral("科目")), QStringLiteral("科目"));
    appendField(QStringLiteral("Select 组合名称 from 组合科目 group by 组合名称 order by 组合名称 COLLATE ZH"),
                QStringLiteral("组合名称"));
    return list + QLatin1Char('|');
}

} // namespace entry

namespace {

// The column name serves twice, to build the query and to pick the field read from its rows; with
// a query given, the list function stays null.
ComboSource assignmentList(std::vector<int> cols, const QString &column)
{
    return {std::move(cols), teachingAssignmentValues(column), column, nullptr};
}

// The window layout of the rule windows with fitted columns: the grid fills the
// panel less a margin, the buttons sit under it.
GridEditorLayout ruleLayout(int windowWidth, int windowHeight, int panelWidth, int gridWidth, int buttonWidth)
{
    // Callers step the widths down by 240, which leaves 120 on each side: a 6495 window takes a
    // 6255 panel and a 6015 grid. Change the three together.
    GridEditorLayout l;
    l.windowWidth = windowWidth;
    l.windowHeight = windowHeight;
    l.panel = QRect(120, 480, panelWidth, 4695);
    l.grid = QRect(120, 120, gridWidth, 3975);
    l.buttonWidth = buttonWidth;
    l.buttonTop = 4700;
    return l;
}

GridEditorParams fixedLessons()
{
    GridEditorParams s;
    s.caption = QStringLiteral("固定科目设置");
    s.table = QStringLiteral("固定科目");
    s.columns = catalogueColumns("固定科目");
    s.widths = ColumnWidths::Fixed;
    s.fixedWidth = 880;
    s.firstFixedWidthCol = 1; // the ID column keeps the grid's default width
    // Weekdays come from 每天课时 and not from the teaching assignments, so just the days entered
    // there are offered; column 4 gets no list.
    s.lists = {assignmentList({1}, QStringLiteral("年级")),
               assignmentList({2}, QStringLiteral("班级")),
               {{3}, QStringLiteral("Select 星期 from 每天课时 group by 星期 order by 星期"), QStringLiteral("星期"),
                nullptr},
               assignmentList({5}, QStringLiteral("科目"))};
    s.layout = ruleLayout(6495, 5295, 6255, 6015, 975);
    return s;
}

GridEditorParams combinedClasses()
{
    GridEditorParams s;
    s.caption = QStringLiteral("合班课设置");
    s.table = QStringLiteral("合班科目");
    s.columns = catalogueColumns("合班科目");
    s.lists = {assignmentList({1}, QStringLiteral("年级")), assignmentList({2}, QStringLiteral("科目"))};
    s.layout = ruleLayout(6105, 5295, 5865, 5625, 975);
    // At the usual height of 3975 the grid would end at 4095, over the hint placed at 3960; at
    // 3765 it ends at 3885.
    s.layout.grid.setHeight(3765);
    s.layout.hintTop = 3960;
    return s;
}

GridEditorParams teacherUnavailable()
{
    GridEditorParams s;
    s.caption = QStringLiteral("教师某时间无课设置");
    s.table = QStringLiteral("教师特定安排");
    s.columns = catalogueColumns("教师特定安排");
    s.lists = {assignmentList({1}, QStringLiteral("教师"))};
    s.layout = ruleLayout(5655, 5295, 5415, 5175, 975);
    return s;
}

GridEditorParams blockedTimes()
{
    GridEditorParams s;
    s.caption = QStringLiteral("某时间不安排某科目");
    s.table = QStringLiteral("固定不安排");
    s.columns = catalogueColumns("固定不安排");
    // The subject list joins two queries, so column 7 gets a function where the other two get SQL.
    s.lists = {assignmentList({1}, QStringLiteral("年级")),
               assignmentList({2}, QStringLiteral("班级")),
               {{7}, {}, {}, &blockedSubjectList}};
    s.layout = ruleLayout(7215, 5295, 6975, 6735, 1095);
    return s;
}

GridEditorParams teacherExclusions()
{
    GridEditorParams s;
    s.caption = QStringLiteral("教师互斥");
    s.table = QStringLiteral("教师互斥");
    s.columns = catalogueColumns("教师互斥");
    s.widths = ColumnWidths::Own;
    // One query gives both teacher columns their list.
    s.lists = {assignmentList({1, 2}, QStringLiteral("教师"))};
    s.layout = ruleLayout(7095, 5280, 6855, 6615, 1215);
    return s;
}

} // namespace

B1固定科目::B1固定科目(QWidget *owner) : GridEditorWindow(fixedLessons(), owner) {}

B2合班课::B2合班课(QWidget *owner) : GridEditorWindow(combinedClasses(), owner)
{
    using platform::twipsToPixels;
    lblLabel1 = new QLabel(QStringLiteral("合班班级间用分号(;)分隔"), P1);
    lblLabel1->setObjectName(QStringLiteral("lblLabel1"));
    lblLabel1->setAlignment(Qt::AlignCenter);
    // Between the delete and the save buttons, under the hint.
    lblLabel1->setGeometry(twipsToPixels(2175), twipsToPixels(4280), twipsToPixels(2595), twipsToPixels(240));
}

B3教师特定::B3教师特定(QWidget *owner) : GridEditorWindow(teacherUnavailable(), owner) {}
B4某时间不安排::B4某时间不安排(QWidget *owner) : GridEditorWindow(blockedTimes(), owner) {}
B5教师互斥::B5教师互斥(QWidget *owner) : GridEditorWindow(teacherExclusions(), owner) {}

#include "tables.h"

#include <cstring>
#include <limits>

namespace catalogue {

namespace {

// Number columns are INTEGER so that keys read back as "1", not "1.0". SQLite would
// store a text in them without complaint, so every writer checks its numbers first.
Column id() { return {"ID", Type::Integer, "编号"}; }
Column integer(const char *name, std::uint32_t checks = None, const char *label = nullptr)
{
    return {name, Type::Integer, label ? label : name, checks};
}
Column text(const char *name, std::uint32_t checks = None) { return {name, Type::Text, name, checks}; }
Column real(const char *name, std::uint32_t checks = None) { return {name, Type::Real, name, checks}; }
Column date(const char *name) { return {name, Type::Date, name}; }

// The block of the week of the rule tables; `required` where an empty bound means nothing.
std::vector<Column> withWeekBlock(std::vector<Column> columns, std::uint32_t required = None)
{
    columns.push_back(integer("星期几", Weekday | required));
    columns.push_back(integer("至星期几", Weekday | required));
    columns.push_back(integer("第几节", Period | required));
    columns.push_back(integer("至几节", Period | required));
    return columns;
}

std::vector<Column> withScoreSubjects(std::vector<Column> columns, Type type, std::uint32_t checks = None)
{
    for (const char *subject : {"语文", "数学", "英语", "物理", "化学", "生物", "政治", "历史", "地理", "总分"})
        columns.push_back({subject, type, subject, checks});
    return columns;
}

constexpr std::uint32_t kKeyName = Required | Name;

struct Builder {
    std::vector<Table> t;
    Table &add(const char *name, Db db, std::vector<Column> columns)
    {
        Table table;
        table.name = name;
        table.db = db;
        table.columns = std::move(columns);
        t.push_back(std::move(table));
        return t.back();
    }
};

Table &imported(Table &t, int order, const char *caption, const char *summary)
{
    t.importOrder = order;
    t.importCaption = caption;
    t.importSummary = summary;
    return t;
}

std::vector<Table> build()
{
    Builder b;
    // Database.db. The program never creates or alters a table: it reads, inserts,
    // updates and deletes rows. Column order matters (imports take sheet columns by position).
    imported(b.add("每天课时", Db::Timetable,
                   {id(), text("年级", kKeyName), integer("星期", Required | Weekday),
                    integer("课时", DayLength, "每天课时"), integer("上午", DayLength, "上午节数"),
                    integer("下午", DayLength, "下午节数"), integer("晚上", DayLength, "晚上节数")}),
             1, "教学课时", "每天课时: ")
        .uniqueKey = {"年级", "星期"};
    imported(b.add("科目课时", Db::Timetable,
                   {id(), text("年级", kKeyName), text("科目", kKeyName), integer("课时", Count),
                    integer("连堂课", Count, "连堂次数"), text("主副课")}),
             2, "科目课时", "科目课时: ")
        .uniqueKey = {"年级", "科目"};
    Table &assignments = imported(b.add("教师课程", Db::Timetable,
                                        {id(), text("年级", kKeyName), text("班级", kKeyName),
                                         text("科目", kKeyName), text("教师", kKeyName)}),
                                  3, "教师信息", "教师课程: ");
    assignments.uniqueKey = {"年级", "班级", "科目"};
    assignments.classInOneGrade = true;
    imported(b.add("组合科目", Db::Timetable, {id(), text("组合名称", Name), text("科目", SubjectList)}), 4,
             "科目组合", "组合科目: ");
    imported(b.add("合班科目", Db::Timetable,
                   {id(), text("年级", Name), text("科目", Name), integer("合班数", Count),
                    text("合班班级", ClassList)}),
             7, "合班上课", "合班科目: ");
    imported(b.add("固定科目", Db::Timetable,
                   {id(), text("年级", Name), text("班级", Name), integer("星期", Weekday), integer("节次", Period),
                    text("科目", Name)}),
             5, "固定有课", "固定科目: ")
        .uniqueKey = {"年级", "班级", "星期", "节次"};
    // Blocked times have no open bounds (the teacher tables have).
    std::vector<Column> blocked = withWeekBlock({id(), text("年级", Name), text("班级", Name)}, Required);
    blocked.push_back(text("科目", Name));
    imported(b.add("固定不安排", Db::Timetable, blocked), 6, "固定无课", "固定不排: ");
    imported(b.add("教师特定安排", Db::Timetable, withWeekBlock({id(), text("教师", Name)})), 8, "教师无课",
             "教师特定: ");
    b.add("教师互斥", Db::Timetable, withWeekBlock({id(), text("教师1", Name), text("教师2", Name)}));
    imported(b.add("科目顺序", Db::Timetable, {integer("order_no"), text("科目", Name)}), 9, "科目顺序",
             "科目顺序: ");
    // Work table of the scheduling run, rebuilt at the start of every run.
    b.add("临时课时", Db::Timetable,
          {text("年级"), text("班级"), text("科目"), integer("课时"), integer("连堂课"), text("主副课")});
    // One row per class, school day and period; ID 1..N in grid order. Free cells hold
    // '' (never NULL) in 科目, 教师 and 状态.
    b.add("课表", Db::Timetable,
          {id(), text("年级"), text("班级"), integer("星期"), integer("节数"), text("科目"), text("教师"),
           text("状态")});
    b.add("学校设置", Db::Timetable, {integer("编号"), text("学期"), text("单位")});
    // ID is numbered by the database. Dates are whole days.
    b.add("调代课表", Db::Timetable,
          {id(), text("调代类型"), text("年级"), text("班级"), integer("星期"), integer("节数"), text("教师"),
           text("科目"), date("原上课日期"), text("调课教师"), text("调课科目"), text("调课班级"),
           integer("调课星期"), integer("调课节数"), date("新上课日期"), text("请假原因"), date("请假起始日期"),
           date("请假结束日期")})
        .firstColumnExtra = "PRIMARY KEY";

    // main.db. Columns whose values look like numbers but must keep their form ("01")
    // are TEXT; marks and allowances may carry decimals (REAL).
    b.add("考试科目", Db::Main,
          {integer("编号"), text("科目序号"), text("考试科目", Required), real("监考补助", NotNegative),
           text("开始日期"), text("星期"), text("开始时间"), text("结束时间")});
    b.add("监考设置", Db::Main, {integer("编号"), text("试室"), integer("监考人数", AtLeastOne), text("试室地点")});
    b.add("教师名单", Db::Main,
          {integer("编号"), text("姓名", Required), text("任教科目"), integer("监考场数", Count), text("不监考场次"),
           text("指定监考场次")});
    // The statistics take a class by its number.
    std::vector<Column> scores = withScoreSubjects(
        {integer("编号"), integer("班别", Required | ClassNumber), integer("座号", NotNegative), text("姓名")},
        Type::Real, NotNegative);
    scores.push_back(text("考试名称"));
    b.add("成绩表", Db::Main, scores);
    std::vector<Column> teachers =
        withScoreSubjects({integer("编号"), integer("班别", Required | ClassNumber)}, Type::Text);
    teachers.push_back(text("年级和级别"));
    b.add("教师分工表", Db::Main, teachers);
    return std::move(b.t);
}

const char *sqlType(Type type)
{
    switch (type) {
    case Type::Integer: return "INTEGER";
    case Type::Text: return "TEXT";
    case Type::Real: return "REAL";
    case Type::Date: return "DATE";
    }
    return "TEXT";
}

} // namespace

const std::vector<Table> &tables()
{
    static const std::vector<Table> all = build();
    return all;
}

const Table *find(const char *name)
{
    for (const Table &t : tables())
        if (std::strcmp(t.name, name) == 0)
            return &t;
    return nullptr;
}

std::optional<Bounds> bounds(const Column &column)
{
    constexpr double kNoEnd = std::numeric_limits<double>::infinity();
    if (column.checks & Weekday)
        return Bounds{1, 7};
    if (column.checks & DayLength)
        return Bounds{0, kMostPeriodsOfADay};
    if (column.checks & ClassNumber)
        return Bounds{1, kMostClassNumber};
    if (column.checks & AtLeastOne)
        return Bounds{1, kNoEnd};
    if (column.checks & (Count | NotNegative))
        return Bounds{0, kNoEnd};
    return std::nullopt;
}

std::string schemaSql(Db db)
{
    std::string sql;
    for (const Table &t : tables()) {
        if (t.db != db)
            continue;
        sql += "CREATE TABLE \"";
        sql += t.name;
        sql += "\" (";
        for (std::size_t c = 0; c < t.columns.size(); ++c) {
            sql += c == 0 ? "\"" : ", \"";
            sql += t.columns[c].name;
            sql += "\" ";
            sql += sqlType(t.columns[c].type);
            if (c == 0 && t.firstColumnExtra) {
                sql += ' ';
                sql += t.firstColumnExtra;
            }
        }
        sql += ");\n";
    }
    return sql;
}

} // namespace catalogue

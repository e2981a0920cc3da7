/*
 * Builds the import sheets of three sample schools in memory from short hand-written plans. A plan
 * lists grades, subjects, staffing and rules; the builder's constructor first gives each class and
 * subject a teacher, then build turns the plan and that table into sheets. Rules name a teacher by
 * class and subject, so they follow the staffing when it changes. The sheets take their names from
 * importSheets by position, so both orders must agree. The result is made on first use and shared
 * from then on.
 */
#include "school_templates.h"

#include "platform/data_dir.h"

#include "exchange/import_sheets.h"

#include <QHash>
#include <QSet>

namespace exchange {

namespace {

QString u(const char *text) { return QString::fromUtf8(text); }

struct Subject {
    const char *name;
    int weekly;
    // How many times a week the subject takes two periods in a row.
    int doubles;
    bool main;
};

struct Grade {
    const char *name;
    std::vector<Subject> subjects;
};

// A teacher of the subject takes this many consecutive classes of the school's class
// list (grade by grade); subjects not listed have one teacher per class.
struct Staffing {
    const char *subject;
    int classesPerTeacher;
};

// A teacher named by what he teaches: the teacher of `subject` in class `cls`.
struct TeacherOf {
    // Spelled as className builds it, such as 三年级1班; any other spelling finds no teacher.
    const char *cls;
    const char *subject;
};

// Keeps a subject, or a group named in Plan::groups, out of a span of days and periods. Both ends
// are included, and day 1 is Monday.
struct Blocked {
    const char *grade; // nullptr: one row for every grade
    const char *cls;   // "全年级" or a class name
    const char *subject;
    int dayFrom, dayTo, periodFrom, periodTo;
};

struct Absence {
    TeacherOf teacher;
    int dayFrom, dayTo, periodFrom, periodTo;
};

struct Exclusion {
    TeacherOf first, second;
    int dayFrom, dayTo, periodFrom, periodTo;
};

struct Combined {
    const char *grade;
    std::vector<int> classNumbers;
};

struct Plan {
    const char *level;
    const char *schoolName;
    int classesPerGrade;
    // Their sum is the length of the day. Periods are numbered straight through, so with 4 in the
    // morning the afternoon starts at period 5.
    int morning, afternoon, evening;
    int homeroomPeriod; // 班会, fixed on Friday for the whole school
    int firstTeacher;   // where the school's teachers start in the name list
    std::vector<Grade> grades;
    std::vector<Staffing> staffing;
    // The group's name, then its subjects in one string, joined by the English comma that the
    // sheet's header asks for.
    std::vector<std::pair<const char *, const char *>> groups;
    std::vector<Blocked> blocked;
    std::vector<Absence> absences;
    std::vector<Exclusion> exclusions;
    std::vector<Combined> combined;
    std::vector<const char *> subjectOrder;
};

const char *const Homeroom = "班会";
constexpr int SchoolDays = 5;

// Distinct teacher names for k below 60 × 30: every surname meets every given name
// once, in an order that does not read like a list.
QString teacherName(int k)
{
    static const char *const surnames[] = {
        "王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙", "马", "朱", "胡",
        "郭", "何", "高", "林", "罗", "郑", "梁", "谢", "宋", "唐", "许", "韩", "冯", "邓", "曹",
        "彭", "曾", "肖", "田", "董", "袁", "潘", "于", "蒋", "蔡", "余", "杜", "叶", "程", "苏",
        "魏", "吕", "丁", "任", "沈", "姚", "卢", "姜", "崔", "钟", "谭", "陆", "汪", "范", "金"};
    static const char *const given[] = {
        "建华", "丽娟", "志强", "秀英", "海燕", "文静", "晓东", "春梅", "国庆", "红霞",
        "俊杰", "雪梅", "立新", "婷婷", "明辉", "桂兰", "永刚", "慧敏", "振宇", "晓燕",
        "德明", "淑珍", "宏伟", "玉兰", "子涵", "思远", "嘉怡", "浩然", "雨欣", "天佑"};
    // The given name's index moves by 7 with each surname: k = 0 picks indexes 0 and 0, k = 1
    // picks 1 and 7, k = 60 picks 0 and 1. For one surname k / 60 runs from 0 to 29 and so meets
    // each given name once; from k = 1800 on the names repeat.
    const int s = k % 60;
    return u(surnames[s]) + u(given[(k / 60 + 7 * s) % 30]);
}

QString className(const QString &grade, int number) { return grade + QString::number(number) + u("班"); }

class SchoolBuilder {
public:
    // Teachers are assigned before any sheet is built, since the teacher and absence sheets and
    // the exclusions look them up.
    explicit SchoolBuilder(const Plan &plan) : plan_(plan) { assignTeachers(); }

    SchoolTemplate build() const
    {
        SchoolTemplate school;
        school.level = u(plan_.level);
        school.fileName = school.level + u("排课模板.xlsx");
        school.schoolName = u(plan_.schoolName);
        school.sheets = {periodsSheet(), subjectsSheet(), teachersSheet(), groupsSheet(), fixedSheet(),
                         blockedSheet(), combinedSheet(), absencesSheet(), orderSheet()};
        for (const Exclusion &e : plan_.exclusions)
            school.exclusions.push_back({teacher(e.first), teacher(e.second), e.dayFrom, e.dayTo, e.periodFrom,
                                         e.periodTo});
        return school;
    }

private:
    struct ClassRef {
        QString grade, cls;
        const Grade *plan;
    };

    int perTeacher(const QString &subject) const
    {
        for (const Staffing &s : plan_.staffing)
            if (subject == u(s.subject))
                return s.classesPerTeacher;
        return 1;
    }

    // Lists the classes grade by grade, then goes through the subjects and gives each new teacher
    // a run of classes. next only grows, so no teacher gets two subjects here; 班会 comes last
    // because it goes to teachers already assigned.
    void assignTeachers()
    {
        for (const Grade &g : plan_.grades)
            for (int c = 1; c <= plan_.classesPerGrade; ++c)
                classes_.push_back({u(g.name), className(u(g.name), c), &g});

        // next is one past the last name taken, so the current teacher is next - 1. The schools
        // start at 0, 300 and 700 and use 33, 74 and 136 names, so their ranges do not overlap;
        // more classes or teachers must keep it so.
        int next = plan_.firstTeacher;
        for (const QString &subject : subjectsInOrder()) {
            if (subject == u(Homeroom))
                continue;
            int taken = 0;
            for (const ClassRef &c : classes_) {
                if (!hasSubject(c, subject))
                    continue;
                // taken counts only classes that have the subject: in 小学, 英语 starts in 三年级, and
                // its 8 classes at 4 per teacher need two teachers.
                if (taken % perTeacher(subject) == 0)
                    ++next;
                teachers_[{c.cls, subject}] = teacherName(next - 1);
                ++taken;
            }
        }
        // The head teacher holds 班会: the class's first main-subject teacher who does
        // not head another class yet.
        QSet<QString> heads;
        for (const ClassRef &c : classes_) {
            // In 初中 one 语文 teacher has both 初一1班 and 初一2班: the first class takes that teacher, the
            // second finds the name in heads and takes its 数学 teacher. A class whose candidates
            // all head other classes gets no entry, and its 班会 row has an empty teacher.
            for (const char *subject : {"语文", "数学", "英语"}) {
                const QString t = teachers_.value({c.cls, u(subject)});
                if (!t.isEmpty() && !heads.contains(t)) {
                    heads.insert(t);
                    teachers_[{c.cls, u(Homeroom)}] = t;
                    break;
                }
            }
        }
    }

    static bool hasSubject(const ClassRef &c, const QString &subject)
    {
        for (const Subject &s : c.plan->subjects)
            if (subject == u(s.name))
                return true;
        return false;
    }

    // Each subject once, where it first appears: in 小学, 英语 comes after 班会 because 一年级 lacks it.
    // Reordering a plan's subjects therefore changes which names the teachers get.
    QStringList subjectsInOrder() const
    {
        QStringList names;
        for (const Grade &g : plan_.grades)
            for (const Subject &s : g.subjects)
                if (!names.contains(u(s.name)))
                    names.append(u(s.name));
        return names;
    }

    // A class or subject without an entry gives an empty string, not an error.
    QString teacher(const TeacherOf &of) const { return teachers_.value({u(of.cls), u(of.subject)}); }

    // index is the position in importSheets(). The import reads cells by position, so headers and
    // rows must follow the column order of that entry.
    static TemplateSheet sheet(int index, QStringList headers)
    {
        return {importSheets().at(size_t(index)).name, std::move(headers), {}};
    }

    TemplateSheet periodsSheet() const
    {
        TemplateSheet s = sheet(0, {u("序号"), u("年级"), u("星期（1=星期一 … 5=星期五）"), u("当天节数"),
                                    u("上午节数"), u("下午节数"), u("晚上节数")});
        const int periods = plan_.morning + plan_.afternoon + plan_.evening;
        for (const Grade &g : plan_.grades)
            for (int day = 1; day <= SchoolDays; ++day)
                s.rows.push_back({int(s.rows.size()) + 1, u(g.name), day, periods, plan_.morning, plan_.afternoon,
                                  plan_.evening});
        return s;
    }

    TemplateSheet subjectsSheet() const
    {
        TemplateSheet s = sheet(1, {u("序号"), u("年级"), u("科目"), u("每周课时"), u("每周连堂次数（一次连上两节）"),
                                    u("主副课（主=主课，副=副课）")});
        for (const Grade &g : plan_.grades)
            for (const Subject &sub : g.subjects)
                s.rows.push_back({int(s.rows.size()) + 1, u(g.name), u(sub.name), sub.weekly, sub.doubles,
                                  sub.main ? u("主") : u("副")});
        return s;
    }

    TemplateSheet teachersSheet() const
    {
        TemplateSheet s = sheet(2, {u("序号"), u("年级"), u("班级（写全名，如 ") + className(u(plan_.grades.front().name), 1)
                                                            + u("）"),
                                    u("科目"), u("任课教师")});
        for (const ClassRef &c : classes_)
            for (const Subject &sub : c.plan->subjects)
                s.rows.push_back({int(s.rows.size()) + 1, c.grade, c.cls, u(sub.name),
                                  teachers_.value({c.cls, u(sub.name)})});
        return s;
    }

    TemplateSheet groupsSheet() const
    {
        TemplateSheet s = sheet(3, {u("序号"), u("组合名称（可写在“固定不安排”的科目栏）"),
                                    u("包含的科目（用英文逗号 , 分隔）")});
        for (const auto &[name, subjects] : plan_.groups)
            s.rows.push_back({int(s.rows.size()) + 1, u(name), u(subjects)});
        return s;
    }

    TemplateSheet fixedSheet() const
    {
        TemplateSheet s = sheet(4, {u("序号"), u("年级（全校=所有年级）"), u("班级（全校=所有班级）"),
                                    u("星期（1=星期一）"), u("第几节"), u("科目")});
        // SchoolDays serves as a weekday number here: day 5, Friday.
        s.rows.push_back({1, u("全校"), u("全校"), SchoolDays, plan_.homeroomPeriod, u(Homeroom)});
        return s;
    }

    TemplateSheet blockedSheet() const
    {
        TemplateSheet s = sheet(5, {u("序号"), u("年级"), u("班级（全年级=该年级所有班级）"), u("从星期几"),
                                    u("至星期几"), u("从第几节"), u("至第几节"), u("不排的科目或组合名称")});
        // A null grade is spread over the plan's grades, so that each row names one grade: 小学 gets
        // six rows for 艺体 and one for 六年级1班, seven in all.
        for (const Blocked &b : plan_.blocked) {
            QStringList grades;
            if (b.grade)
                grades.append(u(b.grade));
            else
                for (const Grade &g : plan_.grades)
                    grades.append(u(g.name));
            for (const QString &grade : grades)
                s.rows.push_back({int(s.rows.size()) + 1, grade, u(b.cls), b.dayFrom, b.dayTo, b.periodFrom,
                                  b.periodTo, u(b.subject)});
        }
        return s;
    }

    TemplateSheet combinedSheet() const
    {
        TemplateSheet s = sheet(6, {u("序号"), u("年级"), u("科目"), u("合班班数"),
                                    u("合班班级（用英文分号 ; 分隔，须是同一位教师任教）")});
        // The subject is fixed as 体育, and the classes of one entry need the same teacher. 五年级1班
        // and 五年级2班 are the 9th and 10th classes of 小学; at four classes each, the third 体育 teacher
        // has both.
        for (const Combined &c : plan_.combined) {
            QStringList names;
            for (int n : c.classNumbers)
                names.append(className(u(c.grade), n));
            s.rows.push_back({int(s.rows.size()) + 1, u(c.grade), u("体育"), int(names.size()), names.join(u(";"))});
        }
        return s;
    }

    TemplateSheet absencesSheet() const
    {
        TemplateSheet s = sheet(7, {u("序号"), u("教师（这段时间不排课）"), u("从星期几"), u("至星期几"),
                                    u("从第几节"), u("至第几节")});
        // The absence falls on the teacher, not the class: the 数学 teacher of 三年级1班 also has 三年级2班,
        // so it limits both.
        for (const Absence &a : plan_.absences)
            s.rows.push_back({int(s.rows.size()) + 1, teacher(a.teacher), a.dayFrom, a.dayTo, a.periodFrom,
                              a.periodTo});
        return s;
    }

    TemplateSheet orderSheet() const
    {
        TemplateSheet s = sheet(8, {u("顺序号（小的排在前面）"), u("科目")});
        for (const char *subject : plan_.subjectOrder)
            s.rows.push_back({int(s.rows.size()) + 1, u(subject)});
        return s;
    }

    const Plan &plan_;
    std::vector<ClassRef> classes_;
    QHash<std::pair<QString, QString>, QString> teachers_; // (class, subject) → teacher
};

Plan primarySchool()
{
    // The weekly lessons add up to 24 here and to 27 in upper, within the 30 periods of five days
    // at six each; an added subject has to fit in what is left.
    const std::vector<Subject> lower = {
        {"语文", 7, 2, true}, {"数学", 5, 0, true}, {"道德与法治", 2, 0, false}, {"科学", 1, 0, false},
        {"音乐", 2, 0, false}, {"美术", 2, 0, false}, {"体育", 4, 0, false},     {Homeroom, 1, 0, false}};
    const std::vector<Subject> upper = {
        {"语文", 6, 1, true},         {"数学", 5, 0, true},  {"英语", 3, 0, true},  {"道德与法治", 2, 0, false},
        {"科学", 2, 0, false},        {"音乐", 2, 0, false}, {"美术", 2, 0, false}, {"体育", 3, 0, false},
        {"信息技术", 1, 0, false},    {Homeroom, 1, 0, false}};
    Plan p;
    p.level = "小学";
    p.schoolName = "青山实验小学";
    p.classesPerGrade = 2;
    p.morning = 4, p.afternoon = 2, p.evening = 0;
    p.homeroomPeriod = 6;
    p.firstTeacher = 0;
    p.grades = {{"一年级", lower}, {"二年级", lower}, {"三年级", upper},
                {"四年级", upper}, {"五年级", upper}, {"六年级", upper}};
    p.staffing = {{"数学", 2}, {"英语", 4},     {"道德与法治", 6}, {"科学", 6},
                  {"音乐", 6}, {"美术", 6},     {"体育", 4},       {"信息技术", 4}};
    p.groups = {{"艺体", "音乐,美术,体育"}};
    p.blocked = {{nullptr, "全年级", "艺体", 1, 5, 1, 1}, {"六年级", "六年级1班", "信息技术", 1, 1, 1, 6}};
    p.absences = {{{"三年级1班", "数学"}, 3, 3, 5, 6},
                  {{"五年级1班", "英语"}, 1, 1, 1, 2},
                  {{"一年级1班", "音乐"}, 5, 5, 1, 6}};
    p.exclusions = {{{"一年级1班", "语文"}, {"四年级1班", "数学"}, 1, 5, 1, 2}};
    p.combined = {{"五年级", {1, 2}}};
    p.subjectOrder = {"语文", "数学", "英语", "道德与法治", "科学", "信息技术", "音乐", "美术", "体育", Homeroom};
    return p;
}

Plan juniorSchool()
{
    const std::vector<Subject> first = {
        {"语文", 6, 1, true},        {"数学", 6, 1, true},  {"英语", 5, 0, true},  {"道德与法治", 2, 0, false},
        {"历史", 2, 0, false},       {"地理", 2, 0, false}, {"生物", 2, 0, false}, {"体育", 3, 0, false},
        {"音乐", 1, 0, false},       {"美术", 1, 0, false}, {"信息技术", 1, 0, false}, {Homeroom, 1, 0, false}};
    // 初二 is 初一 with 物理 put in fourth place, after 英语, so a change to first reaches both grades.
    // The week grows from 32 to 35 lessons, out of 40 periods.
    std::vector<Subject> second = first;
    second.insert(second.begin() + 3, {"物理", 3, 0, true});
    const std::vector<Subject> third = {
        {"语文", 6, 1, true},  {"数学", 6, 1, true},         {"英语", 5, 0, true}, {"物理", 4, 0, true},
        {"化学", 4, 0, true},  {"道德与法治", 2, 0, false}, {"历史", 2, 0, false}, {"体育", 3, 0, false},
        {Homeroom, 1, 0, false}};
    Plan p;
    p.level = "初中";
    p.schoolName = "青山第一初级中学";
    p.classesPerGrade = 8;
    p.morning = 4, p.afternoon = 4, p.evening = 0;
    p.homeroomPeriod = 8;
    p.firstTeacher = 300;
    p.grades = {{"初一", first}, {"初二", second}, {"初三", third}};
    p.staffing = {{"语文", 2}, {"数学", 2}, {"英语", 2}, {"物理", 4}, {"化学", 4},   {"道德与法治", 4}, {"历史", 4},
                  {"地理", 4}, {"生物", 4}, {"体育", 4}, {"音乐", 8}, {"美术", 8}, {"信息技术", 8}};
    p.groups = {{"艺体", "音乐,美术,体育"}};
    p.blocked = {{nullptr, "全年级", "艺体", 1, 5, 1, 1}, {"初二", "初二1班", "信息技术", 1, 1, 1, 8}};
    p.absences = {{{"初一3班", "数学"}, 3, 3, 5, 8}, {{"初二5班", "英语"}, 5, 5, 1, 4}, {{"初三1班", "物理"}, 1, 1, 1, 4}};
    p.exclusions = {{{"初一1班", "语文"}, {"初二1班", "数学"}, 1, 5, 1, 2}};
    p.combined = {{"初一", {1, 2}}, {"初二", {1, 2}}, {"初三", {1, 2}}};
    p.subjectOrder = {"语文", "数学", "英语", "物理", "化学", "道德与法治", "历史",
                      "地理", "生物", "信息技术", "音乐", "美术", "体育", Homeroom};
    return p;
}

Plan seniorSchool()
{
    // The fullest week of the three schools: 42 lessons here and 41 in top, out of 45 periods with
    // the evenings counted.
    const std::vector<Subject> lower = {
        {"语文", 6, 1, true},  {"数学", 6, 1, true},  {"英语", 6, 1, true},      {"物理", 4, 0, true},
        {"化学", 4, 0, true},  {"生物", 3, 0, false}, {"政治", 2, 0, false},     {"历史", 2, 0, false},
        {"地理", 2, 0, false}, {"体育", 3, 0, false}, {"信息技术", 1, 0, false}, {"音乐", 1, 0, false},
        {"美术", 1, 0, false}, {Homeroom, 1, 0, false}};
    const std::vector<Subject> top = {
        {"语文", 6, 1, true},  {"数学", 6, 1, true},  {"英语", 6, 1, true},  {"物理", 5, 0, true},
        {"化学", 5, 0, true},  {"生物", 4, 0, false}, {"政治", 2, 0, false}, {"历史", 2, 0, false},
        {"地理", 2, 0, false}, {"体育", 2, 0, false}, {Homeroom, 1, 0, false}};
    Plan p;
    p.level = "高中";
    p.schoolName = "青山第一高级中学";
    p.classesPerGrade = 12;
    p.morning = 4, p.afternoon = 3, p.evening = 2;
    // The last afternoon period, 4 + 3; the evening periods 8 and 9 come after it.
    p.homeroomPeriod = 7;
    p.firstTeacher = 700;
    p.grades = {{"高一", lower}, {"高二", lower}, {"高三", top}};
    p.staffing = {{"语文", 2}, {"数学", 2}, {"英语", 2}, {"物理", 2}, {"化学", 2},   {"生物", 4},     {"政治", 6},
                  {"历史", 6}, {"地理", 6}, {"体育", 4}, {"音乐", 6}, {"美术", 6}, {"信息技术", 12}};
    p.groups = {{"艺体", "音乐,美术,体育"}};
    p.blocked = {{nullptr, "全年级", "艺体", 1, 5, 1, 1},
                 {"高二", "高二1班", "信息技术", 1, 1, 1, 9}};
    p.absences = {{{"高一3班", "数学"}, 3, 3, 5, 7}, {{"高二5班", "英语"}, 5, 5, 1, 4}, {{"高三1班", "物理"}, 1, 1, 1, 4}};
    p.exclusions = {{{"高一1班", "语文"}, {"高二1班", "数学"}, 1, 5, 1, 2}};
    p.combined = {{"高一", {1, 2}}, {"高二", {1, 2}}, {"高三", {1, 2}}};
    p.subjectOrder = {"语文", "数学", "英语", "物理", "化学", "生物", "政治",
                      "历史", "地理", "信息技术", "音乐", "美术", "体育", Homeroom};
    return p;
}

} // namespace

const std::vector<SchoolTemplate> &schoolTemplates()
{
    // A function static is initialised once, on the first call. The vector is const and lives
    // until the program ends, so the pointers schoolTemplate returns stay valid.
    static const std::vector<SchoolTemplate> schools = [] {
        std::vector<SchoolTemplate> all;
        // The builder keeps only a reference to its plan, and its class list points into the
        // plan's grades. The braced list holds the plans until the loop ends, longer than each
        // builder lives.
        for (const Plan &plan : {primarySchool(), juniorSchool(), seniorSchool()})
            all.push_back(SchoolBuilder(plan).build());
        return all;
    }();
    return schools;
}

const SchoolTemplate *schoolTemplate(const QString &level)
{
    // The level has to match exactly, as 小学, 初中 or 高中. The result points into the shared list, so
    // the caller does not own it.
    for (const SchoolTemplate &s : schoolTemplates())
        if (s.level == level)
            return &s;
    return nullptr;
}

QString templateFolderName() { return platform::importTemplatesFolderName(); }

} // namespace exchange

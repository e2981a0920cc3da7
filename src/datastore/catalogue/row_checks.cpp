/*
 * Judges the rows of one table and words what is wrong with them as lines for the user.
 * problemsOf() runs a Checker over each cell, then over the rows together, adds what
 * ruleRowProblems() finds, and has problems() sort and word the lot. Each problem carries a flag
 * telling whether the run can go on without its row; judgeRows() splits the lines by it, while
 * checkRows() lists them all. PeriodLimits supplies the longest day that periods are measured
 * against. The end of the code brings typed text into its stored form and shortens long lists of
 * problems.
 */
#include "row_checks.h"

#include "datastore/database.h"
#include "datastore/name_match.h"
#include "datastore/typed_value.h"
#include "rule_row_checks.h"
#include "platform/recordset.h"

#include <QSet>
#include <algorithm>
#include <cstring>

namespace catalogue {

namespace {

// Null and empty cells become the same empty text, so the checks need not tell them apart.
QString cellText(const QVariant &v) { return v.isNull() ? QString() : platform::variantText(v); }

// A whole number read from a cell; false for an empty cell or one that is none.
bool wholeNumber(const QVariant &v, int &out)
{
    // The bounds keep the 64-bit value within what an int holds; on failure `out` stays as it was.
    const std::optional<qint64> n = typed::readWhole(v);
    if (!n || *n < -1000000000 || *n > 1000000000)
        return false;
    out = int(*n);
    return true;
}

// What is wrong with a name as it is to be stored (writers store typed names without
// the blanks around them; a stored name with such blanks is another name).
QString nameProblem(const QString &name)
{
    // Outer blanks are reported first and alone; the other name rules are asked only once the name
    // has none.
    if (name != typed::readName(name))
        return QStringLiteral("“%1”前后有空格，请删去空格").arg(name);
    return typed::nameProblem(name, typed::NameUse::Joined);
}

// The result refers into `known`, which must outlive its use. A column without ClassList is taken
// for a subject list.
const QSet<QString> &namesOfList(const Column &column, const KnownNames &known)
{
    return column.checks & ClassList ? known.classes : known.subjects;
}

// Why the pieces of a list that name no subject or class are wrong.
QString listProblem(const Column &column, const QStringList &unknown)
{
    // Two unknown pieces A and B become “A”、“B”, the outer quotes closing what the separator
    // opens.
    const QString named = QStringLiteral("“") + unknown.join(QStringLiteral("”、“")) + QStringLiteral("”");
    if (column.checks & ClassList)
        return QStringLiteral("%1不是教师课程中的班级，请改正班级名称（班级之间用分号分隔）").arg(named);
    return QStringLiteral("%1不是科目课时或教师课程中的科目，请改正科目名称（科目之间用逗号分隔），"
                          "或先在科目课时中添加")
        .arg(named);
}

QString lineAt(const RowsToCheck &rows, const QString &place, const QString &label, const QString &what)
{
    // One arg() call with all the texts replaces the places in a single pass, so a "%1" typed into
    // a cell and quoted in `what` is not replaced in turn.
    return QStringLiteral("%1%2“%3”：%4。").arg(rows.where, place, label, what);
}

// Collects the problems of one set of rows: the check methods call add() in any order, and
// problems() comes last. It keeps references to the rows and limits, which must outlive it.
class Checker {
public:
    Checker(const RowsToCheck &rows, const PeriodLimits &limits, bool required)
        : in_(rows), limits_(limits), required_(required)
    {
        // The columns are found by name, as tables differ in their layout. gradeColumn_ stays -1
        // in a table without grades, and only a table with a 至几节 column counts as one of blocked
        // ranges.
        for (std::size_t c = 0; c < rows.table->columns.size(); ++c) {
            const QString name = QString::fromUtf8(rows.table->columns[c].name);
            if (name == QStringLiteral("年级"))
                gradeColumn_ = int(c);
            weekBlock_ = weekBlock_ || name == QStringLiteral("至几节");
        }
    }

    void cell(std::size_t r, std::size_t c)
    {
        const Column &column = in_.table->columns[c];
        const QVariant &v = in_.rows[r].value(int(c));
        const QString text = cellText(v);
        // Blanks alone count as empty for a required cell. With required_ off the message is
        // dropped, but the cell still skips the checks below, which would report it as a wrong
        // value.
        if ((column.checks & Required) && text.trimmed().isEmpty()) {
            if (required_)
                add(r, column, QStringLiteral("不能为空，请填写"));
            return;
        }
        if (text.isEmpty())
            return;
        if (column.checks & Name) {
            if (const QString p = nameProblem(text); !p.isEmpty())
                add(r, column, p);
        }
        // A piece that names nothing takes no part in what the list does, unless it
        // holds what no name may hold.
        if (column.checks & (ClassList | SubjectList)) {
            // Without known names the list is read against empty sets. Static, because namesOfList
            // returns a reference into it.
            static const KnownNames none;
            const KnownNames &known = in_.known ? *in_.known : none;
            const QStringList unknown = names::readList(text, namesOfList(column, known)).unknown;
            // The last argument is runGoesOn: one piece that breaks the name rules turns the whole
            // cell from left out into refused, however harmless its other unknown pieces.
            if (!unknown.isEmpty())
                add(r, column, listProblem(column, unknown),
                    std::none_of(unknown.begin(), unknown.end(),
                                 [](const QString &piece) { return !nameProblem(piece).isEmpty(); }));
        }
        if (column.checks & (Weekday | Period | Count | DayLength))
            number(r, column, v);
    }

    // Reads the cell once and holds it against each range its column asks for. A value that is not
    // whole gets that one message, as there is no number to compare.
    void number(std::size_t r, const Column &column, const QVariant &v)
    {
        int n = 0;
        if (!wholeNumber(v, n)) {
            add(r, column, QStringLiteral("“%1”不是整数，请填写整数").arg(cellText(v)));
            return;
        }
        if ((column.checks & Weekday) && (n < 1 || n > 7))
            add(r, column, QStringLiteral("星期应为 1 到 7，“%1”不在其中").arg(n));
        if (column.checks & Count && n < 0)
            add(r, column, QStringLiteral("不能小于 0"));
        if (column.checks & DayLength && (n < 0 || n > kMostPeriodsOfADay))
            add(r, column, QStringLiteral("应为 0 到 %1，“%2”不在其中").arg(kMostPeriodsOfADay).arg(n));
        if (column.checks & Period) {
            const QString grade = gradeColumn_ < 0 ? QString() : cellText(in_.rows[r].value(gradeColumn_));
            // An empty grade, or one without day hours, is measured against the school's longest
            // day. A limit of 0 leaves the upper end unchecked. With a limit of 8, period 9 is
            // refused in most tables, but in a table of blocked ranges it only leaves the row out
            // and sets pastDayEnd.
            const int most = limits_.limit(grade);
            if (n < 1)
                add(r, column, QStringLiteral("节次应从 1 起，“%1”不在其中").arg(n));
            else if (most > 0 && n > most)
                // A blocked range past the longest day blocks the periods the days have:
                // the run goes on with it, and says so once over all such rows.
                add(r, column,
                    QStringLiteral("节次应为 1 到 %1（每天课时中%2每天最多 %1 节），“%3”超出了当天的最后一节")
                        .arg(most)
                        .arg(grade.isEmpty() ? QStringLiteral("全校") : QStringLiteral("“%1”").arg(grade))
                        .arg(n),
                    weekBlock_, weekBlock_);
        }
    }

    // Names each row whose key an earlier row already has. With rows 3, 5 and 9 alike, 5 and 9 are
    // named and both point to 3, since only the first is remembered.
    void uniqueKey()
    {
        const auto &key = in_.table->uniqueKey;
        if (key.empty())
            return;
        // Follows the order of the key, not of the table; the message goes on the key's last
        // column. The names in uniqueKey must be columns of the table, or back() below has nothing
        // to return.
        std::vector<int> columns;
        QStringList labels;
        for (const char *name : key)
            for (std::size_t c = 0; c < in_.table->columns.size(); ++c)
                if (std::strcmp(in_.table->columns[c].name, name) == 0) {
                    columns.push_back(int(c));
                    labels << QString::fromUtf8(in_.table->columns[c].label);
                }
        QHash<QString, std::size_t> first;
        for (std::size_t r = 0; r < in_.rows.size(); ++r) {
            QString k;
            // The separator keeps "1", "12" apart from "11", "2". Blanks around a cell do not make
            // a key different, and empty key cells equal each other.
            for (int c : columns)
                k += cellText(in_.rows[r].value(c)).trimmed() + QChar(0x1f);
            auto it = first.constFind(k);
            if (it == first.constEnd()) {
                first.insert(k, r);
                continue;
            }
            add(r, in_.table->columns[size_t(columns.back())],
                QStringLiteral("与第 %1 行的%2相同，同样的%2只能有一行，请删去或改正其中一行")
                    .arg(in_.rowNumbers[it.value()])
                    .arg(labels.join(QStringLiteral("、"))));
        }
    }

    // Two spellings of a name that read alike are two names to the program: a teacher
    // "余 淑珍" beside "余淑珍" would teach two classes at once, a class "高一１班" or
    // "高一⑴班" beside "高一1班" would be a class of its own. The rows of the spelling
    // fewer rows give are named. Classes and subjects may differ in blanks alone ("A. 7"
    // and "A.7" are two classes). 教师课程 is where these names are written; the rule
    // tables are judged against its names instead.
    void alikeSpellings()
    {
        if (std::strcmp(in_.table->name, "教师课程") != 0)
            return;
        for (std::size_t c = 0; c < in_.table->columns.size(); ++c) {
            const QString columnName = QString::fromUtf8(in_.table->columns[c].name);
            // A prefix, so that numbered teacher columns are covered too.
            const bool teacher = columnName.startsWith(u"教师");
            if (!(in_.table->columns[c].checks & Name)
                || !(teacher || columnName == QStringLiteral("班级") || columnName == QStringLiteral("科目")))
                continue;
            // One spelling: for a teacher the name itself, for a class or subject the
            // name without blanks.
            struct Spelling {
                QString identity;
                std::vector<std::size_t> rows;
            };
            QHash<QString, std::vector<Spelling>> byReading;
            // The hash has no order of its own; this list keeps the readings as they first appear,
            // so the messages come out the same on every run.
            QStringList readings;
            for (std::size_t r = 0; r < in_.rows.size(); ++r) {
                const QString name = typed::readName(cellText(in_.rows[r].value(int(c))));
                if (name.isEmpty())
                    continue;
                // A class written "A. 7" and "A.7" thus falls into one spelling and is not
                // reported, while a teacher's name with an inner blank is a spelling of its own.
                const QString identity = teacher ? name : typed::withoutBlanks(name);
                const QString reading = typed::readAlike(name);
                std::vector<Spelling> &spellings = byReading[reading];
                if (spellings.empty())
                    readings << reading;
                auto it = std::find_if(spellings.begin(), spellings.end(),
                                       [&](const Spelling &s) { return s.identity == identity; });
                if (it == spellings.end())
                    spellings.push_back({identity, {r}});
                else
                    it->rows.push_back(r);
            }
            for (const QString &reading : std::as_const(readings)) {
                const std::vector<Spelling> &spellings = byReading[reading];
                if (spellings.size() < 2)
                    continue;
                // Only a larger count moves the home, so on a tie the spelling met first stays.
                // Three rows of "余淑珍" and one of "余 淑珍" name just the one row.
                std::size_t home = 0;
                for (std::size_t s = 1; s < spellings.size(); ++s)
                    if (spellings[s].rows.size() > spellings[home].rows.size())
                        home = s;
                const std::size_t homeRow = spellings[home].rows.front();
                const QString homeName = typed::readName(cellText(in_.rows[homeRow].value(int(c))));
                for (std::size_t s = 0; s < spellings.size(); ++s) {
                    if (s == home)
                        continue;
                    for (std::size_t r : spellings[s].rows) {
                        const QString name = typed::readName(cellText(in_.rows[r].value(int(c))));
                        // Only teachers reach the first wording: two spellings of a class or
                        // subject already differ with their blanks removed.
                        const QString differ = typed::withoutBlanks(name) == typed::withoutBlanks(homeName)
                            ? QStringLiteral("只差空格")
                            : QStringLiteral("读起来一样，只是写法不同（全角、半角、带圈或带括号的数字等）");
                        add(r, in_.table->columns[c],
                            QStringLiteral("“%1”与第 %2 行的“%3”%4，会被当成两个不同的名称，请写成一样的")
                                .arg(name, QString::number(in_.rowNumbers[homeRow]), homeName, differ));
                    }
                }
            }
        }
    }

    // A class name standing under two grades is reported on the rows of the grade it
    // does not belong to: the grade its name begins with, else the grade most of its
    // rows give (the first on a tie). Those are the rows the user has just typed.
    void classInOneGrade()
    {
        if (!in_.table->classInOneGrade || gradeColumn_ < 0)
            return;
        int classColumn = -1;
        for (std::size_t c = 0; c < in_.table->columns.size(); ++c)
            if (QString::fromUtf8(in_.table->columns[c].name) == QStringLiteral("班级"))
                classColumn = int(c);
        if (classColumn < 0)
            return;
        struct GradeRows {
            QString grade;
            std::vector<std::size_t> rows;
        };
        QHash<QString, std::vector<GradeRows>> byClass;
        QStringList classOrder;
        QSet<QString> grades;
        for (std::size_t r = 0; r < in_.rows.size(); ++r) {
            const QString grade = cellText(in_.rows[r].value(gradeColumn_));
            const QString cls = cellText(in_.rows[r].value(classColumn));
            // Taken before the test for an empty class, so namedAfter also knows the grades of
            // rows that name no class.
            grades.insert(grade);
            if (cls.isEmpty())
                continue;
            std::vector<GradeRows> &entries = byClass[cls];
            if (entries.empty())
                classOrder << cls;
            // A class rarely has more than a few grades, so a plain search does, and it keeps the
            // grades in the order of their first rows.
            auto it = std::find_if(entries.begin(), entries.end(), [&](const GradeRows &g) { return g.grade == grade; });
            if (it == entries.end())
                entries.push_back({grade, {r}});
            else
                it->rows.push_back(r);
        }
        // Whether the name begins with any grade of the table. Such a name is already complete,
        // and advising to put a grade before it would double the grade.
        auto namedAfter = [&grades](const QString &cls) {
            return std::any_of(grades.begin(), grades.end(),
                               [&cls](const QString &g) { return !g.isEmpty() && cls.startsWith(g); });
        };
        for (const QString &cls : classOrder) {
            const std::vector<GradeRows> &entries = byClass[cls];
            if (entries.size() < 2)
                continue;
            std::size_t home = 0;
            for (std::size_t e = 1; e < entries.size(); ++e)
                if (entries[e].rows.size() > entries[home].rows.size())
                    home = e;
            // Overrides the count. If 高一1班 stands under 高二 in five rows and under 高一 in one, 高一 is
            // its home and the five rows are named. An empty grade is passed over, as every name
            // begins with empty text.
            for (std::size_t e = 0; e < entries.size(); ++e)
                if (!entries[e].grade.isEmpty() && cls.startsWith(entries[e].grade))
                    home = e;
            const GradeRows &h = entries[home];
            for (std::size_t e = 0; e < entries.size(); ++e) {
                if (e == home)
                    continue;
                QString advice = QStringLiteral("请把年级改为“%1”").arg(h.grade);
                // For "1班" under 高一 and 高二 this proposes "高一1班" and "高二1班".
                if (!namedAfter(cls))
                    advice += QStringLiteral("，或给各年级的班级用完整的名称，如“%1”、“%2”")
                                  .arg(h.grade + cls, entries[e].grade + cls);
                for (std::size_t r : entries[e].rows)
                    add(r, in_.table->columns[size_t(classColumn)],
                        QStringLiteral("班级“%1”已在“%2”（第 %3 行）中，这一行的年级却是“%4”。课表按班级名称找班级，"
                                       "一个班级名称只能属于一个年级：%5")
                            .arg(cls, h.grade, QString::number(in_.rowNumbers[h.rows.front()]), entries[e].grade,
                                 advice));
            }
        }
    }

    struct Problem {
        std::size_t row;
        QString line;
        bool runGoesOn;
        bool pastDayEnd; // a blocked range reaching past a day's end
    };

    // In row order; a run of rows whose empty cells give one problem word for word is
    // one line when the caller asks (RowsToCheck::emptyRunsAsOne).
    std::vector<Problem> problems()
    {
        // The checks ran one after another, so their problems are not in row order. A stable sort
        // keeps those of one row in the order the checks found them. add() puts a row in each
        // entry, so rows[0] exists.
        std::stable_sort(found_.begin(), found_.end(), [](const Found &a, const Found &b) { return a.rows[0] < b.rows[0]; });
        struct Run {
            std::size_t at;   // its entry in `runs`
            std::size_t last; // its last row
        };
        // Points into found_, which must not grow or be sorted again while `runs` is in use.
        std::vector<std::pair<const Found *, std::size_t>> runs; // the first problem, the last row
        QHash<QString, Run> open;
        for (const Found &f : found_) {
            const std::size_t r = f.rows[0];
            // An empty key means the problem stands alone. The closing digit, 0 to 3, holds both
            // flags, so problems of the same words but different outcome are not merged.
            const QString key = in_.emptyRunsAsOne && f.rows.size() == 1 && f.onEmptyCell
                ? f.label + QChar(0x1f) + f.what + QChar(0x1f) + QChar(u'0' + f.runGoesOn + 2 * f.pastDayEnd)
                : QString();
            if (!key.isEmpty()) {
                // The rows must follow each other both here and by their shown numbers, so a line
                // never claims rows the caller left out. Empty cells in rows 4, 5, 6 and 8 give
                // one line for 4–6 and one for 8.
                if (const auto it = open.find(key); it != open.end() && it->last + 1 == r
                    && in_.rowNumbers[it->last] + 1 == in_.rowNumbers[r]) {
                    it->last = r;
                    runs[it->at].second = r;
                    continue;
                }
                // Replaces an earlier run of the same key, which a gap has ended; its entry in
                // `runs` stays.
                open.insert(key, {runs.size(), r});
            }
            runs.emplace_back(&f, r);
        }
        std::vector<Problem> out;
        out.reserve(runs.size());
        for (const auto &[f, last] : runs) {
            // A single row is named with its id; a range gives only its first and last row
            // numbers.
            const QString line = last == f->rows[0]
                ? problemLine(in_, f->rows, f->label, f->what)
                : lineAt(in_, QStringLiteral("第 %1–%2 行").arg(in_.rowNumbers[f->rows[0]]).arg(in_.rowNumbers[last]),
                         f->label, f->what);
            out.push_back({f->rows[0], line, f->runGoesOn, f->pastDayEnd});
        }
        return out;
    }

    // alsoRows are named in the same line but do not affect sorting; a problem that has them is
    // never merged into a run of empty cells.
    void add(std::size_t r, const Column &column, const QString &what, bool runGoesOn = false, bool pastDayEnd = false,
             const std::vector<std::size_t> &alsoRows = {})
    {
        std::vector<std::size_t> rows{r};
        rows.insert(rows.end(), alsoRows.begin(), alsoRows.end());
        // The index comes from the address, so `column` must be an element of the table's own
        // columns and not a copy.
        const int c = int(&column - in_.table->columns.data());
        found_.push_back({std::move(rows), QString::fromUtf8(column.label), what, runGoesOn, pastDayEnd,
                          cellText(in_.rows[r].value(c)).trimmed().isEmpty()});
    }

private:

    const RowsToCheck &in_;
    const PeriodLimits &limits_;
    bool required_;
    int gradeColumn_ = -1;
    bool weekBlock_ = false; // a table of blocked ranges of the week
    struct Found {
        std::vector<std::size_t> rows; // the row the problem is named on, then the rows it shares it with
        QString label, what;
        bool runGoesOn, pastDayEnd;
        bool onEmptyCell;
    };
    std::vector<Found> found_;
};

} // namespace

// Keeps the largest count seen, for the grade and for the school, so the order of rows does not
// matter and a shorter day does not lower a limit.
void PeriodLimits::add(const QString &grade, int periods)
{
    int &g = byGrade_[grade];
    g = std::max(g, periods);
    school_ = std::max(school_, periods);
}

void PeriodLimits::add(const QString &grade, int weekday, int periods)
{
    // Also raises the grade's and the school's limit, so limit() covers rows with and without a
    // weekday.
    add(grade, periods);
    int &day = byGradeDay_[grade][weekday];
    day = std::max(day, periods);
}

// A grade without rows falls back to the school's longest day.
int PeriodLimits::limit(const QString &grade) const { return byGrade_.value(grade, school_); }

// The periods of one weekday, or -1 when no row gave a weekday at all. For a listed grade a
// weekday without a row has 0 periods.
int PeriodLimits::dayLimit(const QString &grade, int weekday) const
{
    if (byGradeDay_.isEmpty())
        return -1;
    if (const auto it = byGradeDay_.constFind(grade); it != byGradeDay_.constEnd())
        return it->value(weekday, 0);
    // What holds for 全校 must fit every grade, so it takes the shortest day; any other unlisted
    // grade takes the longest. With 8 periods on Monday in one grade and 6 in another, 全校 gets 6
    // and an unlisted grade 8. A grade without that weekday counts as 0 and brings 全校 down to 0.
    const bool wholeSchool = grade == QStringLiteral("全校");
    int out = wholeSchool ? kMostPeriodsOfADay : 0;
    for (const QHash<int, int> &days : byGradeDay_)
        out = wholeSchool ? std::min(out, days.value(weekday, 0)) : std::max(out, days.value(weekday, 0));
    return out;
}

PeriodLimits PeriodLimits::fromDatabase(const QString &path)
{
    platform::SqlConnection db;
    // When the file or the query fails the limits are empty, and dayLimit() then answers -1.
    if (!db.open(path))
        return {};
    const platform::RecordsetPtr rs = db.query(QStringLiteral("select 年级, 星期, 课时 from 每天课时"));
    return rs ? fromRows(*rs) : PeriodLimits();
}

PeriodLimits PeriodLimits::fromRows(const platform::Recordset &rows)
{
    PeriodLimits limits;
    for (int r = 0; r < rows.RecordCount(); ++r) {
        // A row without a whole count says nothing and is skipped. One without a whole weekday
        // still raises the grade's limit, but is unknown to dayLimit().
        int n = 0, weekday = 0;
        if (!wholeNumber(rows.ValueAt(r, 2), n))
            continue;
        if (wholeNumber(rows.ValueAt(r, 1), weekday))
            limits.add(rows.TextAt(r, 0), weekday, n);
        else
            limits.add(rows.TextAt(r, 0), n);
    }
    return limits;
}

QString rowPlace(const RowsToCheck &rows, std::size_t row)
{
    // `ids` may be shorter than the rows; a missing or blank id leaves the bracket out. rowNumbers
    // must have an entry for the row. Row 3 with id 12 reads "第 3 行（编号 12）".
    const QString id = row < rows.ids.size() ? rows.ids[row].trimmed() : QString();
    return QStringLiteral("第 %1 行%2")
        .arg(rows.rowNumbers[row])
        .arg(id.isEmpty() ? QString() : QStringLiteral("（编号 %1）").arg(id));
}

QString problemLine(const RowsToCheck &rows, std::size_t row, const QString &label, const QString &what)
{
    return problemLine(rows, std::vector<std::size_t>{row}, label, what);
}

// Rows that share a problem are listed before the one label, as in "第 3 行、第 7 行“…”：…。"; the order
// is the caller's.
QString problemLine(const RowsToCheck &rows, const std::vector<std::size_t> &together, const QString &label,
                    const QString &what)
{
    QStringList places;
    for (std::size_t row : together)
        places << rowPlace(rows, row);
    return lineAt(rows, places.join(QStringLiteral("、")), label, what);
}

bool cellWholeNumber(const QVariant &v, int &out) { return wholeNumber(v, out); }

namespace {

// Every problem of the rows, in row order.
std::vector<Checker::Problem> problemsOf(const RowsToCheck &rows, const PeriodLimits &limits, unsigned skip)
{
    // SkipRequired goes to the constructor because cell() needs it for each cell; the other flags
    // leave out whole checks. alikeSpellings has no flag and limits itself to its table.
    Checker checker(rows, limits, !(skip & SkipRequired));
    for (std::size_t r = 0; r < rows.rows.size(); ++r)
        for (std::size_t c = 0; c < rows.table->columns.size(); ++c)
            checker.cell(r, c);
    if (!(skip & SkipUniqueKey))
        checker.uniqueKey();
    checker.alikeSpellings();
    if (!(skip & SkipClassInOneGrade))
        checker.classInOneGrade();
    // These come last, yet appear among the others by row, since problems() sorts. pastDayEnd is
    // passed as false, so only the period check in number() sets it.
    for (const RowProblem &p : ruleRowProblems(rows, limits, skip))
        checker.add(p.row, rows.table->columns[std::size_t(p.column)], p.what, p.runGoesOn, false, p.alsoRows);
    return checker.problems();
}

} // namespace

// A row with problems of both kinds has lines in both lists, so a row named in leftOut may be
// refused as well. pastDayEnd is set as soon as one problem has it.
RowJudgement judgeRows(const RowsToCheck &rows, const PeriodLimits &limits, unsigned skip)
{
    RowJudgement out;
    for (const Checker::Problem &p : problemsOf(rows, limits, skip)) {
        (p.runGoesOn ? out.leftOut : out.refused) << p.line;
        out.pastDayEnd = out.pastDayEnd || p.pastDayEnd;
    }
    return out;
}

QStringList checkRows(const RowsToCheck &rows, const PeriodLimits &limits, unsigned skip)
{
    QStringList out;
    for (const Checker::Problem &p : problemsOf(rows, limits, skip))
        out << p.line;
    return out;
}

// A name column is stored by the name rule even if it is also flagged as a list. Lists are read
// against the known names, so a name holding a separator stays whole, and are joined again with
// ';' for classes and ',' for subjects; other text is returned as typed.
QString storedText(const Column &column, const QString &typed, const KnownNames &known)
{
    if (column.checks & Name)
        return typed::readName(typed);
    if (!(column.checks & (ClassList | SubjectList)))
        return typed;
    return names::readList(typed, namesOfList(column, known)).joined(column.checks & ClassList ? u';' : u',');
}

// Twelve problems with `most` 10 give ten lines and a last one counting the other 2; with ten or
// fewer there is no such line.
QString joinProblems(const QStringList &problems, int most)
{
    QString out = problems.mid(0, most).join(u'\n');
    if (problems.size() > most)
        out += QStringLiteral("\n……另有 %1 处问题。").arg(problems.size() - most);
    return out;
}

platform::LongList problemList(const QStringList &problems)
{
    return platform::longList(problems, QStringLiteral("……另有 %1 处问题，全部列在详细信息中。"), kProblemsShown);
}

} // namespace catalogue

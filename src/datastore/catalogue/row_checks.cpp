#include "row_checks.h"

#include "datastore/database.h"
#include "platform/recordset.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cstring>

namespace catalogue {

namespace {

const QString kSeparators = QStringLiteral("_;,；，\r\n");

QString cellText(const QVariant &v) { return v.isNull() ? QString() : platform::variantText(v); }

// A whole number read from a cell; false for an empty cell or one that is none.
bool wholeNumber(const QVariant &v, int &out)
{
    if (v.isNull())
        return false;
    bool ok = false;
    const double d = cellText(v).trimmed().toDouble(&ok);
    if (!ok || d != double(qint64(d)) || d < -1e9 || d > 1e9)
        return false;
    out = int(d);
    return true;
}

// What is wrong with a name, or nothing.
QString nameProblem(const QString &name)
{
    for (QChar ch : name)
        if (kSeparators.contains(ch)) {
            const QString shown = ch == u'\r' || ch == u'\n' ? QStringLiteral("换行") : QString(ch);
            return QStringLiteral("“%1”中有“%2”。名称中不能有“_”、“;”、“,”、“；”、“，”或换行，请改用其他写法")
                .arg(name, shown);
        }
    if (name != name.trimmed())
        return QStringLiteral("“%1”前后有空格，请删去空格").arg(name);
    return {};
}

QStringList listPieces(const QString &list, QChar separator)
{
    QStringList pieces = list.split(separator);
    for (QString &p : pieces)
        p = p.trimmed();
    pieces.removeAll(QString());
    return pieces;
}

class Checker {
public:
    Checker(const RowsToCheck &rows, const PeriodLimits &limits, bool required)
        : in_(rows), limits_(limits), required_(required)
    {
        for (std::size_t c = 0; c < rows.table->columns.size(); ++c)
            if (QString::fromUtf8(rows.table->columns[c].name) == QStringLiteral("年级"))
                gradeColumn_ = int(c);
    }

    void cell(std::size_t r, std::size_t c)
    {
        const Column &column = in_.table->columns[c];
        const QVariant &v = in_.rows[r].value(int(c));
        const QString text = cellText(v);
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
        if (column.checks & (ClassList | SubjectList)) {
            const bool classes = column.checks & ClassList;
            const QString stored = classes ? storedClassList(text) : storedSubjectList(text);
            for (const QString &piece : listPieces(stored, classes ? u';' : u',')) {
                if (const QString p = nameProblem(piece); !p.isEmpty()) {
                    add(r, column, p);
                    break;
                }
            }
        }
        if (column.checks & (Weekday | Period | Count | DayLength))
            number(r, column, v);
    }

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
            const int most = limits_.limit(grade);
            if (n < 1)
                add(r, column, QStringLiteral("节次应从 1 起，“%1”不在其中").arg(n));
            else if (most > 0 && n > most)
                add(r, column, QStringLiteral("节次应为 1 到 %1（每天课时中%2每天最多 %1 节），“%3”超出了")
                                   .arg(most)
                                   .arg(grade.isEmpty() ? QStringLiteral("全校") : QStringLiteral("“%1”").arg(grade))
                                   .arg(n));
        }
    }

    void uniqueKey()
    {
        const auto &key = in_.table->uniqueKey;
        if (key.empty())
            return;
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
        struct Seen {
            QString grade;
            std::size_t row;
        };
        QHash<QString, Seen> gradeOf;
        QSet<QString> told;
        for (std::size_t r = 0; r < in_.rows.size(); ++r) {
            const QString grade = cellText(in_.rows[r].value(gradeColumn_));
            const QString cls = cellText(in_.rows[r].value(classColumn));
            if (cls.isEmpty())
                continue;
            auto it = gradeOf.constFind(cls);
            if (it == gradeOf.constEnd()) {
                gradeOf.insert(cls, {grade, r});
                continue;
            }
            if (it->grade == grade || told.contains(cls))
                continue;
            told.insert(cls);
            add(r, in_.table->columns[size_t(classColumn)],
                QStringLiteral("班级“%1”在“%2”（第 %3 行）和“%4”中都有。课表按班级名称找班级，"
                               "请给各年级的班级用完整的名称，如“%5”、“%6”")
                    .arg(cls, it->grade, QString::number(in_.rowNumbers[it->row]), grade, it->grade + cls,
                         grade + cls));
        }
    }

    QStringList problems() const
    {
        QStringList out;
        for (const auto &p : problems_)
            out << p.second;
        return out;
    }

    void sortProblems()
    {
        std::stable_sort(problems_.begin(), problems_.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
    }

private:
    void add(std::size_t r, const Column &column, const QString &what)
    {
        problems_.push_back({r, QStringLiteral("%1第 %2 行“%3”：%4。")
                                    .arg(in_.where)
                                    .arg(in_.rowNumbers[r])
                                    .arg(QString::fromUtf8(column.label), what)});
    }

    const RowsToCheck &in_;
    const PeriodLimits &limits_;
    bool required_;
    int gradeColumn_ = -1;
    std::vector<std::pair<std::size_t, QString>> problems_;
};

} // namespace

void PeriodLimits::add(const QString &grade, int periods)
{
    int &g = byGrade_[grade];
    g = std::max(g, periods);
    school_ = std::max(school_, periods);
}

int PeriodLimits::limit(const QString &grade) const { return byGrade_.value(grade, school_); }

PeriodLimits PeriodLimits::fromDatabase() { return fromDatabase(Module1::DatabasePath()); }

PeriodLimits PeriodLimits::fromDatabase(const QString &path)
{
    PeriodLimits limits;
    platform::SqlConnection db;
    if (!db.open(path))
        return limits;
    const platform::RecordsetPtr rs = db.query(QStringLiteral("select 年级, 课时 from 每天课时"));
    for (int r = 0; rs && r < rs->RecordCount(); ++r) {
        int n = 0;
        if (wholeNumber(rs->ValueAt(r, 1), n))
            limits.add(rs->TextAt(r, 0), n);
    }
    return limits;
}

QStringList checkRows(const RowsToCheck &rows, const PeriodLimits &limits, unsigned skip)
{
    Checker checker(rows, limits, !(skip & SkipRequired));
    for (std::size_t r = 0; r < rows.rows.size(); ++r)
        for (std::size_t c = 0; c < rows.table->columns.size(); ++c)
            checker.cell(r, c);
    if (!(skip & SkipUniqueKey))
        checker.uniqueKey();
    if (!(skip & SkipClassInOneGrade))
        checker.classInOneGrade();
    checker.sortProblems();
    return checker.problems();
}

QString storedClassList(const QString &typed)
{
    static const QRegularExpression separators(QStringLiteral("[,，；。.、/\\\\]"));
    QString list = typed;
    list.replace(separators, QStringLiteral(";"));
    QStringList pieces = list.split(u';');
    for (QString &p : pieces)
        p = p.trimmed();
    return pieces.join(u';');
}

QString storedSubjectList(const QString &typed)
{
    QString list = typed;
    list.replace(u'，', u',');
    QStringList pieces = list.split(u',');
    for (QString &p : pieces)
        p = p.trimmed();
    return pieces.join(u',');
}

QString storedText(const Column &column, const QString &typed)
{
    if (column.checks & ClassList)
        return storedClassList(typed);
    if (column.checks & SubjectList)
        return storedSubjectList(typed);
    return typed;
}

QString joinProblems(const QStringList &problems, int most)
{
    QString out = problems.mid(0, most).join(u'\n');
    if (problems.size() > most)
        out += QStringLiteral("\n……另有 %1 处问题。").arg(problems.size() - most);
    return out;
}

} // namespace catalogue

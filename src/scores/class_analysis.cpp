/*
 * Turns grid texts into the figures of one class, and those figures into the texts of a table
 * column. analyseClass picks the rows of the class and countMark adds each usable mark to the
 * SubjectFigures of its subject; analysisColumn later derives the average, the rates and the
 * difficulty from these sums. The subject index s ties the inputs together: it selects the mark
 * settings, the mark at score column s + 3 and the teacher at duty column s + 1. Row numbers tie
 * the captions, the bands and the column texts together in the same way.
 */
#include "class_analysis.h"

#include "score_numbers.h"

#include "datastore/typed_value.h"

#include <limits>

namespace scores {

namespace {

// A mark setting as typed: read as every typed number is ("８５．５" is 85.5).
std::optional<double> settingNumber(const QString &typed) { return typed::readNumber(QVariant(typed)); }

} // namespace

const QStringList &subjectNames()
{
    static const QStringList names = {"语文", "数学", "英语", "物理", "化学", "生物", "政治", "历史", "地理", "总分"};
    return names;
}

const QStringList &analysisCaptions()
{
    // The position is the row number in the analysis table, and bandThresholds reads the
    // percentages out of captions 11 to 24, so editing or moving one of those changes what is
    // counted.
    static const QStringList captions = {
        "项目",    "科目卷面分", "科任教师", "参加统计人数", "班级总分", "班级均分", "班级最高分",
        "班级最低分", "优分率",   "及格率",   "难度",         "95%以上",  "90%以上",  "85%以上",
        "80%以上", "75%以上",    "70%以上",  "65%以上",      "60%以上",  "55%以上",  "50%以上",
        "45%以上", "40%以上",    "35%以上",  "30%以上",      "30%以下"};
    return captions;
}

const QStringList &studentHeaders()
{
    static const QStringList headers = [] {
        QStringList h = {"学号", "姓名"};
        for (int s = 0; s < kSubjectCount; ++s)
            h.append(QStringLiteral("成绩"));
        return h;
    }();
    return headers;
}

MarkSettings MarkSettings::defaults()
{
    MarkSettings m;
    for (int s = 0; s < kSubjectCount; ++s) {
        const bool main = s < 3;
        m.full[s] = main ? "150" : "100";
        m.excellent[s] = main ? "120" : "80";
        m.pass[s] = main ? "90" : "60";
    }
    // The loop has filled index 9 (总分) with 100/80/60 too, so these three lines must come after
    // it.
    m.full[9] = "750";
    m.excellent[9] = "620";
    m.pass[9] = "450";
    return m;
}

QStringList MarkSettings::problems() const
{
    static const QStringList rows = {QStringLiteral("卷面分"), QStringLiteral("优秀分"), QStringLiteral("及格分")};
    QStringList wrong;
    for (int s = 0; s < kSubjectCount; ++s) {
        const QString *marks[] = {&full[s], &excellent[s], &pass[s]};
        for (int r = 0; r < 3; ++r) {
            const QString what = subjectNames()[s] + QStringLiteral("的") + rows[r];
            // The two-argument arg() fills both places in one pass, so a mark typed as "%1" is
            // shown as it stands.
            if (const std::optional<double> v = settingNumber(*marks[r]); !v)
                wrong << QStringLiteral("%1“%2”不是数字").arg(what, *marks[r]);
            else if (const QString outside = typed::rangeProblem(*v, *marks[r], 0, std::numeric_limits<double>::infinity(), false);
                     !outside.isEmpty())
                wrong << what + outside;
        }
    }
    return wrong;
}

bool isClass(const QString &classText, int n)
{
    // The comparison is made without rounding, so 3.5 names neither class 3 nor class 4.
    const std::optional<double> v = strictNumber(classText);
    return v && *v == n;
}

namespace {

// The threshold of each band row: the percentage its caption starts with, of the full mark.
std::array<float, kLastBandRow - kFirstBandRow + 1> bandThresholds(float full)
{
    std::array<float, kLastBandRow - kFirstBandRow + 1> t{};
    for (int r = kFirstBandRow; r <= kLastBandRow; ++r) {
        // The first three characters hold the percentage: with a full mark of 150, "95%" gives 150
        // * 95 / 100 = 142.5.
        const double percent = leadingNumber(analysisCaptions()[r].left(3));
        t[r - kFirstBandRow] = float(double(full) * percent / 100);
    }
    return t;
}

void countMark(SubjectFigures &f, const QString &mark, const QString &excellent, const QString &pass,
               const std::array<float, kLastBandRow - kFirstBandRow + 1> &thresholds)
{
    if (mark.trimmed().isEmpty())
        return;
    // A mark that is not a number (a note such as 缺考) is left out like an empty one.
    const std::optional<double> value = strictNumber(mark);
    if (!value)
        return;
    // The band thresholds are floats, so the mark is narrowed the same way before it meets them.
    // With a full mark of 77 the 95% threshold is 73.15, which binary cannot hold exactly; a mark
    // of 73.15 reaches it because both sides are rounded to the same float.
    const float x = float(*value);
    const double leading = leadingNumber(mark);
    ++f.participants;
    f.total += x;
    f.exactTotal += *value;
    if (float(leading) > f.highest)
        f.highest = x;
    if (float(leading) < f.lowest)
        f.lowest = x;
    // A mark at the threshold reaches it, as schools count.
    if (leading >= settingNumber(excellent).value_or(0))
        ++f.excellent;
    if (leading >= settingNumber(pass).value_or(0))
        ++f.passed;
    // The bands are cumulative: with a full mark of 150, a mark of 120 stands at the 80% threshold
    // and is counted in that row and in each one below it down to 30%, that is in bands[3] to
    // bands[13].
    for (size_t b = 0; b < thresholds.size(); ++b)
        if (x >= thresholds[b])
            ++f.bands[b];
    // bands has one element more than thresholds. That last one counts the marks under 30%, so it
    // and the 30% row together make up the participants.
    if (x < thresholds.back())
        ++f.bands.back();
}

} // namespace

ClassAnalysis analyseClass(const TextRows &scoreRows, const MarkSettings &marks, const TextRows &dutyRows,
                           int classNo)
{
    ClassAnalysis a;
    a.classNo = classNo;
    std::array<std::array<float, kLastBandRow - kFirstBandRow + 1>, kSubjectCount> thresholds;
    for (int s = 0; s < kSubjectCount; ++s) {
        SubjectFigures &f = a.subjects[s];
        f.fullText = marks.full[s];
        f.full = float(settingNumber(marks.full[s]).value_or(0));
        f.lowest = f.full;
        thresholds[s] = bandThresholds(f.full);
    }
    for (const QStringList &row : scoreRows) {
        if (!isClass(row.value(0), classNo))
            continue;
        a.students.push_back(row.mid(1, 12));
        // Short rows are filled up with empty texts, so each student has the same twelve columns
        // as studentHeaders().
        while (a.students.back().size() < 12)
            a.students.back().append(QString());
        for (int s = 0; s < kSubjectCount; ++s)
            countMark(a.subjects[s], row.value(s + 3), marks.excellent[s], marks.pass[s], thresholds[s]);
    }
    for (const QStringList &row : dutyRows) {
        if (!isClass(row.value(0), classNo))
            continue;
        std::array<QString, kSubjectCount> names;
        for (int s = 0; s < kSubjectCount; ++s)
            names[s] = row.value(s + 1);
        // A later duty row of the same class replaces the earlier one whole, including the names
        // it leaves empty.
        a.teachers = names;
    }
    return a;
}

namespace {

// participants must be above 0, which analysisColumn checks first. The share is rounded to three
// places before it becomes a percentage: 1 of 8 is 0.125 and gives 12.5%.
QString rate(int count, int participants)
{
    const float share = float(count) / float(participants);
    return doubleText(roundHalfEven(double(share), 3) * 100) + QLatin1Char('%');
}

QString counter(int count, ColumnForm form)
{
    return count == 0 && form == ColumnForm::Export ? QString() : QString::number(count);
}

} // namespace

QStringList analysisColumn(const SubjectFigures &f, ColumnForm form)
{
    const bool exported = form == ColumnForm::Export;
    const int n = f.participants;
    QStringList rows(kAnalysisRows - 1); // rows 1 to 25 at 0 to 24
    auto at = [&rows](int row) -> QString & { return rows[row - 1]; };
    at(1) = exported ? f.fullText : singleText(f.full);
    at(3) = counter(n, form);
    if (n > 0)
        at(4) = exported ? doubleText(f.exactTotal) : singleText(f.total);
    else
        at(4) = exported ? QString() : QStringLiteral("0");
    if (n > 0) {
        // The export divides the double sum and the window the float sum, each matching the total
        // that its own row 4 shows.
        const double average = exported ? f.exactTotal / n : double(f.total / float(n));
        at(5) = doubleText(roundHalfEven(average, 1));
        at(6) = singleText(f.highest);
        at(7) = singleText(f.lowest);
        at(8) = rate(f.excellent, n);
        at(9) = rate(f.passed, n);
    } else {
        // Without participants the highest and lowest marks stay empty, while the average must
        // still get a text because the difficulty below is read from it.
        at(5) = at(8) = at(9) = QStringLiteral("0");
    }
    // The difficulty is taken from the average as displayed, already rounded to one place: 112.5
    // of 150 gives 0.75. Row 5 must therefore be filled before this step, and a full mark of 0 is
    // kept out of the division.
    if (f.full > 0)
        at(10) = QString::number(roundHalfEven(strictNumber(at(5)).value_or(0) / double(f.full), 2), 'f', 2);
    else
        at(10) = QStringLiteral("0");
    for (int r = kFirstBandRow; r <= kAnalysisRows - 1; ++r)
        at(r) = counter(f.bands[r - kFirstBandRow], form);
    return rows;
}

} // namespace scores

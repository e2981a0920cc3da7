// The class analysis on small mark tables whose figures are known by hand.

#include "scores/class_analysis.h"

#include <gtest/gtest.h>

using namespace scores;

namespace {

// A score row of class `cls` with the marks given for the first subjects; the others empty.
QStringList scoreRow(const QString &cls, const QString &seat, const QStringList &marks)
{
    QStringList row = {cls, seat, QStringLiteral("学生") + seat};
    for (int s = 0; s < kSubjectCount; ++s)
        row.append(marks.value(s));
    return row;
}

// Rows 1 to 25 of the 语文 column.
QStringList chineseColumn(const TextRows &rows, ColumnForm form, const MarkSettings &marks = MarkSettings::defaults())
{
    return analysisColumn(analyseClass(rows, marks, {}, 801).subjects[0], form);
}

QStringList rowsOf(const QStringList &column, int first, int last) { return column.mid(first - 1, last - first + 1); }

QStringList repeated(const QString &text, int times)
{
    QStringList l;
    for (int i = 0; i < times; ++i)
        l.append(text);
    return l;
}

} // namespace

TEST(ClassAnalysis, TwoMarksAndAnEmptyCellAgainstTheDefaults)
{
    const TextRows rows = {scoreRow("801", "1", {"120"}), scoreRow("801", "2", {"90"}), scoreRow("801", "3", {""}),
                           scoreRow("802", "1", {"150"})};
    const QStringList w = chineseColumn(rows, ColumnForm::Window);
    EXPECT_EQ(rowsOf(w, 1, 10), (QStringList{"150", "", "2", "210", "105", "120", "90", "50%", "100%", "0.70"}));
    EXPECT_EQ(rowsOf(w, 11, 13), repeated("0", 3));
    EXPECT_EQ(rowsOf(w, 14, 17), repeated("1", 4));
    EXPECT_EQ(rowsOf(w, 18, 24), repeated("2", 7));
    EXPECT_EQ(w[24], "0");

    // The export leaves counters that never counted empty.
    const QStringList e = chineseColumn(rows, ColumnForm::Export);
    EXPECT_EQ(rowsOf(e, 1, 10), (QStringList{"150", "", "2", "210", "105", "120", "90", "50%", "100%", "0.70"}));
    EXPECT_EQ(rowsOf(e, 11, 13), repeated("", 3));
    EXPECT_EQ(rowsOf(e, 14, 17), repeated("1", 4));
    EXPECT_EQ(rowsOf(e, 18, 24), repeated("2", 7));
    EXPECT_EQ(e[24], "");
}

TEST(ClassAnalysis, RatesAveragesAndDifficultyRoundHalfToEven)
{
    MarkSettings marks = MarkSettings::defaults();
    const struct {
        QStringList marks;
        const char *average, *excellent, *difficulty;
    } cases[] = {
        {{"121", "121", "121", "121", "121", "90"}, "115.8", "83.3%", "0.77"}, // 5 of 6
        {{"130", "130", "130", "130", "130", "130"}, "130", "100%", "0.87"},
        {{"85.5", "85"}, "85.2", "0%", "0.57"}, // 85.25 goes to the even 85.2
    };
    for (const auto &c : cases) {
        TextRows rows;
        for (const QString &m : c.marks)
            rows.push_back(scoreRow("801", "1", {m}));
        for (ColumnForm form : {ColumnForm::Window, ColumnForm::Export}) {
            const QStringList col = chineseColumn(rows, form, marks);
            EXPECT_EQ(col[4], c.average) << c.marks.join(',').toStdString();
            EXPECT_EQ(col[7], c.excellent) << c.marks.join(',').toStdString();
            EXPECT_EQ(col[9], c.difficulty) << c.marks.join(',').toStdString();
        }
    }
    TextRows sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen.push_back(scoreRow("801", "1", {i == 0 ? "121" : "100"}));
    EXPECT_EQ(chineseColumn(sixteen, ColumnForm::Window)[7], "6.2%") << "0.0625 rounds to 0.062";
}

TEST(ClassAnalysis, AMarkAtTheThresholdReachesIt)
{
    MarkSettings marks = MarkSettings::defaults();
    const TextRows rows = {scoreRow("801", "1", {"", "", "", "100"}), scoreRow("801", "2", {"", "", "", "80"}),
                           scoreRow("801", "3", {"", "", "", "60"}), scoreRow("801", "4", {"", "", "", "29.5"})};
    const QStringList physics = analysisColumn(analyseClass(rows, marks, {}, 801).subjects[3], ColumnForm::Window);
    EXPECT_EQ(physics[7], "50%") << "100 and 80 reach 优秀分 80";
    EXPECT_EQ(physics[8], "75%") << "60 passes 60";
    EXPECT_EQ(physics[18 - 1], "3") << "60%以上 holds 100, 80 and 60";
    EXPECT_EQ(physics[24 - 1], "3") << "30%以上";
    EXPECT_EQ(physics[25 - 1], "1") << "30%以下 holds 29.5 alone";

    // 英语 120 against 优分 120, 物理 80 against 及格 80.
    marks.pass[3] = "80";
    const ClassAnalysis a = analyseClass({scoreRow("801", "1", {"", "", "120", "80"})}, marks, {}, 801);
    EXPECT_EQ(analysisColumn(a.subjects[2], ColumnForm::Window)[7], "100%");
    EXPECT_EQ(analysisColumn(a.subjects[3], ColumnForm::Window)[8], "100%");
}

// Mark settings are read as every typed number: full-width digits and points are
// digits; what is no number or below 0 is named.
TEST(ClassAnalysis, MarkSettingsAreReadAsTypedNumbersAndNamedWhenNoneOrBelowZero)
{
    struct Case {
        const char *typed;
        const char *problem; // "" when the setting is read
    };
    const Case cases[] = {
        {"120", ""},
        {" 150 ", ""},
        {"８５", ""},
        {"８５．５", ""},
        {"0", ""},
        {"abc", "数学的优秀分“abc”不是数字"},
        {"", "数学的优秀分“”不是数字"},
        {"95%", "数学的优秀分“95%”不是数字"},
        {"-5", "数学的优秀分“-5”小于 0，请填写 0 或更大的数"},
        {"－５", "数学的优秀分“－５”小于 0，请填写 0 或更大的数"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        MarkSettings marks = MarkSettings::defaults();
        marks.excellent[1] = QString::fromUtf8(c.typed);
        const QStringList expected = *c.problem ? QStringList{QString::fromUtf8(c.problem)} : QStringList();
        EXPECT_EQ(marks.problems(), expected);
    }
}

// A full-width setting counts as the number it reads as.
TEST(ClassAnalysis, FullWidthSettingsCountAsTheirNumbers)
{
    MarkSettings marks = MarkSettings::defaults();
    marks.full[0] = "１００";
    marks.excellent[0] = "８５．５";
    marks.pass[0] = "６０";
    const ClassAnalysis a =
        analyseClass({scoreRow("801", "1", {"85"}), scoreRow("801", "2", {"85.5"}), scoreRow("801", "3", {"59"})},
                     marks, {}, 801);
    const QStringList column = analysisColumn(a.subjects[0], ColumnForm::Window);
    EXPECT_EQ(column[0], "100");
    EXPECT_EQ(column[7], "33.3%") << "excellent: 85.5 alone";
    EXPECT_EQ(column[8], "66.7%") << "passed: 85 and 85.5";
}

TEST(ClassAnalysis, ASubjectNobodyTookAndAFullMarkOfZero)
{
    const TextRows rows = {scoreRow("801", "1", {"", "0", "5"})};
    MarkSettings marks = MarkSettings::defaults();
    marks.full[2] = "0";
    const ClassAnalysis a = analyseClass(rows, marks, {}, 801);

    const QStringList none = analysisColumn(a.subjects[0], ColumnForm::Window);
    EXPECT_EQ(rowsOf(none, 3, 10), (QStringList{"0", "0", "0", "", "", "0", "0", "0.00"}));
    const QStringList noneExported = analysisColumn(a.subjects[0], ColumnForm::Export);
    EXPECT_EQ(rowsOf(noneExported, 3, 10), (QStringList{"", "", "0", "", "", "0", "0", "0.00"}));

    const QStringList zeroMark = analysisColumn(a.subjects[1], ColumnForm::Window);
    EXPECT_EQ(zeroMark[5], "0") << "highest";
    EXPECT_EQ(zeroMark[6], "0") << "lowest";

    const QStringList zeroFull = analysisColumn(a.subjects[2], ColumnForm::Window);
    EXPECT_EQ(zeroFull[9], "0");
    EXPECT_EQ(rowsOf(zeroFull, 11, 24), repeated("1", 14));
    EXPECT_EQ(zeroFull[24], "0");
}

TEST(ClassAnalysis, HighestAboveTheFullMarkAndLowestStartingThere)
{
    const TextRows rows = {scoreRow("801", "1", {"160"}), scoreRow("801", "2", {"150"})};
    const QStringList col = chineseColumn(rows, ColumnForm::Window);
    EXPECT_EQ(col[5], "160");
    EXPECT_EQ(col[6], "150");
}

TEST(ClassAnalysis, StudentsTeachersAndClassesMatchByNumber)
{
    const TextRows rows = {scoreRow("801", "11", {"100", "缺考"}), scoreRow(" 801 ", "12", {"90"}),
                           scoreRow("8011", "1", {"150"}), scoreRow("甲", "1", {"150"})};
    QStringList duty1 = {"801"}, duty2 = {"0801"}, other = {"802"};
    for (int s = 0; s < kSubjectCount; ++s) {
        duty1.append("甲");
        duty2.append(QStringLiteral("乙%1").arg(s));
        other.append("丙");
    }
    const ClassAnalysis a = analyseClass(rows, MarkSettings::defaults(), {duty1, duty2, other}, 801);
    ASSERT_EQ(a.students.size(), 2u);
    EXPECT_EQ(a.students[0].mid(0, 4), (QStringList{"11", "学生11", "100", "缺考"}));
    EXPECT_EQ(a.students[1].size(), 12);
    EXPECT_EQ(a.subjects[0].participants, 2);
    EXPECT_EQ(a.subjects[1].participants, 0) << "a mark that is not a number is left out";
    ASSERT_TRUE(a.teachers);
    EXPECT_EQ((*a.teachers)[0], "乙0") << "the last matching duty row stays";
    EXPECT_EQ((*a.teachers)[9], "乙9");

    const ClassAnalysis empty = analyseClass(rows, MarkSettings::defaults(), {other}, 805);
    EXPECT_TRUE(empty.students.empty());
    EXPECT_FALSE(empty.teachers);
    EXPECT_EQ(analysisColumn(empty.subjects[9], ColumnForm::Window)[0], "750");
}

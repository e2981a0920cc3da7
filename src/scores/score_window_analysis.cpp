// The statistics page: the analysis of one class in the analysis grid, the class
// navigation state, and the export of a range of classes.

#include "score_window.h"

#include "analysis_export.h"
#include "score_numbers.h"

#include "platform/dialogs.h"
#include "platform/grid/flex_grid.h"
#include "platform/workbook/export_folder.h"
#include "platform/workbook/workbook_writer.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using platform::FlexGrid;

namespace {

// Reads a grid back into text rows. Row 0 is the header and is left out, so a grid holding nothing
// but headers gives no rows.
scores::TextRows rowsOf(const FlexGrid *grid)
{
    scores::TextRows rows;
    for (int r = 1; r < grid->Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < grid->Cols(); ++c)
            row.append(grid->TextMatrix(r, c));
        rows.push_back(row);
    }
    return rows;
}

// A class text as a 16-bit class number.
std::optional<qint16> toClassNumber(const QString &text)
{
    // "801" gives 801, while "801A", an empty text and a number above 32767 give nothing.
    const std::optional<double> v = scores::strictNumber(text);
    return v ? scores::toInt16(*v) : std::nullopt;
}

// The class numbers of a range, or nothing after a message that names the entry that
// is no class number (a 班别 stored as text in 成绩表).
std::optional<std::pair<qint16, qint16>> classRange(const QString &first, const QString &last)
{
    for (const QString &text : {first, last}) {
        if (!toClassNumber(text)) {
            platform::dialogs().msgBox(QStringLiteral("班别“%1”不是班级号，无法分析。请在成绩表中把班别改为整数的班级号（如 801）后重新导入。")
                                           .arg(text),
                                       platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
            return std::nullopt;
        }
    }
    // The loop has checked both texts, so each optional holds a value here. Which of the two is
    // larger is not looked at; cmdExport_Click compares them itself.
    return std::pair{*toClassNumber(first), *toClassNumber(last)};
}

} // namespace

void 班主任报表::layoutAnalysisGrids()
{
    FlexGrid *a = MSFlexGrid3;
    // One caption column and one column per subject; ShowClassAnalysis writes its figures from row
    // 1 and column 1 on, so captions and headers are set just once.
    designGrid(a, scores::kAnalysisRows, 11);
    a->setColWidth(0, 1800);
    for (int c = 1; c <= 10; ++c)
        a->setColWidth(c, 650);
    for (int r = 0; r < scores::kAnalysisRows; ++r)
        a->setTextMatrix(r, 0, scores::analysisCaptions()[r]);
    for (int s = 0; s < scores::kSubjectCount; ++s)
        a->setTextMatrix(0, s + 1, scores::subjectNames()[s]);

    FlexGrid *st = MSFlexGrid4;
    // Starts with the header and one empty row; ShowClassAnalysis sets the row count to fit each
    // class.
    designGrid(st, 2, 12);
    for (int c = 0; c < 12; ++c)
        st->setTextMatrix(0, c, scores::studentHeaders()[c]);
}

scores::TextRows 班主任报表::scoreRows() const { return rowsOf(MSFlexGrid1); }

scores::TextRows 班主任报表::dutyRows() const { return rowsOf(MSFlexGrid5); }

void 班主任报表::cmdAnalyse_Click()
{
    const QString first = Combo3->currentText();
    const QString last = Combo4->currentText();
    if (first.isEmpty() || last.isEmpty() || !marksAreReadable())
        return;
    // The tags have to be set before ShowClassAnalysis, which reads them to number the buttons;
    // cmdTurn_Click and cmdTo_Click check against them too.
    cmdTurn[0]->setProperty("Tag", first);
    cmdTurn[6]->setProperty("Tag", last);
    lblFrTo->setText(first + QStringLiteral(" -- ") + last);
    if (const auto range = classRange(first, last))
        ShowClassAnalysis(range->first);
}

void 班主任报表::ShowClassAnalysis(qint16 n)
{
    lblNow->setProperty("Tag", QString::number(n));
    lblNow->setText(QStringLiteral("您查看的是:") + QString::number(n) + QStringLiteral(" 班分析表"));

    // Five class numbers around the one shown, kept inside the range near its ends.
    const int lo = int(scores::strictNumber(cmdTurn[0]->property("Tag").toString()).value_or(0));
    const int hi = int(scores::strictNumber(cmdTurn[6]->property("Tag").toString()).value_or(0));
    // With a range of 801 to 810, class 802 is near the start and the buttons begin at 801; class
    // 805 has room on both sides and they begin at 803; class 809 is near the end and they begin
    // at 806, so that the last of the five reads 810.
    int start = lo;
    if (lo < n - 2 && hi > n + 2)
        start = n - 2;
    else if (lo < n - 2)
        start = hi - 4;
    for (int i = 0; i < 5; ++i)
        cmdTurn[i + 1]->setText(QString::number(start + i));

    // Computed afresh from the grids at each call, so the result follows the exam, marks and
    // teachers as they stand now.
    const scores::ClassAnalysis a = scores::analyseClass(scoreRows(), markSettings(), dutyRows(), n);
    FlexGrid *grid = MSFlexGrid3;
    for (int s = 0; s < scores::kSubjectCount; ++s) {
        // The column has no entry for the header row, so grid row r takes entry r - 1. Row 2 holds
        // the teachers, who come from the duty rows, and is filled separately below.
        const QStringList column = scores::analysisColumn(a.subjects[s], scores::ColumnForm::Window);
        for (int r = 1; r < scores::kAnalysisRows; ++r)
            if (r != 2)
                grid->setTextMatrix(r, s + 1, column[r - 1]);
        // A class the duty grid does not name shows no teachers, not the last class's.
        grid->setTextMatrix(2, s + 1, a.teachers ? (*a.teachers)[s] : QString());
    }

    FlexGrid *students = MSFlexGrid4;
    students->setRows(int(a.students.size()) + 1);
    for (size_t k = 0; k < a.students.size(); ++k)
        for (int c = 0; c < 12; ++c)
            students->setTextMatrix(int(k) + 1, c, a.students[k].value(c));
}

void 班主任报表::cmdExport_Click()
{
    if (Combo2->currentText().isEmpty()) {
        platform::dialogs().msgBox(QStringLiteral("请选择导出起始班"));
        return;
    }
    if (Combo5->currentText().isEmpty()) {
        platform::dialogs().msgBox(QStringLiteral("请选择导出结束班"));
        return;
    }
    // Both checks give their own message on failure, so the handler ends without another.
    if (!classRange(Combo2->currentText(), Combo5->currentText()) || !marksAreReadable())
        return;
    // classRange has shown both texts to be numbers throughout, so leadingNumber reads each in
    // full; the same class at both ends is allowed.
    if (scores::leadingNumber(Combo5->currentText()) < scores::leadingNumber(Combo2->currentText())) {
        platform::dialogs().msgBox(QStringLiteral("您选择的起始班大于结束班班，请重选!"));
        return;
    }
    Label5->setText(QStringLiteral("正在为您导出数据,请稍候…"));
    // Painted at once, because the export runs before control returns to the event loop and the
    // label would otherwise not show its text in time.
    Label5->repaint();
    ExportClassAnalyses();
    Label5->clear();
}

void 班主任报表::ExportClassAnalyses()
{
    const auto range = classRange(Combo2->currentText(), Combo5->currentText());
    if (!range)
        return;
    scores::AnalysisExport request;
    request.firstClass = range->first;
    request.lastClass = range->second;
    request.withStudents = opt[0]->isChecked();
    request.examName = Text3->text();
    request.scoreRows = scoreRows();
    request.marks = markSettings();
    request.dutyRows = dutyRows();

    platform::WorkbookWriter book;
    scores::writeClassAnalyses(book, request);
    QString error;
    const QString description = request.examName + QStringLiteral("班级分析表");
    if (platform::exportWorkbook(book, description, &error).isEmpty()) {
        platform::dialogs().msgBox(platform::exportFailedMessage(description, error), platform::MsgButtons::OK,
                                   platform::MsgIcon::Exclamation);
        // Ends before the message on omitted classes, which makes sense only once a workbook has
        // been exported.
        return;
    }
    const QStringList leftOut = classesLeftOut(range->first, range->second);
    if (!leftOut.isEmpty())
        platform::dialogs().msgBox(QStringLiteral("以下班别不是 %1 到 %2 之间的班级号，没有导出：\n%3")
                                       .arg(range->first)
                                       .arg(range->second)
                                       .arg(leftOut.join(QStringLiteral("、"))),
                                   platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
}

QStringList 班主任报表::classesLeftOut(int first, int last) const
{
    QStringList leftOut;
    // The start index comes from Combo2 but the texts from Combo5, so both lists must hold the
    // same entries in the same order. With no start chosen the index is -1 and the loop does not
    // run.
    for (int i = Combo2->currentIndex(); i >= 0 && i <= Combo5->currentIndex(); ++i) {
        const QString cls = Combo5->itemText(i);
        const std::optional<qint16> n = toClassNumber(cls);
        // With 801 to 803 chosen, an entry such as 1101 lying between them in the list is named,
        // as is one that is no class number; a repeated entry is named once.
        if ((!n || *n < first || *n > last) && !leftOut.contains(cls))
            leftOut << cls;
    }
    return leftOut;
}

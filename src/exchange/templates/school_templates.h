#pragma once
// The three example schools the program ships as import workbooks (小学, 初中, 高中):
// every sheet of the basic-data import with headers that explain the columns, and a
// realistic school behind them with main and minor subjects, double lessons, a fixed
// 班会, blocked times over a subject group, teacher absences and a combined class.
// The data leave every class a few free periods, so that a scheduling run places
// every lesson.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace exchange {

struct TemplateSheet {
    QString name;       // as the import names it
    QStringList headers; // row 1: what each column holds, in Chinese
    std::vector<QVariantList> rows; // data rows: int for numbers, QString for texts
};

// A pair of teachers who may not teach at the same time. The import workbook has no
// sheet for it, so it is entered in the program (教师互斥) after the import.
struct TemplateExclusion {
    QString teacher1, teacher2;
    int dayFrom, dayTo, periodFrom, periodTo;
};

struct SchoolTemplate {
    QString level;      // 小学, 初中, 高中
    QString fileName;   // e.g. 高中排课模板.xlsx
    QString schoolName; // for 学校设置 of a sample school
    std::vector<TemplateSheet> sheets; // in the import's order
    std::vector<TemplateExclusion> exclusions;
};

// 小学, 初中, 高中, in this order.
const std::vector<SchoolTemplate> &schoolTemplates();
const SchoolTemplate *schoolTemplate(const QString &level);

// The folder of the data folder that holds the template workbooks.
QString templateFolderName();

// Writes the template's sheets as an .xlsx import workbook. False with `error` set
// when the file cannot be written.
bool writeTemplateWorkbook(const SchoolTemplate &school, const QString &path, QString *error = nullptr);

} // namespace exchange

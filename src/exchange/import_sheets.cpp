#include "import_sheets.h"

namespace exchange {

namespace {

ImportColumn n(const char *field) { return {QString::fromUtf8(field), true}; }
ImportColumn t(const char *field) { return {QString::fromUtf8(field), false}; }

ImportSheet sheet(const char *name, const char *caption, const char *label, std::vector<ImportColumn> columns)
{
    return {QString::fromUtf8(name), QString::fromUtf8(caption), QString::fromUtf8(label), std::move(columns)};
}

} // namespace

const std::vector<ImportSheet> &importSheets()
{
    static const std::vector<ImportSheet> sheets = {
        sheet("每天课时", "教学课时", "每天课时: ",
              {n("ID"), t("年级"), n("星期"), n("课时"), n("上午"), n("下午"), n("晚上")}),
        sheet("科目课时", "科目课时", "科目课时: ",
              {n("ID"), t("年级"), t("科目"), n("课时"), n("连堂课"), t("主副课")}),
        sheet("教师课程", "教师信息", "教师课程: ", {n("ID"), t("年级"), t("班级"), t("科目"), t("教师")}),
        sheet("组合科目", "科目组合", "组合科目: ", {n("ID"), t("组合名称"), t("科目")}),
        sheet("固定科目", "固定有课", "固定科目: ",
              {n("ID"), t("年级"), t("班级"), n("星期"), n("节次"), t("科目")}),
        sheet("固定不安排", "固定无课", "固定不排: ",
              {n("ID"), t("年级"), t("班级"), n("星期几"), n("至星期几"), n("第几节"), n("至几节"), t("科目")}),
        sheet("合班科目", "合班上课", "合班科目: ", {n("ID"), t("年级"), t("科目"), n("合班数"), t("合班班级")}),
        sheet("教师特定安排", "教师无课", "教师特定: ",
              {n("ID"), t("教师"), n("星期几"), n("至星期几"), n("第几节"), n("至几节")}),
        sheet("科目顺序", "科目顺序", "科目顺序: ", {n("order_no"), t("科目")}),
    };
    return sheets;
}

bool isEndMarker(const QString &firstCell, bool empty)
{
    if (empty)
        return true;
    qsizetype from = 0;
    qsizetype to = firstCell.size();
    while (from < to && firstCell.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && firstCell.at(to - 1) == QLatin1Char(' '))
        --to;
    return QStringView(firstCell).mid(from, to - from) == QStringLiteral("结束");
}

} // namespace exchange

// 教师工作量: one row per teacher of 课表 with the class taught in every period of the
// week, the number of lessons and a summary by subject.

#include "export_sheet_support.h"

#include "platform/dialogs.h"

namespace daocu {

namespace {

// A run of consecutive lessons of one subject.
struct SubjectGroup {
    QString subject;
    QStringList classes; // each once, in first-seen order
    int count = 0;

    QString text() const
    {
        QString list;
        for (const QString &c : classes)
            list += c + QStringLiteral("、");
        return QStringLiteral(" ") + list + subject + QStringLiteral("共") + QString::number(count)
            + QStringLiteral("节次");
    }
};

QString subjectOfOrder(const QVariant &orderNo)
{
    const platform::RecordsetPtr rs =
        detail::query(QStringLiteral("select 科目 from 科目顺序 where order_no = ? order by rowid limit 1"), {orderNo});
    return rs->RecordCount() > 0 ? rs->TextAt(0, 0) : QString();
}

} // namespace

void ExportTeacherWorkload(platform::WorkbookWriter &book, int position, const Progress &progress)
{
    platform::SheetWriter &sheet = detail::addSheet(book, position, QStringLiteral("教师工作量"), progress);
    const QStringList heads = {QStringLiteral("序号"), QStringLiteral("姓名"), QStringLiteral("学科")};
    for (int c = 1; c <= 3; ++c) {
        sheet.setText(1, c, heads[c - 1]);
        sheet.merge({1, c, 2, c});
    }
    const int days = detail::largestWeekday();
    const int periods = detail::largestPeriod();
    const std::vector<detail::TeacherEntry> teachers = detail::teacherEntries();
    detail::writeWeekHeader(sheet, days, periods, 4);
    const int totalColumn = days * periods + 4;
    const int summaryColumn = totalColumn + 1;
    sheet.setText(1, totalColumn, QStringLiteral("合计"));
    sheet.merge({1, totalColumn, 2, totalColumn});
    sheet.setText(1, summaryColumn, QStringLiteral("任教班级科目"));
    sheet.merge({1, summaryColumn, 2, summaryColumn});

    for (size_t i = 0; i < teachers.size(); ++i) {
        const int row = int(i) + 3;
        sheet.setNumber(row, 1, double(i + 1));
        sheet.setText(row, 2, teachers[i].name);
        if (teachers[i].smallestOrder.isNull())
            platform::dialogs().msgBox(QStringLiteral("教师工作量表中有空数据,导出后请检查!"));
        else
            sheet.setText(row, 3, subjectOfOrder(teachers[i].smallestOrder));

        const platform::RecordsetPtr lessons = detail::query(
            QStringLiteral("select 科目, 班级, 星期, 节数 from 课表 where 教师 = ? "
                           "order by 科目 COLLATE ZH, 班级 COLLATE ZH"),
            {teachers[i].name});
        QStringList summary;
        SubjectGroup group;
        for (int r = 0; r < lessons->RecordCount(); ++r) {
            const QString subject = lessons->TextAt(r, 0);
            const QString cls = lessons->TextAt(r, 1);
            const int d = lessons->ValueAt(r, 2).toInt();
            const int p = lessons->ValueAt(r, 3).toInt();
            if (d >= 1 && d <= days && p >= 1 && p <= periods)
                sheet.setText(row, (d - 1) * periods + p + 3, cls);
            if (r == 0 || subject != group.subject) {
                if (r > 0)
                    summary.append(group.text());
                group = {subject, {}, 0};
            }
            ++group.count;
            if (!group.classes.contains(cls))
                group.classes.append(cls);
        }
        if (lessons->RecordCount() > 0)
            summary.append(group.text());
        sheet.setText(row, summaryColumn, summary.join(QStringLiteral("；")));
        sheet.setNumber(row, totalColumn, lessons->RecordCount());
    }

    const platform::CellRange used = sheet.usedRange();
    detail::finishSheet(sheet, used, {1, 1, int(teachers.size()) + 2, totalColumn}, 18);
}

} // namespace daocu

#include "basic_statistics.h"

#include "datastore/database.h"

namespace shell {

namespace {

enum class Reading {
    LastValue, // the highest of the distinct values, which come back ascending
    Sum,       // the one value of a sum, empty when there were no rows
    RowCount,  // how many distinct values
};

struct Figure {
    const char *sql;
    const char *suffix;
    Reading reading;
};

const std::array<Figure, 9> &figures()
{
    static const std::array<Figure, 9> list = {{
        {"select distinct 星期 from 课表 order by 星期", " 天", Reading::LastValue},
        {"select distinct 节数 from 课表 order by 节数", " 节", Reading::LastValue},
        {"select distinct 科目 from 科目课时", " 科", Reading::RowCount},
        {"select sum(课时) from 科目课时", " 节", Reading::Sum},
        {"select distinct 教师 from 教师课程", " 位", Reading::RowCount},
        {"select distinct 科目 from 合班科目", " 科", Reading::RowCount},
        {"select distinct 科目 from 固定科目", " 科", Reading::RowCount},
        {"select distinct 教师1 from 教师互斥", " 人", Reading::RowCount},
        {"select distinct 班级 from 教师课程", " 班", Reading::RowCount},
    }};
    return list;
}

} // namespace

BasicFigures computeBasicFigures()
{
    BasicFigures result;
    for (std::size_t i = 0; i < figures().size(); ++i) {
        const Figure &f = figures()[i];
        const QString suffix = QString::fromUtf8(f.suffix);
        auto rs = Module1::OpenRecordset(QString::fromUtf8(f.sql));
        if (!rs || rs->RecordCount() == 0)
            continue;
        switch (f.reading) {
        case Reading::LastValue:
            rs->MoveLast();
            result[i] = rs->Text(0) + suffix;
            break;
        case Reading::Sum:
            rs->MoveFirst();
            result[i] = rs->Text(0) + suffix;
            break;
        case Reading::RowCount:
            result[i] = QString::number(rs->RecordCount()) + suffix;
            break;
        }
    }
    return result;
}

} // namespace shell

// Loading the tables and the quota step of the arrangement engine.

#include "arrangement_engine.h"

#include "datastore/main_db.h"
#include "datastore/typed_value.h"
#include "exam_list.h"

#include <QRandomGenerator>
#include <algorithm>
#include <memory>
#include <numeric>
#include <random>

namespace invigilation {

RandomIndex systemRandom()
{
    return [](int n) { return int(QRandomGenerator::global()->bounded(n)); };
}

RandomIndex seededRandom(quint32 seed)
{
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine](int n) { return std::uniform_int_distribution<int>(0, n - 1)(*engine); };
}

QStringList cellNames(const QString &cell)
{
    QStringList names;
    for (const QString &part : cell.split(QLatin1Char('/'))) {
        if (!part.trimmed().isEmpty())
            names.append(part.trimmed());
    }
    return names;
}

QString teacherName(const QString &stored) { return stored.trimmed(); }

QString teacherNameProblem(const QString &name)
{
    if (name.contains(QLatin1Char('/')))
        return QStringLiteral("姓名“%1”含有“/”，与同一格中的两位教师无法区分，请改用其他写法").arg(name);
    return {};
}

LL::LL(RandomIndex random) : random_(std::move(random))
{
    if (!Connection.open(连监考::MainDbPath())) {
        fail(QStringLiteral("无法打开 main.db：") + Connection.lastError());
        return;
    }
    AssignQuotas();
}

bool LL::fail(const QString &error)
{
    if (error_.isEmpty())
        error_ = error;
    return false;
}

platform::RecordsetPtr LL::query(const QString &sql)
{
    platform::RecordsetPtr rs = Connection.query(sql);
    if (!rs)
        fail(QStringLiteral("读取 main.db 出错：") + Connection.lastError());
    return rs;
}

bool LL::LoadExams()
{
    const auto rs = query(QStringLiteral("select * from 考试科目 order by 科目序号 COLLATE ZH, rowid"));
    if (!rs)
        return false;
    Exams.assign(size_t(rs->RecordCount()), {});
    ExamCount = 0;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        ExamRecord &e = Exams[size_t(ExamCount++)];
        e.科目序号 = rs->Text(QStringLiteral("科目序号"));
        e.考试科目 = rs->Text(QStringLiteral("考试科目"));
        e.监考补助 = rs->Text(QStringLiteral("监考补助"));
        // Rows imported before times were read as times hold date-times of 1899.
        e.开始日期 = typed::shownDate(rs->Text(QStringLiteral("开始日期")));
        e.星期 = rs->Text(QStringLiteral("星期"));
        e.开始时间 = typed::shownTime(rs->Text(QStringLiteral("开始时间")));
        e.结束时间 = typed::shownTime(rs->Text(QStringLiteral("结束时间")));
        e.编号 = rs->Text(QStringLiteral("编号"));
    }
    return true;
}

// An exam is its place in 科目序号 order everywhere, the lists of exam numbers
// included. Rows whose 编号 say otherwise, or that share one 科目序号, are named so
// that the school can see which exam a number means.
void LL::noteExamRowsThatDisagree()
{
    const auto examLabel = [](const ExamRecord &e) { return QStringLiteral("编号 %1（%2）").arg(e.编号, e.考试科目); };
    QHash<QString, int> firstWithNumber;
    for (int i = 0; i < ExamCount; ++i) {
        const ExamRecord &e = Exams[size_t(i)];
        const QString number = e.科目序号.trimmed();
        if (firstWithNumber.contains(number))
            loadWarnings_ << QStringLiteral("《考试科目》中%1与%2的科目序号都是“%3”，请改为不同的序号")
                                 .arg(examLabel(Exams[size_t(firstWithNumber.value(number))]), examLabel(e), number);
        else
            firstWithNumber.insert(number, i);
    }
    std::vector<int> by编号;
    for (int i = 0; i < ExamCount; ++i)
        by编号.push_back(i);
    std::stable_sort(by编号.begin(), by编号.end(), [&](int a, int b) {
        bool aIsNumber = false, bIsNumber = false;
        const double x = Exams[size_t(a)].编号.toDouble(&aIsNumber), y = Exams[size_t(b)].编号.toDouble(&bIsNumber);
        if (aIsNumber && bIsNumber)
            return x < y;
        return aIsNumber != bIsNumber ? aIsNumber : Exams[size_t(a)].编号 < Exams[size_t(b)].编号;
    });
    QStringList moved;
    for (int i = 0; i < ExamCount; ++i) {
        if (by编号[size_t(i)] != i)
            moved << QStringLiteral("第%1场是%2").arg(i + 1).arg(examLabel(Exams[size_t(i)]));
    }
    if (!moved.isEmpty())
        loadWarnings_ << QStringLiteral("《考试科目》的编号与科目序号次序不同，场次按科目序号计：") + moved.join(QStringLiteral("，"));
}

bool LL::LoadRooms()
{
    // Read once in 编号 order, the order the table lists the rooms in; arranged in
    // stored order.
    const auto rs = query(QStringLiteral("select rowid as 行号, * from 监考设置 order by 编号, rowid"));
    if (!rs)
        return false;
    std::vector<int> byRowid(size_t(rs->RecordCount()));
    std::iota(byRowid.begin(), byRowid.end(), 0);
    std::sort(byRowid.begin(), byRowid.end(),
              [&](int a, int b) { return rs->ValueAt(a, 0).toLongLong() < rs->ValueAt(b, 0).toLongLong(); });
    roomsBy编号_.assign(byRowid.size(), 0);
    for (size_t i = 0; i < byRowid.size(); ++i)
        roomsBy编号_[size_t(byRowid[i])] = int(i);
    Rooms.assign(size_t(rs->RecordCount()), {});
    int seats = 0;
    seatsByLabel_.clear();
    QHash<QString, int> rowOfLabel;
    for (int i = 0; i < rs->RecordCount(); ++i) {
        rs->Move(byRowid[size_t(i)]);
        RoomRecord &room = Rooms[size_t(i)];
        room.试室 = rs->Text(QStringLiteral("试室"));
        // The table shows each room by its label; a room no label finds would stay
        // blank while its seats were still handed out and paid.
        const QString label = roomLabel(room.试室);
        if (label.isEmpty())
            return fail(QStringLiteral("《监考设置》第 %1 行的试室“%2”不是试室号（如 01、02），无法编排监考！")
                            .arg(QString::number(i + 1), room.试室));
        if (rowOfLabel.contains(label))
            return fail(QStringLiteral("《监考设置》第 %1 行的试室“%2”与第 %3 行是同一试室 %4，无法编排监考！")
                            .arg(QString::number(i + 1), room.试室, QString::number(rowOfLabel.value(label)), label));
        rowOfLabel.insert(label, i + 1);
        bool whole = false;
        const QString seatsText = rs->Text(QStringLiteral("监考人数")).trimmed();
        room.监考人数 = seatsText.toInt(&whole);
        if (!whole)
            return fail(QStringLiteral("《监考设置》中试室 %1 的监考人数“%2”不是整数，无法编排监考！").arg(room.试室, seatsText));
        if (room.监考人数 <= 0)
            return fail(QStringLiteral("《监考设置》中试室 %1 的监考人数是 %2，至少应为 1 人，无法编排监考！")
                            .arg(room.试室, seatsText));
        room.试室地点 = rs->Text(QStringLiteral("试室地点"));
        seatsByLabel_.insert(label, room.监考人数);
        seats += room.监考人数;
    }
    TotalSlots = ExamCount * seats;
    return true;
}

bool LL::LoadTeachers()
{
    const auto rs = query(QStringLiteral("select * from 教师名单 order by rowid"));
    if (!rs)
        return false;
    TeacherCount = rs->RecordCount();
    Teachers.assign(size_t(TeacherCount), {});
    auto &quota = TeacherQuota;
    quota.RemoveAll();
    excluded_.clear();
    designated_.clear();
    QHash<QString, int> rowOfName;
    for (int i = 0; i < TeacherCount; ++i) {
        rs->Move(i);
        TeacherRecord &t = Teachers[size_t(i)];
        t.姓名 = teacherName(rs->Text(QStringLiteral("姓名")));
        t.任教科目 = rs->Text(QStringLiteral("任教科目"));
        t.指定监考场次 = rs->Text(QStringLiteral("指定监考场次"));
        t.不监考场次 = rs->Text(QStringLiteral("不监考场次"));
        // A row without a name would be seated as nobody.
        if (t.姓名.isEmpty())
            return fail(QStringLiteral("《教师名单》第 %1 行没有姓名，请填写姓名或删去该行后再编排监考！").arg(i + 1));
        if (const QString problem = teacherNameProblem(t.姓名); !problem.isEmpty())
            return fail(QStringLiteral("《教师名单》第 %1 行的%2，无法编排监考！").arg(QString::number(i + 1), problem));
        QString bad;
        const auto excluded = parseExamList(t.不监考场次, ExamCount, &bad);
        const auto designated = excluded ? parseExamList(t.指定监考场次, ExamCount, &bad) : std::nullopt;
        if (!designated) {
            const QString column = excluded ? QStringLiteral("指定监考场次") : QStringLiteral("不监考场次");
            return fail(examListError(QStringLiteral("《教师名单》第 %1 行").arg(i + 1), t.姓名, column, bad, ExamCount)
                        + QStringLiteral("，请改正后再编排监考！"));
        }
        for (int n : *designated) {
            if (excluded->contains(n))
                return fail(QStringLiteral("《教师名单》第 %1 行教师 %2 的不监考场次和指定监考场次都有第 %3 场，"
                                           "请改正后再编排监考！")
                                .arg(QString::number(i + 1), t.姓名, QString::number(n)));
        }
        // The name keys every per-teacher map, so a repeated name cannot be arranged.
        if (rowOfName.contains(t.姓名))
            return fail(QStringLiteral("《教师名单》中有重名的教师：第 %1 行与第 %2 行都是 %3，无法编排监考！")
                            .arg(QString::number(rowOfName.value(t.姓名)), QString::number(i + 1), t.姓名));
        rowOfName.insert(t.姓名, i + 1);
        quota.Add(t.姓名, 0);
        for (int n : *excluded)
            excluded_[t.姓名].insert(n - 1);
        if (!designated->isEmpty())
            designated_.insert(t.姓名, *designated);
    }
    return true;
}

void LL::ResetWorkTeachers() { WorkTeachers = Teachers; }

bool LL::Reload()
{
    arrangement_ = {};
    Grid.clear();
    return AssignQuotas();
}

// Every field of the three tables in stored order: a cheap way to see whether anything
// was imported, restored or typed since they were read.
QString LL::tablesSignature()
{
    QString signature;
    for (const char *table : {"考试科目", "监考设置", "教师名单"}) {
        const auto rs = Connection.query(QStringLiteral("select * from %1 order by rowid").arg(QString::fromUtf8(table)));
        if (!rs)
            return {};
        for (int r = 0; r < rs->RecordCount(); ++r) {
            for (int c = 0; c < rs->FieldCount(); ++c) {
                const QVariant value = rs->ValueAt(r, c);
                signature += value.isNull() ? QStringLiteral("\x1dN") : value.toString();
                signature += QChar(0x1f);
            }
            signature += QChar(0x1e);
        }
        signature += QChar(0x1c);
    }
    return signature;
}

bool LL::tablesChanged()
{
    const QString now = tablesSignature();
    return now.isEmpty() || now != loadedSignature_;
}

// What a failed load read in part would otherwise still count in the summary.
void LL::clearTables()
{
    Rooms.clear();
    roomsBy编号_.clear();
    seatsByLabel_.clear();
    Exams.clear();
    Teachers.clear();
    WorkTeachers.clear();
    TeacherQuota.RemoveAll();
    TeacherConstraints.RemoveAll();
    SubjectFees.clear();
    excluded_.clear();
    designated_.clear();
    TotalSlots = TeacherCount = BaseQuota = ExamCount = 0;
}

bool LL::AssignQuotas()
{
    error_.clear();
    loadWarnings_.clear();
    loadedSignature_ = tablesSignature();
    if (!loadTables()) {
        clearTables();
        return false;
    }
    return true;
}

bool LL::loadTables()
{
    if (!LoadExams() || !LoadTeachers() || !LoadRooms())
        return false;
    noteExamRowsThatDisagree();
    if (ExamCount == 0)
        return fail(QStringLiteral("《考试科目》中没有数据，无法编排监考！"));
    if (Rooms.empty())
        return fail(QStringLiteral("《监考设置》中没有数据，无法编排监考！"));
    if (TeacherCount == 0)
        return fail(QStringLiteral("《教师名单》中没有数据，无法编排监考！"));

    const int n = TeacherCount;
    const int S = TotalSlots;
    BaseQuota = S / n;
    const int extra = S % n;
    auto &quota = TeacherQuota;
    // r distinct teachers get one exam more; since r < n a free one always remains.
    for (int drawn = 0; drawn < extra; ++drawn) {
        int i = random_(n);
        while (Teachers[size_t(i)].Quota != 0)
            i = random_(n);
        Teachers[size_t(i)].Quota = BaseQuota + 1;
        quota.SetItem(Teachers[size_t(i)].姓名, BaseQuota + 1);
    }
    for (TeacherRecord &t : Teachers) {
        if (t.Quota == 0) {
            t.Quota = BaseQuota;
            quota.SetItem(t.姓名, BaseQuota);
        }
    }
    capQuotasToWhatTeachersMayTake(true);
    if (!LoadConstraints())
        return false;
    ResetWorkTeachers();
    return true;
}

// Nobody sits two rooms of one exam, so a teacher excluded from some exams can take
// at most the others. What such a teacher cannot take goes, one exam at a time, to
// the teachers with the fewest exams who still have room for more.
void LL::capQuotasToWhatTeachersMayTake(bool records)
{
    // Works on the quota map; the records follow it only at the quota step, since
    // the shuffle moves the map's values between teachers but not the records'.
    auto quotaOf = [&](size_t i) { return TeacherQuota.Item(Teachers[i].姓名); };
    auto setQuota = [&](size_t i, int q) {
        TeacherQuota.SetItem(Teachers[i].姓名, q);
        if (records)
            Teachers[i].Quota = q;
    };
    int excess = 0;
    std::vector<int> capacity;
    for (size_t i = 0; i < Teachers.size(); ++i) {
        const QString &name = Teachers[i].姓名;
        capacity.push_back(ExamCount - int(excluded_.value(name).size()));
        // A school with more seats at one exam than teachers cannot be filled anyway;
        // only what exclusions take away is handed on.
        if (excluded_.contains(name) && quotaOf(i) > capacity.back()) {
            excess += quotaOf(i) - capacity.back();
            setQuota(i, capacity.back());
        }
    }
    while (excess > 0) {
        std::vector<size_t> fewest;
        for (size_t i = 0; i < Teachers.size(); ++i) {
            if (quotaOf(i) >= capacity[i])
                continue;
            if (!fewest.empty() && quotaOf(i) > quotaOf(fewest.front()))
                continue;
            if (!fewest.empty() && quotaOf(i) < quotaOf(fewest.front()))
                fewest.clear();
            fewest.push_back(i);
        }
        if (fewest.empty())
            return; // more seats than the teachers may take: reported after the arrangement
        const size_t i = fewest[size_t(random_(int(fewest.size())))];
        setQuota(i, quotaOf(i) + 1);
        --excess;
    }
}

bool LL::LoadConstraints()
{
    auto &constraints = TeacherConstraints;
    constraints.RemoveAll();
    auto rs = 连监考::GetRecordset(
        QStringLiteral("select 姓名, 不监考场次, 指定监考场次 from 教师名单 "
                       "where ifnull(不监考场次, '') <> '' or ifnull(指定监考场次, '') <> '' "
                       "order by 姓名 COLLATE ZH, rowid"));
    if (!rs)
        return fail(QStringLiteral("读取《教师名单》出错，无法编排监考！"));
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        const QString name = teacherName(rs->Text(0));
        if (!constraints.Exists(name))
            constraints.Add(name, rs->Text(1) + QLatin1Char('_') + rs->Text(2));
    }

    SubjectFees.clear();
    rs = 连监考::GetRecordset(
        QStringLiteral("select 考试科目, 监考补助, 科目序号, 编号 from 考试科目 order by 编号, rowid"));
    if (!rs)
        return fail(QStringLiteral("读取《考试科目》出错，无法编排监考！"));
    QHash<QString, QString> numberOfFeeRow; // 考试科目 → 编号 of the row its allowance comes from
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        const QString subject = rs->Text(0);
        Cents cents = 0;
        const bool number = parseAllowance(rs->Text(1), cents);
        if (SubjectFees.contains(subject)) {
            // One subject is paid one allowance: a second row asking another is named.
            if (number && cents != SubjectFees.value(subject))
                loadWarnings_ << QStringLiteral("《考试科目》中编号 %1 与编号 %2 同为 %3，监考补助不同（%4 与 %5），"
                                                "都按编号 %1 的 %4 计算")
                                     .arg(numberOfFeeRow.value(subject), rs->Text(3), subject,
                                          feeText(SubjectFees.value(subject)), feeText(cents));
            continue;
        }
        if (!number && rs->Text(1).trimmed().isEmpty())
            loadWarnings_ << QStringLiteral("《考试科目》中 %1 的监考补助没有填写，按 0 计算").arg(subject);
        else if (!number)
            loadWarnings_ << QStringLiteral("《考试科目》中 %1 的监考补助“%2”不是数字，按 0 计算").arg(subject, rs->Text(1));
        else if (cents < 0) {
            // An allowance is paid, never taken: a minus typed by mistake would lower the fees.
            loadWarnings_ << QStringLiteral("《考试科目》中 %1 的监考补助“%2”是负数，按 0 计算").arg(subject, rs->Text(1));
            cents = 0;
        }
        SubjectFees.insert(subject, cents);
        numberOfFeeRow.insert(subject, rs->Text(3));
    }
    return true;
}

Cents LL::examFee(int exam) const
{
    if (exam < 0 || exam >= int(Exams.size()))
        return 0;
    return SubjectFees.value(Exams[size_t(exam)].考试科目);
}

} // namespace invigilation

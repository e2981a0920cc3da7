// The stored timetable's reads leave free cells out; a swap writes 课表 and the
// in-memory timetable together or neither, and tells the views.

#include "datastore/database.h"
#include "datastore/timetable.h"
#include "rule_fixture.h"
#include "session/school.h"
#include "session/timetable_store.h"

#include <QSignalSpy>

using session::TimetableStore;
using session::timetableStore;

namespace {

// Seeds a small timetable by SQL and lets a test read the same cell from the table with row() and
// from memory with model(), so that the two can be compared after each write.
class TimetableStoreTest : public RuleFixture {
protected:
    // 高一 1班 and 10班 and 2班, 2 days × 2 periods; 1班 d2p2 and 2班 d1p2 free.
    void SetUp() override
    {
        school.week("高一", {2, 2}, 2, 0)
            .subject("高一", "语文", 2, 0, "主")
            .subject("高一", "数学", 1, 0, "主");
        load();
        ASSERT_TRUE(Module1::ExecuteSql("insert into 科目顺序 (order_no, 科目) values (1, '数学'), (2, '语文')"));
        const struct {
            const char *cls;
            int day, period;
            const char *subject, *teacher, *status;
        } rows[] = {
            {"1班", 1, 1, "语文", "王", ""}, {"1班", 1, 2, "数学", "李", ""}, {"1班", 2, 1, "语文", "王", "固定科目"},
            {"1班", 2, 2, "", "", ""},       {"2班", 1, 1, "数学", "李", ""}, {"2班", 1, 2, "", "", ""},
            {"10班", 1, 1, "语文", "赵", ""},
        };
        // IDs follow the order of the list: 1班 has 1 to 4 (1.1, 1.2, 2.1, 2.2 as day.period), 2班
        // has 5 and 6, 10班 has 7. The triggers and expected rows below rely on these numbers.
        int id = 0;
        for (const auto &r : rows)
            ASSERT_TRUE(Module1::ExecuteSql("insert into 课表 values (?,?,?,?,?,?,?,?)",
                                            {++id, "高一", r.cls, r.day, r.period, r.subject, r.teacher, r.status}));
        // The rows went in by plain SQL, so the in-memory timetable has to be read again before
        // model() can be compared with row().
        session::school().reloadTimetable();
    }
    // Gives "ID|subject|teacher|status". A free cell still has a row and reads like "2|||", while
    // "missing" means that there is no row. The grade is not in the condition, which works because
    // all rows here are 高一.
    static QString row(const QString &cls, int day, int period)
    {
        auto rs = Module1::OpenRecordset("select ID,科目,教师,状态 from 课表 where 班级=? and 星期=? and 节数=?",
                                         {cls, day, period});
        return rs && rs->RecordCount() ? rs->Text(0) + "|" + rs->Text(1) + "|" + rs->Text(2) + "|" + rs->Text(3)
                                        : "missing";
    }
    // A lesson reads as "subject_teacher_status", with the last underscore kept when the status is
    // empty; a free cell reads as an empty string.
    static QString model(const QString &cls, int day, int period)
    {
        return session::school().timetable().Item(datastore::Timetable::makeKey("高一", cls, day, period));
    }
    // Writes a lesson as "1班 1.2 数学 李", with day.period in the middle. The status is left out, so
    // a test that cares about it checks it separately.
    static QStringList texts(const std::vector<session::StoredLesson> &lessons)
    {
        QStringList out;
        for (const auto &l : lessons)
            out << QString("%1 %2.%3 %4 %5").arg(l.cls).arg(l.day).arg(l.period).arg(l.subject, l.teacher);
        return out;
    }
    TimetableStore &store = timetableStore();
};

} // namespace

TEST_F(TimetableStoreTest, ListsAndWeeksLeaveFreeCellsOut)
{
    // Class names sort by their number: as plain text 10班 would come before 2班.
    EXPECT_EQ(store.classes(), QStringList({"1班", "2班", "10班"}));
    EXPECT_EQ(store.subjects(), QStringList({"数学", "语文"}));
    EXPECT_EQ(store.teachers(), QStringList({"李", "王", "赵"}));
    // 王 has the row with ID 1, 李 first appears in row 2 and 赵 in row 7.
    EXPECT_EQ(store.teachers(TimetableStore::TeacherListOrder::FirstLesson), QStringList({"王", "李", "赵"}));
    const auto byOrder = store.teachersBySubjectOrder();
    ASSERT_TRUE(byOrder);
    QStringList names;
    for (const auto &t : *byOrder)
        names << t.teacher + ":" + t.smallestOrder.toString();
    // 李 teaches 数学, which has order 1; 王 and 赵 both teach 语文, order 2.
    EXPECT_EQ(names, QStringList({"李:1", "王:2", "赵:2"}));

    EXPECT_EQ(texts(*store.classWeek("1班")), QStringList({"1班 1.1 语文 王", "1班 1.2 数学 李", "1班 2.1 语文 王"}));
    EXPECT_EQ(store.classWeek("1班")->at(2).status, "固定科目");
    // Class comes before period in the order: 1.2 of 1班 stands ahead of 1.1 of 2班.
    EXPECT_EQ(texts(*store.teacherWeek("李")), QStringList({"1班 1.2 数学 李", "2班 1.1 数学 李"}));
    EXPECT_TRUE(store.teacherWeek("")->empty()) << "a free cell is nobody's lesson";
    // A free cell comes back as a lesson with an empty subject, not as a missing result.
    EXPECT_TRUE(store.lessonAt("2班", 1, 2)->subject.isEmpty());
    EXPECT_EQ(store.lessonAt("2班", 1, 1)->teacher, "李");
    // 语文 stands at 1.1 and 2.1, 数学 at 1.2; the free cell 2.2 adds no entry.
    EXPECT_EQ(*store.lessonBalance("1班"), (QHash<QString, int>{{"语文", 2}, {"数学", 1}}));

    // Day 1 period 2: 李 teaches 1班, 2班 is free.
    EXPECT_EQ(store.teachersInBlock(true, 1, 1, 2, 2), QStringList({"李"}));
    // The numbers are first and last day, then first and last period. With false the answer is the
    // timetable's other teachers, those without a lesson in the block.
    EXPECT_EQ(store.teachersInBlock(false, 1, 1, 2, 2), QStringList({"王", "赵"}));
    EXPECT_EQ(store.teachersOfSubject("语文"), QStringList({"王", "赵"}));
    EXPECT_EQ(store.teachersOfSubject(""), QStringList{}) << "free cells have no teacher";
    EXPECT_EQ(store.weekdays(), QStringList({"1", "2"}));
    EXPECT_EQ(store.periods(), QStringList({"1", "2"}));
    EXPECT_EQ(store.weekSize()->days, 2) << "free cells shape the week";
    EXPECT_EQ(store.weekSize()->periods, 2);
    std::vector<QString> rows;
    // Keeping the result in a variable makes it outlive the loop; before C++23 a temporary
    // dereferenced in the loop header could be gone by the first pass.
    const auto classRows = store.classRows();
    for (const auto &r : *classRows)
        rows.push_back(r.grade + r.cls);
    EXPECT_EQ(rows, (std::vector<QString>{"高一1班", "高一2班", "高一10班"}));
}

// The rows keep their ID, day and period; subject, teacher and status change places.
TEST_F(TimetableStoreTest, SwapMovesLessonsNotRowsInBothStoresAndSignals)
{
    QSignalSpy changed(&store, &TimetableStore::changed);
    // Makes one side's status NULL, so the swap must also cope with a null value. Both cells hold
    // 语文 with 王, so the status 固定科目 moving from 2.1 to 1.1 is what shows that the exchange took
    // place.
    ASSERT_TRUE(Module1::ExecuteSql("update 课表 set 状态=NULL where 班级='1班' and 星期=1 and 节数=1"));
    EXPECT_TRUE(store.swap("高一", "1班", 1, 1, 2, 1));
    EXPECT_EQ(row("1班", 1, 1), "1|语文|王|固定科目");
    EXPECT_EQ(row("1班", 2, 1), "3|语文|王|");
    EXPECT_EQ(model("1班", 1, 1), "语文_王_固定科目");
    EXPECT_EQ(model("1班", 2, 1), "语文_王_");
    EXPECT_TRUE(store.swap("高一", "1班", 1, 2, 2, 2)); // with a free cell
    EXPECT_EQ(row("1班", 1, 2), "2|||");
    EXPECT_EQ(row("1班", 2, 2), "4|数学|李|");
    EXPECT_EQ(model("1班", 2, 2), "数学_李_");
    EXPECT_EQ(changed.count(), 2);

    EXPECT_FALSE(store.swap("高一", "1班", 1, 1, 3, 1)); // second row missing: nothing written
    EXPECT_EQ(row("1班", 1, 1), "1|语文|王|固定科目");
    EXPECT_EQ(model("1班", 1, 1), "语文_王_固定科目");
    EXPECT_EQ(changed.count(), 2);
}

// The exchanges of one swap (a double lesson moving with its partner) are one change:
// all written or none, and the views are told once.
TEST_F(TimetableStoreTest, TheExchangesOfOneSwapAreWrittenTogetherOrNotAtAll)
{
    QSignalSpy changed(&store, &TimetableStore::changed);
    // Reads the four cells of 1班 from both stores, so one comparison covers the table and the
    // memory.
    auto cells = [&] {
        QStringList out;
        for (auto [day, period] : {std::pair{1, 1}, {1, 2}, {2, 1}, {2, 2}})
            out << row("1班", day, period) + " / " + model("1班", day, period);
        return out;
    };
    const QStringList before = cells();
    // An exchange is day and period of one cell, then of the other. In each case the first
    // exchange, 1.1 with 2.1, could be done alone, so a store that wrote as it went would leave a
    // trace. The trigger case has to stay last, since its trigger remains in place after it. ABORT
    // undoes just the failing statement, so updates made before it disappear only by a rollback of
    // the whole change.
    struct Case {
        std::vector<TimetableStore::Exchange> exchanges;
        const char *trigger, *why;
    } refused[] = {
        {{{1, 1, 2, 1}, {1, 2, 3, 2}}, "", "the second exchange's row is missing"},
        {{{1, 1, 2, 1}, {2, 1, 1, 2}}, "", "a cell in two exchanges"},
        {{{1, 1, 2, 1}, {1, 2, 2, 2}}, "CREATE TRIGGER refuse BEFORE UPDATE ON 课表 WHEN OLD.ID = 4 "
                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END",
         "the second exchange's write fails"},
    };
    for (const Case &c : refused) {
        if (*c.trigger)
            ASSERT_TRUE(Module1::ExecuteSql(c.trigger));
        EXPECT_FALSE(store.swap("高一", "1班", c.exchanges)) << c.why;
        EXPECT_EQ(cells(), before) << c.why;
    }
    EXPECT_EQ(changed.count(), 0);

    // The exchanges of the last refused case are tried again and now succeed, so the trigger alone
    // had stopped them.
    ASSERT_TRUE(Module1::ExecuteSql("DROP TRIGGER refuse"));
    EXPECT_TRUE(store.swap("高一", "1班", {{1, 1, 2, 1}, {1, 2, 2, 2}}));
    EXPECT_EQ(cells(), QStringList({"1|语文|王|固定科目 / 语文_王_固定科目", "2||| / ", "3|语文|王| / 语文_王_",
                                    "4|数学|李| / 数学_李_"}));
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(TimetableStoreTest, AFailedWriteLeavesBothStoresAsTheyWere)
{
    QSignalSpy changed(&store, &TimetableStore::changed);
    // ID 2 is cell 1.2, one side of the swap, so the write fails although both rows exist.
    ASSERT_TRUE(Module1::ExecuteSql("CREATE TRIGGER refuse BEFORE UPDATE ON 课表 WHEN OLD.ID = 2 "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_FALSE(store.swap("高一", "1班", 1, 1, 1, 2));
    EXPECT_EQ(row("1班", 1, 1), "1|语文|王|");
    EXPECT_EQ(row("1班", 1, 2), "2|数学|李|");
    EXPECT_EQ(model("1班", 1, 1), "语文_王_");
    EXPECT_EQ(model("1班", 1, 2), "数学_李_");
    EXPECT_EQ(dialogs.messages().size(), 1); // the data store's own error box
    EXPECT_EQ(changed.count(), 0);
}

// The lesson goes into the row that the free cell already has, so ID 6 stays.
TEST_F(TimetableStoreTest, SetLessonsWritesAllOrNothingAndReloadsTheTimetable)
{
    QSignalSpy changed(&store, &TimetableStore::changed);
    const session::StoredLesson placed{"高一", "2班", 1, 2, "语文", "王", ""};
    ASSERT_TRUE(store.setLessons({placed}));
    EXPECT_EQ(row("2班", 1, 2), "6|语文|王|");
    EXPECT_EQ(model("2班", 1, 2), "语文_王_");
    EXPECT_EQ(changed.count(), 1);

    // ID 4 is cell 2.2 of 1班, the second lesson in the list, so the call fails after the first
    // lesson has been accepted.
    ASSERT_TRUE(Module1::ExecuteSql("CREATE TRIGGER refuse BEFORE UPDATE ON 课表 WHEN OLD.ID = 4 "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_FALSE(store.setLessons({{"高一", "1班", 1, 1, "数学", "李", ""}, {"高一", "1班", 2, 2, "语文", "王", ""}}));
    EXPECT_EQ(row("1班", 1, 1), "1|语文|王|") << "the first write is rolled back";
    EXPECT_EQ(model("1班", 1, 1), "语文_王_");
    // Still the one signal from the successful call: a refused write tells the views nothing.
    EXPECT_EQ(changed.count(), 1);
}

// Loading, quotas and the three arrangements of the engine, on small examination
// periods where the right answer is known.

#include "main_db_fixture.h"

#include "invigilation/arrangement_engine.h"
#include "invigilation/fee_list.h"

#include <QSet>
#include <map>

using namespace invigilationtest;
using invigilation::ArrangementEntry;
using invigilation::Cents;
using invigilation::LL;

namespace {

// The helpers here read an engine only through its public interface, so the tests below can put
// the same questions to a random, a same-room, a linked or a hand-set layout. The tables are
// filled by the fixture's functions before an engine is built on them.
class EngineTest : public MainDbTest {
protected:
    // The names of a room label at a 0-based exam index.
    static QString at(const LL &ll, const QString &room, int exam)
    {
        // GetEx takes the label by reference and may rewrite it to its two-digit form, so it is
        // given a copy and the caller's label stays as typed. It counts exams from 1, hence the
        // added one.
        QString r = room;
        return ll.GetEx(r, exam + 1);
    }

    // No exam seats one teacher twice, and no cell holds more names than seats.
    static void expectNoDoubleSeat(const LL &ll)
    {
        // The check runs exam by exam and gathers the names of the rooms into one list, because a
        // teacher may well sit several exams in a room but not two rooms at one exam.
        for (int e = 0; e < ll.examCount(); ++e) {
            QStringList seated;
            for (const auto &room : ll.rooms()) {
                const QStringList names = invigilation::cellNames(at(ll, room.试室, e));
                // A seat count below 1 is taken as one seat here, so such a room may still show a
                // single name.
                EXPECT_LE(names.size(), std::max(room.监考人数, 1));
                seated += names;
            }
            // A set drops repeats, so the two sizes are equal exactly when no name occurs twice at
            // this exam, whether in one cell or in two rooms.
            EXPECT_EQ(QSet<QString>(seated.begin(), seated.end()).size(), seated.size())
                << "exam " << e << ": " << seated.join(',').toStdString();
        }
    }
};

TEST_F(EngineTest, LoadsTablesAndCountsInvigilations)
{
    // 编号 and 科目序号 are made to disagree on purpose. Sorted by 科目序号 the exams are 语文 (01), 数学 (02),
    // 化学 (03), 物理 (04), while the order of insertion would put 数学 first.
    execMain("insert into 考试科目 values (1, '02', '数学', 40, 'd', 'w', 's', 'e')");
    execMain("insert into 考试科目 values (2, '01', '语文', 30, 'd', 'w', 's', 'e')");
    execMain("insert into 考试科目 values (3, '04', '物理', 20, 'd', 'w', 's', 'e')");
    execMain("insert into 考试科目 values (4, '03', '化学', 20, 'd', 'w', 's', 'e')");
    rooms({1, 2, 2});
    teachers({{"甲", "", "", ""}, {"乙"}});
    LL ll(invigilation::seededRandom(1));
    ASSERT_TRUE(ll.ok()) << ll.lastError().toStdString();
    // The seats of one exam are 1 + 2 + 2 = 5, and four exams make 5 × 4 = 20 slots.
    EXPECT_EQ(ll.TotalSlots, 20);
    EXPECT_EQ(ll.RoomCount(), 3);
    ASSERT_EQ(ll.examCount(), 4);
    EXPECT_EQ(ll.exams()[0].考试科目, "语文"); // 科目序号 order
    EXPECT_EQ(ll.exams()[3].考试科目, "物理");
    EXPECT_EQ(ll.teachers()[0].任教科目, "");
    // The 20 slots shared between 2 teachers give 10 for each.
    EXPECT_EQ(ll.baseQuota(), 10);
}

TEST_F(EngineTest, QuotasAddUpToTheInvigilationsAndDifferByOneAtMost)
{
    struct Case {
        int teachers, exams, rooms;
        std::map<int, int> quotaCounts; // quota → number of teachers
    };
    // The quota is slots divided by teachers, and the remainder is handed out one by one. 4 exams
    // × 25 rooms = 100 slots for 30 teachers: 3 each with 10 left over, so 10 teachers have 4 and
    // 20 have 3. With 5 slots for 8 teachers the base is 0 and five teachers get 1.
    const std::vector<Case> cases = {
        {30, 4, 25, {{4, 10}, {3, 20}}},
        {10, 3, 23, {{7, 9}, {6, 1}}},
        {10, 3, 20, {{6, 10}}},
        {8, 5, 1, {{1, 5}, {0, 3}}},
    };
    for (const Case &c : cases) {
        // The helpers add rows without deleting earlier ones, so a case needs its own data
        // directory; rows left from the case before would raise the slots and the number of
        // teachers.
        testsupport::TempDataDir fresh;
        QStringList subjects;
        for (int e = 0; e < c.exams; ++e)
            subjects << QStringLiteral("科目%1").arg(e);
        exams(subjects);
        rooms(std::vector<int>(size_t(c.rooms), 1));
        plainTeachers(c.teachers);
        // Two seeds show that the number of teachers per quota does not hang on the random source.
        for (quint32 seed : {1u, 2u}) {
            LL ll(invigilation::seededRandom(seed));
            ASSERT_TRUE(ll.ok());
            std::map<int, int> counts;
            for (const auto &t : ll.teachers()) {
                // A missing key starts at 0. A quota nobody has gets no key, so the comparison of
                // the maps below also fails when an unexpected quota turns up.
                ++counts[t.Quota];
                // Nothing has been arranged yet, so the whole quota must still be open.
                EXPECT_EQ(ll.quotaLeft(t.姓名), t.Quota);
            }
            EXPECT_EQ(counts, c.quotaCounts) << c.teachers << " teachers, " << ll.TotalSlots << " slots";
        }
    }
}

TEST_F(EngineTest, ConstraintsAndAllowancesAreLoadedIntoTheEngine)
{
    examRows({{"数学", 50}, {"语文", 30}, {"语文", 40}});
    execMain("update 考试科目 set 编号 = 9 where 监考补助 = 30"); // the 40 row now comes first by 编号
    rooms({1});
    teachers({{"甲"}, {"乙", "", "3"}, {"丙", "1,2", ""}});
    LL ll(invigilation::seededRandom(1));
    ASSERT_TRUE(ll.ok());
    const auto &constraints = ll.constraints();
    EXPECT_FALSE(constraints.Exists("甲"));
    // The two lists are kept in one string, excluded exams before the underscore and designated
    // ones after it. 乙 has just a designation, which leaves the front empty; a teacher with
    // neither list, like 甲, has no entry at all.
    EXPECT_EQ(constraints.Item("乙"), "_3");
    EXPECT_EQ(constraints.Item("丙"), "1,2_");
    // 语文 occurs twice with different allowances. The row that comes first by 编号 decides, so 40
    // counts and not 30, and it is kept in cents as 4000.
    EXPECT_EQ(ll.subjectFees().value("语文"), 4000);
    EXPECT_EQ(ll.subjectFees().value("数学"), 5000);
}

TEST_F(EngineTest, TablesThatCannotBeArrangedAreReported)
{
    exams({"语文"});
    rooms({1});
    {
        // The inner scope ends this engine before the teachers are added; the engine built
        // afterwards reads the tables afresh.
        LL ll(invigilation::seededRandom(1));
        EXPECT_FALSE(ll.ok());
        EXPECT_TRUE(ll.lastError().contains("教师名单"));
    }
    teachers({{"甲"}, {"甲"}});
    LL ll(invigilation::seededRandom(1));
    EXPECT_FALSE(ll.ok());
    EXPECT_TRUE(ll.lastError().contains("重名"));
    EXPECT_FALSE(ll.FormatRnd());
    EXPECT_FALSE(ll.hasArrangement());
}

TEST_F(EngineTest, RoomSeatsThatAreNoCountAreNamedAsWhatTheyAre)
{
    exams({"语文"});
    plainTeachers(2);
    // The values are variants because the cell may hold a number or text. A whole number below 1
    // and a text that is no integer get different wording, and both messages quote the value as it
    // was typed.
    const std::pair<QVariant, QString> cases[] = {
        {-1, "《监考设置》中试室 02 的监考人数是 -1，至少应为 1 人，无法编排监考！"},
        {0, "《监考设置》中试室 02 的监考人数是 0，至少应为 1 人，无法编排监考！"},
        {"两", "《监考设置》中试室 02 的监考人数“两”不是整数，无法编排监考！"},
        {"1.5", "《监考设置》中试室 02 的监考人数“1.5”不是整数，无法编排监考！"},
    };
    for (const auto &[seats, expected] : cases) {
        execMain("delete from 监考设置");
        // A valid room is stored ahead of the bad one, so at least one good row can have been read
        // when the error is met; the zero counts below depend on that order.
        rooms({1});
        execMain("insert into 监考设置 values (2, '02', ?, '')", {seats});
        LL ll(invigilation::seededRandom(1));
        EXPECT_EQ(ll.lastError(), expected);
        // Nothing of the rows read before the error is counted.
        EXPECT_EQ(ll.RoomCount(), 0);
        EXPECT_EQ(ll.TotalSlots, 0);
        EXPECT_EQ(ll.teacherCount(), 0);
    }
}

TEST_F(EngineTest, RowsThatCannotBeSeatedAreNamedInsteadOfArranged)
{
    exams({"语文", "数学", "英语"});
    rooms({1});
    struct Case {
        std::vector<TeacherRow> rows;
        // Fragments of the message, all of which have to appear, so a case can check the row, the
        // name and the value without fixing the rest of the wording.
        QStringList expected;
    } cases[] = {
        {{{"甲"}, {""}}, {"《教师名单》第 2 行没有姓名"}},
        {{{"甲"}, {"  "}}, {"第 2 行没有姓名"}},
        {{{"甲", "", "2,4"}}, {"第 1 行教师 甲", "“4”", "1 到 3"}},
        {{{"甲"}, {"乙", "", "一"}}, {"第 2 行教师 乙", "“一”"}},
        {{{"甲", "", "0"}}, {"“0”"}},
        {{{"甲", "", "1 3"}}, {"“1 3”"}},
        {{{"甲", "12"}}, {"第 1 行教师 甲 的不监考场次“12”", "1 到 3"}},
        {{{"甲", "1.5"}}, {"不监考场次“1.5”"}},
        {{{"甲"}, {"乙", "1/2"}}, {"第 2 行教师 乙", "不监考场次“1/2”"}},
        // One teacher however the blanks around the name were typed.
        {{{"丙"}, {"甲"}, {"丙 "}}, {"重名", "第 1 行与第 3 行都是 丙"}},
        {{{" 甲"}, {"甲\t"}}, {"第 1 行与第 2 行都是 甲"}},
        // A cell joins names with "/": such a name would be two teachers there.
        {{{"甲"}, {"王/五"}}, {"《教师名单》第 2 行的姓名“王/五”含有“/”"}},
    };
    for (const Case &c : cases) {
        execMain("delete from 教师名单");
        teachers(c.rows);
        LL ll(invigilation::seededRandom(1));
        EXPECT_FALSE(ll.ok());
        for (const QString &fragment : c.expected)
            EXPECT_TRUE(ll.lastError().contains(fragment)) << ll.lastError().toStdString();
        // A failed load must also stop the arrangement itself: the call returns false and leaves
        // no arrangement behind, not an empty one.
        EXPECT_FALSE(ll.FormatRnd());
        EXPECT_FALSE(ll.hasArrangement());
    }
    execMain("delete from 教师名单");
    // The counterpart to the refused lists above: blanks around a number and a trailing comma are
    // accepted, whereas in "1 3" the blank stands between two digits with no separator and the
    // entry is refused.
    teachers({{"甲", "", " 1, 3 ,"}, {"乙"}});
    LL ll(invigilation::seededRandom(1));
    EXPECT_TRUE(ll.ok()) << ll.lastError().toStdString();
}

// A name typed with blanks at either end is one teacher everywhere: seated, held to
// their exam lists, counted against their quota and paid under the name as seen.
TEST_F(EngineTest, BlanksAroundANameAreNoPartOfIt)
{
    examRows({{"语文", 30}, {"数学", 40}, {"英语", 30}});
    rooms({1, 2, 1});
    teachers({{"甲"}, {" 乙"}, {"丙 ", "", "1"}, {"\u3000丁\u3000", "2"}, {" 戊 "}});
    const QStringList names = {"甲", "乙", "丙", "丁", "戊"};
    for (quint32 seed = 1; seed <= 5; ++seed) {
        LL ll(invigilation::seededRandom(seed));
        ASSERT_TRUE(ll.FormatRnd()) << ll.lastError().toStdString();
        EXPECT_TRUE(ll.arrangement().problems.isEmpty()) << ll.arrangement().problems.join('|').toStdString();
        EXPECT_TRUE(ll.constraints().Exists("丙") && ll.constraints().Exists("丁"));
        // The cells of the three rooms are joined with the same "/" that separates names within a
        // cell, so one call yields everyone seated at the exam. 丙 must be at the first exam, in
        // whichever room; 丁 must not be at the second.
        EXPECT_TRUE(invigilation::cellNames(at(ll, "01", 0) + "/" + at(ll, "02", 0) + "/" + at(ll, "03", 0)).contains("丙"));
        EXPECT_FALSE(invigilation::cellNames(at(ll, "01", 1) + "/" + at(ll, "02", 1) + "/" + at(ll, "03", 1)).contains("丁"));
        int quotas = 0;
        // The quotas are looked up by the trimmed names. One kept under a name with blanks would
        // be read as 0 and the sum would miss 12, which is 3 exams × (1 + 2 + 1) seats.
        for (const QString &name : names)
            quotas += ll.startQuotas().value(name);
        EXPECT_EQ(quotas, 12);
        // Everybody seated is on the fee list, and the list pays every seat.
        qint64 paid = 0;
        // A row holds the running number, the name and the amount as text, so row[1] is the name
        // and row[2] the amount.
        for (const QStringList &row : invigilation::feeRows(&ll.arrangement())) {
            EXPECT_TRUE(names.contains(row[1])) << row[1].toStdString();
            EXPECT_FALSE(row[2].isEmpty()) << row[1].toStdString();
            paid += qint64(row[2].toDouble() * 100);
        }
        // Four seats an exam, paid 30, 40 and 30: 4 × 10000 = 40000 cents. A seat whose name did
        // not match a teacher would make the total fall short.
        EXPECT_EQ(paid, 4 * (3000 + 4000 + 3000));
    }
}

TEST_F(EngineTest, RandomArrangementSeatsDifferentTeachersAndVariesWithTheSeed)
{
    exams({"语文", "数学"});
    rooms({1, 1});
    // Two exams × two rooms are 4 slots for 4 teachers, so the quota is 1 each and the four cells
    // must hold four different names.
    plainTeachers(4);
    QSet<QString> arrangements;
    for (quint32 seed = 1; seed <= 8; ++seed) {
        LL ll(invigilation::seededRandom(seed));
        ASSERT_TRUE(ll.FormatRnd());
        QStringList cells;
        for (const ArrangementEntry &e : ll.results())
            cells << e.names;
        EXPECT_EQ(QSet<QString>(cells.begin(), cells.end()).size(), 4) << cells.join(',').toStdString();
        // A null string equals an empty one in Qt, so this finds any cell left without a name.
        EXPECT_FALSE(cells.contains(QString()));
        arrangements.insert(cells.join(','));
    }
    // Eight seeds need not give eight different results; it is enough that they do not all agree.
    EXPECT_GT(arrangements.size(), 1);
}

TEST_F(EngineTest, RoomsWithTwoSeatsGetTwoDifferentNamesPerExam)
{
    exams({"语文", "数学", "英语"});
    rooms({2});
    // Three exams × two seats make 6 slots, a quota of 2 each. Two of the three teachers sit at
    // each exam, so an engine that filled both seats from the same name would be caught at once.
    plainTeachers(3);
    for (quint32 seed = 1; seed <= 5; ++seed) {
        LL ll(invigilation::seededRandom(seed));
        ASSERT_TRUE(ll.FormatRnd());
        for (int e = 0; e < 3; ++e)
            EXPECT_EQ(invigilation::cellNames(at(ll, "01", e)).size(), 2) << at(ll, "01", e).toStdString();
        expectNoDoubleSeat(ll);
    }
}

TEST_F(EngineTest, ConstrainedTeachersTakeTheirOwnRoomFirst)
{
    // Designated exam 2, quota 3 of 4 exams: exams 2, then 1 and 3 of the first room.
    exams({"语文", "数学", "英语", "物理"});
    rooms({1, 1, 1});
    // 甲 stands second in the table on purpose: being the one teacher with a rule, 甲 is placed
    // before 乙 and so gets the first room. The quota is 12 slots / 4 teachers = 3.
    teachers({{"乙"}, {"甲", "", "2"}, {"丙"}, {"丁"}});
    for (quint32 seed = 1; seed <= 5; ++seed) {
        LL ll(invigilation::seededRandom(seed));
        ASSERT_TRUE(ll.FormatRnd());
        EXPECT_EQ(at(ll, "01", 0), "甲");
        EXPECT_EQ(at(ll, "01", 1), "甲");
        EXPECT_EQ(at(ll, "01", 2), "甲");
        // With three duties the quota of 甲 is used up, so the fourth exam of this room must go to
        // somebody else and not stay empty.
        EXPECT_NE(at(ll, "01", 3), "甲");
        EXPECT_FALSE(at(ll, "01", 3).isEmpty());
        expectNoDoubleSeat(ll);
    }
}

TEST_F(EngineTest, ExcludedExamsAreNeverGiven)
{
    // Excluded 1,3 with quota 2 of 4 exams: exams 2 and 4 of the first room.
    exams({"语文", "数学", "英语", "物理"});
    rooms({1, 1});
    teachers({{"甲", "1,3", ""}, {"乙", "4", ""}, {"丙"}, {"丁"}});
    for (quint32 seed = 1; seed <= 8; ++seed) {
        LL ll(invigilation::seededRandom(seed));
        ASSERT_TRUE(ll.FormatRnd());
        // 甲 may sit exams 2 and 4 alone, which is just the quota of 8 slots / 4 teachers = 2, so
        // these cells are the same for every seed.
        EXPECT_EQ(at(ll, "01", 1), "甲");
        EXPECT_EQ(at(ll, "01", 3), "甲");
        EXPECT_EQ(at(ll, "02", 0), "乙"); // 乙 sorts after 甲 and takes the second room
        // 乙 is barred from exam 4 only and takes the open exams in order, 1 and then 2, after
        // which the quota of 2 is spent and exam 3 of this room is left to others.
        EXPECT_EQ(at(ll, "02", 1), "乙");
        for (const QString room : {"01", "02"}) {
            EXPECT_NE(at(ll, room, 0), "甲");
            EXPECT_NE(at(ll, room, 2), "甲");
        }
    }
}

TEST_F(EngineTest, FeesSumTheAllowancesOfTheExamsGiven)
{
    examRows({{"语文", 30}, {"数学", 40}});
    rooms({1});
    // There are 2 slots for 2 teachers, a quota of 1, yet 甲 is designated for both exams.
    // Designations go beyond the quota, so 甲 gets 3000 + 4000 = 7000 cents and 乙 gets nothing.
    teachers({{"甲", "", "1,2"}, {"乙"}});
    LL ll(invigilation::seededRandom(3));
    ASSERT_TRUE(ll.FormatRnd());
    EXPECT_EQ(ll.arrangement().fees.value("甲"), 7000);
    // A teacher without duties has no entry in the fees, rather than an entry of 0.
    EXPECT_FALSE(ll.arrangement().fees.contains("乙"));
}

TEST_F(EngineTest, FeesAreSummedExactlyAndShownWithTwoDecimalsWhereNotWhole)
{
    // The third allowance is text and the others are numbers; both must come to 1250 cents. Cents
    // are whole numbers, so two halves add up to exactly 2500.
    examRows({{"语文", 12.5}, {"数学", 12.5}, {"英语", "12.5"}});
    rooms({1});
    // The lists leave one possible outcome whatever the seed: 甲 sits exams 1 and 2, 乙 can sit only
    // the third, and 丙 is barred from all three.
    teachers({{"甲", "", "1,2"}, {"乙", "1,2", ""}, {"丙", "1,2,3", ""}});
    LL ll(invigilation::seededRandom(3));
    ASSERT_TRUE(ll.FormatRnd());
    EXPECT_EQ(ll.arrangement().fees.value("甲"), 2500);
    EXPECT_EQ(ll.arrangement().fees.value("乙"), 1250);
    const std::vector<QStringList> rows = invigilation::feeRows(&ll.arrangement());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (QStringList{"1", "甲", "25"}));
    EXPECT_EQ(rows[1], (QStringList{"2", "乙", "12.50"}));
    // 丙 has no duty but keeps a row, with the amount left blank instead of 0.
    EXPECT_EQ(rows[2], (QStringList{"3", "丙", ""}));
    // Without an arrangement the list still names the teachers, with blank amounts.
    EXPECT_TRUE(invigilation::feeRows(nullptr)[0][2].isEmpty());

    // Whole amounts are shown without decimals and others with two digits. The 5 cents check that
    // the leading zero of the fraction is kept, as 0.05 and not 0.5.
    for (auto [cents, text] : std::vector<std::pair<qint64, QString>>{{2500, "25"}, {3750, "37.50"}, {5, "0.05"}})
        EXPECT_EQ(invigilation::feeText(cents), text);
}

// Every seat full, nobody twice at one exam, no exclusion broken, nothing reported.
void expectFullAndLawful(const LL &ll, const QString &what)
{
    // The exclusions are worked out again from the teacher rows, not taken from the engine's own
    // constraints, so a mistake there cannot hide itself. Exams are typed from 1 and stored from
    // 0: "1,2,4" becomes 0, 1 and 3. The split knows the plain comma only, so callers must type
    // their lists with it.
    QHash<QString, QSet<int>> excluded;
    for (const auto &t : ll.teachers())
        for (const QString &n : t.不监考场次.split(',', Qt::SkipEmptyParts))
            excluded[t.姓名].insert(n.toInt() - 1);
    // One set per exam, kept across the rooms: the loops run room by room, and a teacher seated in
    // two rooms at one exam is noticed when the second room is read.
    std::vector<QSet<QString>> seated(size_t(ll.examCount()));
    for (const auto &room : ll.rooms()) {
        for (int e = 0; e < ll.examCount(); ++e) {
            const QStringList names = invigilation::cellNames(ll.arrangement().names(room.试室, e));
            EXPECT_EQ(names.size(), room.监考人数) << what.toStdString() << " room " << room.试室.toStdString();
            for (const QString &name : names) {
                EXPECT_FALSE(seated[size_t(e)].contains(name)) << what.toStdString() << " twice: " << name.toStdString();
                EXPECT_FALSE(excluded.value(name).contains(e)) << what.toStdString() << " excluded: " << name.toStdString();
                seated[size_t(e)].insert(name);
            }
        }
    }
    EXPECT_TRUE(ll.arrangement().problems.isEmpty()) << what.toStdString() << ": "
                                                     << ll.arrangement().problems.join('|').toStdString();
}

TEST_F(EngineTest, EverySeatIsFilledWhateverTheExclusions)
{
    struct Case {
        const char *name;
        std::vector<TeacherRow> constrained; // before 教师3 … 教师8
    };
    // The quota is 24 / 8 = 3. With "1,2,4" excluded, 教师1 can sit one exam, so the other seven
    // must cover 23 seats although 7 × 3 is 21. These cases still have to end with every seat
    // filled and no problem reported.
    const std::vector<Case> cases = {
        {"one exclusion", {{"教师1", "2"}, {"教师2"}}},
        {"all exams but one", {{"教师1", "1,2,4"}, {"教师2"}}},
        {"an exclusion on every exam but one", {{"教师1", "1"}, {"教师2", "2,3"}}},
        {"with a designated exam", {{"教师1", "1,2,4"}, {"教师2", "", "2"}}},
    };
    for (const Case &c : cases) {
        testsupport::TempDataDir fresh;
        exams({"语文", "数学", "英语", "物理"});
        rooms({1, 2, 1, 2}); // 6 seats an exam, 24 in all for 8 teachers
        std::vector<TeacherRow> rows = c.constrained;
        for (int i = 3; i <= 8; ++i)
            rows.push_back(TeacherRow(QStringLiteral("教师%1").arg(i).toUtf8().constData()));
        teachers(rows);
        // One engine serves the hundred seeds and both later arrangements, so a run must not
        // inherit used-up quotas or seats from the one before.
        LL ll;
        for (quint32 seed = 1; seed <= 100; ++seed) {
            ll.setRandom(invigilation::seededRandom(seed));
            ASSERT_TRUE(ll.FormatRnd());
            expectFullAndLawful(ll, QStringLiteral("%1, seed %2").arg(c.name).arg(seed));
            // The first bad seed ends the test; otherwise one mistake could be reported again for
            // up to a hundred seeds.
            if (HasFailure())
                return;
        }
        ll.FormatEx1();
        expectFullAndLawful(ll, QStringLiteral("%1, same room").arg(c.name));
        // The linked arrangement starts from the layout the engine holds, here the one just made
        // by FormatEx1.
        ll.FormatEx();
        expectFullAndLawful(ll, QStringLiteral("%1, linked").arg(c.name));
    }
}

TEST_F(EngineTest, SeatsAndRulesThatCannotBeKeptAreNamed)
{
    exams({"语文", "数学"});
    rooms({1});
    // Nobody may take the first exam; 丙 and 丁 both must take the one seat of the second.
    teachers({{"甲", "1", ""}, {"丙", "1", "2"}, {"丁", "1", "2"}});
    // 丙 and 丁 are designated for the same single seat. 丙 stands earlier in the table and gets it,
    // which leaves 丁 to be named in the problems.
    LL ll(invigilation::seededRandom(1));
    ASSERT_TRUE(ll.FormatRnd());
    const QString problems = ll.arrangement().problems.join('\n');
    EXPECT_TRUE(problems.contains("试室 01 第1场（语文） 缺 1 人")) << problems.toStdString();
    // This check has to stand beside the comparison of positions that follows: indexOf gives -1
    // for a missing text, which would count as coming first.
    EXPECT_TRUE(problems.contains("丁 未能安排指定监考的第2场（数学）")) << problems.toStdString();
    // A rule broken comes before the seats left empty: the most serious first.
    EXPECT_LT(problems.indexOf("丁 未能安排"), problems.indexOf("以下监考位置没有可安排的教师")) << problems.toStdString();
    EXPECT_EQ(ll.arrangement().names("01", 1), "丙");
    EXPECT_TRUE(ll.arrangement().names("01", 0).isEmpty());
    EXPECT_FALSE(ll.arrangement().names("01", 1).isEmpty());
}

TEST_F(EngineTest, ASeatOnlyATeacherWithoutQuotaMayTakeIsFilledBeyondTheQuota)
{
    // 乙's designation uses up 乙's one exam, and 甲 may not take the first: only 乙
    // can sit it, so 乙 does, over the quota, and the message says so.
    exams({"语文", "数学"});
    rooms({1});
    // Two slots for two teachers make a quota of 1 each, so the second duty of 乙 is one too many
    // and is reported as quota 1, arranged 2.
    teachers({{"甲", "1", ""}, {"乙", "", "2"}});
    LL ll(invigilation::seededRandom(1));
    // The engine is captured by reference, so each call looks at the arrangement made last. The
    // three arrangements must agree on the seats and on the message about the quota, and none may
    // report a seat as lacking a teacher.
    auto expectBothSatBy乙 = [&](const char *what) {
        EXPECT_EQ(ll.arrangement().names("01", 0), "乙") << what;
        EXPECT_EQ(ll.arrangement().names("01", 1), "乙") << what;
        const QString problems = ll.arrangement().problems.join('\n');
        EXPECT_TRUE(problems.contains("乙（定额 1 场，安排 2 场）")) << what << problems.toStdString();
        EXPECT_FALSE(problems.contains("缺")) << what << problems.toStdString();
    };
    for (quint32 seed = 1; seed <= 10; ++seed) {
        ll.setRandom(invigilation::seededRandom(seed));
        ASSERT_TRUE(ll.FormatRnd());
        expectBothSatBy乙("random");
    }
    ASSERT_TRUE(ll.FormatEx1());
    expectBothSatBy乙("same room");
    ASSERT_TRUE(ll.FormatEx());
    expectBothSatBy乙("linked");

    // Of the teachers who may sit such a seat, the one with the fewest duties does.
    execMain("delete from 教师名单");
    // The first exam is closed to 甲 and 丁, so it falls to 乙 or 丙, who are both designated for the
    // second as well.
    teachers({{"甲", "1", ""}, {"乙", "", "2"}, {"丙", "", "2,3"}, {"丁", "1"}});
    execMain("delete from 考试科目");
    exams({"语文", "数学", "英语"});
    for (quint32 seed = 1; seed <= 10; ++seed) {
        ll.setRandom(invigilation::seededRandom(seed));
        ASSERT_TRUE(ll.FormatRnd());
        expectNoDoubleSeat(ll);
        // Either of the two may sit here, so the check is that the seat is filled and not by whom.
        EXPECT_FALSE(ll.arrangement().names("01", 0).isEmpty());
        EXPECT_FALSE(ll.arrangement().problems.join('\n').contains("缺"));
    }
}

TEST_F(EngineTest, ExamRowsThatContradictEachOtherAreNamed)
{
    struct Case {
        std::vector<std::tuple<int, const char *, const char *, int>> rows; // 编号, 科目序号, 考试科目, 监考补助
        // The complete list of problems, in order. An empty list means the rows are accepted
        // silently, as with 语文 given twice at the same allowance.
        QStringList expected;
    } cases[] = {
        {{{1, "02", "语文", 30}, {2, "01", "数学", 40}},
         {"《考试科目》的编号与科目序号次序不同，场次按科目序号计：第1场是编号 2（数学），第2场是编号 1（语文）"}},
        {{{1, "01", "语文", 30}, {2, "01", "数学", 40}}, {"《考试科目》中编号 1（语文）与编号 2（数学）的科目序号都是“01”，请改为不同的序号"}},
        {{{1, "01", "语文", 30}, {2, "02", "数学", 40}, {3, "03", "语文", 50}},
         {"《考试科目》中编号 1 与编号 3 同为 语文，监考补助不同（30 与 50），都按编号 1 的 30 计算"}},
        {{{1, "01", "语文", 30}, {2, "02", "语文", 30}}, {}},
    };
    // An allowance that is no number, or less than nothing, is named where it is paid
    // (as 0), not on a repeat.
    struct TypedFees {
        // The allowance is a variant here because the cases need text, an empty text, a null and a
        // negative number in that column.
        std::vector<std::tuple<int, const char *, const char *, QVariant>> rows;
        QStringList expected;
    };
    // The first row of a subject sets its pay. In the first case "三十" stands on a repeat and is
    // passed over; in the second it stands on the paying row, becomes 0, and then also differs
    // from the 30 of the repeat, which makes two messages.
    const TypedFees textFees[] = {
        {{{1, "01", "语文", 30}, {2, "02", "语文", "三十"}}, {}},
        {{{1, "01", "语文", "三十"}, {2, "02", "语文", 30}},
         {"《考试科目》中 语文 的监考补助“三十”不是数字，按 0 计算",
          "《考试科目》中编号 1 与编号 2 同为 语文，监考补助不同（0 与 30），都按编号 1 的 0 计算"}},
        {{{1, "01", "语文", ""}, {2, "02", "数学", 40}}, {"《考试科目》中 语文 的监考补助没有填写，按 0 计算"}},
        {{{1, "01", "语文", 30}, {2, "02", "数学", QVariant()}}, {"《考试科目》中 数学 的监考补助没有填写，按 0 计算"}},
        {{{1, "01", "语文", 30}, {2, "02", "数学", "-5"}}, {"《考试科目》中 数学 的监考补助“-5”是负数，按 0 计算"}},
        {{{1, "01", "语文", -12.5}, {2, "02", "数学", 40}}, {"《考试科目》中 语文 的监考补助“-12.5”是负数，按 0 计算"}},
    };
    rooms({1});
    plainTeachers(3);
    for (const Case &c : cases) {
        execMain("delete from 考试科目");
        for (const auto &[number, order, subject, fee] : c.rows)
            execMain("insert into 考试科目 values (?, ?, ?, ?, 'd', 'w', 's', 'e')", {number, order, subject, fee});
        LL ll(invigilation::seededRandom(1));
        // Unlike a bad teacher or room row, contradictory exam rows do not stop the arrangement:
        // it succeeds and the contradictions are listed as problems.
        ASSERT_TRUE(ll.FormatRnd()) << ll.lastError().toStdString();
        // The lists are compared whole, so a message too many fails just as a missing one does.
        EXPECT_EQ(ll.arrangement().problems, c.expected);
    }
    for (const TypedFees &c : textFees) {
        execMain("delete from 考试科目");
        for (const auto &[number, order, subject, fee] : c.rows)
            execMain("insert into 考试科目 values (?, ?, ?, ?, 'd', 'w', 's', 'e')", {number, order, subject, fee});
        LL ll(invigilation::seededRandom(1));
        ASSERT_TRUE(ll.FormatRnd()) << ll.lastError().toStdString();
        EXPECT_EQ(ll.arrangement().problems, c.expected);
        // Nobody is paid less than nothing.
        for (const Cents fee : ll.arrangement().fees)
            EXPECT_GE(fee, 0);
    }
}

TEST_F(EngineTest, AnExamBothExcludedAndDesignatedIsRefusedAtLoad)
{
    exams({"语文", "数学"});
    rooms({1});
    // The designated list uses the enumeration mark and reads as exams 1 and 2; exam 2 is also
    // excluded, and that is the one the message must name.
    teachers({{"甲"}, {"乙", "2", "1、2"}});
    LL ll(invigilation::seededRandom(1));
    EXPECT_FALSE(ll.ok());
    EXPECT_EQ(ll.lastError(), "《教师名单》第 2 行教师 乙 的不监考场次和指定监考场次都有第 2 场，请改正后再编排监考！");
    // Every arrangement refuses with the same words, rather than arranging from nothing.
    EXPECT_FALSE(ll.FormatEx1());
    EXPECT_FALSE(ll.FormatEx());
    EXPECT_TRUE(ll.lastError().contains("第 2 行教师 乙"));
    EXPECT_FALSE(ll.hasArrangement());
    // Mended, the next arrangement loads the tables again.
    execMain("update 教师名单 set 不监考场次 = null");
    // This is the engine that refused before, not a new one, so its failed load must not be final.
    EXPECT_TRUE(ll.FormatEx1()) << ll.lastError().toStdString();
    // 甲 comes first in the table, but 乙 is designated for both exams and therefore goes first.
    EXPECT_EQ(ll.arrangement().names("01", 0), "乙");
}

TEST_F(EngineTest, SameRoomDealsEachRoomsExamsInWorkingOrder)
{
    // Three exams and teachers 甲 乙 丙 in table order: every seat of a room filled,
    // seat by seat; running it again gives the same arrangement.
    struct Case {
        std::vector<int> seats;
        QString cells; // room-major
    };
    // With seats {1, 1} there are 6 slots and a quota of 2: 甲 takes exams 1 and 2 of room 01, 乙
    // its exam 3 and then exam 1 of room 02, and 丙 the rest. With {1, 2} the quota is 3, so 甲
    // fills room 01, 乙 the first seat of room 02 and 丙 its second.
    for (const Case &c : {Case{{1, 1}, "甲,甲,乙,乙,丙,丙"}, Case{{1, 2}, "甲,甲,甲,乙/丙,乙/丙,乙/丙"}}) {
        testsupport::TempDataDir fresh;
        exams({"语文", "数学", "英语"});
        rooms(c.seats);
        teachers({{"甲"}, {"乙"}, {"丙"}});
        LL ll(invigilation::seededRandom(1));
        // The second run starts with an arrangement already in place and must still deal from full
        // quotas and empty seats.
        for (int run = 0; run < 2; ++run) {
            ll.FormatEx1();
            QStringList cells;
            for (const ArrangementEntry &e : ll.results())
                cells << e.names;
            EXPECT_EQ(cells.join(','), c.cells);
        }
    }
}

TEST_F(EngineTest, LinkedExamsCollectDutiesInOneRoomWithoutSeatingAnyoneTwice)
{
    exams({"语文", "数学", "英语"});
    rooms({1, 1});
    teachers({{"甲"}, {"乙"}, {"丙"}, {"丁"}});
    LL ll(invigilation::seededRandom(1));
    // 甲 in room 01 at exam 1 and room 02 at exam 3; moving 甲 in exchange for the
    // first other duty of room 01 (乙 at exam 2) would seat 乙 twice at exam 3.
    ll.setResults({{"01", 0, "甲"}, {"01", 1, "乙"}, {"01", 2, "乙"},
                   {"02", 0, "丙"}, {"02", 1, "丁"}, {"02", 2, "甲"}});
    ll.FormatEx();
    // One sweep: 甲 and 乙 swap back and forth once, then 甲 gathers in room 02.
    EXPECT_EQ(at(ll, "01", 1), "乙");
    EXPECT_EQ(at(ll, "01", 2), "乙");
    EXPECT_EQ(at(ll, "02", 0), "甲");
    EXPECT_EQ(at(ll, "02", 2), "甲");
    expectNoDoubleSeat(ll);

    // Here the exchange stays within the second exam: 甲 comes from room 02 and 乙 goes there in
    // return. Nobody can be doubled by that, so it is made and 甲 has both duties in room 01.
    ll.setResults({{"01", 0, "甲"}, {"01", 1, "乙"}, {"02", 0, "丙"}, {"02", 1, "甲"}});
    ll.FormatEx();
    EXPECT_EQ(at(ll, "01", 0), "甲");
    EXPECT_EQ(at(ll, "01", 1), "甲");
    EXPECT_EQ(at(ll, "02", 1), "乙");
}

TEST_F(EngineTest, LinkedExamsSkipExchangesThatBreakAnExclusion)
{
    exams({"语文", "数学", "英语"});
    rooms({1, 1});
    teachers({{"甲", "3", ""}, {"乙"}, {"丙"}, {"丁"}, {"戊"}});
    LL ll(invigilation::seededRandom(1));
    // 甲 gathers in room 01, but not by taking 乙's third exam, which 甲 may not invigilate.
    ll.setResults({{"01", 0, "甲"}, {"01", 2, "乙"}, {"02", 0, "丙"}, {"02", 1, "甲"}, {"01", 1, "丁"}, {"02", 2, "戊"}});
    // 甲 has exam 1 in room 01 and exam 2 in room 02. Taking exam 3 from 乙 would break the
    // exclusion, so the exchange is made with 丁 within exam 2, and 丁 ends up in room 02.
    ll.FormatEx();
    EXPECT_EQ(at(ll, "01", 1), "甲");
    EXPECT_EQ(at(ll, "01", 2), "乙");
    EXPECT_EQ(at(ll, "02", 1), "丁");
    expectNoDoubleSeat(ll);
}

TEST_F(EngineTest, ExamListsAreSeparatedByAnyCommaSemicolonOrEnumerationMark)
{
    // 甲 may take only the second exam; 乙 must take the third.
    for (const QString &separator : {",", "，", ";", "；", "、", " ， "}) {
        testsupport::TempDataDir fresh;
        exams({"语文", "数学", "英语"});
        rooms({1, 1});
        // The separator stands between two numbers in one list and after the last number in the
        // other, so a trailing one must not count as an empty or invalid entry.
        teachers({{"甲", ("1" + separator + "3").toUtf8().constData()}, {"乙", "", ("3" + separator).toUtf8().constData()},
                  {"丙"}, {"丁"}});
        LL ll(invigilation::seededRandom(1));
        ASSERT_TRUE(ll.ok()) << ll.lastError().toStdString();
        for (quint32 seed = 1; seed <= 10; ++seed) {
            ll.setRandom(invigilation::seededRandom(seed));
            ASSERT_TRUE(ll.FormatRnd());
            for (const QString room : {"01", "02"}) {
                EXPECT_FALSE(invigilation::cellNames(at(ll, room, 0)).contains("甲")) << separator.toStdString();
                EXPECT_FALSE(invigilation::cellNames(at(ll, room, 2)).contains("甲")) << separator.toStdString();
            }
            // The designation fixes the exam and not the room, so either room will do.
            EXPECT_TRUE(at(ll, "01", 2) == "乙" || at(ll, "02", 2) == "乙") << separator.toStdString();
        }
    }
}

TEST_F(EngineTest, RoomNumbersAreOneRoomHoweverTyped)
{
    exams({"语文", "数学"});
    teachers({{"甲"}, {"乙"}, {"丙"}, {"丁"}});
    // Room 1 typed as a number, room 2 as "02": both filled and found by either label.
    execMain("insert into 监考设置 values (1, 1, 1, '')");
    execMain("insert into 监考设置 values (2, '02', 1, '')");
    LL ll(invigilation::seededRandom(1));
    ASSERT_TRUE(ll.FormatRnd()) << ll.lastError().toStdString();
    // The lookups mix typed forms with stored ones: "1" and "01" both reach the room stored as a
    // number, and "2" and " 02" the one stored as text.
    for (const QString room : {"1", "01", "2", " 02"}) {
        EXPECT_EQ(invigilation::cellNames(at(ll, room, 0)).size(), 1) << room.toStdString();
        EXPECT_EQ(invigilation::cellNames(at(ll, room, 1)).size(), 1) << room.toStdString();
    }
    EXPECT_TRUE(ll.arrangement().problems.isEmpty()) << ll.arrangement().problems.join('|').toStdString();

    // The reverse of the lookups above: two rows whose labels mean the same room, such as 2 and
    // "2.0", are refused as a repeat, and so is a label that gives no room number.
    struct Case {
        QVariant first, second;
        QStringList expected;
    } cases[] = {
        {"1", "01", {"《监考设置》第 2 行的试室“01”与第 1 行是同一试室 01"}},
        {2, "2.0", {"第 2 行", "同一试室 02"}},
        {"一", "02", {"《监考设置》第 1 行的试室“一”不是试室号"}},
        {"", "02", {"第 1 行的试室“”"}},
    };
    for (const Case &c : cases) {
        execMain("delete from 监考设置");
        execMain("insert into 监考设置 values (1, ?, 1, '')", {c.first});
        execMain("insert into 监考设置 values (2, ?, 1, '')", {c.second});
        LL refused(invigilation::seededRandom(1));
        EXPECT_FALSE(refused.ok());
        for (const QString &fragment : c.expected)
            EXPECT_TRUE(refused.lastError().contains(fragment)) << refused.lastError().toStdString();
    }
}

TEST_F(EngineTest, LinkedExamsNeverMoveMoreNamesIntoARoomThanItHasSeats)
{
    exams({"语文", "数学"});
    rooms({2, 1});
    teachers({{"甲"}, {"乙"}, {"丙"}, {"丁"}});
    LL ll(invigilation::seededRandom(1));
    // Gathering 丙 in room 01 would exchange 甲/乙 into the one seat of room 02.
    ll.setResults({{"01", 0, "丙"}, {"01", 1, "甲/乙"}, {"02", 0, "丁"}, {"02", 1, "丙"}});
    // The exchange is between whole cells, so bringing 丙 into room 01 at the second exam would
    // send both 甲 and 乙 to room 02, which has one seat. It must be left undone, and both cells
    // keep their names.
    ll.FormatEx();
    EXPECT_EQ(at(ll, "01", 1), "甲/乙");
    EXPECT_EQ(at(ll, "02", 1), "丙");
    expectNoDoubleSeat(ll);
}

TEST_F(EngineTest, LinkedExamsStartFromAHandEditedLayoutWithinTheSeats)
{
    exams({"语文", "数学"});
    rooms({1, 2});
    teachers({{"教师1"}, {"教师2"}, {"教师3"}, {"教师4"}, {"教师5"}, {"教师6"}, {"教师7", "1"}});
    LL ll(invigilation::seededRandom(1));
    // A forced drag left room 01 (one seat) with two names and room 02 one short at the
    // first exam, while 教师1, 4 and 6 are free there.
    ll.setResults({{"01", 0, "教师3/教师5"}, {"02", 0, "教师2"}, {"01", 1, "教师1"}, {"02", 1, "教师4/教师6"}});
    // Before the exchanges the surplus is evened out within the exam: room 01 holds 2 names for 1
    // seat and room 02 holds 1 for 2, so one name moves over and both rooms fit.
    ASSERT_TRUE(ll.FormatEx());
    expectNoDoubleSeat(ll);
    EXPECT_EQ(invigilation::cellNames(at(ll, "01", 0)).size(), 1);
    QStringList seatedAtFirst;
    for (const QString room : {"01", "02"})
        seatedAtFirst += invigilation::cellNames(at(ll, room, 0));
    // Which of 教师3 and 教师5 moves is left open, so the names are sorted before they are compared.
    // The three already there must remain, with no free teacher brought in for them.
    seatedAtFirst.sort();
    EXPECT_EQ(seatedAtFirst, QStringList({"教师2", "教师3", "教师5"}));
    EXPECT_TRUE(ll.arrangement().problems.isEmpty()) << ll.arrangement().problems.join('|').toStdString();

    // Two names in the one seat of room 01 at the first exam, which has no seat free,
    // and neither may take the second: the room is named; the free seat of the second
    // exam goes to the teacher with the fewest duties who may take it.
    execMain("delete from 教师名单");
    execMain("delete from 监考设置");
    rooms({1, 1});
    teachers({{"甲", "2"}, {"乙", "2"}, {"丙"}, {"丁"}, {"戊"}});
    LL crowded(invigilation::seededRandom(1));
    // At the first exam three names stand against two seats, so moving someone to the other room
    // cannot help. At the second, room 02 is given as an empty cell to be filled.
    crowded.setResults({{"01", 0, "甲/乙"}, {"02", 0, "丙"}, {"01", 1, "丁"}, {"02", 1, ""}});
    ASSERT_TRUE(crowded.FormatEx());
    EXPECT_EQ(at(crowded, "01", 0), "甲/乙");
    // 丁 already sits at this exam and 丙 has a duty at the first, while 戊 has none; 甲 and 乙 are
    // barred from it.
    EXPECT_EQ(at(crowded, "02", 1), "戊");
    EXPECT_EQ(crowded.arrangement().problems,
              QStringList({"以下试室的监考教师多于监考位置：", "试室 01 第1场（语文） 只有 1 个监考位置，安排了 2 人：甲/乙"}));
}

TEST_F(EngineTest, FeesFollowTheSwapsOfTheTable)
{
    examRows({{"语文", 30}, {"数学", 40}, {"英语", 12.5}});
    rooms({1, 2});
    plainTeachers(7);
    LL ll(invigilation::seededRandom(1));
    ll.setResults({{"01", 0, "教师7"}, {"01", 1, "教师2"}, {"01", 2, "教师1"},
                   {"02", 0, "教师3/教师4"}, {"02", 1, "教师5/教师6"}, {"02", 2, "教师3/教师7"}});
    // 教师7 sits the first exam (30) and the third (12.5), together 4250 cents, although the layout
    // was set by hand and not arranged.
    EXPECT_EQ(ll.arrangement().fees.value("教师7"), 3000 + 1250);
    // Across exams: 教师7 already sits at the third exam.
    EXPECT_EQ(ll.swapCells("01", 0, "01", 2), "教师7");
    // The same layout except that 教师5 replaces 教师7 at the third exam in room 02, which removes the
    // clash and lets the same swap go through.
    ll.setResults({{"01", 0, "教师7"}, {"01", 1, "教师2"}, {"01", 2, "教师1"},
                   {"02", 0, "教师3/教师4"}, {"02", 1, "教师5/教师6"}, {"02", 2, "教师3/教师5"}});
    // The result is the name of a teacher who would sit twice at one exam, or nothing when the
    // swap has been made. "1" and "01" are the same room here too.
    EXPECT_EQ(ll.swapCells("1", 0, "01", 2), std::nullopt);
    EXPECT_EQ(at(ll, "01", 0), "教师1");
    EXPECT_EQ(at(ll, "01", 2), "教师7");
    // The two teachers traded exams: 教师1 went from 12.5 to 30 and 教师7 from 30 to 12.5.
    EXPECT_EQ(ll.arrangement().fees.value("教师1"), 3000);
    EXPECT_EQ(ll.arrangement().fees.value("教师7"), 1250);
}

TEST_F(EngineTest, ADragNamesEveryRuleItWouldBreak)
{
    examRows({{"语文", 30}, {"数学", 40}});
    rooms({1, 2});
    teachers({{"甲", "2"}, {"乙", "", "1"}, {"丙"}, {"丁"}, {"戊"}, {"己"}});
    LL ll(invigilation::seededRandom(1));
    // Each teacher sits once, so no swap of two cells can seat anyone twice and the cases below
    // concern the other rules alone.
    ll.setResults({{"01", 0, "甲"}, {"01", 1, "丙"}, {"02", 0, "乙/丁"}, {"02", 1, "戊/己"}});
    struct Case {
        const char *roomA;
        int examA;
        const char *roomB;
        int examB;
        QStringList broken;
    } cases[] = {
        {"01", 0, "01", 1, {"甲 不监考第2场（数学）"}},
        {"02", 0, "01", 1, {"试室 01 只有 1 个监考位置，调入的 乙/丁 共 2 人", "乙 指定监考第1场（语文），不能调出"}},
        {"01", 0, "02", 0, {"试室 01 只有 1 个监考位置，调入的 乙/丁 共 2 人"}},
        {"01", 1, "02", 1, {"试室 01 只有 1 个监考位置，调入的 戊/己 共 2 人"}},
        {"02", 0, "02", 1, {"乙 指定监考第1场（语文），不能调出"}},
        {"01", 1, "01", 0, {"甲 不监考第2场（数学）"}},
    };
    for (const Case &c : cases) {
        // All the cases are judged against the one layout set above, so the check must report on
        // the swap without carrying it out.
        const invigilation::SwapCheck check = ll.checkSwap(c.roomA, c.examA, c.roomB, c.examB);
        EXPECT_EQ(check.seatedTwice, std::nullopt);
        // The order counts as well: too few seats comes before a lost designation. Swapping 02 and
        // 01 within the first exam breaks the seats alone, because 乙 stays at exam 1; moving to
        // the second exam breaks both rules.
        EXPECT_EQ(check.rulesBroken, c.broken) << c.roomA << c.examA << c.roomB << c.examB;
    }
}

TEST_F(EngineTest, GetExLooksUpTheRoomByItsTwoDigitLabel)
{
    exams({"语文"});
    rooms({1});
    teachers({{"甲"}});
    LL ll(invigilation::seededRandom(1));
    // Both entries mean room 07 at the first exam, and the lookup must answer with the earlier
    // one, 甲. The table holds just room 01, so a label need not be listed there to be found in the
    // layout.
    ll.setResults({{"07", 0, "甲"}, {"7", 0, "乙"}});
    QString room = "7";
    EXPECT_EQ(ll.GetEx(room, 1), "甲");
    // The label handed in is rewritten in place to two digits, so a caller that needs the typed
    // form has to keep a copy.
    EXPECT_EQ(room, "07");
    room = "07";
    // An exam without an entry gives an empty text and no error, even past the last exam, as here
    // with a single one.
    EXPECT_EQ(ll.GetEx(room, 2), "");
}

} // namespace

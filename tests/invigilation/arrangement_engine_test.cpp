// Loading, quotas and the three arrangements of the engine, on small examination
// periods where the right answer is known.

#include "main_db_fixture.h"

#include "invigilation/arrangement_engine.h"
#include "invigilation/invigilation_maps.h"

#include <QSet>
#include <map>

using namespace invigilationtest;
using invigilation::ArrangementEntry;
using invigilation::LL;

namespace {

class EngineTest : public MainDbTest {
protected:
    // The names of a room label at a 0-based exam index.
    static QString at(const LL &ll, const QString &room, int exam)
    {
        QString r = room;
        return ll.GetEx(r, exam + 1);
    }

    // No exam seats one teacher twice, and no cell holds more names than seats.
    static void expectNoDoubleSeat(const LL &ll)
    {
        for (int e = 0; e < ll.examCount(); ++e) {
            QStringList seated;
            for (const auto &room : ll.rooms()) {
                const QStringList names = invigilation::cellNames(at(ll, room.试室, e));
                EXPECT_LE(names.size(), std::max(room.监考人数, 1));
                seated += names;
            }
            EXPECT_EQ(QSet<QString>(seated.begin(), seated.end()).size(), seated.size())
                << "exam " << e << ": " << seated.join(',').toStdString();
        }
    }
};

TEST_F(EngineTest, LoadsTablesAndCountsInvigilations)
{
    execMain("insert into 考试科目 values (1, '02', '数学', 40, 'd', 'w', 's', 'e')");
    execMain("insert into 考试科目 values (2, '01', '语文', 30, 'd', 'w', 's', 'e')");
    execMain("insert into 考试科目 values (3, '04', '物理', 20, 'd', 'w', 's', 'e')");
    execMain("insert into 考试科目 values (4, '03', '化学', 20, 'd', 'w', 's', 'e')");
    rooms({1, 2, 2});
    teachers({{"甲", "", "", ""}, {"乙"}});
    LL ll(invigilation::seededRandom(1));
    ASSERT_TRUE(ll.ok()) << ll.lastError().toStdString();
    EXPECT_EQ(ll.TotalSlots, 20);
    EXPECT_EQ(ll.RoomCount(), 3);
    ASSERT_EQ(ll.examCount(), 4);
    EXPECT_EQ(ll.exams()[0].考试科目, "语文"); // 科目序号 order
    EXPECT_EQ(ll.exams()[3].考试科目, "物理");
    EXPECT_EQ(ll.teachers()[0].任教科目, "");
    EXPECT_EQ(ll.baseQuota(), 10);
}

TEST_F(EngineTest, QuotasAddUpToTheInvigilationsAndDifferByOneAtMost)
{
    struct Case {
        int teachers, exams, rooms;
        std::map<int, int> quotaCounts; // quota → number of teachers
    };
    const std::vector<Case> cases = {
        {30, 4, 25, {{4, 10}, {3, 20}}},
        {10, 3, 23, {{7, 9}, {6, 1}}},
        {10, 3, 20, {{6, 10}}},
        {8, 5, 1, {{1, 5}, {0, 3}}},
    };
    for (const Case &c : cases) {
        testsupport::TempDataDir fresh;
        QStringList subjects;
        for (int e = 0; e < c.exams; ++e)
            subjects << QStringLiteral("科目%1").arg(e);
        exams(subjects);
        rooms(std::vector<int>(size_t(c.rooms), 1));
        plainTeachers(c.teachers);
        for (quint32 seed : {1u, 2u}) {
            LL ll(invigilation::seededRandom(seed));
            ASSERT_TRUE(ll.ok());
            std::map<int, int> counts;
            for (const auto &t : ll.teachers()) {
                ++counts[t.Quota];
                EXPECT_EQ(连监考::TeacherQuota().Item(t.姓名), t.Quota);
            }
            EXPECT_EQ(counts, c.quotaCounts) << c.teachers << " teachers, " << ll.TotalSlots << " slots";
        }
    }
}

TEST_F(EngineTest, ConstraintsAndAllowancesAreLoadedIntoTheSharedMaps)
{
    examRows({{"数学", 50}, {"语文", 30}, {"语文", 40}});
    execMain("update 考试科目 set 编号 = 9 where 监考补助 = 30"); // the 40 row now comes first by 编号
    rooms({1});
    teachers({{"甲"}, {"乙", "", "3"}, {"丙", "1,2", ""}});
    LL ll(invigilation::seededRandom(1));
    ASSERT_TRUE(ll.ok());
    const auto &constraints = 连监考::TeacherConstraints();
    EXPECT_FALSE(constraints.Exists("甲"));
    EXPECT_EQ(constraints.Item("乙"), "_3");
    EXPECT_EQ(constraints.Item("丙"), "1,2_");
    EXPECT_EQ(连监考::SubjectFees().Item("语文").toInt(), 40);
    EXPECT_EQ(连监考::SubjectFees().Item("数学").toInt(), 50);
}

TEST_F(EngineTest, TablesThatCannotBeArrangedAreReported)
{
    exams({"语文"});
    rooms({1});
    {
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

TEST_F(EngineTest, RowsThatCannotBeSeatedAreNamedInsteadOfArranged)
{
    exams({"语文", "数学", "英语"});
    rooms({1});
    struct Case {
        std::vector<TeacherRow> rows;
        QStringList expected;
    } cases[] = {
        {{{"甲"}, {""}}, {"《教师名单》第 2 行没有姓名"}},
        {{{"甲"}, {"  "}}, {"第 2 行没有姓名"}},
        {{{"甲", "", "2,4"}}, {"第 1 行教师 甲", "“4”", "1 到 3"}},
        {{{"甲"}, {"乙", "", "一"}}, {"第 2 行教师 乙", "“一”"}},
        {{{"甲", "", "0"}}, {"“0”"}},
        {{{"甲", "", "1，3"}}, {"“1，3”"}},
    };
    for (const Case &c : cases) {
        execMain("delete from 教师名单");
        teachers(c.rows);
        LL ll(invigilation::seededRandom(1));
        EXPECT_FALSE(ll.ok());
        for (const QString &fragment : c.expected)
            EXPECT_TRUE(ll.lastError().contains(fragment)) << ll.lastError().toStdString();
        EXPECT_FALSE(ll.FormatRnd());
        EXPECT_FALSE(ll.hasArrangement());
    }
    execMain("delete from 教师名单");
    teachers({{"甲", "", " 1, 3 ,"}, {"乙"}});
    LL ll(invigilation::seededRandom(1));
    EXPECT_TRUE(ll.ok()) << ll.lastError().toStdString();
}

TEST_F(EngineTest, RandomArrangementSeatsDifferentTeachersAndVariesWithTheSeed)
{
    exams({"语文", "数学"});
    rooms({1, 1});
    plainTeachers(4);
    QSet<QString> arrangements;
    for (quint32 seed = 1; seed <= 8; ++seed) {
        LL ll(invigilation::seededRandom(seed));
        ASSERT_TRUE(ll.FormatRnd());
        QStringList cells;
        for (const ArrangementEntry &e : ll.results())
            cells << e.names;
        EXPECT_EQ(QSet<QString>(cells.begin(), cells.end()).size(), 4) << cells.join(',').toStdString();
        EXPECT_FALSE(cells.contains(QString()));
        arrangements.insert(cells.join(','));
    }
    EXPECT_GT(arrangements.size(), 1);
}

TEST_F(EngineTest, RoomsWithTwoSeatsGetTwoDifferentNamesPerExam)
{
    exams({"语文", "数学", "英语"});
    rooms({2});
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
    teachers({{"乙"}, {"甲", "", "2"}, {"丙"}, {"丁"}});
    for (quint32 seed = 1; seed <= 5; ++seed) {
        LL ll(invigilation::seededRandom(seed));
        ASSERT_TRUE(ll.FormatRnd());
        EXPECT_EQ(at(ll, "01", 0), "甲");
        EXPECT_EQ(at(ll, "01", 1), "甲");
        EXPECT_EQ(at(ll, "01", 2), "甲");
        EXPECT_NE(at(ll, "01", 3), "甲");
        EXPECT_FALSE(at(ll, "01", 3).isEmpty());
        expectNoDoubleSeat(ll);
    }
}

TEST_F(EngineTest, ExcludedExamsAreNeverGiven)
{
    // Excluded 1,3 with quota 2 of 4 exams: exams 2 and 4 of the first room. An
    // excluded 12 names exam 12 only.
    exams({"语文", "数学", "英语", "物理"});
    rooms({1, 1});
    teachers({{"甲", "1,3", ""}, {"乙", "12", ""}, {"丙"}, {"丁"}});
    for (quint32 seed = 1; seed <= 8; ++seed) {
        LL ll(invigilation::seededRandom(seed));
        ASSERT_TRUE(ll.FormatRnd());
        EXPECT_EQ(at(ll, "01", 1), "甲");
        EXPECT_EQ(at(ll, "01", 3), "甲");
        EXPECT_EQ(at(ll, "02", 0), "乙"); // 乙 sorts after 甲 and takes the second room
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
    teachers({{"甲", "", "1,2"}, {"乙"}});
    LL ll(invigilation::seededRandom(3));
    ASSERT_TRUE(ll.FormatRnd());
    EXPECT_EQ(连监考::TeacherFees().Item("甲").toInt(), 70);
    EXPECT_FALSE(连监考::TeacherFees().Exists("乙"));
}

TEST_F(EngineTest, SameRoomDealsEachRoomsExamsInWorkingOrder)
{
    // Three exams and teachers 甲 乙 丙 in table order: one name per cell, whatever
    // the seats; running it again gives the same arrangement.
    struct Case {
        std::vector<int> seats;
        QString cells; // room-major
    };
    for (const Case &c : {Case{{1, 1}, "甲,甲,乙,乙,丙,丙"}, Case{{1, 2}, "甲,甲,甲,乙,乙,乙"}}) {
        testsupport::TempDataDir fresh;
        exams({"语文", "数学", "英语"});
        rooms(c.seats);
        teachers({{"甲"}, {"乙"}, {"丙"}});
        LL ll(invigilation::seededRandom(1));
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

    ll.setResults({{"01", 0, "甲"}, {"01", 1, "乙"}, {"02", 0, "丙"}, {"02", 1, "甲"}});
    ll.FormatEx();
    EXPECT_EQ(at(ll, "01", 0), "甲");
    EXPECT_EQ(at(ll, "01", 1), "甲");
    EXPECT_EQ(at(ll, "02", 1), "乙");
}

TEST_F(EngineTest, GetExLooksUpTheRoomByItsTwoDigitLabel)
{
    exams({"语文"});
    rooms({1});
    teachers({{"甲"}});
    LL ll(invigilation::seededRandom(1));
    ll.setResults({{"07", 0, "甲"}, {"7", 0, "乙"}});
    QString room = "7";
    EXPECT_EQ(ll.GetEx(room, 1), "甲");
    EXPECT_EQ(room, "07");
    room = "07";
    EXPECT_EQ(ll.GetEx(room, 2), "");
}

} // namespace

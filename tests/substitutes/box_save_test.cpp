// A save stores the leave the boxes name when it is pressed: the teacher box, the dates
// and the type; the teacher is one of the school; a typed 代课人 of blanks is no cover.

#include "window_fixture.h"

#include "support/table_rows.h"

#include <functional>

using namespace substitutes;

namespace {

// 1班: 张三 语文 Mon 1, 李四 数学 Mon 2, 钱七 英语 Tue 1. 2班: 赵六 语文 Mon 2.
// 3班: 孙八 英语 Mon 1, nobody else, so his lesson has no candidate to pick. 冯九
// teaches 2班 英语 but has no lesson in 课表.
class BoxSave : public SubstitutesFixture, public WindowDriver {
protected:
    void SetUp() override
    {
        for (const char *s : {"语文", "数学", "英语"})
            school.subject("高一", s, 4, 0, "主");
        lesson("1班", 1, 1, "语文", "张三");
        lesson("1班", 1, 2, "数学", "李四");
        lesson("1班", 2, 1, "英语", "钱七");
        lesson("2班", 1, 2, "语文", "赵六");
        lesson("3班", 1, 1, "英语", "孙八");
        school.teach("高一", "2班", "英语", "冯九"); // a teacher of the school without lessons
        start();
        open();
    }

    // 教师, 节数, 请假起始日期, 请假结束日期 of every record.
    static std::vector<QStringList> leaves()
    {
        std::vector<QStringList> out;
        for (const QStringList &r : testsupport::tableRows("调代课表"))
            out.push_back({r[6], r[5], r[16].left(10), r[17].left(10)});
        return out;
    }
    QString iso(int days) const { return monday.addDays(days).toString(Qt::ISODate); }
};

} // namespace

// The box emptied after a saved leave, other dates, 自动代课 and 保存代课: nothing is
// stored for the teacher picked before, who can then be recorded for those dates.
TEST_F(BoxSave, AnEmptiedTeacherBoxSavesNothingForTheTeacherPickedBefore)
{
    click(w->Option3);
    typeLeave(monday, monday);
    typeTeacher("张", true);
    ASSERT_EQ(w->Combo1->currentText(), "张三");
    ASSERT_EQ(w->MSFlexGrid2->Rows(), 2);
    click(w->Command1);
    click(w->Command2);
    ASSERT_EQ(recordCount(), 1);

    typeTeacher("", false);
    typeLeave(monday.addDays(7), monday.addDays(7));
    click(w->Command1);
    dialogs.clear();
    click(w->Command2);
    EXPECT_EQ(recordCount(), 1);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains("选择教师") && dialogs.messages()[0].contains("空"))
        << dialogs.messages()[0].toStdString();

    chooseTeacher("张三");
    ASSERT_EQ(w->MSFlexGrid2->Rows(), 2);
    click(w->Command1);
    click(w->Command2);
    EXPECT_EQ(dialogs.messages().last(), "保存资料完成!");
    EXPECT_EQ(leaves(), (std::vector<QStringList>{{"张三", "1", iso(0), iso(0)}, {"张三", "1", iso(7), iso(7)}}));
}

// After 自动代课 for 张三 on Monday a box changes; the save stores the leave the boxes
// then name, pressed once more where the first press listed the lessons afresh.
TEST_F(BoxSave, TheSaveStoresTheLeaveTheBoxesNameWhenItIsPressed)
{
    struct Case {
        const char *change;
        std::function<void()> act;
        std::vector<QStringList> stored;
    };
    const std::vector<Case> cases{
        {"another teacher typed", [&] { typeTeacher("赵六", false); }, {{"赵六", "2", iso(0), iso(0)}}},
        {"another teacher taken", [&] { typeTeacher("赵", true); }, {{"赵六", "2", iso(0), iso(0)}}},
        {"the box emptied", [&] { typeTeacher("", false); }, {}},
        {"blanks typed", [&] { typeTeacher("  ", false); }, {}},
        {"the name with blanks around", [&] { typeTeacher(" 张三 ", false); }, {{"张三", "1", iso(0), iso(0)}}},
        {"Tuesday typed", [&] { typeLeave(monday.addDays(1), monday.addDays(1)); }, {{"张三", "0", iso(1), iso(1)}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        ASSERT_TRUE(testsupport::execute("delete from 调代课表"));
        click(w->Option3);
        typeLeave(monday, monday);
        chooseTeacher("张三");
        click(w->Command1);
        c.act();
        for (int press = 0; press < 2 && recordCount() == 0 && w->Command2->isEnabled(); ++press)
            click(w->Command2);
        EXPECT_EQ(leaves(), c.stored);
    }
}

// A box that names no teacher of 教师课程 refuses the save, naming what it holds.
TEST_F(BoxSave, ATeacherBoxThatNamesNoTeacherOfTheSchoolRefusesTheSave)
{
    struct Case {
        QString typed;
        QString named; // in the refusal
    };
    const std::vector<Case> cases{
        {"王新", "“王新”"}, {"", "空"}, {"   ", "“   ”"}, {"张三_", "“张三_”"}, {"选择老师", "“选择老师”"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        click(w->Option3);
        typeLeave(monday, monday);
        typeTeacher(c.typed, true);
        click(w->Command1);
        dialogs.clear();
        click(w->Command2);
        EXPECT_EQ(recordCount(), 0);
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_TRUE(dialogs.messages()[0].contains(c.named)) << dialogs.messages()[0].toStdString();
    }
    // A teacher of the school typed but not taken from the list, so no periods are
    // chosen: recorded for the whole day when without lessons, else not before they
    // are listed.
    typeTeacher(" 张三 ", false);
    click(w->Command2);
    EXPECT_EQ(dialogs.messages().last(), "请选择起始/结束星期(日期不能小于今天)及起始/终止节数");
    typeTeacher("冯九", false);
    click(w->Command2);
    EXPECT_EQ(leaves(), (std::vector<QStringList>{{"冯九", "0", iso(0), iso(0)}}));
}

// A 代课人 of blanks only is no cover: typed into an empty cell or over a typed
// teacher, the record holds no substitute, class or subject.
TEST_F(BoxSave, ABlankSubstituteIsNoCover)
{
    struct Case {
        QString before, typed;
    };
    for (const Case &c : {Case{"", "  "}, Case{"李四", "  "}, Case{"李四", ""}, Case{"李四", QString(QChar(0x3000))}}) {
        SCOPED_TRACE((c.before + "|" + c.typed).toStdString());
        ASSERT_TRUE(testsupport::execute("delete from 调代课表"));
        listLeave(w->Option3, "孙八", monday, monday);
        ASSERT_TRUE(w->CandidateLists.at(0).empty());
        if (!c.before.isEmpty())
            editCell(1, col::SubTeacher, c.before);
        dialogs.clear();
        editCell(1, col::SubTeacher, c.typed);
        EXPECT_TRUE(dialogs.messages().isEmpty());
        EXPECT_EQ(gridRow(w->MSFlexGrid2, 1).mid(col::SubTeacher), QStringList(4, QString()));
        click(w->Command2);
        const platform::RecordsetPtr rs = Module1::OpenRecordset("select 调课教师,调课班级,调课科目 from 调代课表");
        ASSERT_TRUE(rs && rs->RecordCount() == 1);
        EXPECT_EQ((QStringList{rs->TextAt(0, 0), rs->TextAt(0, 1), rs->TextAt(0, 2)}), QStringList(3, QString()));
    }
    // Nobody is booked by an uncovered lesson: 张三's leave at the same time is saved.
    listLeave(w->Option3, "张三", monday, monday);
    dialogs.clear();
    click(w->Command2);
    EXPECT_TRUE(dialogs.messages().contains("保存资料完成!")) << dialogs.messages().join("|").toStdString();
}

// A leave whose end date lies before its start date holds no day: refused, naming both.
TEST_F(BoxSave, ALeaveEndingBeforeItStartsIsRefused)
{
    click(w->Option3);
    typeLeave(monday.addDays(1), monday);
    typeTeacher("冯九", false);
    dialogs.clear();
    click(w->Command2);
    EXPECT_EQ(recordCount(), 0);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains(iso(0)) && dialogs.messages()[0].contains(iso(1)))
        << dialogs.messages()[0].toStdString();

    // Such a record left by an older version bars no leave of the days around it.
    ASSERT_TRUE(testsupport::execute("insert into 调代课表 (调代类型,教师,节数,请假原因,请假起始日期,请假结束日期) "
                                     "values ('代课','张三',0,'',?,?)",
                                     {iso(1), iso(0)}));
    listLeave(w->Option3, "张三", monday, monday);
    dialogs.clear();
    click(w->Command2);
    EXPECT_TRUE(dialogs.messages().contains("保存资料完成!")) << dialogs.messages().join("|").toStdString();
    EXPECT_EQ(recordCount(), 2);
}

// Thousands of random clicks on the timetable window of a scheduled school, as a
// user adjusting the timetable makes them: views switched, lessons picked, light-blue
// and other cells clicked, questions answered either way, the lists typed into. Before
// the clicks some lessons get a teacher typed in by hand (one of another class), and
// some combined lessons lose their status, as a user's own corrections leave them.
// After every click: a swap made without a question adds no clash, moves no fixed or
// combined lesson and a double lesson only with its partner, and the view on show, the timetable in memory and 课表
// agree.

#include "controls/image_button.h"
#include "datastore/database.h"
#include "engine/auto_schedule.h"
#include "platform/dialogs.h"
#include "platform/widgets/window_registry.h"
#include "session/school.h"
#include "session/timetable_store.h"
#include "support/school_builder.h"
#include "support/temp_data_dir.h"
#include "views/timetable_window.h"
#include "views/view_support.h"
#include "timetable_problems.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace {

using platform::MsgAnswer;
using testsupport::part;
using testsupport::problemsOf;
const QString ForcedSwap = QStringLiteral("所选择的课程不能交换，您需要强制交换吗？");

struct Tally {
    int clicks = 0, swaps = 0, unaskedSwaps = 0, questions = 0;
    int newClashes = 0, arrangedMovedUnasked = 0, mismatches = 0;
    QStringList examples; // the first faults found, to show
};

// Whether the lesson at position i is one class's part of a combined lesson: another
// class of its 合班 row has the same subject and teacher at that time.
bool combinedLesson(const datastore::Timetable &grid, int i)
{
    const datastore::Timetable::CellRef &ref = grid.RefAt(i);
    const datastore::ClassRef &cls = grid.classes().byId(ref.classId);
    const QString &value = grid.ItemAt(i);
    const QStringList *row = session::school().rules().CombinedClassesOf(cls.grade, part(value, 0), cls.cls);
    if (!row)
        return false;
    for (const QString &other : *row) {
        const QString *partner = grid.Cell(grid.classes().find(cls.grade, other), ref.day, ref.period);
        if (other != cls.cls && partner && part(*partner, 0) == part(value, 0) && part(*partner, 1) == part(value, 1))
            return true;
    }
    return false;
}

// Whether the double lesson at position i stands next to an equal cell of its class's
// day.
bool besideItsTwin(const datastore::Timetable &grid, int i)
{
    const datastore::Timetable::CellRef &ref = grid.RefAt(i);
    for (int period : {ref.period - 1, ref.period + 1})
        if (const QString *next = grid.Cell(ref.classId, ref.day, period); next && *next == grid.ItemAt(i))
            return true;
    return false;
}

// A user's corrections after the run: the combined lessons in even periods lose their
// status, and a few lessons get, by hand, a teacher the subject has in another
// class.
void correctByHand(std::mt19937 &rng, int handTyped)
{
    const datastore::Timetable &grid = session::school().timetable();
    QHash<QString, QStringList> teachersOfSubject;
    std::vector<session::StoredLesson> changes;
    for (int i = 0; i < grid.Count(); ++i) {
        const QString &value = grid.ItemAt(i);
        if (value.isEmpty())
            continue;
        QStringList &teachers = teachersOfSubject[part(value, 0)];
        if (!teachers.contains(part(value, 1)))
            teachers << part(value, 1);
    }
    auto lessonAt = [&](int i, const QString &teacher, const QString &status) {
        const datastore::Timetable::CellRef &ref = grid.RefAt(i);
        const datastore::ClassRef &cls = grid.classes().byId(ref.classId);
        return session::StoredLesson{cls.grade, cls.cls, ref.day, ref.period, part(grid.ItemAt(i), 0), teacher, status};
    };
    for (int i = 0; i < grid.Count(); ++i)
        if (part(grid.ItemAt(i), 2) == views::CombinedStatus && grid.RefAt(i).period % 2 == 0)
            changes.push_back(lessonAt(i, part(grid.ItemAt(i), 1), QString()));
    for (int tries = 0; handTyped > 0 && tries < 1000; ++tries) {
        const int i = int(rng() % unsigned(grid.Count()));
        const QString &value = grid.ItemAt(i);
        if (value.isEmpty() || !part(value, 2).isEmpty())
            continue;
        const QStringList &teachers = teachersOfSubject.value(part(value, 0));
        const QString other = teachers[int(rng() % unsigned(teachers.size()))];
        if (other == part(value, 1))
            continue;
        changes.push_back(lessonAt(i, other, QString()));
        --handTyped;
    }
    ASSERT_TRUE(session::timetableStore().setLessons(changes));
}

class RandomClicks {
public:
    RandomClicks(C2课表查询 &window, platform::ScriptedDialogs &dialogs, unsigned seed)
        : w_(window), g_(*window.MSFlexGrid1), dialogs_(dialogs), rng_(seed)
    {
        for (int i = 0; i < w_.Combo1->count(); ++i)
            classes_ << w_.Combo1->itemText(i);
        for (int i = 0; i < w_.Combo2->count(); ++i)
            teachers_ << w_.Combo2->itemText(i);
        dialogs_.onMsgBox = [this](const platform::ScriptedDialogs::Question &q) -> std::optional<MsgAnswer> {
            if (q.text.endsWith(ForcedSwap)) {
                ++tally_.questions;
                return chance(50) ? MsgAnswer::Yes : MsgAnswer::No;
            }
            return std::nullopt;
        };
    }
    ~RandomClicks() { dialogs_.onMsgBox = nullptr; }

    void run(int steps)
    {
        for (int s = 0; s < steps; ++s)
            step();
        checkAgreement(); // once more, whatever the last step was
    }
    const Tally &tally() const { return tally_; }

private:
    bool chance(int percent) { return int(rng_() % 100) < percent; }
    int below(int n) { return n <= 0 ? 0 : int(rng_() % unsigned(n)); }

    void step()
    {
        dialogs_.clear();
        const int roll = below(100);
        if (roll < 6) {
            QTest::mouseClick(w_.Command1, Qt::LeftButton);
            if (chance(80))
                QTest::mouseClick(w_.Command6, Qt::LeftButton);
            view_ = View::WholeSchool;
        } else if (roll < 11) {
            shown_ = classes_[below(int(classes_.size()))];
            w_.Combo1->setCurrentIndex(w_.Combo1->findText(shown_));
            QTest::mouseClick(w_.Command2, Qt::LeftButton);
            view_ = View::Class;
        } else if (roll < 16) {
            shown_ = teachers_[below(int(teachers_.size()))];
            w_.Combo2->setCurrentIndex(w_.Combo2->findText(shown_));
            QTest::mouseClick(w_.Command3, Qt::LeftButton);
            view_ = View::Teacher;
        } else if (roll < 19) {
            // A name chosen or typed but not drawn: the view on show stays.
            QComboBox *list = chance(50) ? w_.Combo1 : w_.Combo2;
            if (chance(50))
                list->setCurrentIndex(below(list->count()));
            else
                list->setEditText(QStringLiteral("高"));
        } else {
            clickCell();
            return;
        }
        checkAgreement();
    }

    void clickCell()
    {
        const int firstRow = view_ == View::WholeSchool ? 2 : 1, firstCol = view_ == View::WholeSchool ? 2 : 1;
        if (g_.Rows() <= firstRow || g_.Cols() <= firstCol)
            return;
        int row = firstRow + below(g_.Rows() - firstRow), col = firstCol + below(g_.Cols() - firstCol);
        // With a lesson picked, most clicks go where it may go, or elsewhere in its row.
        if (w_.adjustment().hasSelection()) {
            const bool whole = view_ == View::WholeSchool;
            if (whole)
                row = w_.adjustment().pickedRow();
            if (chance(60)) {
                std::vector<std::pair<int, int>> blue;
                for (int r = firstRow; r < g_.Rows(); ++r)
                    for (int c = firstCol; c < g_.Cols(); ++c)
                        if ((!whole || r == row)
                            && (whole ? views::foreAt(g_, r, c) : views::backAt(g_, r, c)) == views::TargetBlue)
                            blue.push_back({r, c});
                if (!blue.empty())
                    std::tie(row, col) = blue[size_t(below(int(blue.size())))];
            }
        }
        if (view_ == View::Teacher) {
            // The class a many-class cell asks for: mostly one it lists, at times another.
            const QStringList lines = views::cellLines(g_.TextMatrix(row, col));
            // (this school's class names hold no blank: a line's class is its first word)
            dialogs_.queueText(chance(80) ? lines[below(int(lines.size()))].section(' ', 0, 0)
                                          : classes_[below(int(classes_.size()))]);
        }
        auto *view = qobject_cast<QTableView *>(g_.viewport()->parentWidget());
        view->scrollTo(view->model()->index(row, col));

        const datastore::Timetable before = session::school().timetable();
        QTest::mouseClick(g_.viewport(), Qt::LeftButton, {}, g_.cellRect(row, col).center());
        ++tally_.clicks;
        const datastore::Timetable &after = session::school().timetable();
        if (before.Items() == after.Items())
            return;
        ++tally_.swaps;
        bool asked = false;
        for (const auto &q : dialogs_.asked())
            asked = asked || q.text.endsWith(ForcedSwap);
        if (!asked) {
            ++tally_.unaskedSwaps;
            for (int i = 0; i < before.Count(); ++i) {
                const QString status = part(before.ItemAt(i), 2);
                if (before.ItemAt(i) != after.ItemAt(i)
                    && (status == views::FixedStatus || status == views::CombinedStatus || combinedLesson(before, i)
                        || (part(after.ItemAt(i), 2) == views::DoubleStatus && !besideItsTwin(after, i)))) {
                    ++tally_.arrangedMovedUnasked;
                    note(QStringLiteral("moved unasked: ") + before.KeyAt(i) + QLatin1Char(' ') + before.ItemAt(i));
                }
            }
            const QSet<QString> added = problemsOf(after) - problemsOf(before);
            tally_.newClashes += int(added.size());
            for (const QString &p : added)
                note(QStringLiteral("new clash: ") + p);
        }
        checkAgreement();
    }

    void note(const QString &fault)
    {
        if (tally_.examples.size() < 5)
            tally_.examples << fault;
    }

    // The timetable in memory is 课表, and the view on show draws it.
    void checkAgreement()
    {
        const datastore::Timetable &model = session::school().timetable();
        auto rs = Module1::OpenRecordset("select 年级,班级,星期,节数,科目,教师,状态 from 课表");
        ASSERT_TRUE(rs);
        for (int r = 0; r < rs->RecordCount(); ++r) {
            const QString key = datastore::Timetable::makeKey(rs->TextAt(r, 0), rs->TextAt(r, 1),
                                                              rs->TextAt(r, 2).toInt(), rs->TextAt(r, 3).toInt());
            const QString s = rs->TextAt(r, 4), t = rs->TextAt(r, 5), st = rs->TextAt(r, 6);
            const QString value = s.isEmpty() && t.isEmpty() && st.isEmpty() ? QString() : s + '_' + t + '_' + st;
            if (model.Item(key) != value)
                mismatch(QStringLiteral("课表 ") + key + QLatin1Char(' ') + value + QStringLiteral(" / model ")
                         + model.Item(key));
        }
        switch (view_) {
        case View::WholeSchool: {
            if (!w_.wholeSchool().shown())
                return mismatch(QStringLiteral("the whole school is not on show"));
            std::vector<views::Slot> columnSlots;
            for (int c = 0; c < g_.Cols(); ++c)
                columnSlots.push_back(c < 2 ? views::Slot{} : w_.wholeSchool().slotOf(c));
            for (int r = 2; r < g_.Rows(); ++r)
                for (int c = 2; c < g_.Cols(); ++c) {
                    const QString value = model.Item(datastore::Timetable::makeKey(
                        g_.TextMatrix(r, 0), g_.TextMatrix(r, 1), columnSlots[size_t(c)].day, columnSlots[size_t(c)].period));
                    if (g_.TextMatrix(r, c) != part(value, 0))
                        mismatch(QStringLiteral("whole school %1,%2: %3 / %4").arg(r).arg(c).arg(g_.TextMatrix(r, c), value));
                }
            return;
        }
        case View::Class:
        case View::Teacher:
            checkWeek(model);
            return;
        }
    }

    void checkWeek(const datastore::Timetable &model)
    {
        const bool classView = view_ == View::Class;
        QHash<QPair<int, int>, QStringList> expected;
        for (int i = 0; i < model.Count(); ++i) {
            const QString &value = model.ItemAt(i);
            const datastore::Timetable::CellRef &ref = model.RefAt(i);
            if (value.isEmpty() || ref.classId < 0)
                continue;
            const QString cls = model.classes().byId(ref.classId).cls;
            if (classView && cls == shown_)
                expected[{ref.period, ref.day}] << part(value, 0) + views::CrLf + views::CrLf + part(value, 1);
            else if (!classView && part(value, 1) == shown_)
                expected[{ref.period, ref.day}] << cls + QLatin1Char(' ') + part(value, 0);
        }
        for (int r = 1; r < g_.Rows(); ++r)
            for (int c = 1; c < g_.Cols(); ++c) {
                QStringList shown = classView ? QStringList{g_.TextMatrix(r, c)} : views::cellLines(g_.TextMatrix(r, c));
                QStringList want = expected.value({r, c});
                if (shown == QStringList{QString()})
                    shown.clear();
                shown.sort();
                want.sort();
                if (shown != want)
                    mismatch(QStringLiteral("%1 %2,%3: %4 / %5").arg(shown_).arg(r).arg(c).arg(shown.join('|'), want.join('|')));
            }
    }

    void mismatch(const QString &what)
    {
        ++tally_.mismatches;
        note(what);
    }

    enum class View { WholeSchool, Class, Teacher };
    C2课表查询 &w_;
    platform::FlexGrid &g_;
    platform::ScriptedDialogs &dialogs_;
    std::mt19937 rng_;
    QStringList classes_, teachers_;
    View view_ = View::WholeSchool;
    QString shown_;
    Tally tally_;
};

class RandomClicksTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        window.reset();
        Windows::clearRegistry();
    }
    // Schedules the school, opens the window and clicks; the figures go to the log.
    Tally clickThrough(const testsupport::SchoolBuilder &school, int steps, unsigned seed)
    {
        EXPECT_TRUE(school.write());
        engine::QuietReporter run;
        EXPECT_EQ(session::school().schedule(run).outcome, engine::RunResult::Outcome::Finished);
        std::mt19937 rng(seed);
        correctByHand(rng, 12);
        Windows::clearRegistry();
        window = std::make_unique<C2课表查询>();
        window->show();
        QCoreApplication::processEvents();
        RandomClicks clicks(*window, dialogs, seed);
        clicks.run(steps);
        const Tally &t = clicks.tally();
        std::printf("%d clicks, %d swaps (%d without a question), %d forced-swap questions: %d new clashes, "
                    "%d arranged lessons moved unasked, %d mismatches\n",
                    t.clicks, t.swaps, t.unaskedSwaps, t.questions, t.newClashes, t.arrangedMovedUnasked,
                    t.mismatches);
        return t;
    }

    testsupport::TempDataDir data;
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<C2课表查询> window;
};

// One grade with two combined rows of 体育 (one of them not with its teacher's first
// class), a teacher of 物理 and 化学, head teachers of 班会 and 语文, double lessons and a
// fixed 班会.
testsupport::SchoolBuilder combinedSchool()
{
    testsupport::SchoolBuilder s;
    s.week("高一", std::vector<int>(5, 6), 4, 2, 0);
    for (auto [subject, weekly, doubles] : {std::tuple{"语文", 6, 1}, {"数学", 6, 1}, {"英语", 5, 0}, {"物理", 3, 0},
                                            {"化学", 3, 0}, {"体育", 3, 0}, {"班会", 1, 0}})
        s.subject("高一", subject, weekly, doubles, "主");
    for (int c = 1; c <= 6; ++c) {
        const QString cls = "高一" + QString::number(c);
        const QString pair = QString::number((c + 1) / 2);
        s.teach("高一", cls, "语文", "语文师" + pair).teach("高一", cls, "数学", "数学师" + pair);
        s.teach("高一", cls, "英语", "英语师" + QString::number((c + 2) / 3));
        s.teach("高一", cls, "物理", "理化师" + QString::number((c + 2) / 3));
        s.teach("高一", cls, "化学", "理化师" + QString::number((c + 2) / 3));
        s.teach("高一", cls, "体育", "体育师");
        s.teach("高一", cls, "班会", (c % 2 ? "语文师" : "数学师") + pair);
    }
    s.combined("高一", "体育", "高一1;高一2");
    s.combined("高一", "体育", "高一4;高一5");
    s.fixed("高一", "全年级", 5, 6, "班会");
    s.blocked("高一", "全年级", "体育", 1, 5, 1, 1);
    s.unavailable("英语师1", 3, 3, 5, 6);
    s.exclusion("语文师1", "数学师1", 1, 5, 1, 2);
    return s;
}

} // namespace

TEST_F(RandomClicksTest, BenchmarkSchool)
{
    const Tally t = clickThrough(testsupport::benchmarkSchool(), 1500, 17);
    EXPECT_GT(t.unaskedSwaps, 100);
    EXPECT_EQ(t.newClashes, 0) << t.examples.join(" | ").toStdString();
    EXPECT_EQ(t.arrangedMovedUnasked, 0) << t.examples.join(" | ").toStdString();
    EXPECT_EQ(t.mismatches, 0) << t.examples.join(" | ").toStdString();
}

TEST_F(RandomClicksTest, SchoolWithCombinedClassesAndTeachersOfTwoSubjects)
{
    const Tally t = clickThrough(combinedSchool(), 1500, 32);
    EXPECT_GT(t.unaskedSwaps, 100);
    EXPECT_EQ(t.newClashes, 0) << t.examples.join(" | ").toStdString();
    EXPECT_EQ(t.arrangedMovedUnasked, 0) << t.examples.join(" | ").toStdString();
    EXPECT_EQ(t.mismatches, 0) << t.examples.join(" | ").toStdString();
}

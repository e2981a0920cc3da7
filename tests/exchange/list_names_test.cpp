// Subject and class names as schools write them ("Bio.", "音/美", "7.1") in subject
// groups and combined-class lists, through every writer of those lists and the run:
// a list is stored as the names it holds and the run reads it the same way.

#include "exchange_fixture.h"

#include "datastore/database.h"
#include "engine/auto_schedule.h"
#include "engine/run_reporter.h"
#include "entry/entry_columns.h"
#include "entry/table_save.h"
#include "exchange/check_pass.h"
#include "exchange/import_pass.h"
#include "exchange/import_sheets.h"
#include "platform/dialogs.h"
#include "platform/workbook/workbook_reader.h"
#include "session/school.h"
#include "support/school_builder.h"
#include "support/temp_data_dir.h"

#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <random>

using namespace exchangetest;
using exchange::SheetImport;

namespace {

// A lesson of the stored timetable.
struct Lesson {
    QString cls, subject;
    int day, period;
};

// Reads the timetable back from the database, so that tests can judge a run by its stored lessons
// and not just by its own counts. Rows without a subject are skipped, and a query that yields no
// recordset gives an empty list.
std::vector<Lesson> lessons()
{
    std::vector<Lesson> out;
    auto rs = Module1::OpenRecordset("select 班级, 科目, 星期, 节数 from 课表 where 科目<>''");
    for (int r = 0; rs && r < rs->RecordCount(); ++r)
        out.push_back({rs->TextAt(r, 0), rs->TextAt(r, 1), rs->TextAt(r, 2).toInt(), rs->TextAt(r, 3).toInt()});
    return out;
}

// The groups and combined lists as stored, and what a run made of the school.
struct Outcome {
    std::vector<QStringList> groups, combined;
    engine::RunResult result;
};

class ListNamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Message boxes are answered OK without queued answers, so a run may show any number of
        // them. Their texts can still be read from dialogs.messages().
        dialogs.onMsgBox = [](const platform::ScriptedDialogs::Question &) { return platform::MsgAnswer::OK; };
    }

    // Converts the workbook at `path` as LibreOffice Calc saves it; the path of the copy.
    QString savedByLibreOffice(const QString &path)
    {
        // A profile of its own keeps the conversion apart from the user's settings and from a
        // LibreOffice that is already running.
        QTemporaryDir profile;
        const QString outDir = data.file("office");
        QProcess p;
        p.start(QStringLiteral("soffice"),
                {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                 QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("xlsx"),
                 QStringLiteral("--outdir"), outDir, path});
        // Waits up to two minutes. A timeout or a non-zero exit code gives an empty path, which
        // the caller has to test before opening anything.
        if (!p.waitForFinished(120000) || p.exitCode() != 0)
            return {};
        // LibreOffice keeps the file name and changes just the directory, so names.xlsx comes back
        // as office/names.xlsx and the source is not overwritten.
        return outDir + QLatin1Char('/') + QFileInfo(path).fileName();
    }

    testsupport::TempDataDir data;
    platform::ScriptedDialogs dialogs;
};

} // namespace

// Each name in a group and a class "7.1" in a combined list, imported from a workbook
// that LibreOffice saved: stored as typed, and the run keeps the block on the group.
TEST_F(ListNamesTest, AWorkbookSavedByLibreOfficeKeepsTheNamesWhole)
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    // Each name holds a character that may also separate the names of a list, so a reader that
    // simply splits at those characters would tear it apart.
    const QStringList names = {"通用.技术", "音/美", "音。美", "音\\美", "Ed.fiz", "Bio."};
    std::vector<QVariantList> subjects{{s("ID"), s("年级"), s("科目"), s("课时"), s("连堂课"), s("主副课")}};
    std::vector<QVariantList> teaching{{s("ID"), s("年级"), s("班级"), s("科目"), s("教师")}};
    std::vector<QVariantList> groups{{s("ID"), s("名称"), s("科目")}};
    std::vector<QVariantList> blocked{{s("ID"), s("年级"), s("班级"), s("从"), s("至"), s("第"), s("至"), s("科目")}};
    for (int i = 0; i < names.size(); ++i) {
        subjects.push_back({i + 1, s("高一"), names[i], 2, 0, s("副")});
        // The list already holds its header, so its size before the push is the next ID: 1 for the
        // first row, 2 for the second.
        for (const char *cls : {"7.1", "7.2"})
            teaching.push_back({int(teaching.size()), s("高一"), s(cls), names[i], QStringLiteral("师%1%2").arg(i).arg(cls)});
        const QString group = QStringLiteral("G%1").arg(i);
        // The separator alternates: "通用.技术/语文" for i = 0, "音/美，语文" for i = 1. In the second the
        // slash belongs to the name and the comma separates.
        groups.push_back({i + 1, group, names[i] + (i % 2 ? "，" : "/") + "语文"});
        // Every group is kept out of periods 1 to 3 on all five days. Since each group also holds
        // 语文, all subjects of the school are blocked there.
        blocked.push_back({i + 1, s("高一"), s("全年级"), 1, 5, 1, 3, group});
    }
    subjects.push_back({int(subjects.size()), s("高一"), s("语文"), 6, 0, s("主")});
    for (const char *cls : {"7.1", "7.2"})
        teaching.push_back({int(teaching.size()), s("高一"), s(cls), s("语文"), s("丙")});
    // The blocked time can be kept free: each class has 6 × 2 + 6 = 18 lessons, and outside
    // periods 1 to 3 the week has 4 × 5 + 3 = 23 places. That is why the run is expected to leave
    // no lesson in it.
    const std::vector<FixtureSheet> sheets = {
        {"每天课时", {{s("编号"), s("年级"), s("星期"), s("课时"), s("上午"), s("下午"), s("晚上")},
                      {1, s("高一"), 1, 8, 4, 4, 0}, {2, s("高一"), 2, 8, 4, 4, 0}, {3, s("高一"), 3, 8, 4, 4, 0},
                      {4, s("高一"), 4, 8, 4, 4, 0}, {5, s("高一"), 5, 6, 4, 2, 0}}},
        {"科目课时", subjects},
        {"教师课程", teaching},
        {"组合科目", groups},
        {"固定不安排", blocked},
        {"合班科目", {{s("ID"), s("年级"), s("科目"), s("合班数"), s("合班班级")}, {1, s("高一"), s("语文"), 2, s("7.1/7.2")}}},
    };
    const QString saved = savedByLibreOffice(writeWorkbook(data.file("names.xlsx"), sheets));
    ASSERT_FALSE(saved.isEmpty()) << "LibreOffice did not convert the workbook";
    platform::WorkbookReader book;
    ASSERT_TRUE(book.open(saved));
    EXPECT_EQ(exchange::checkWorkbook(book).problems.contains("组合科目 中"), false) << exchange::checkWorkbook(book).text().toStdString();
    // The sheets are taken in the order listed above, with subjects and classes ahead of the lists
    // that name them.
    for (const FixtureSheet &sheet : sheets) {
        const SheetImport imported = exchange::importSheet(book, sheetIndex(sheet.name));
        ASSERT_EQ(imported.outcome, SheetImport::Outcome::Imported) << sheet.name.toStdString() << ": "
                                                                    << imported.error.toStdString();
    }
    const std::vector<QStringList> stored = tableRows("组合科目");
    ASSERT_EQ(stored.size(), size_t(names.size()));
    // Whichever separator was typed, subjects are stored with a comma between them, and the
    // classes of a combined list with a semicolon.
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(stored[size_t(i)][2], names[i] + ",语文");
    EXPECT_EQ(tableRows("合班科目").front()[4], "7.1;7.2");

    engine::QuietReporter reporter;
    const engine::RunResult result = session::school().schedule(reporter);
    ASSERT_EQ(result.outcome, engine::RunResult::Outcome::Finished) << dialogs.messages().join(" | ").toStdString();
    EXPECT_EQ(result.lessonsInBlockedTime, 0);
    // Looks at the stored lessons themselves, so a wrong zero in lessonsInBlockedTime would not go
    // unnoticed.
    for (const Lesson &l : lessons())
        EXPECT_FALSE(l.day <= 5 && l.period <= 3 && (names.contains(l.subject) || l.subject == "语文"))
            << l.cls.toStdString() << " " << l.subject.toStdString() << " " << l.day << "/" << l.period;
}

namespace {

// One random school whose subject and class names hold full stops, slashes and blanks,
// with groups and combined lists typed with random separators.
struct NamedSchool {
    testsupport::SchoolBuilder rows; // every table but the lists
    QStringList subjects, classes;
    struct List {
        QString name;       // group name, or the subject of a combined list
        QStringList names;  // subjects or classes meant
        QString typed;
        bool plain = false; // typed with separators that stand in no name
    };
    std::vector<List> groups, combined;
    struct Block {
        QString cls, subject; // a class or 全年级; a subject or a group
        int dayFrom, dayTo, periodFrom, periodTo;
    };
    std::vector<Block> blocks;
    QHash<int, int> periods; // weekday → periods

    // All choices come from one generator started with the seed, so a failing seed can be run
    // again to get the same school. With plainOnly, lists are typed only with separators that
    // occur in no name.
    NamedSchool(quint32 seed, bool plainOnly)
    {
        std::mt19937 rng(seed);
        // Both ends are included, which is why indexes are drawn up to size() - 1.
        auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng); };
        const QStringList stems = {"Bio", "Chim", "Ed", "fiz", "音", "美", "通用", "技术", "Phy", "Che", "AE", "REL", "T", "LENGUA"};
        const QStringList inner = {".", "/", "\\", "。", " ", ". "};
        // Two names in three get an inner character and a second stem, and one in four a full stop
        // at the end: "Bio", "." and "Chim" with a final "." make "Bio.Chim.".
        auto name = [&](const QStringList &from) {
            QString n = from[pick(0, int(from.size()) - 1)];
            if (pick(0, 2) > 0)
                n += inner[pick(0, int(inner.size()) - 1)] + from[pick(0, int(from.size()) - 1)];
            if (pick(0, 3) == 0)
                n += pick(0, 1) ? "." : "。";
            return n;
        };
        // The limit is drawn anew at each test, which still leaves three to five subjects: below
        // three the loop goes on whatever is drawn, and at five it stops. Names drawn twice are
        // dropped, as a list could not tell them apart.
        while (subjects.size() < pick(3, 5)) {
            const QString n = name(stems);
            if (!subjects.contains(n))
                subjects << n;
        }
        const QStringList classStems = {"7", "1", "2", "A", "B", "8"};
        // At least two classes come out, and the combined list below relies on that when it takes
        // the first two.
        while (classes.size() < pick(2, 3)) {
            const QString n = name(classStems);
            if (!classes.contains(n))
                classes << n;
        }
        for (int d = 1; d <= 5; ++d) {
            // Friday has five or six periods and the other days eight, with four in the morning
            // and the rest in the afternoon.
            periods[d] = d == 5 ? pick(5, 6) : 8;
            rows.day("高一", d, periods[d], 4, periods[d] - 4);
        }
        const QString combinedSubject = subjects[pick(0, int(subjects.size()) - 1)];
        for (const QString &subject : subjects) {
            // Five subjects of five lessons make 25 at most, and the shortest week has 4 × 8 + 5 =
            // 37 periods, so a class's lessons fit into its week.
            rows.subject("高一", subject, pick(2, 5), 0);
            // The first two classes share the teacher 合 for the combined subject, as they are
            // taught together. Other lessons get one of six teachers at random.
            for (int c = 0; c < classes.size(); ++c)
                rows.teach("高一", classes[c], subject,
                           subject == combinedSubject && c < 2 ? "合" : QStringLiteral("师%1").arg(pick(0, 5)));
        }
        // No stem and no inner character contains a comma, semicolon or 、, so a list typed with
        // these can be read in one way only. The second set adds characters that names hold too.
        const QStringList plainSeparators = {",", "，", ";", "；", "、", " , "};
        const QStringList anySeparators = plainSeparators + QStringList{"/", ".", "\\", "。", " / "};
        // Records the names that were meant beside the text typed for them, so that the stored
        // list can be compared with both. The names must not be empty, since the first one is
        // taken without a check.
        auto typedList = [&](const QStringList &names, List &list) {
            list.plain = plainOnly || pick(0, 1);
            const QStringList &separators = list.plain ? plainSeparators : anySeparators;
            list.typed = names[0];
            for (int i = 1; i < names.size(); ++i)
                list.typed += separators[pick(0, int(separators.size()) - 1)] + names[i];
            list.names = names;
        };
        for (int g = pick(1, 2); g > 0; --g) {
            // Shuffling a copy leaves the order of subjects alone. The group takes one or more
            // names from the front of it, up to all of them.
            QStringList members = subjects;
            std::shuffle(members.begin(), members.end(), rng);
            List list;
            list.name = QStringLiteral("组%1").arg(g);
            typedList(members.mid(0, pick(1, int(members.size()))), list);
            groups.push_back(list);
        }
        List together;
        together.name = combinedSubject;
        typedList(classes.mid(0, 2), together);
        combined.push_back(together);
        for (int b = pick(1, 3); b > 0; --b) {
            // The upper ends are drawn from the lower ones, so no range runs backwards. A block
            // may cover so much of the week that lessons cannot avoid it, so the test counts the
            // lessons in blocked time instead of expecting none.
            const int d = pick(1, 5), p = pick(1, 8);
            const QString subject = pick(0, 1) ? groups[size_t(pick(0, int(groups.size()) - 1))].name
                                               : subjects[pick(0, int(subjects.size()) - 1)];
            const Block block{pick(0, 1) ? "全年级" : classes[0], subject, d, pick(d, 5), p, pick(p, 8)};
            rows.blocked("高一", block.cls, block.subject, block.dayFrom, block.dayTo, block.periodFrom, block.periodTo);
            blocks.push_back(block);
        }
    }
};

// The order matters to the test below, which picks a writer by seed % 3: 0 is EntrySave, 1 is
// Import and 2 is OlderDatabase.
enum class Writer { EntrySave, Import, OlderDatabase };

// Writes the school's lists the way `writer` stores them.
void writeLists(const NamedSchool &school, Writer writer, testsupport::TempDataDir &data)
{
    // The typed lists are put into grid rows once, and each writer takes its values from these. A
    // failed ASSERT leaves only this function, so the caller has to ask HasFailure() before it
    // goes on.
    std::vector<entry::GridRow> groupRows, combinedRows;
    for (size_t i = 0; i < school.groups.size(); ++i)
        groupRows.push_back({QString::number(i + 1), school.groups[i].name, school.groups[i].typed});
    for (size_t i = 0; i < school.combined.size(); ++i)
        combinedRows.push_back({QString::number(i + 1), "高一", school.combined[i].name, "2", school.combined[i].typed});
    switch (writer) {
    case Writer::EntrySave:
        for (const auto &[table, rows] : {std::pair{"组合科目", groupRows}, std::pair{"合班科目", combinedRows}}) {
            const std::vector<entry::GridColumn> columns = entry::catalogueColumns(table);
            // Asks for problems before saving, so a list the entry check refuses fails the test
            // with the check's own text.
            const auto problems = entry::saveProblems(QString::fromUtf8(table), columns, rows);
            ASSERT_FALSE(problems) << problems->text.toStdString();
            // Nothing was stored before: the grid was read as an empty table.
            const entry::TableSave saved = entry::replaceTable(QString::fromUtf8(table), columns, {}, rows);
            ASSERT_EQ(saved.outcome, entry::TableSave::Outcome::Saved) << saved.error.toStdString();
        }
        break;
    case Writer::Import: {
        std::vector<QVariantList> groupSheet{{s("ID"), s("名称"), s("科目")}};
        for (const entry::GridRow &r : groupRows)
            groupSheet.push_back({r[0].toInt(), r[1], r[2]});
        std::vector<QVariantList> combinedSheet{{s("ID"), s("年级"), s("科目"), s("合班数"), s("合班班级")}};
        // IDs and the class count go in as numbers, as a workbook would hold them. The count is 2
        // because the combined list is built from exactly two classes.
        for (const entry::GridRow &r : combinedRows)
            combinedSheet.push_back({r[0].toInt(), r[1], r[2], 2, r[4]});
        platform::WorkbookReader book;
        ASSERT_TRUE(book.open(writeWorkbook(data.file("lists.xlsx"), {{"组合科目", groupSheet}, {"合班科目", combinedSheet}})));
        for (const char *sheet : {"组合科目", "合班科目"}) {
            const SheetImport imported = exchange::importSheet(book, sheetIndex(QString::fromUtf8(sheet)));
            ASSERT_EQ(imported.outcome, SheetImport::Outcome::Imported) << imported.error.toStdString();
        }
        break;
    }
    case Writer::OlderDatabase:
        // As typed, separators and all.
        for (const entry::GridRow &r : groupRows)
            ASSERT_TRUE(execute("insert into 组合科目 values (?, ?, ?)", {r[0].toInt(), r[1], r[2]}));
        for (const entry::GridRow &r : combinedRows)
            ASSERT_TRUE(execute("insert into 合班科目 values (?, ?, ?, 2, ?)", {r[0].toInt(), r[1], r[2], r[4]}));
        break;
    }
}

} // namespace

// Hundreds of such schools through the entry save, the import and an older database,
// then the run: every stored list names only subjects and classes, a list typed with
// plain separators is stored as the names meant, no school is refused, and every
// lesson in a blocked time is counted in the completion text.
TEST_F(ListNamesTest, RandomSchoolsWithSeparatorsInTheirNames)
{
    // Each school rewrites its tables, and without waiting for the disk after each write the 240
    // rounds run faster. Losing this throwaway database in a crash would not matter.
    ASSERT_TRUE(Module1::ExecuteSql("PRAGMA synchronous = OFF"));
    const QStringList tables = {"每天课时", "科目课时", "教师课程", "组合科目", "合班科目", "固定不安排"};
    int oddGroupBlocks = 0; // blocks on a group holding a name with a separator character
    for (quint32 seed = 1; seed <= 240; ++seed) {
        SCOPED_TRACE(seed);
        for (const QString &table : tables)
            ASSERT_TRUE(Module1::ExecuteSql("delete from " + table));
        // The 240 seeds give each of the three writers 80 schools.
        const Writer writer = Writer(seed % 3);
        // An older database holds what was typed: lists with separators that stand in no name.
        const NamedSchool school(seed, writer == Writer::OlderDatabase);
        // Subjects and classes are stored first, because the writers need them to tell a separator
        // from a character inside a name.
        ASSERT_TRUE(school.rows.write());
        writeLists(school, writer, data);
        if (HasFailure())
            break;

        QHash<QString, QStringList> groupSubjects;
        const std::vector<QStringList> groups = tableRows("组合科目");
        for (size_t i = 0; i < groups.size(); ++i) {
            const QString stored = groups[i][2];
            // The older database still holds the typed text, so the names meant are used for it.
            // The other two writers store names joined by commas, which can be split again because
            // no name holds a comma.
            const QStringList pieces = writer == Writer::OlderDatabase ? school.groups[i].names : stored.split(',');
            for (const QString &piece : pieces)
                EXPECT_TRUE(school.subjects.contains(piece)) << stored.toStdString();
            // The exact names are compared for plain lists only. With a slash or full stop as
            // separator, the typed text may fit more than one set of subjects, so there each piece
            // merely has to be a real subject.
            if (school.groups[i].plain)
                EXPECT_EQ(pieces, school.groups[i].names) << stored.toStdString();
            groupSubjects[groups[i][1]] = pieces;
        }
        if (writer != Writer::OlderDatabase) {
            const QString stored = tableRows("合班科目").front()[4];
            for (const QString &piece : stored.split(';'))
                EXPECT_TRUE(school.classes.contains(piece)) << stored.toStdString();
            if (school.combined[0].plain)
                EXPECT_EQ(stored, school.combined[0].names.join(';'));
        }

        // Drops the messages of the writers and of earlier seeds, so that the check after the run
        // sees this run's messages alone.
        dialogs.clear();
        engine::QuietReporter reporter;
        const engine::RunResult result = session::school().schedule(reporter);
        ASSERT_EQ(result.outcome, engine::RunResult::Outcome::Finished) << dialogs.messages().join(" | ").toStdString();
        EXPECT_FALSE(dialogs.messages().join('\n').contains("不是本年级班级")) << dialogs.messages().join('\n').toStdString();
        // Counts the lessons in blocked time again from the stored timetable. The break makes a
        // lesson that lies under two overlapping blocks count once.
        int blocked = 0;
        for (const Lesson &l : lessons())
            for (const NamedSchool::Block &b : school.blocks) {
                // A block on a group stands for all subjects of the group. A name that is no group
                // falls back to a list of itself, so both kinds go through the same test.
                const QStringList subjects = groupSubjects.value(b.subject, {b.subject});
                if ((b.cls == "全年级" || b.cls == l.cls) && subjects.contains(l.subject) && b.dayFrom <= l.day
                    && l.day <= b.dayTo && b.periodFrom <= l.period && l.period <= b.periodTo) {
                    ++blocked;
                    break;
                }
            }
        EXPECT_EQ(result.lessonsInBlockedTime, blocked);
        // The sentence about blocked time has to appear when there are such lessons and be absent
        // when there are none.
        EXPECT_EQ(engine::statusText(result).contains("节课排在固定不安排的时间"), blocked > 0)
            << engine::statusText(result).toStdString();
        // Counts each block once, however many such names its group holds. Blocks on a single
        // subject find no group, get an empty list and add nothing, and names whose only special
        // character is a blank do not count either.
        for (const NamedSchool::Block &b : school.blocks)
            for (const QString &subject : groupSubjects.value(b.subject))
                if (subject.contains(QRegularExpression(QStringLiteral("[./\\\\。]")))) {
                    ++oddGroupBlocks;
                    break;
                }
        // Stops at the first failing seed, which the trace names, instead of repeating the same
        // failure for the remaining ones.
        if (HasFailure())
            break;
    }
    // Guards the test itself: if the generator seldom put a block on a group with such names, the
    // loop could pass without having tried the hard case.
    EXPECT_GT(oddGroupBlocks, 100);
}

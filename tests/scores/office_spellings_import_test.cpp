// Score workbooks filled the way an office fills them: every cell is stored as it is
// meant, or the sheet is refused naming the row and column of each refused cell; the
// statistics of a stored sheet equal a plain computation over the marks as meant. The
// oracle is the table of spellings beside the meaning of each.

#include "scores_fixture.h"

#include "platform/dialogs.h"
#include "scores/class_analysis.h"
#include "scores/score_import.h"
#include "support/office_spellings.h"
#include "support/temp_data_dir.h"

#include <QRandomGenerator>
#include <cmath>

using namespace scorestest;
using testsupport::DrawnSheet;
using testsupport::OfficeSpelling;
using testsupport::ValueKind;

namespace {

class OfficeSpellingsScoreTest : public ::testing::Test {
protected:
    testsupport::TempDataDir data;
    platform::ScriptedDialogs dialogs;
};

ValueKind kindOf(int column)
{
    if (column == 0)
        return ValueKind::Whole; // 编号
    if (column == 1)
        return ValueKind::ClassNumber; // 班别
    if (column == 2)
        return ValueKind::Count; // 座号
    if (column == 3 || column == 14)
        return ValueKind::Name; // 姓名, 考试名称
    return ValueKind::Mark;
}

} // namespace

TEST_F(OfficeSpellingsScoreTest, EveryMarkIsStoredAsMeantOrRefusedAndTheStatisticsCountWhatWasMeant)
{
    QRandomGenerator random(59);
    QStringList headers;
    for (const QVariant &h : scoreHeader())
        headers << h.toString();
    int storedBooks = 0;
    for (int book = 0; book < 120; ++book) {
        SCOPED_TRACE(book);
        ASSERT_TRUE(execute("delete from 成绩表"));
        ASSERT_TRUE(execute("insert into 成绩表 (编号, 班别, 姓名, 考试名称) values (9, 901, '旧', '旧考试')"));
        dialogs.clear();
        const bool onlyRead = random.bounded(2) == 0;
        DrawnSheet drawn{"成绩表", headers, {}, {}};
        const int rows = random.bounded(1, 7);
        for (int r = 0; r < rows; ++r) {
            std::vector<const OfficeSpelling *> cells;
            QStringList names;
            for (int c = 0; c < headers.size(); ++c) {
                names << (c == 14 ? QStringLiteral("期中考试") : QStringLiteral("学生%1").arg(r));
                const OfficeSpelling *s = testsupport::drawSpelling(random, kindOf(c), onlyRead, c != 0);
                cells.push_back(s);
            }
            drawn.rows.push_back(cells);
            drawn.names.push_back(names);
        }
        const QString path = data.file("scores.xlsx");
        ASSERT_TRUE(testsupport::writeCraftedBook(path, {drawn}));

        const auto before = tableRows("成绩表");
        scores::importScoreWorkbook(path, {true, false});
        const QString told = dialogs.messages().join('\n');
        std::vector<QStringList> meant;
        const bool refused = testsupport::meantRows(drawn, meant, [&](size_t r, size_t c) {
            const QString place = QStringLiteral("《成绩表》第 %1 行“%2”").arg(r + 2).arg(headers[int(c)]);
            EXPECT_TRUE(told.contains(place))
                << drawn.rows[r][c]->what << " not named: " << place.toStdString() << "\n" << told.toStdString();
        });
        const auto after = tableRows("成绩表");
        if (refused) {
            EXPECT_EQ(after, before);
            continue;
        }
        ASSERT_EQ(after, meant) << told.toStdString();
        ++storedBooks;

        // The statistics of class 801 (every 班别 spelling means 801), read from the stored rows.
        scores::TextRows scoreRows;
        for (const QStringList &row : after)
            scoreRows.push_back(row.mid(1, 13));
        const scores::ClassAnalysis analysis =
            scores::analyseClass(scoreRows, scores::MarkSettings::defaults(), {}, 801);
        for (int subject = 0; subject < scores::kSubjectCount; ++subject) {
            int participants = 0;
            double total = 0;
            for (const QStringList &row : meant)
                if (!row[4 + subject].isEmpty()) {
                    ++participants;
                    total += row[4 + subject].toDouble();
                }
            EXPECT_EQ(analysis.subjects[size_t(subject)].participants, participants) << subject;
            EXPECT_NEAR(analysis.subjects[size_t(subject)].exactTotal, total, 1e-9) << subject;
        }
    }
    EXPECT_GT(storedBooks, 20);
}

TEST_F(OfficeSpellingsScoreTest, TheOfficesOwnColumnIsCountedAsMeant)
{
    // 801's 语文 as the office typed it: an absent pupil, full-width digits, marks.
    SheetRows rows = {scoreHeader()};
    const QVariantList chinese = {"缺考", "１０２", 103, 104, 105};
    for (int i = 0; i < chinese.size(); ++i)
        rows.push_back(scoreRow(i + 1, 801, i + 1, QStringLiteral("学生%1").arg(i), chinese[i], QVariant(), 0, "期中考试 "));
    QTemporaryDir dir;
    scores::StoredRows stored;
    ASSERT_EQ(scores::importScoreWorkbook(saveWorkbook(dir, {{"成绩表", rows}}), {true, false}, &stored), 1)
        << dialogs.messages().join('\n').toStdString();
    EXPECT_EQ(stored.summary(), "成绩表：导入 5 行（期中考试 5 行）");
    scores::TextRows scoreRows;
    for (const QStringList &row : tableRows("成绩表"))
        scoreRows.push_back(row.mid(1, 13));
    const scores::ClassAnalysis analysis = scores::analyseClass(scoreRows, scores::MarkSettings::defaults(), {}, 801);
    EXPECT_EQ(analysis.subjects[0].participants, 4);
    EXPECT_DOUBLE_EQ(analysis.subjects[0].exactTotal / analysis.subjects[0].participants, 103.5);
}

// Every refused spelling of a name, as the pupil's or the exam's name: named with its
// row and column, nothing stored.
TEST_F(OfficeSpellingsScoreTest, EachRefusedNameIsNamedAndNothingIsStored)
{
    QStringList headers;
    for (const QVariant &h : scoreHeader())
        headers << h.toString();
    const OfficeSpelling one{"one", testsupport::CellForm::Number, {}, 801, "801"};
    const OfficeSpelling empty{"empty", testsupport::CellForm::Empty, {}, 0, ""};
    for (const OfficeSpelling &name : testsupport::officeSpellings(ValueKind::Name)) {
        if (name.meant)
            continue;
        SCOPED_TRACE(name.what);
        dialogs.clear();
        ASSERT_TRUE(execute("delete from 成绩表"));
        ASSERT_TRUE(execute("insert into 成绩表 (编号, 班别, 姓名, 考试名称) values (9, 901, '旧', '旧考试')"));
        std::vector<const OfficeSpelling *> cells(size_t(headers.size()), &empty);
        cells[0] = cells[1] = &one;
        cells[3] = cells[14] = &name;
        const DrawnSheet drawn{"成绩表", headers, {cells}, {QStringList(headers.size(), QStringLiteral("学生"))}};
        const QString path = data.file("names.xlsx");
        ASSERT_TRUE(testsupport::writeCraftedBook(path, {drawn}));
        scores::importScoreWorkbook(path, {true, false});
        const QString told = dialogs.messages().join('\n');
        EXPECT_TRUE(told.contains("《成绩表》第 2 行“姓名”")) << told.toStdString();
        EXPECT_TRUE(told.contains("《成绩表》第 2 行“考试名称”")) << told.toStdString();
        ASSERT_EQ(tableRows("成绩表").size(), 1u);
        EXPECT_EQ(tableRows("成绩表")[0][3], "旧");
    }
}

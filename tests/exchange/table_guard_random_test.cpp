// Random sequences of what users do with the entry windows open: editing, saving,
// closing, a second window on the same table, imports, restores, runs and another
// program's lock. After every step the stored tables must hold exactly what the user
// confirmed (a save reported as done, an import or a restore carried out), and every
// save refused because the table changed must have said so, naming the table.

#include "exchange_fixture.h"

#include "datastore/database.h"
#include "datastore/ini.h"
#include "engine/run_reporter.h"
#include "entry/entry_windows.h"
#include "entry/grid_editor_window.h"
#include "entry/basic_data_forms.h"
#include "entry/rule_forms.h"
#include "exchange/import_sheets.h"
#include "exchange/import_window.h"
#include "platform/dialogs.h"
#include "platform/grid/flex_grid.h"
#include "platform/widgets/window_registry.h"
#include "session/school.h"
#include "shell/backup/backup_window.h"
#include "support/temp_data_dir.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <random>

using namespace exchangetest;
using platform::MsgAnswer;
using Rows = std::vector<QStringList>;

namespace {

// The tables followed, each with the window that edits it and two versions of the
// cells an edit changes (both pass the save checks).
struct Followed {
    // window is the name the window registry knows, while caption is the title its questions
    // carry, by which answer() finds the table again.
    QString table, window, caption;
    // The first grid column an edit writes; a and b fill the columns from there on. For 每天课时 that
    // is columns 3 to 6, leaving number, grade and class alone.
    int firstCol;
    QStringList a, b;
};

const std::vector<Followed> &followed()
{
    // For 每天课时, version a equals the rows reset() stores, so an edit may also leave a row as it
    // was; the model must hold for such saves too.
    static const std::vector<Followed> tables = {
        {"每天课时", "A1教学课时", "每周每天节数设置", 3, {"8", "4", "4", "0"}, {"7", "4", "3", "0"}},
        {"固定不安排", "B4某时间不安排", "某时间不安排某科目", 3, {"1", "5", "1", "1"}, {"2", "4", "3", "3"}},
        {"教师特定安排", "B3教师特定", "教师某时间无课设置", 2, {"3", "3", "5", "8"}, {"1", "2", "2", "3"}},
    };
    return tables;
}

const Followed *byCaption(const QString &caption)
{
    for (const Followed &f : followed())
        if (f.caption == caption)
            return &f;
    return nullptr;
}

// Rows are compared without regard to their order, while duplicates still count.
Rows sorted(Rows rows)
{
    std::sort(rows.begin(), rows.end());
    return rows;
}

Rows gridRowsOf(const entry::GridEditorWindow &w)
{
    // The first grid row is the heading and is dropped, so the rest lines up column by column with
    // the stored rows.
    Rows rows = platform::gridTexts(*w.MSFlexGrid1);
    rows.erase(rows.begin());
    return rows;
}

class TableGuardRandomTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lock steps run into a held database again and again, so the wait for it is cut short
        // to keep hundreds of sequences quick.
        platform::setBusyTimeout(30);
        Windows::clearRegistry();
        entry::registerWindows();
        settings::setAppVer(QStringLiteral("BackUpPath"), backups.path());
        workbook = writeWorkbook(data.file(QStringLiteral("school.xlsx")), schoolSheets());
        // What each followed table must hold after an import of schoolSheets(), written out by
        // hand. It differs from the base rows of reset(), 2 rows against 5 for 每天课时, so an import
        // really changes the tables.
        imported = {{"每天课时", {{"1", "高一", "1", "8", "4", "4", "0"}, {"2", "高一", "2", "8", "4", "4", "0"}}},
                    {"固定不安排", {{"1", "高一", "全年级", "1", "5", "1", "1", "体育"}}},
                    {"教师特定安排", {{"1", "王五", "2", "2", "5", "8"}}}};
        // These two tables are filled once and no step follows them. Row 0 is the sheet's heading;
        // a row of three cells is inserted with "?,?,?".
        for (const FixtureSheet &sheet : schoolSheets())
            if (sheet.name == "教师课程" || sheet.name == "科目课时")
                for (size_t r = 1; r < sheet.rows.size(); ++r)
                    ASSERT_TRUE(execute(QStringLiteral("insert into %1 values (%2)")
                                            .arg(sheet.name, QStringList(sheet.rows[r].size(), "?").join(',')),
                                        sheet.rows[r]));
        importer = std::make_unique<D1导入所有>();
        dialogs.queueText(workbook);
        importer->Command4_Click();
        ASSERT_FALSE(importer->Picture1->isVisible()) << importer->TxtMessage->toPlainText().toStdString();
        // Installed last, so messages shown while the importer is set up do not reach answer() and
        // draw no random numbers.
        dialogs.onMsgBox = [this](const platform::ScriptedDialogs::Question &q) { return answer(q); };
    }

    void TearDown() override
    {
        closeAll();
        importer.reset();
        Windows::clearRegistry();
        // The timeout is set through a free function and outlives the fixture, so it is raised
        // again for tests that follow in the same process.
        platform::setBusyTimeout(2000);
    }

    // A fresh start of a sequence: the base rows stored, no window open.
    void reset()
    {
        closeAll();
        const std::map<QString, Rows> base = {
            {"每天课时", {{"1", "高一", "1", "8", "4", "4", "0"}, {"2", "高一", "2", "8", "4", "4", "0"},
                          {"3", "高一", "3", "8", "4", "4", "0"}, {"4", "高一", "4", "8", "4", "4", "0"},
                          {"5", "高一", "5", "8", "4", "4", "0"}}},
            {"固定不安排", {{"1", "高一", "全年级", "1", "5", "1", "1", "体育"},
                            {"2", "高一", "全年级", "2", "3", "2", "2", "语文"}}},
            {"教师特定安排", {{"1", "王五", "2", "2", "5", "8"}, {"2", "张三", "1", "1", "1", "2"}}},
        };
        for (const auto &[table, rows] : base) {
            ASSERT_TRUE(execute(QStringLiteral("delete from ") + table));
            for (const QStringList &row : rows) {
                QVariantList values;
                for (const QString &cell : row)
                    values << cell;
                ASSERT_TRUE(execute(QStringLiteral("insert into %1 values (%2)")
                                        .arg(table, QStringList(row.size(), "?").join(',')),
                                    values));
            }
        }
        // From here the model and the stored tables agree. Without a backupModel, a restore in
        // this sequence does nothing until a backup has been made, even if an earlier sequence
        // left its file behind.
        model = base;
        backupModel.reset();
        // The rows were written by plain SQL, past the session, so its rules are loaded again to
        // match them.
        session::school().reloadRules();
    }

    void closeAll()
    {
        for (const Followed &f : followed())
            if (QWidget *w = Windows::find(f.window)) {
                // Edits are dropped before closing so that no save question comes up, which would
                // draw a random answer and could change the tables between sequences.
                dynamic_cast<Windows::HoldsEdits *>(w)->forgetEdits();
                w->close();
            }
        seconds.clear();
        seen.clear();
        // No event loop runs here, so windows waiting for deleteLater are deleted by hand;
        // otherwise they could linger into the next step.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    entry::GridEditorWindow *registryWindow(const Followed &f) const
    {
        return dynamic_cast<entry::GridEditorWindow *>(Windows::find(f.window));
    }

    // What the test answers, and what it learns from the messages: which save was
    // confirmed and which was refused.
    std::optional<MsgAnswer> answer(const platform::ScriptedDialogs::Question &q)
    {
        log << q.text.left(40);
        if (q.text == QStringLiteral("是否保存修改?")) {
            const Followed *f = byCaption(q.title);
            EXPECT_NE(f, nullptr) << q.title.toStdString();
            // The answers come from the same seeded generator as the steps, so a failing sequence
            // can be repeated exactly.
            const MsgAnswer a = std::array{MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel}[rng() % 3];
            if (a == MsgAnswer::Cancel)
                stopped = true;
            // The rows are taken before the save runs, because a refused save makes the window
            // read the table again and the edited rows are gone. The question carries only a
            // caption, so it is put down to the registered window; second windows are destroyed
            // without being closed.
            if (a == MsgAnswer::Yes && f)
                pending = Pending{f, f->window, gridRowsOf(*registryWindow(*f))};
            log.last() += QStringLiteral(" -> %1").arg(int(a));
            return a;
        }
        if (q.text.startsWith(QStringLiteral("无法读取")))
            return MsgAnswer::Cancel;
        if (q.text == QStringLiteral("真的要删除这一行吗？"))
            return MsgAnswer::Yes;
        // With no save under way, the message says nothing about the stored tables and the model
        // stays as it is.
        if (!pending)
            return std::nullopt;
        // The outcome of the save under way.
        const Pending p = *pending;
        // Cleared at once, so that a further message is not taken for the outcome of the same
        // save.
        pending.reset();
        const QString table = p.table->table;
        if (q.text == QStringLiteral("数据保存成功！")) {
            // A save may only go through if the window last read what is stored now. Say a window
            // and its second both read R0 and the first saves R1: the model becomes R1, but the
            // second has still seen R0, so its save must be refused and counted in refusals.
            EXPECT_EQ(sorted(seen[p.window]), sorted(model[table]))
                << "a save went through over rows its window never read: " << table.toStdString();
            model[table] = p.rows;
            seen[p.window] = model[table];
        } else if (q.text.contains(QStringLiteral("已被改动"))) {
            EXPECT_TRUE(q.text.contains(QStringLiteral("《%1》").arg(table))) << q.text.toStdString();
            EXPECT_NE(sorted(seen[p.window]), sorted(model[table])) << "refused though nothing changed";
            ++refusals;
            seen[p.window] = model[table]; // the window has read the table again
            stopped = true;
        } else {
            // A check or a lock kept the save back.
            EXPECT_TRUE(q.text.contains(table)) << "a refused save that does not name its table: " << q.text.toStdString();
            // The model and the rows seen stay untouched: a save held back by a check or a lock
            // must have written nothing.
            stopped = true;
        }
        return std::nullopt;
    }

    void expectStoredAsConfirmed()
    {
        // All the followed tables are compared, not just the one the step worked on, so a step
        // that writes to a wrong table is caught too. The assertion leaves only this method, and
        // the caller has to ask for a fatal failure.
        for (const Followed &f : followed())
            ASSERT_EQ(sorted(tableRows(f.table)), sorted(model[f.table]))
                << f.table.toStdString() << " after:\n" << log.join('\n').toStdString();
    }

    // --- the steps -----------------------------------------------------------

    void openWindow(const Followed &f)
    {
        // A window already open is not read again here; recording the current model for it would
        // hide that its rows are stale.
        if (registryWindow(f))
            return;
        Windows::show(f.window);
        // Under another program's lock the window may open without its rows, and then there is
        // nothing it has seen.
        if (registryWindow(f)->tableRead())
            seen[f.window] = model[f.table];
    }

    void openSecond(const Followed &f)
    {
        // The second window is built directly and gets a key of its own, so its reads are followed
        // apart from those of the registered window on the same table.
        const QString key = QStringLiteral("second ") + f.window;
        if (seconds.count(key))
            return;
        std::unique_ptr<entry::GridEditorWindow> w;
        if (f.table == "每天课时")
            w = std::make_unique<A1教学课时>();
        else if (f.table == "固定不安排")
            w = std::make_unique<B4某时间不安排>();
        else
            w = std::make_unique<B3教师特定>();
        seen[key] = model[f.table];
        seconds[key] = {&f, std::move(w)};
    }

    // Every open window with the key its reads are followed by.
    std::vector<std::pair<QString, std::pair<const Followed *, entry::GridEditorWindow *>>> openWindows() const
    {
        std::vector<std::pair<QString, std::pair<const Followed *, entry::GridEditorWindow *>>> out;
        for (const Followed &f : followed())
            if (auto *w = registryWindow(f))
                out.push_back({f.window, {&f, w}});
        for (const auto &[key, second] : seconds)
            out.push_back({key, {second.first, second.second.get()}});
        return out;
    }

    void edit(entry::GridEditorWindow &w, const Followed &f)
    {
        // A window that has not read its table, or that shows only the heading, has no row to
        // edit.
        if (!w.tableRead() || w.MSFlexGrid1->Rows() < 2)
            return;
        // Skips the heading: with 3 grid rows the remainder is 0 or 1 and the row is 1 or 2.
        const int row = 1 + int(rng() % unsigned(w.MSFlexGrid1->Rows() - 1));
        const QStringList &cells = rng() % 2 ? f.a : f.b;
        for (int i = 0; i < cells.size(); ++i)
            w.MSFlexGrid1->setTextMatrix(row, f.firstCol + i, cells[i]);
    }

    void save(const QString &key, entry::GridEditorWindow &w, const Followed &f)
    {
        if (!w.Command3->isEnabled())
            return; // nothing to press
        pending = Pending{&f, key, gridRowsOf(w)};
        w.Command3_Click();
        // If the click brought no message, the pending save must not wait for one that belongs to
        // a later step.
        pending.reset();
    }

    void closeRegistryWindow(const Followed &f)
    {
        if (entry::GridEditorWindow *w = registryWindow(f)) {
            stopped = false;
            // close() returns false when the window stays open, as after a cancelled question;
            // what it has seen then still counts.
            if (w->close())
                seen.erase(f.window);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    void import()
    {
        QStringList ticked;
        const auto &sheets = exchange::importSheets();
        const QList<QCheckBox *> boxes = importer->sheetBoxes();
        for (int k = 0; k < boxes.size(); ++k) {
            const bool followedSheet = std::any_of(followed().begin(), followed().end(),
                                                   [&](const Followed &f) { return f.table == sheets[k].name; });
            // Only followed sheets are ever ticked, each by the toss of a coin; the others are
            // cleared explicitly, since ticks stay from one import to the next.
            const bool tick = followedSheet && rng() % 2;
            boxes[k]->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
            if (tick)
                ticked << sheets[k].name;
        }
        if (ticked.isEmpty())
            return;
        stopped = false;
        // The list of messages grows over the whole test, so only those from this position on
        // belong to this import.
        const qsizetype asked = dialogs.asked().size();
        dialogs.queueText(workbook);
        importer->Command3_Click();
        // The user cancelled, or a save asked for on the way was kept back, so the import is
        // expected not to have taken place. A save confirmed before that is already in the model.
        if (stopped)
            return;
        for (const QString &table : ticked) {
            bool failed = false;
            // Tables fail one by one: a refused sheet is named in a message and keeps its rows,
            // while the other ticked tables take the imported ones.
            for (size_t i = size_t(asked); i < dialogs.asked().size(); ++i)
                failed = failed || dialogs.asked()[i].text.contains(QStringLiteral("《%1》表没有导入").arg(table));
            if (failed)
                continue;
            model[table] = imported[table];
            // Only registered windows count as having read the imported rows. A second window
            // keeps its older rows, which is one way the sequences reach a stale save.
            for (const Followed &f : followed())
                if (f.table == table && registryWindow(f))
                    seen[f.window] = model[table];
        }
    }

    void backUp()
    {
        // The session lets go of the database before its file is copied. The old backup is removed
        // first because QFile::copy does not overwrite.
        session::school().closeDatabase();
        QFile::remove(backupFile());
        ASSERT_TRUE(QFile::copy(Module1::DatabasePath(), backupFile()));
        // Kept together with the file: whatever the user had confirmed at this moment is what a
        // later restore must bring back.
        backupModel = model;
    }

    void restore()
    {
        if (!backupModel)
            return;
        D9备份恢复 w;
        stopped = false;
        dialogs.queueText(backupFile());
        dialogs.queueAnswer(MsgAnswer::Yes); // "你确定要…覆盖…"
        const qsizetype asked = dialogs.asked().size();
        w.cmdCommand3_Click();
        // Only the message of completion counts as a restore. Without it the model stays and the
        // tables must be unchanged.
        bool done = false;
        for (size_t i = size_t(asked); i < dialogs.asked().size(); ++i)
            done = done || dialogs.asked()[i].text.startsWith(QStringLiteral("恢复排课数据完成!"));
        if (!done)
            return;
        model = *backupModel;
        // Registered windows that could read their table count as showing the restored rows;
        // second windows keep what they read before.
        for (const Followed &f : followed())
            if (auto *reopened = registryWindow(f); reopened && reopened->tableRead())
                seen[f.window] = model[f.table];
    }

    void run()
    {
        engine::QuietReporter reporter;
        // The outcome does not matter here. The model is left alone on purpose: a run must not
        // change any of the followed tables.
        session::school().schedule(reporter);
    }

    // Another program holds the database while the user opens a window or saves.
    void underLock()
    {
        // The connection lives until the end of this step, so its exclusive transaction is over
        // before the stored tables are read for comparison.
        platform::SqlConnection other;
        ASSERT_TRUE(other.open(Module1::DatabasePath()));
        ASSERT_TRUE(other.execute(QStringLiteral("begin exclusive")));
        const Followed &f = followed()[rng() % followed().size()];
        if (rng() % 2) {
            openWindow(f);
        } else if (auto *w = registryWindow(f)) {
            save(f.window, *w, f);
        }
    }

    QString backupFile() const { return backups.filePath(QStringLiteral("Database_2020-01-01.db")); }

    // A save whose outcome is not yet known: window is the key into seen, and rows are the grid as
    // it stood when the save began, which become the model if it succeeds.
    struct Pending {
        const Followed *table;
        QString window;
        Rows rows;
    };

    // Members are destroyed in reverse order, so the data folder and the dialogs outlast the
    // importer and the second windows declared below them.
    testsupport::TempDataDir data;
    QTemporaryDir backups;
    platform::ScriptedDialogs dialogs;
    std::mt19937 rng{20261217};
    QString workbook;
    std::map<QString, Rows> imported;
    std::unique_ptr<D1导入所有> importer;

    std::map<QString, Rows> model;                 // what the user confirmed, per table
    std::optional<std::map<QString, Rows>> backupModel;
    std::map<QString, Rows> seen;                  // per window: the rows it last read
    std::map<QString, std::pair<const Followed *, std::unique_ptr<entry::GridEditorWindow>>> seconds;
    std::optional<Pending> pending;
    // Set by answer() when the user cancels or a save is kept back; import() clears it before the
    // click and reads it afterwards.
    bool stopped = false;
    int refusals = 0;
    QStringList log;
};

} // namespace

TEST_F(TableGuardRandomTest, NoStoredRowChangesThatTheUserDidNotConfirm)
{
    constexpr int kSequences = 300;
    constexpr int kSteps = 6;
    int steps = 0;
    for (int sequence = 0; sequence < kSequences; ++sequence) {
        reset();
        log = {QStringLiteral("sequence %1").arg(sequence)};
        for (int step = 0; step < kSteps; ++step, ++steps) {
            const Followed &f = followed()[rng() % followed().size()];
            const auto open = openWindows();
            // Null while no window is open; an edit or save step then does nothing but still
            // counts as a step.
            const auto *any = open.empty() ? nullptr : &open[rng() % open.size()];
            // Opening, editing and saving take two of the twelve cases each, so windows with
            // changed rows are common enough to meet the rarer imports, restores and locks.
            switch (rng() % 12) {
            case 0:
            case 1: log << "open " + f.window; openWindow(f); break;
            case 2: log << "second " + f.window; openSecond(f); break;
            case 3:
            case 4:
                if (any) {
                    log << "edit " + any->first;
                    edit(*any->second.second, *any->second.first);
                }
                break;
            case 5:
            case 6:
                if (any) {
                    log << "save " + any->first;
                    save(any->first, *any->second.second, *any->second.first);
                }
                break;
            case 7: log << "close " + f.window; closeRegistryWindow(f); break;
            case 8: log << "import"; import(); break;
            case 9:
                if (rng() % 2) {
                    log << "backup";
                    backUp();
                } else {
                    log << "restore";
                    restore();
                }
                break;
            case 10: log << "run"; run(); break;
            case 11: log << "lock"; underLock(); break;
            }
            expectStoredAsConfirmed();
            // A fatal failure inside a helper does not end the test body. Without this the model
            // would be out of step and each later step would fail as well.
            if (HasFatalFailure())
                return;
        }
    }
    EXPECT_EQ(steps, kSequences * kSteps);
    // Guards against a test that passes without testing: if no save was ever refused, the checks
    // on stale windows have never run.
    EXPECT_GT(refusals, 0) << "the sequences never met a stale save";
}

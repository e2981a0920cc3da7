/*
 * Checks that code asking questions through dialogs() can be driven by a script instead of a
 * person. While a ScriptedDialogs object lives, it is what dialogs() returns. It takes its replies
 * from queues filled beforehand and records each question for the test to read back. The first
 * test follows replies, defaults and the restored predecessor; the second follows the folder in
 * which file and folder dialogs open.
 */
#include "platform/dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

TEST(ScriptedDialogs, AnswersInOrderThenDefaultsAndRestoresPrevious)
{
    // Taken before the inner scope, so the last check can tell that leaving the scope put this
    // same object back.
    Dialogs *before = &dialogs();
    {
        ScriptedDialogs scripted;
        EXPECT_EQ(&dialogs(), &scripted);
        scripted.queueAnswer(MsgAnswer::No);
        scripted.queueText("输入");
        EXPECT_EQ(dialogs().msgBox("问?", MsgButtons::YesNo, MsgIcon::Question), MsgAnswer::No);
        // The only queued answer is used up by now, so this YesNo box falls back to its default,
        // Yes.
        EXPECT_EQ(dialogs().msgBox("再问?", MsgButtons::YesNo), MsgAnswer::Yes);
        EXPECT_EQ(dialogs().inputBox("名称", "标题"), "输入");
        EXPECT_EQ(dialogs().openFile("打开"), "");
        ASSERT_EQ(scripted.asked().size(), 4u);
        EXPECT_EQ(scripted.asked()[0].title, "岚序排课");
        EXPECT_EQ(scripted.asked()[0].icon, MsgIcon::Question);
        // Four questions were asked, but only the two message boxes count as messages; the input
        // box and the file dialog do not.
        EXPECT_EQ(scripted.messages(), QStringList({"问?", "再问?"}));

        // Returning nullopt leaves the question to the usual replies; only the text "x" is
        // answered here.
        scripted.onMsgBox = [](const ScriptedDialogs::Question &q) -> std::optional<MsgAnswer> {
            return q.text == "x" ? std::optional(MsgAnswer::Cancel) : std::nullopt;
        };
        EXPECT_EQ(dialogs().msgBox("x", MsgButtons::OKCancel), MsgAnswer::Cancel);
    }
    EXPECT_EQ(&dialogs(), before);
}

// A file dialog opens where what it asks for is kept (its home), and after a choice
// in the folder chosen from, for that home only; never in the program's folder.
TEST(ScriptedDialogs, FileDialogsOpenInTheirHomeThenWhereTheLastChoiceWas)
{
    QTemporaryDir root;
    const QString templates = root.filePath("模板"), exports = root.filePath("导出"), elsewhere = root.filePath("别处");
    for (const QString &dir : {templates, exports, elsewhere})
        ASSERT_TRUE(QDir().mkpath(dir));
    const QString documents = dialogs().startFolder(QString());
    EXPECT_NE(documents, QCoreApplication::applicationDirPath());

    ScriptedDialogs scripted;
    struct Step {
        const char *what;
        ScriptedDialogs::Kind kind;
        QString home;
        QString answer;
        QString opensIn;
    };
    using Kind = ScriptedDialogs::Kind;
    // The order matters, because each step relies on the folders remembered from earlier ones.
    // Step one chooses a file in elsewhere for the home templates, so step two opens in elsewhere,
    // while exports still opens in itself.
    const Step steps[] = {
        {"first time: the home", Kind::OpenFile, templates, elsewhere + "/学校.xlsx", templates},
        {"then the folder of the chosen file", Kind::OpenFile, templates, QString(), elsewhere},
        {"a cancel forgets nothing", Kind::OpenFile, templates, QString(), elsewhere},
        {"another home keeps its own", Kind::OpenFile, exports, QString(), exports},
        {"a missing home: the documents", Kind::OpenFile, root.filePath("没有"), QString(), documents},
        {"a folder dialog: the home", Kind::PickFolder, exports, elsewhere, exports},
        {"then the chosen folder", Kind::PickFolder, exports, QString(), elsewhere},
    };
    for (const Step &step : steps) {
        // Empties the record so asked() holds this step's question alone; the remembered folders
        // must survive it.
        scripted.clear();
        // An empty text plays the part of a cancelled dialog.
        scripted.queueText(step.answer);
        const QString chosen = step.kind == Kind::OpenFile ? dialogs().openFile("打开", {}, step.home)
                                                           : dialogs().pickFolder("选择", step.home);
        EXPECT_EQ(chosen, step.answer) << step.what;
        ASSERT_EQ(scripted.asked().size(), 1u) << step.what;
        EXPECT_EQ(scripted.asked()[0].kind, step.kind) << step.what;
        EXPECT_EQ(scripted.asked()[0].folder, step.opensIn) << step.what;
    }
}

#include "platform/dialogs.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(ScriptedDialogs, AnswersInOrderThenDefaultsAndRestoresPrevious)
{
    Dialogs *before = &dialogs();
    {
        ScriptedDialogs scripted;
        EXPECT_EQ(&dialogs(), &scripted);
        scripted.queueAnswer(MsgAnswer::No);
        scripted.queueText("输入");
        EXPECT_EQ(dialogs().msgBox("问?", MsgButtons::YesNo, MsgIcon::Question), MsgAnswer::No);
        EXPECT_EQ(dialogs().msgBox("再问?", MsgButtons::YesNo), MsgAnswer::Yes);
        EXPECT_EQ(dialogs().inputBox("名称", "标题"), "输入");
        EXPECT_EQ(dialogs().openFile("打开"), "");
        ASSERT_EQ(scripted.asked().size(), 4u);
        EXPECT_EQ(scripted.asked()[0].title, "岚序排课");
        EXPECT_EQ(scripted.asked()[0].icon, MsgIcon::Question);
        EXPECT_EQ(scripted.messages(), QStringList({"问?", "再问?"}));

        scripted.onMsgBox = [](const ScriptedDialogs::Question &q) -> std::optional<MsgAnswer> {
            return q.text == "x" ? std::optional(MsgAnswer::Cancel) : std::nullopt;
        };
        EXPECT_EQ(dialogs().msgBox("x", MsgButtons::OKCancel), MsgAnswer::Cancel);
    }
    EXPECT_EQ(&dialogs(), before);
}

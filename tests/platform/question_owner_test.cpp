// A question belongs to the window the user acts in, not to the window shown last:
// a press in a window makes it the owner, a press in a file dialog or a message box
// does not, a named owner wins, and a hidden owner gives way to what is shown.

#include "platform/acting_window.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

TEST(QuestionOwner, FollowsTheWindowTheUserActsIn)
{
    platform::trackActingWindow();
    platform::ScriptedDialogs dialogs;
    auto first = std::make_unique<QWidget>();
    auto second = std::make_unique<QWidget>();
    auto fileDialog = std::make_unique<QFileDialog>();
    fileDialog->setOption(QFileDialog::DontUseNativeDialog);
    for (QWidget *w : {first.get(), second.get()})
        w->show();
    auto press = [](QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(2, 2)); };
    auto ownerOfNextQuestion = [&dialogs] {
        dialogs.msgBox("?", platform::MsgButtons::OK, platform::MsgIcon::None, {});
        return dialogs.asked().back().owner.data();
    };

    press(first.get());
    EXPECT_EQ(ownerOfNextQuestion(), first.get()) << "the second window was shown later";
    fileDialog->show();
    press(fileDialog.get());
    fileDialog->hide();
    EXPECT_EQ(ownerOfNextQuestion(), first.get()) << "a file dialog answers, it does not act";
    {
        const platform::QuestionsOf named(second.get());
        EXPECT_EQ(ownerOfNextQuestion(), second.get()) << "a named owner wins";
    }
    EXPECT_EQ(ownerOfNextQuestion(), first.get());
    first->hide();
    EXPECT_NE(ownerOfNextQuestion(), first.get()) << "a hidden window owns nothing";
}

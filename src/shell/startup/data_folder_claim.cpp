#include "data_folder_claim.h"

#include "datastore/backup/leftovers.h"
#include "datastore/ini.h"
#include "platform/data_dir.h"
#include "platform/dialogs.h"
#include "platform/workbook/export_folder.h"
#include "platform/write_refusal.h"
#include "platform/widgets/window_registry.h"

#include <QApplication>
#include <QDir>

namespace shell {

namespace {

void comeForward(QWidget *w)
{
    if (w->isMinimized())
        w->showNormal();
    w->raise();
    w->activateWindow();
}

// Another start on this folder was refused: the user looks for this program.
void bringWindowForward()
{
    for (const char *name : {"主界面", "启动"})
        if (QWidget *w = Windows::find(QString::fromUtf8(name)); w && w->isVisible())
            comeForward(w);
    // A question waiting for an answer stays above its window.
    if (QWidget *modal = QApplication::activeModalWidget())
        comeForward(modal);
}

// What the start says of a data folder where nothing can be written.
QString unwritableFolderMessage(const QString &folder, const QString &rawError)
{
    return platform::notSavedMessage(QStringLiteral("数据文件夹不能写入：\n%1\n\n在这个文件夹里，课表、数据的修改、"
                                                    "导入和设置都不能保存。")
                                         .arg(QDir::toNativeSeparators(folder)),
                                     rawError);
}

// The lock names another computer: a folder copied while the program was open there,
// or one shared over the network. Only the user knows which; a copy is the usual case,
// so opening it is the first answer.
bool openDespiteOtherComputer(const QString &folder, const platform::InstanceLock::OtherComputer &holder)
{
    const QString computer = holder.name.isEmpty() ? QStringLiteral("（未知）") : holder.name;
    const QString text =
        QStringLiteral("数据文件夹：\n%1\n\n由另一台计算机“%2”上的岚序排课于 %3 打开，至今没有关闭。\n\n"
                       "如果这个文件夹是从那台计算机复制来的，或者那里的岚序排课已经不再运行，请选择“是”打开它。\n"
                       "如果那台计算机正在使用这份数据，请选择“否”：两个岚序排课同时保存会互相覆盖。\n\n"
                       "现在打开这个数据文件夹吗？")
            .arg(QDir::toNativeSeparators(folder), computer,
                 holder.since.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    return platform::dialogs().msgBox(text, platform::MsgButtons::YesNo, platform::MsgIcon::Question,
                                      QStringLiteral("岚序排课"))
        == platform::MsgAnswer::Yes;
}

} // namespace

std::unique_ptr<platform::InstanceLock> claimDataFolder()
{
    const QString folder = platform::dataDir();
    auto lock = std::make_unique<platform::InstanceLock>(folder);
    using Claim = platform::InstanceLock::Claim;
    Claim claim = lock->acquire();
    // Without a lock file of its own the socket alone keeps a second program off: a
    // holder that could not write here either still listens. A folder copied from
    // another computer onto a read-only disk keeps that computer's lock while a program
    // of this one holds it.
    const auto heldHere = [&] {
        return claim == Claim::HeldByAnother
            || ((claim == Claim::NoLockFile || claim == Claim::HeldElsewhere) && lock->askHolderToComeForward());
    };
    bool held = heldHere();
    if (!held && claim == Claim::HeldElsewhere) {
        if (!openDespiteOtherComputer(lock->folder(), lock->otherComputer()))
            return nullptr;
        claim = lock->takeOver();
        held = heldHere();
    }
    if (held) {
        platform::dialogs().msgBox(QStringLiteral("岚序排课已经在这个数据文件夹打开：\n%1\n\n"
                                                  "同一份数据只能由一个岚序排课使用，请使用已打开的窗口。")
                                       .arg(QDir::toNativeSeparators(folder)),
                                   platform::MsgButtons::OK, platform::MsgIcon::Information,
                                   QStringLiteral("岚序排课"));
        if (claim == Claim::HeldByAnother)
            lock->askHolderToComeForward();
        return nullptr;
    }
    lock->listen(bringWindowForward);
    platform::removeUnfinishedExports();
    if (claim == Claim::NoLockFile) {
        // Said once, now: otherwise the user would first learn it when a save fails.
        platform::dialogs().msgBox(unwritableFolderMessage(lock->folder(), lock->lockFailure()),
                                   platform::MsgButtons::OK, platform::MsgIcon::Exclamation,
                                   QStringLiteral("岚序排课"));
        return lock;
    }
    backup::removeLeftovers(folder, settings::appVer(QStringLiteral("BackUpPath")));
    return lock;
}

} // namespace shell

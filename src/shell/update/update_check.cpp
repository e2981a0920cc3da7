#include "update_check.h"

#include "datastore/ini.h"
#include "platform/dialogs.h"
#include "platform/net/http.h"
#include "program_ownership.h"
#include "program_update.h"
#include "shell/common/main_window_link.h"
#include "shell/common/site_address.h"
#include "shell/main_window/main_window.h"
#include "version_notice.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>
#include <optional>

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

QString &programFileSetting()
{
    static QString path;
    return path;
}

std::function<void()> &endProgram()
{
    static std::function<void()> end;
    return end;
}

void showError(const QString &description)
{
    platform::dialogs().msgBox(description, MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("出错啦"));
}

void setNotice(QLabel *notice, const QString &text)
{
    if (notice)
        notice->setText(text);
}

// Whether the last check ended in a message that asking again would only repeat: the
// site could not be read, its notice is malformed, or this program cannot update
// itself (offline is none of these: nothing was tried).
bool &lastCheckSaidEnough()
{
    static bool said = false;
    return said;
}

// The page's text, or nullopt when the site could not be read (the reason shown).
std::optional<QString> readPage(const QString &address)
{
    if (!Module2::IsOnline())
        return QString();
    const platform::http::Reply reply = platform::http::get(QUrl(address));
    if (!reply.ok) {
        showError(reply.error);
        return std::nullopt;
    }
    return QString::fromUtf8(reply.body);
}

void reportFailedUpdate(const shell::update::UpdateOutcome &outcome)
{
    using shell::update::UpdateResult;
    const QString what = outcome.result == UpdateResult::DownloadFailed ? QStringLiteral("下载新版本失败")
                         : outcome.result == UpdateResult::CheckFailed
                             ? QStringLiteral("新版本没有通过签名检查,已拒绝更新")
                             : QStringLiteral("无法替换程序文件");
    showError(what + QStringLiteral(",程序没有改动。\n") + outcome.reason);
}

// A program the package manager owns, or one in a folder this user cannot write, is
// not replaced by the program itself: the user hears of the new version and of the
// package that brings it.
void tellHowToGet(const QString &version, shell::update::Ownership ownership, const QString &site)
{
    using shell::update::kPackageName;
    const QString package = QStringLiteral("%1_%2_*.deb").arg(kPackageName, version);
    const QString why =
        ownership == shell::update::Ownership::PackageManaged
            ? QStringLiteral("本程序是用软件包 %1 安装的,由系统的软件包管理器更新,不自己下载。").arg(kPackageName)
            : QStringLiteral("程序所在的文件夹 %1 不允许当前用户写入,程序不能自己更新。")
                  .arg(QFileInfo(shell::update::programFile()).absolutePath());
    platform::dialogs().msgBox(QStringLiteral("网络上有最新版本:V") + version + QStringLiteral("。\n") + why
                                   + QStringLiteral("\n请从 %1 取得新版本的软件包 %2,以 root 身份用 apt install ./%2 安装"
                                                  "(普通用户用 sudo apt install ./%2)。")
                                         .arg(site, package),
                               MsgButtons::OK, MsgIcon::Information, QStringLiteral("排课更新"));
}

} // namespace

namespace Module2 {

bool IsOnline() { return platform::http::isOnline(); }

QString HttpGet(const QString &address) { return readPage(address).value_or(QString()); }

bool CheckForUpdate(QLabel *notice)
{
    using shell::update::NoticeEntry;
    // The upgrade window's timer must not start a second check while one waits for
    // the network or for the user's answer.
    static bool running = false;
    if (running)
        return false;
    running = true;
    struct Done {
        ~Done() { running = false; }
    } done;

    // As delivered the address is a placeholder: asking it would only fail. Both
    // callers then open the upgrade window, which says so; no box repeats it.
    const QString site = settings::siteUrl();
    if (shell::site::isPlaceholder(site))
        return false;
    const std::optional<QString> page = readPage(site + QStringLiteral("/岚序升级/js/gg.js"));
    lastCheckSaidEnough() = !page.has_value();
    const NoticeEntry entry = shell::update::findNoticeEntry(page.value_or(QString()));
    if (entry.state == NoticeEntry::State::Unterminated) {
        lastCheckSaidEnough() = true;
        showError(QStringLiteral("更新通知的格式不对"));
        return false;
    }
    const QString local = settings::appVer(QStringLiteral("Ver"));
    // Only plain version texts are compared; anything else is no newer version.
    if (entry.state != NoticeEntry::State::Found || local.isEmpty() || !shell::update::isVersionText(entry.version)
        || !shell::update::isVersionText(local))
        return false;

    const QString number = shell::update::noticeNumber(entry.version, local);
    setNotice(notice, QStringLiteral("您使用的是最新版本:V") + number);
    if (shell::update::compareVersions(local, entry.version) >= 0)
        return false;
    setNotice(notice, QStringLiteral("发现新版本,请更新...V") + number);

    if (const auto ownership = shell::update::programOwnership(shell::update::programFile());
        ownership != shell::update::Ownership::Replaceable) {
        tellHowToGet(entry.version, ownership, site);
        lastCheckSaidEnough() = true;
        return true;
    }

    if (platform::dialogs().msgBox(QStringLiteral("网络上有最新版本:V") + entry.version + QStringLiteral(",您是否需要更新?"),
                                   MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("排课更新"))
        != MsgAnswer::Yes)
        return true;
    QString address = settings::appVer(QStringLiteral("UpdateURL"));
    if (address.isEmpty())
        address = site + QStringLiteral("/岚序升级/岚序排课.exe");
    const shell::update::UpdateOutcome outcome =
        shell::update::replaceProgram(QUrl(address), shell::update::programFile(), entry.version);
    if (outcome.result != shell::update::UpdateResult::Replaced) {
        reportFailedUpdate(outcome);
        return true;
    }
    // The program is replaced already; a version that cannot be noted is said with it,
    // since the next start would offer the same update again.
    QString refused;
    if (settings::setAppVer(QStringLiteral("Ver"), outcome.version, &refused))
        platform::dialogs().msgBox(QStringLiteral("更新完成,请重新打开程序!"), MsgButtons::OK, MsgIcon::Information,
                                   QStringLiteral("更新"));
    else
        platform::dialogs().msgBox(QStringLiteral("更新完成,请重新打开程序!\n\n") + settings::settingsNotSavedMessage(refused),
                                   MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("更新"));
    if (endProgram())
        endProgram()();
    else
        QCoreApplication::exit(0);
    return true;
}

} // namespace Module2

namespace shell::update {

bool takeCheckSaidEnough()
{
    const bool said = lastCheckSaidEnough();
    lastCheckSaidEnough() = false;
    return said;
}

void setProgramFile(const QString &path) { programFileSetting() = path; }

QString programFile()
{
    return programFileSetting().isEmpty() ? QCoreApplication::applicationFilePath() : programFileSetting();
}

void setEndProgram(std::function<void()> end) { endProgram() = std::move(end); }

bool checkWithMainWindow() { return Module2::CheckForUpdate(shell::mainWindowLabel(QStringLiteral("xxtz"))); }

void install()
{
    shell::setUpdateCheck([](主界面 &window) { return Module2::CheckForUpdate(window.xxtz); });
}

} // namespace shell::update

#include "update_check.h"

#include "datastore/ini.h"
#include "platform/dialogs.h"
#include "platform/net/http.h"
#include "program_update.h"
#include "shell/common/main_window_link.h"
#include "shell/main_window/main_window.h"
#include "version_notice.h"

#include <QCoreApplication>
#include <QUrl>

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

} // namespace

namespace Module2 {

bool IsOnline() { return platform::http::isOnline(); }

QString HttpGet(const QString &address)
{
    if (!IsOnline())
        return {};
    const platform::http::Reply reply = platform::http::get(QUrl(address));
    if (!reply.ok) {
        showError(reply.error);
        return {};
    }
    return QString::fromUtf8(reply.body);
}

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

    const QString site = settings::siteUrl();
    const NoticeEntry entry = shell::update::findNoticeEntry(HttpGet(site + QStringLiteral("/岚序升级/js/gg.js")));
    if (entry.state == NoticeEntry::State::Unterminated) {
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

    if (platform::dialogs().msgBox(QStringLiteral("网络上有最新版本:V") + entry.version + QStringLiteral(",您是否需要更新?"),
                                   MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("排课更新"))
        != MsgAnswer::Yes)
        return true;
    QString address = settings::appVer(QStringLiteral("UpdateURL"));
    if (address.isEmpty())
        address = site + QStringLiteral("/岚序升级/岚序排课.exe");
    if (shell::update::replaceProgram(QUrl(address), shell::update::programFile())
        != shell::update::UpdateResult::Replaced)
        return true;
    settings::setAppVer(QStringLiteral("Ver"), entry.version);
    platform::dialogs().msgBox(QStringLiteral("更新完成,请重新打开程序!"), MsgButtons::OK, MsgIcon::Information,
                               QStringLiteral("更新"));
    if (endProgram())
        endProgram()();
    else
        QCoreApplication::exit(0);
    return true;
}

} // namespace Module2

namespace shell::update {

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

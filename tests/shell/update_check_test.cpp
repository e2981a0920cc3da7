#include "controls/image_button.h"
#include "datastore/ini.h"
#include "platform/net/http.h"
#include "platform/net/web_view.h"
#include "shell/update/update_check.h"
#include "shell/update/web_windows.h"
#include "shell_window_fixture.h"
#include "support/local_web_server.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

using platform::MsgAnswer;
using platform::MsgIcon;

namespace {

const QByteArray NewProgram = "#!/bin/sh\necho new\n";

class UpdateCheckTest : public ShellWindowTest {
protected:
    void SetUp() override
    {
        ShellWindowTest::SetUp();
        settings::setAppVer(QStringLiteral("SiteURL"), server.base());
        settings::setAppVer(QStringLiteral("Ver"), QStringLiteral("1.0.0"));
        program = dir.filePath(QStringLiteral("lanxu"));
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old program");
        f.close();
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        shell::update::setProgramFile(program);
        shell::update::setEndProgram([this] { ++ended; });
        publish("1.1", NewProgram, QCryptographicHash::hash(NewProgram, QCryptographicHash::Sha256).toHex());
    }
    void TearDown() override
    {
        shell::update::setProgramFile({});
        shell::update::setEndProgram({});
        platform::http::setOnlineCheck({});
        ShellWindowTest::TearDown();
    }
    void publish(const char *version, const QByteArray &file, const QByteArray &digest)
    {
        server.serve(QStringLiteral("/岚序升级/js/gg.js"),
                     QByteArray("<ul><li><a href=\"x\">别的软件 版本:V9.0</a></li>\n<li><a href=\"y\">岚序排课 版本:V")
                         + version + "</a></li></ul>");
        server.serve(QStringLiteral("/岚序升级/岚序排课.exe"), file);
        server.serve(QStringLiteral("/岚序升级/岚序排课.exe.sha256"), digest + "  岚序排课.exe\n");
    }
    QByteArray programBytes() const
    {
        QFile f(program);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool downloaded() const { return server.requested().contains(QStringLiteral("/岚序升级/岚序排课.exe")); }

    testsupport::LocalWebServer server;
    QTemporaryDir dir;
    QString program;
    int ended = 0;
};

} // namespace

TEST_F(UpdateCheckTest, NewerVersionAcceptedReplacesTheProgramThenWritesVer)
{
    dialogs.queueAnswer(MsgAnswer::Yes);
    EXPECT_TRUE(shell::update::checkWithMainWindow());
    EXPECT_EQ(mainLabel("xxtz"), QStringLiteral("发现新版本,请更新...V110"));
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(dialogs.asked()[0].text, QStringLiteral("网络上有最新版本:V1.1,您是否需要更新?"));
    EXPECT_EQ(dialogs.asked()[0].title, QStringLiteral("排课更新"));
    EXPECT_EQ(dialogs.asked()[0].icon, MsgIcon::Question);
    EXPECT_EQ(dialogs.asked()[1].text, QStringLiteral("更新完成,请重新打开程序!"));
    EXPECT_EQ(dialogs.asked()[1].title, QStringLiteral("更新"));
    EXPECT_EQ(programBytes(), NewProgram);
    EXPECT_TRUE(QFile::permissions(program) & QFile::ExeOwner);
    EXPECT_FALSE(QFile::exists(program + QStringLiteral(".tmp")));
    EXPECT_EQ(settings::appVer(QStringLiteral("Ver")), QStringLiteral("1.1"));
    EXPECT_EQ(ended, 1);
}

TEST_F(UpdateCheckTest, NothingNewerOrNothingUsableOffersNothing)
{
    struct Case { const char *online; const char *local; const char *notice; };
    const Case cases[] = {
        {"1.0.0", "1.0.0", "您使用的是最新版本:V100"},
        {"1.2.0", "1.2", "您使用的是最新版本:V120"},
        {"1.9", "1.10", "您使用的是最新版本:V190"}, // 1.10 is the newer one
        {"1.x", "1.0.0", ""},                       // a malformed version is ignored
        {"1.1 ; rm -rf", "1.0.0", ""},
        {"1.1", "", ""},                            // no local version
    };
    for (const Case &c : cases) {
        publish(c.online, NewProgram, "0");
        settings::setAppVer(QStringLiteral("Ver"), QString::fromUtf8(c.local));
        mainWindow->findChild<QLabel *>(QStringLiteral("xxtz"))->clear();
        EXPECT_FALSE(shell::update::checkWithMainWindow()) << c.online;
        EXPECT_EQ(mainLabel("xxtz"), QString::fromUtf8(c.notice)) << c.online;
    }
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_FALSE(downloaded());
    EXPECT_EQ(programBytes(), QByteArray("old program"));
}

TEST_F(UpdateCheckTest, ABadChecksumOrANoReplacesNothing)
{
    dialogs.queueAnswer(MsgAnswer::No);
    EXPECT_TRUE(shell::update::checkWithMainWindow());
    EXPECT_FALSE(downloaded());

    for (const QByteArray &digest : {QByteArray(64, 'a'), QByteArray()}) {
        publish("1.1", NewProgram, digest);
        dialogs.clear();
        dialogs.queueAnswer(MsgAnswer::Yes);
        EXPECT_TRUE(shell::update::checkWithMainWindow());
        EXPECT_EQ(dialogs.asked().size(), 1u); // the question only
    }
    EXPECT_TRUE(downloaded());
    EXPECT_EQ(programBytes(), QByteArray("old program"));
    EXPECT_FALSE(QFile::exists(program + QStringLiteral(".tmp")));
    EXPECT_EQ(settings::appVer(QStringLiteral("Ver")), QStringLiteral("1.0.0"));
    EXPECT_EQ(ended, 0);
}

TEST_F(UpdateCheckTest, OfflineAsksNothingAndFailuresShowTheirReason)
{
    platform::http::setOnlineCheck([] { return false; });
    EXPECT_FALSE(shell::update::checkWithMainWindow());
    EXPECT_TRUE(server.requested().isEmpty());
    EXPECT_TRUE(dialogs.asked().empty());
    platform::http::setOnlineCheck({});

    server.serve(QStringLiteral("/岚序升级/js/gg.js"), "<li>岚序排课 版本:V2.0</li>");
    EXPECT_FALSE(shell::update::checkWithMainWindow());
    server.serve(QStringLiteral("/岚序升级/js/gg.js"), "gone", 404);
    EXPECT_FALSE(shell::update::checkWithMainWindow());
    ASSERT_EQ(dialogs.asked().size(), 2u);
    for (const auto &q : dialogs.asked()) {
        EXPECT_EQ(q.title, QStringLiteral("出错啦"));
        EXPECT_EQ(q.icon, MsgIcon::Exclamation);
    }
}

TEST_F(UpdateCheckTest, UpgradeAndFeedbackWindowsShowTheSitePages)
{
    server.serve(QStringLiteral("/岚序升级/Ui.html"), "<p>升级页</p>");
    server.serve(QStringLiteral("/岚序升级/sj.html"), "<p>升级日志页</p>");
    server.serve(QStringLiteral("/QQ"), "<p>反馈页</p>");
    mainWindow->findChild<QLabel *>(QStringLiteral("Label15"))->setText(QStringLiteral("V1.0.0"));
    publish("1.0.0", NewProgram, "0");

    升级 upgrade;
    EXPECT_EQ(upgrade.Label1->text(), QStringLiteral("您现在使用的版本是： V1.0.0"));
    EXPECT_TRUE(upgrade.Web1->toPlainText().contains(QStringLiteral("升级页")));
    click(upgrade.Command1);
    EXPECT_TRUE(upgrade.Web1->toPlainText().contains(QStringLiteral("升级日志页")));
    click(upgrade.Command2);
    EXPECT_TRUE(upgrade.Web1->toPlainText().contains(QStringLiteral("升级页")));
    click(upgrade.Command3);
    ASSERT_EQ(shell.openedUrls().size(), 1);
    EXPECT_EQ(shell.openedUrls()[0], server.url(QStringLiteral("/lvmo/index.html")));
    EXPECT_TRUE(upgrade.Timer1->isActive());
    EXPECT_EQ(upgrade.Timer1->interval(), 2000);
    upgrade.Timer1_Timer();
    EXPECT_EQ(mainLabel("xxtz"), QStringLiteral("您使用的是最新版本:V100"));
    // The page view reaches past the panel by its border on every side.
    EXPECT_EQ(upgrade.Web1->x(), -2);
    EXPECT_EQ(upgrade.Web1->width(), upgrade.Picture1->width() + 4);

    D5在线交流 feedback;
    EXPECT_TRUE(feedback.WebBrowser1->toPlainText().contains(QStringLiteral("反馈页")));
    EXPECT_EQ(feedback.L2->text(), QStringLiteral("意见反馈"));
}

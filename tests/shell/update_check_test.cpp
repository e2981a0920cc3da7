#include "controls/image_button.h"
#include "datastore/ini.h"
#include "platform/net/http.h"
#include "platform/net/web_view.h"
#include "shell/update/update_check.h"
#include "shell/update/web_windows.h"
#include "shell_window_fixture.h"
#include "support/file_size_limit.h"
#include "support/local_web_server.h"

#include "shell/update/program_ownership.h"
#include "shell/update/release_key.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTcpServer>
#include <sodium.h>

using platform::MsgAnswer;
using platform::MsgIcon;

namespace {

const QByteArray NewProgram = "#!/bin/sh\necho new\n";

// A throwaway signing key pair: tests never see the maker's secret key.
struct KeyPair {
    QByteArray publicKey = QByteArray(crypto_sign_PUBLICKEYBYTES, 0);
    QByteArray secretKey = QByteArray(crypto_sign_SECRETKEYBYTES, 0);
    KeyPair()
    {
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(reinterpret_cast<unsigned char *>(publicKey.data()),
                            reinterpret_cast<unsigned char *>(secretKey.data()));
    }
    // The signature of a release: the version bound to the file's digest.
    QByteArray sign(const char *version, const QByteArray &content) const
    {
        return signRaw(shell::update::signedReleaseText(
            QString::fromUtf8(version), QCryptographicHash::hash(content, QCryptographicHash::Sha256)));
    }
    QByteArray signRaw(const QByteArray &message) const
    {
        QByteArray signature(crypto_sign_BYTES, 0);
        crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char *>(message.constData()),
                             static_cast<unsigned long long>(message.size()),
                             reinterpret_cast<const unsigned char *>(secretKey.constData()));
        return signature;
    }
};

// An address on which nothing answers.
QString deadSite()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
}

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
        shell::update::setReleasePublicKey(maker.publicKey);
        shell::update::setPackageListFolder(packageLists.path());
        shell::update::takeCheckSaidEnough();
        publish("1.1", NewProgram, maker.sign("1.1", NewProgram));
    }
    void TearDown() override
    {
        shell::update::setReleasePublicKey({});
        shell::update::setPackageListFolder({});
        shell::update::setProgramFile({});
        shell::update::setEndProgram({});
        platform::http::setOnlineCheck({});
        ShellWindowTest::TearDown();
    }
    // A signature that is empty is not published at all.
    void publish(const char *version, const QByteArray &file, const QByteArray &signature)
    {
        server.serve(QStringLiteral("/岚序升级/js/gg.js"),
                     QByteArray("<ul><li><a href=\"x\">别的软件 版本:V9.0</a></li>\n<li><a href=\"y\">岚序排课 版本:V")
                         + version + "</a></li></ul>");
        server.serve(QStringLiteral("/岚序升级/岚序排课.exe"), file);
        server.serve(QStringLiteral("/岚序升级/岚序排课.exe.sig"), signature, signature.isEmpty() ? 404 : 200);
    }
    QByteArray programBytes() const
    {
        QFile f(program);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool downloaded() const { return server.requested().contains(QStringLiteral("/岚序升级/岚序排课.exe")); }

    testsupport::LocalWebServer server;
    QTemporaryDir dir;
    QTemporaryDir packageLists; // stands in for dpkg's file lists
    QString program;
    int ended = 0;
    KeyPair maker;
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

// The program is replaced already when Ver is noted: a Config.ini that cannot take it
// (the disk filled up) stays whole, and the completion says what was not saved.
TEST_F(UpdateCheckTest, AVersionThatCannotBeNotedIsSaidWithTheCompletion)
{
    const auto configBytes = [] {
        QFile f(settings::configPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray config = configBytes();
    ASSERT_GT(config.size(), 64);
    dialogs.queueAnswer(MsgAnswer::Yes);
    {
        testsupport::FileSizeLimit limit(64); // room for the new program, not for Config.ini
        EXPECT_TRUE(shell::update::checkWithMainWindow());
    }
    EXPECT_EQ(programBytes(), NewProgram);
    EXPECT_EQ(configBytes(), config);
    ASSERT_EQ(dialogs.asked().size(), 2u);
    const QString said = dialogs.asked()[1].text;
    EXPECT_TRUE(said.startsWith(QStringLiteral("更新完成,请重新打开程序!\n\n设置没有保存到 "))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("\n原因：文件超过了系统允许的大小"))) << said.toStdString();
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

TEST_F(UpdateCheckTest, AnUpdateWithoutTheMakersSignatureIsRefused)
{
    dialogs.queueAnswer(MsgAnswer::No);
    EXPECT_TRUE(shell::update::checkWithMainWindow());
    EXPECT_FALSE(downloaded());

    const KeyPair stranger;
    QByteArray flipped = maker.sign("1.1", NewProgram);
    flipped[5] = char(flipped[5] ^ 1);
    struct Case { const char *what; QByteArray signature; };
    for (const Case &c : {Case{"missing", {}}, Case{"wrong", flipped},
                          Case{"another key", stranger.sign("1.1", NewProgram)},
                          Case{"another file", maker.sign("1.1", "#!/bin/sh\necho old\n")},
                          // an older signed build offered as the newer version (a rollback)
                          Case{"another version", maker.sign("1.0.5", NewProgram)},
                          Case{"the file's bytes alone", maker.signRaw(NewProgram)},
                          Case{"not a signature", "0123"}}) {
        publish("1.1", NewProgram, c.signature);
        dialogs.clear();
        dialogs.queueAnswer(MsgAnswer::Yes);
        EXPECT_TRUE(shell::update::checkWithMainWindow()) << c.what;
        ASSERT_EQ(dialogs.asked().size(), 2u) << c.what;
        EXPECT_EQ(dialogs.asked()[1].title, QStringLiteral("出错啦"));
        EXPECT_TRUE(dialogs.asked()[1].text.startsWith(QStringLiteral("新版本没有通过签名检查,已拒绝更新")))
            << dialogs.asked()[1].text.toStdString();
        EXPECT_EQ(programBytes(), QByteArray("old program")) << c.what;
        EXPECT_FALSE(QFile::exists(program + QStringLiteral(".tmp"))) << c.what;
    }
    // A download that fails is said too.
    server.serve(QStringLiteral("/岚序升级/岚序排课.exe"), "gone", 404);
    dialogs.clear();
    dialogs.queueAnswer(MsgAnswer::Yes);
    EXPECT_TRUE(shell::update::checkWithMainWindow());
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_TRUE(dialogs.asked()[1].text.startsWith(QStringLiteral("下载新版本失败")));

    EXPECT_EQ(programBytes(), QByteArray("old program"));
    EXPECT_EQ(settings::appVer(QStringLiteral("Ver")), QStringLiteral("1.0.0"));
    EXPECT_EQ(ended, 0);
}

// A check that fails (a site that cannot be read, a malformed notice) is said once,
// however long the upgrade window stays open; the window opened after a check that
// said it does not check again.
TEST_F(UpdateCheckTest, FailedCheckIsSaidOnceAndNotAskedAgain)
{
    struct Case { const char *what; QString site; QByteArray notice; const char *said; };
    const Case cases[] = {
        {"unreachable site", deadSite(), {}, nullptr},
        {"malformed notice", server.base(), "<ul><li><a>岚序排课 版本:V9.9.9 新功能</li></ul>", "更新通知的格式不对"},
    };
    for (const Case &c : cases) {
        settings::setAppVer(QStringLiteral("SiteURL"), c.site);
        server.serve(QStringLiteral("/岚序升级/js/gg.js"), c.notice);
        dialogs.clear();
        {
            升级 upgrade;
            ASSERT_TRUE(upgrade.Timer1->isActive()) << c.what;
            upgrade.Timer1->setInterval(10); // more than five 2-second ticks, quickly
            QTest::qWait(150);
            EXPECT_FALSE(upgrade.Timer1->isActive()) << c.what;
        }
        ASSERT_EQ(dialogs.asked().size(), 1u) << c.what;
        EXPECT_EQ(dialogs.asked()[0].title, QStringLiteral("出错啦"));
        if (c.said) {
            EXPECT_EQ(dialogs.asked()[0].text, QString::fromUtf8(c.said));
        }

        // The update link: the check says it, and the window it opens does not ask again.
        dialogs.clear();
        EXPECT_FALSE(shell::update::checkWithMainWindow()) << c.what;
        {
            升级 upgrade;
            EXPECT_FALSE(upgrade.Timer1->isActive()) << c.what;
        }
        EXPECT_EQ(dialogs.asked().size(), 1u) << c.what;
    }
    EXPECT_FALSE(downloaded());
}

// As delivered, the address is a placeholder: nothing is asked of it, and the upgrade
// window that the callers open then says so once, in its page.
TEST_F(UpdateCheckTest, PlaceholderSiteIsSaidOnceByTheUpgradeWindow)
{
    for (const char *site : {"https://www.example.com", "https://example.org/", ""}) {
        settings::setAppVer(QStringLiteral("SiteURL"), QString::fromUtf8(site));
        dialogs.clear();
        EXPECT_FALSE(shell::update::checkWithMainWindow()) << site;
        升级 upgrade;
        EXPECT_TRUE(upgrade.Web1->toPlainText().contains(QStringLiteral("还没有设置更新网站的地址"))) << site;
        click(upgrade.Command1);
        click(upgrade.Command3);
        EXPECT_FALSE(upgrade.Timer1->isActive());
        EXPECT_TRUE(upgrade.Web1->toPlainText().contains(settings::configPath() + QStringLiteral(" 中 [AppVer] 的 SiteURL")));
        EXPECT_TRUE(dialogs.asked().empty()) << site;
    }
    EXPECT_TRUE(shell.openedUrls().isEmpty());
    EXPECT_TRUE(server.requested().isEmpty());
}

// A program that the package manager installed, or whose folder this user cannot
// write, downloads nothing: the user hears of the version and of the package that
// brings it, once per open upgrade window and once per click on the update link.
TEST_F(UpdateCheckTest, InstalledOrReadOnlyProgramIsToldOfThePackageAndDownloadsNothing)
{
    QFile list(packageLists.filePath(QStringLiteral("lanxu.list")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("/.\n/usr\n/usr/bin\n" + program.toUtf8() + "\n/usr/bin/lanxu_workbook_dump\n");
    list.close();

    struct Case { const char *what; QString programFile; const char *because; };
    // /proc takes no new file from any user, root included.
    const Case cases[] = {{"installed by the package manager", program, "软件包 lanxu 安装"},
                          {"in a folder this user cannot write", QStringLiteral("/proc/lanxu"), "/proc"}};
    for (const Case &c : cases) {
        shell::update::setProgramFile(c.programFile);
        shell::update::takeCheckSaidEnough(); // the window opens on its own, not after a check
        dialogs.clear();
        {
            升级 upgrade;
            upgrade.Timer1->setInterval(10); // more than five 2-second ticks, quickly
            QTest::qWait(150);
            EXPECT_FALSE(upgrade.Timer1->isActive()) << c.what;
        }
        EXPECT_EQ(dialogs.asked().size(), 1u) << c.what;
        EXPECT_TRUE(shell::update::checkWithMainWindow()) << c.what;
        EXPECT_TRUE(mainLabel("xxtz").startsWith(QStringLiteral("发现新版本,请更新...V"))) << c.what;
        ASSERT_EQ(dialogs.asked().size(), 2u) << c.what;
        for (const auto &box : dialogs.asked()) {
            EXPECT_TRUE(box.text.startsWith(QStringLiteral("网络上有最新版本:V1.1。"))) << box.text.toStdString();
            EXPECT_TRUE(box.text.contains(QString::fromUtf8(c.because))) << box.text.toStdString();
            EXPECT_TRUE(box.text.contains(QStringLiteral("sudo apt install ./lanxu_1.1_*.deb"))) << box.text.toStdString();
            EXPECT_EQ(box.title, QStringLiteral("排课更新"));
        }
    }
    EXPECT_FALSE(downloaded());
    EXPECT_EQ(programBytes(), QByteArray("old program"));
    EXPECT_EQ(settings::appVer(QStringLiteral("Ver")), QStringLiteral("1.0.0"));
    EXPECT_EQ(ended, 0);
}

// The release script signs with a key pair of its own; the program's check accepts
// what it signs and nothing else.
TEST(ReleaseKeyScript, SignsWhatTheProgramVerifies)
{
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        GTEST_SKIP() << "openssl is not installed";
    QTemporaryDir dir;
    const QString script = QStringLiteral(LANXU_SOURCE_DIR "/scripts/release-key");
    ASSERT_EQ(QProcess::execute(script, {QStringLiteral("new"), dir.filePath(QStringLiteral("keys"))}), 0);
    const QString release = dir.filePath(QStringLiteral("lanxu"));
    QFile f(release);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(NewProgram);
    f.close();
    const QString secret = dir.filePath(QStringLiteral("keys/release-secret.pem"));
    ASSERT_EQ(QProcess::execute(script, {QStringLiteral("sign"), secret, QStringLiteral("1.2.0"), release}), 0);
    EXPECT_NE(QProcess::execute(script, {QStringLiteral("sign"), secret, QStringLiteral("1.2 beta"), release}), 0);

    QFile publicFile(dir.filePath(QStringLiteral("keys/release-public.txt")));
    ASSERT_TRUE(publicFile.open(QIODevice::ReadOnly));
    const QByteArray publicKey = QByteArray::fromHex(publicFile.readAll().trimmed());
    QFile signatureFile(release + QStringLiteral(".sig"));
    ASSERT_TRUE(signatureFile.open(QIODevice::ReadOnly));
    const QByteArray signature = signatureFile.readAll();
    EXPECT_EQ(shell::update::verifyRelease(release, QStringLiteral("1.2.0"), signature, publicKey), QString());
    EXPECT_NE(shell::update::verifyRelease(release, QStringLiteral("1.3.0"), signature, publicKey), QString());
    EXPECT_NE(shell::update::verifyRelease(release, QStringLiteral("1.2.0"), signature, KeyPair().publicKey), QString());
    EXPECT_EQ(QFile::permissions(dir.filePath(QStringLiteral("keys/release-secret.pem"))) & (QFile::ReadOther | QFile::ReadGroup),
              QFile::Permissions());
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

TEST_F(UpdateCheckTest, UpgradeWindowShowsTheSitePages)
{
    server.serve(QStringLiteral("/岚序升级/Ui.html"), "<p>升级页</p>");
    server.serve(QStringLiteral("/岚序升级/sj.html"), "<p>升级日志页</p>");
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

}

// The feedback form opens in the desktop's browser (the page view cannot draw a form);
// the window says where it went, or how to get there when no browser opens.
TEST_F(UpdateCheckTest, FeedbackWindowOpensTheFormInTheBrowser)
{
    {
        D5在线交流 feedback;
        EXPECT_EQ(feedback.L2->text(), QStringLiteral("意见反馈"));
        ASSERT_EQ(shell.openedUrls().size(), 1);
        EXPECT_EQ(shell.openedUrls()[0], server.url(QStringLiteral("/QQ")));
        EXPECT_TRUE(feedback.WebBrowser1->toPlainText().contains(QStringLiteral("已在浏览器中打开")));
        EXPECT_TRUE(feedback.WebBrowser1->toPlainText().contains(server.url(QStringLiteral("/QQ")).toString()));
    }
    // A site address that is not a web address is not handed to the desktop.
    shell.clear();
    settings::setAppVer(QStringLiteral("SiteURL"), QStringLiteral("file://www.school.cn"));
    {
        D5在线交流 feedback;
        EXPECT_TRUE(shell.openedUrls().isEmpty());
        EXPECT_TRUE(feedback.WebBrowser1->toPlainText().contains(QStringLiteral("无法打开浏览器")));
    }
    settings::setAppVer(QStringLiteral("SiteURL"), QStringLiteral("https://www.example.com"));
    {
        D5在线交流 feedback;
        EXPECT_TRUE(shell.openedUrls().isEmpty());
        EXPECT_TRUE(feedback.WebBrowser1->toPlainText().contains(QStringLiteral("还没有设置更新网站的地址")));
    }
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_TRUE(server.requested().isEmpty());
}

// The browser's opener is watched: when it gives up after starting, the window takes
// back "opened in the browser" and gives the address to open by hand.
TEST_F(UpdateCheckTest, FeedbackWindowSaysWhenTheBrowserDidNotComeUp)
{
    shell.setOpenerGivesUp(true);
    D5在线交流 feedback;
    ASSERT_EQ(shell.openedUrls().size(), 1);
    QTest::qWait(50);
    const QString text = feedback.WebBrowser1->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("无法打开浏览器"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("已在浏览器中打开"))) << text.toStdString();
    EXPECT_TRUE(text.contains(server.url(QStringLiteral("/QQ")).toString())) << text.toStdString();
    EXPECT_TRUE(dialogs.asked().empty());
}

// The upgrade window's hint fits how the program was installed: only the user's own
// copy is replaced by hand.
TEST_F(UpdateCheckTest, UpgradeWindowHintFitsHowTheProgramWasInstalled)
{
    const QString installed = dir.filePath(QStringLiteral("installed/lanxu"));
    QFile list(packageLists.filePath(QStringLiteral("lanxu.list")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("/usr/bin\n" + installed.toUtf8() + "\n");
    list.close();
    settings::setAppVer(QStringLiteral("SiteURL"), QStringLiteral("https://www.example.com")); // no check runs
    struct Case { QString programFile; const char *hint; };
    // /proc takes no new file from any user, root included.
    for (const Case &c : {Case{program, "下载后,只需把原来的主程序代替就行."},
                          Case{installed, "本程序由软件包安装,请用软件包管理器升级."},
                          Case{QStringLiteral("/proc/lanxu"), "程序所在文件夹不能写入,请由管理员升级."}}) {
        shell::update::setProgramFile(c.programFile);
        升级 upgrade;
        EXPECT_EQ(upgrade.Label2->text(), QString::fromUtf8(c.hint)) << c.programFile.toStdString();
    }
}

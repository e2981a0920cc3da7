#include "controls/image/png_control.h"
#include "datastore/ini.h"
#include "shell/about/about_box.h"
#include "shell/main_window/main_window.h"
#include "shell/popup_menu/popup_menu.h"
#include "shell/skin/skin_chooser.h"
#include "shell_window_fixture.h"

#include <QFile>
#include <QPointer>
#include <functional>

namespace {

class PopupAndAboutTest : public ShellWindowTest {
protected:
    void SetUp() override
    {
        ShellWindowTest::SetUp();
        // The pop-up runs the update check through the real main window.
        main = openRealMainWindow();
        for (const char *name : {"D5在线交流", "D3设置", "升级"}) {
            // The factory runs long after this loop, so it captures a copy of the name.
            const QString n = QString::fromUtf8(name);
            Windows::registerWindow(n, [this, n](QWidget *owner) {
                opened.push_back({n, owner});
                return new QWidget(owner, Qt::Window);
            });
        }
        Windows::registerWindow(QStringLiteral("Msg说明"), [](QWidget *owner) { return new Msg说明(owner); });
        Windows::registerWindow(QStringLiteral("D其他"), [](QWidget *owner) { return new D其他(owner); });
    }
    void TearDown() override
    {
        // An update check set by a test refers to that test's locals and must not stay behind.
        shell::setUpdateCheck({});
        ShellWindowTest::TearDown();
    }
    // The pop-up may delete itself on a click. The QPointer then turns null, which lets the tests
    // check for closing without touching freed memory. The cast holds because the registry builds
    // a D其他 under this name.
    QPointer<D其他> popup(QWidget *owner)
    {
        return static_cast<D其他 *>(Windows::show(QStringLiteral("D其他"), owner));
    }
    static void writeSkin(const QString &path, const QByteArray &line)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(line);
    }

    struct Opened {
        QString name;
        QWidget *owner;
    };
    std::vector<Opened> opened;
    主界面 *main = nullptr;
};

} // namespace

TEST_F(PopupAndAboutTest, AboutBoxIsFilledByTheMainWindowAndStaysOnTop)
{
    // Calls the click handler directly, with the index of the about entry, so no mouse position is
    // involved.
    main->P1_Click(3);
    auto *about = static_cast<Msg说明 *>(Windows::find(QStringLiteral("Msg说明")));
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->Label3->text().contains(QStringLiteral("岚序排课 V1.0.0")));
    EXPECT_TRUE(about->Image2->isVisible());
    EXPECT_TRUE(about->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(about->parentWidget(), main);
    EXPECT_EQ(about->L2->text(), QStringLiteral("岚序排课"));

    // The colour is taken when the box is built. Rewriting the file leaves the open box as it is;
    // only the one opened further down shows the new value.
    writeSkin(data.file(QStringLiteral("skin/pf1.ini")), "data\\skin\\02.UI\r\n");
    EXPECT_NE(about->frameColour(), 49152u); // an open window keeps its colour
    QTest::mouseClick(about->L5, Qt::LeftButton);
    // Completes the deletion started by the click on L5, so that the next call builds a new box.
    // The old pointer is dead from here on and is looked up again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    main->P1_Click(3);
    about = static_cast<Msg说明 *>(Windows::find(QStringLiteral("Msg说明")));
    EXPECT_EQ(about->frameColour(), 49152u);
}

TEST_F(PopupAndAboutTest, HoverLightsOneBarAtATimeAndNoneInTheGaps)
{
    auto menu = popup(main);
    ASSERT_TRUE(menu);
    const std::vector<png *> bars = {menu->png1, menu->png2, menu->png3, menu->png4};
    // -1 stands for a bar not lit yet; each entry then keeps the first y at which its bar came on.
    std::vector<int> firstLit(4, -1);
    // The walk starts above the first bar and ends below the last, so the space outside the bars
    // is covered too.
    for (int y = -20; y < 170; ++y) {
        menu->updateHover(menu->Picture1->mapToGlobal(QPoint(50, y)));
        int lit = 0;
        for (int i = 0; i < 4; ++i)
            if (bars[i]->isVisible()) {
                ++lit;
                if (firstLit[i] < 0)
                    firstLit[i] = y;
            }
        EXPECT_LE(lit, 1) << y;
        // Bars span 120 + 480 i to 555 + 480 i twips: 8 + 32 i to 37 + 32 i pixels.
        const bool inBar = y >= 8 && (y - 8) % 32 <= 29 && y <= 37 + 32 * 3;
        EXPECT_EQ(lit == 1, inBar) << y;
    }
    EXPECT_EQ(firstLit, (std::vector<int>{8, 40, 72, 104}));
    // Just right of the window, at a bar's height, still lights it: only the place counts.
    menu->updateHover(menu->mapToGlobal(QPoint(menu->width() + 5, menu->Picture1->y() + 20)));
    EXPECT_TRUE(menu->png1->isVisible());
    // Above the window no bar matches, so the one lit before must go out.
    menu->updateHover(menu->mapToGlobal(QPoint(30, -10)));
    for (png *bar : bars)
        EXPECT_FALSE(bar->isVisible());
}

TEST_F(PopupAndAboutTest, ClicksBesideTheEntriesCloseAndOpenNothing)
{
    // Two places that belong to no entry: the foot of the panel, 3 pixels above its lower edge,
    // and the window's own surface outside the panel.
    for (bool onPanel : {true, false}) {
        auto menu = popup(main);
        ASSERT_TRUE(menu);
        if (onPanel)
            QTest::mouseClick(menu->Picture1, Qt::LeftButton, {}, QPoint(20, menu->Picture1->height() - 3));
        else
            QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(2, 2));
        // Without this the pop-up would still exist after its close and the check below would
        // fail.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(menu) << onPanel;
    }
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(shell.openedUrls().isEmpty());
}

TEST_F(PopupAndAboutTest, EntriesOpenTheirWindowsOwnedByTheMainWindow)
{
    // The pop-up gets an owner other than the main window here, to show that the windows it opens
    // belong to the main window whichever window called it up.
    auto timetable = std::make_unique<QWidget>(nullptr, Qt::Window); // the timetable window as opener
    for (auto [entry, name] : {std::pair{1, "D5在线交流"}, {2, "D3设置"}}) {
        auto menu = popup(timetable.get());
        click(entry == 1 ? menu->Label1 : menu->Label2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(menu);
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.back().name, QString::fromUtf8(name));
        EXPECT_EQ(opened.back().owner, main);
    }

    settings::setAppVer(QStringLiteral("SiteURL"), QStringLiteral("https://www.school.cn"));
    auto menu = popup(main);
    click(menu->Label4);
    ASSERT_EQ(shell.openedUrls().size(), 1);
    EXPECT_EQ(shell.openedUrls()[0].toString(), QStringLiteral("https://www.school.cn/lvmo/help.htm"));
}

// As delivered the site address is a placeholder: no link opens it and the about box
// does not show it; each says that no site is set and where Config.ini lies.
TEST_F(PopupAndAboutTest, PlaceholderSiteIsNeitherOpenedNorShown)
{
    // Makes sure that the settings written below go to the test's own folder and not to a real
    // configuration.
    const QString config = settings::configPath();
    ASSERT_TRUE(config.startsWith(data.path())) << config.toStdString();
    struct Link {
        const char *name;
        std::function<void()> click;
        const char *title;
    };
    D换肤 skins;
    const Link links[] = {
        {"帮助 in the title strip", [&] { main->P1_Click(5); }, "帮助"},
        {"帮助 in the pop-up", [&] { click(popup(main)->Label4); }, "帮助"},
        {"了解更多 in the skins", [&] { click(skins.Label7); }, "换肤"},
    };
    // The placeholder address and an empty one must both count as no site set.
    for (const char *site : {"https://www.example.com", ""}) {
        settings::setAppVer(QStringLiteral("SiteURL"), QString::fromUtf8(site));
        for (const Link &link : links) {
            // Each link must account for exactly one message, so those of the link before are
            // dropped.
            dialogs.clear();
            link.click();
            EXPECT_TRUE(shell.openedUrls().isEmpty()) << link.name;
            ASSERT_EQ(dialogs.asked().size(), 1u) << link.name;
            EXPECT_EQ(dialogs.asked()[0].title, QString::fromUtf8(link.title));
            EXPECT_TRUE(dialogs.messages()[0].contains(config + QStringLiteral(" 中 [AppVer] 的 SiteURL")))
                << dialogs.messages()[0].toStdString();
        }
        main->P1_Click(3);
        auto *about = static_cast<Msg说明 *>(Windows::find(QStringLiteral("Msg说明")));
        ASSERT_NE(about, nullptr);
        const QString text = about->Label3->text();
        EXPECT_FALSE(text.contains(QStringLiteral("example"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("help.htm"))) << text.toStdString();
        EXPECT_TRUE(text.contains(config)) << text.toStdString();
        // The whole text, path included, fits the label.
        EXPECT_LE(about->Label3->heightForWidth(about->Label3->width()), about->Label3->height());
    }
}

// An address typed as into a browser's address bar, without its scheme, names the
// site all the same: every link opens it over https, as every site address must be.
TEST_F(PopupAndAboutTest, AnAddressWithoutSchemeIsReadAsHttps)
{
    struct Case {
        const char *typed;
        const char *opened;
    };
    D换肤 skins;
    for (const Case &c : {Case{"www.yizhong.edu.cn", "https://www.yizhong.edu.cn"},
                          Case{" www.yizhong.edu.cn/ ", "https://www.yizhong.edu.cn"},
                          Case{"https://www.yizhong.edu.cn/", "https://www.yizhong.edu.cn"}}) {
        settings::setAppVer(QStringLiteral("SiteURL"), QString::fromUtf8(c.typed));
        shell.clear();
        dialogs.clear();
        main->P1_Click(5);
        click(popup(main)->Label4);
        click(skins.Label7);
        EXPECT_TRUE(dialogs.asked().empty()) << c.typed << ": " << dialogs.messages().join("|").toStdString();
        // Three links were used, one address each; a link that refused would have asked something
        // instead.
        ASSERT_EQ(shell.openedUrls().size(), 3) << c.typed;
        // The slash after the host must appear once the page is appended, and it also rules out a
        // longer host name that merely begins the same way.
        for (const QUrl &url : shell.openedUrls())
            EXPECT_TRUE(url.toString().startsWith(QString::fromUtf8(c.opened) + "/")) << url.toString().toStdString();
    }
}

TEST_F(PopupAndAboutTest, OnlineUpgradeOpensTheUpgradeWindowOnlyWhenNothingNewerWasFound)
{
    bool newer = true;
    int checks = 0;
    // The answer is read from a variable at each call, so the test can change it between the two
    // clicks.
    shell::setUpdateCheck([&](主界面 &) {
        ++checks;
        return newer;
    });
    auto menu = popup(main);
    click(menu->Label3);
    // Carries out a deletion if one is pending; that the pop-up survives it shows that it was
    // never closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menu);
    EXPECT_TRUE(opened.empty());

    newer = false;
    click(menu->Label3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(menu);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, QStringLiteral("升级"));
    // One check for each click: the second does not rely on the answer to the first.
    EXPECT_EQ(checks, 2);
}

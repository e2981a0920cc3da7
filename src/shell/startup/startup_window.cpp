/*
 * Carries the start from splash picture to main window. The constructor builds the widgets and
 * then runs Form_Load, which either marks the start as ended, after a fresh registration of the
 * grid control, or fills in the school name and starts the fade timer. From there a timer that has
 * run its course and a click on the picture both lead to showMainWindow, which opens the main
 * window and closes this one.
 */
#include "startup_window.h"

#include "controls/image/png_control.h"
#include "datastore/database.h"
#include "platform/app_info.h"
#include "platform/component_registry.h"
#include "platform/data_dir.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/twips.h"
#include "platform/widgets/window_registry.h"
#include "platform/write_refusal.h"
#include "shell/resources/pictures.h"

#include <QGuiApplication>
#include <QScreen>


namespace {

using platform::twipsToPixels;

const QString GridControl = QStringLiteral("vsFlex8.ocx");

} // namespace

启动::启动(QWidget *owner) : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    shell::loadPictures();
    setWindowTitle(platform::programTitle());
    setFixedSize(twipsToPixels(7500), twipsToPixels(4680));

    png1 = new png(this);
    png1->setObjectName(QStringLiteral("png1"));
    // The picture is 120 twips taller than the window and starts 120 above it: -120 + 4800 = 4680,
    // so its bottom edge meets the window's and the top strip is cut off.
    png1->setGeometry(0, twipsToPixels(-120), twipsToPixels(7500), twipsToPixels(4800));
    png1->LoadPicture_Resource(QStringLiteral("splash.png"), QStringLiteral("shell"));
    connect(png1, &png::Click, this, [this] { png1_Click(); });

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipsToPixels(2520), twipsToPixels(4320), twipsToPixels(2205), twipsToPixels(210));
    Label1->setFont(platform::uiFont(QStringLiteral("黑体"), 10.5));
    Label1->setStyleSheet(QStringLiteral("color: white; background: transparent;"));

    Timer1 = new QTimer(this);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Comes last because it writes to Label1 and starts Timer1, which must both exist by then.
    Form_Load();
}

void 启动::Form_Load()
{
    // On false the timer is never started, so no fade runs; the caller learns of it through
    // programEnded().
    if (!checkGridControl()) {
        ended_ = true;
        return;
    }
    getname();
    // Invisible until the first fade step.
    setWindowOpacity(0);
    Timer1->start(10);
}

bool 启动::checkGridControl()
{
    // False comes back only after a fresh registration. A control already present, a refusal and a
    // failed installation all let the start go on.
    if (platform::components::isInstalled(GridControl))
        return true;
    const QString question = QStringLiteral("因您是第一次使用该软件，系统将自动注册软件必需的组件！\r\n"
                                            "注意：\r\n"
                                            "1.注册组件时,如果您的电脑安装有360软件,请放行注册组件.\r\n"
                                            "2.如果没有注册组件,岚序排课将无法正常使用!\r\n"
                                            "\r\n"
                                            "请点击( 是 ) 进行组件注册!");
    if (platform::dialogs().msgBox(question, platform::MsgButtons::YesNo, platform::MsgIcon::None,
                                   QStringLiteral("组件注册"))
        != platform::MsgAnswer::Yes)
        return true;

    const QString source = platform::dataFile(QStringLiteral("kj/") + GridControl);
    QString error;
    // The chain stops at the first step that fails, so nothing is registered unless both copies
    // succeeded.
    const bool installed = platform::components::copyToSystem(source, GridControl, &error)
                           && platform::components::copyToSystem(source, QStringLiteral("vsFlex8.oca"), &error)
                           && platform::components::registerComponent(platform::components::systemFile(GridControl), &error);
    if (!installed) {
        // Saying "registered" here would send the user round in circles; the grid is
        // built into the program, so the start can go on.
        platform::dialogs().msgBox(platform::notSavedMessage(QStringLiteral("组件注册失败!"), error), platform::MsgButtons::OK,
                                   platform::MsgIcon::Exclamation, QStringLiteral("组件注册"));
        return true;
    }
    platform::dialogs().msgBox(QStringLiteral("组件已注册,请重启岚序排课..."));
    return false;
}

void 启动::getname()
{
    auto rs = Module1::OpenRecordset(QStringLiteral("select * from 学校设置 order by rowid"));
    if (!rs)
        return;
    // Each row overwrites the label, so with several rows the last one by rowid stays; without
    // rows the label remains empty.
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        Label1->setText(rs->Text(QStringLiteral("单位")));
}

void 启动::Timer1_Timer()
{
    // Tick 85 reaches 255, full opacity; tick 86 gives 258 and opens the main window, after
    // roughly 0.9 seconds at 10 ms a tick.
    level_ += 3;
    if (level_ <= 255) {
        setWindowOpacity(level_ / 255.0);
        return;
    }
    showMainWindow();
}

void 启动::png1_Click() { showMainWindow(); }

void 启动::showMainWindow()
{
    // Stopped first, so that no further tick can enter here again while the main window is being
    // opened.
    Timer1->stop();
    Windows::show(QStringLiteral("主界面"));
    close();
}

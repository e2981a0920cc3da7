#include "run_dialog.h"

#include "controls/image_button.h"
#include "hanging_text_label.h"
#include "controls/progress_bar.h"
#include "datastore/schedule_data_check.h"
#include "engine/auto_schedule.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/twips.h"
#include "platform/widgets/window_placement.h"
#include "platform/widgets/window_registry.h"
#include "session/school.h"
#include "substitutes/plan_judgement.h"

#include <QCoreApplication>
#include <QScreen>
#include <QScrollArea>
#include <algorithm>

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::twipsToPixels;

namespace {

chrome::FrameOptions frameOptions()
{
    chrome::FrameOptions o;
    o.title = QStringLiteral("自动排课");
    o.widthTwips = 6000;
    o.heightTwips = 4350;
    o.panelWidthTwips = 5700;
    return o;
}

const QString kLineBreak = QStringLiteral("\r\n");

} // namespace

C1自动排课::C1自动排课(QWidget *owner) : chrome::FramedWindow(frameOptions(), owner)
{
    const QFont font = platform::uiFont(QStringLiteral("宋体"), 10.5);

    // The result names lessons left over, lessons in forbidden times and rules left out:
    // the area grows to show it before anything is asked, up to a width that still reads
    // as a dialog (long lines wrap under their own indentation), and a text taller than
    // that scrolls in its place instead of running under the progress bar.
    statusArea = new QScrollArea(P1);
    statusArea->setFrameShape(QFrame::NoFrame);
    statusArea->setWidgetResizable(true);
    statusArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    statusArea->viewport()->setAutoFillBackground(false);
    statusArea->setGeometry(twipsToPixels(120), twipsToPixels(60), twipsToPixels(5460), twipsToPixels(1500));
    Label1 = new HangingTextLabel;
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(font);
    Label1->setAutoFillBackground(false);
    statusArea->setWidget(Label1);

    ProgressBar1 = new ProgressBar(P1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(twipsToPixels(240), twipsToPixels(1620), twipsToPixels(5220), twipsToPixels(300));
    ProgressBar1->SetTextStyle(2); // the percentage
    ProgressBar1->setVisible(false);

    Label3 = new QLabel(P1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(platform::uiFont(QStringLiteral("宋体"), 9));
    Label3->setText(QStringLiteral("    排课结束后，如果系统提示课程有冲突的，") + kLineBreak + kLineBreak
                    + QStringLiteral("请到\"课表查询\"中进行调整。"));
    Label3->setGeometry(twipsToPixels(120), twipsToPixels(2040), twipsToPixels(5460), twipsToPixels(780));

    Command1 = new Command(P1);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->SetCaption(QStringLiteral("自 动 排 课"));
    Command1->setGeometry(twipsToPixels(960), twipsToPixels(2910), twipsToPixels(1680), twipsToPixels(450));
    QObject::connect(Command1, &Command::Click, this, [this] { Command1_Click(); });

    Command2 = new Command(P1);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->SetCaption(QStringLiteral("取消排课"));
    Command2->setGeometry(twipsToPixels(3060), twipsToPixels(2910), twipsToPixels(1680), twipsToPixels(450));
    QObject::connect(Command2, &Command::Click, this, [this] { Command2_Click(); });

    // The completion text names the first rules a run left out, rows it did not honour
    // and classes off their weekly count; this button lists them all.
    Command3 = new Command(P1);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->SetCaption(QStringLiteral("全部问题"));
    Command3->setGeometry(twipsToPixels(4320), twipsToPixels(2430), twipsToPixels(1140), twipsToPixels(330));
    Command3->setVisible(false);
    QObject::connect(Command3, &Command::Click, this, [this] { Command3_Click(); });

    designSize_ = size();
    designPanelSize_ = P1->size();
    designArea_ = statusArea->geometry();
    for (QWidget *w : std::initializer_list<QWidget *>{ProgressBar1, Label3, Command1, Command2, Command3})
        below_.emplace_back(w, w->pos());
    Form_Load();
}

C1自动排课::~C1自动排课() = default;

void C1自动排课::Form_Load()
{
    cancelRequested_ = false;
    ProgressBar1->SetValue(0);
}

void C1自动排课::Command1_Click()
{
    if (running_)
        return;
    if (platform::dialogs().msgBox(QStringLiteral("您确定要排课？"), MsgButtons::YesNo, MsgIcon::Question,
                                   QStringLiteral("是否排课"))
        != MsgAnswer::Yes)
        return;
    // The run reads the rules as stored: edits still held by an entry window are
    // settled first, and 取消 leaves the timetable as it is.
    if (!Windows::askToSaveWindowsShowing(Module2::ScheduleRuleTables())) {
        setStatusText(kLineBreak + QStringLiteral("   没有排课：打开的窗口中还有没有保存的修改（取消了，或保存没有成功）。"
                                                  "请处理好那些窗口后再排课。"));
        return;
    }
    Label1->setText(kLineBreak + kLineBreak + QStringLiteral("   正在排课,请稍候..."));

    // While the run yields, only the cancel button is live: a second start, or the
    // close mark (which would close the connection the run reads), must wait.
    running_ = true;
    Command1->setEnabled(false);
    Command3->setVisible(false);
    setClosable(false);
    const substitutes::SavedPlanWatch savedRecords;
    const engine::RunResult result = session::school().schedule(*this);
    if (const QString text = engine::statusText(result); !text.isEmpty())
        setStatusText(text);
    rulesLeftOut_ = result.rulesLeftOut;
    problems_ = engine::problemLines(result);
    Command3->setVisible(result.outcome == engine::RunResult::Outcome::Finished && !problems_.isEmpty());
    setClosable(true);
    Command1->setEnabled(true);
    running_ = false;

    if (closeAfterRun_) {
        // Cancelled while running: the dialog was hidden then and closes now, so
        // it is not deleted while the run still wrote to it.
        closeAfterRun_ = false;
        close();
        if (cancelRequested_)
            return;
    } else if (cancelRequested_) {
        return;
    }
    // Only a saved timetable is worth opening: a run whose save failed ends with its text.
    if (result.outcome != engine::RunResult::Outcome::Finished)
        return;
    savedRecords.tellAfterChange();
    // The question leaves the text it follows in sight.
    const QRect text(statusArea->mapToGlobal(QPoint(0, 0)), statusArea->size());
    if (platform::dialogs().msgBoxBeside(text, QStringLiteral("是否打开课表?"), MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    QWidget *mainWindow = Windows::find(QStringLiteral("主界面"));
    Windows::show(QStringLiteral("C2课表查询"), mainWindow ? mainWindow : parentWidget());
    close();
}

void C1自动排课::Command2_Click()
{
    if (platform::dialogs().msgBox(QStringLiteral("您确定要取消排课吗？"), MsgButtons::YesNo, MsgIcon::Question,
                                   QStringLiteral("取消排课"))
        != MsgAnswer::Yes)
        return;
    cancelRequested_ = true;
    if (running_) {
        closeAfterRun_ = true;
        hide();
    } else {
        close();
    }
}

void C1自动排课::Command3_Click()
{
    const QString head = problems_.size() == rulesLeftOut_.size()
        ? QStringLiteral("排课时略过了 %1 处规则中不起作用的部分，每一处都列在详细信息中，请改正：")
        : QStringLiteral("这次排课有 %1 处问题，每一处都列在详细信息中，请改正规则或打开课表手动调整：");
    platform::dialogs().msgBoxDetails(head.arg(problems_.size()), problems_, MsgButtons::OK, MsgIcon::Information,
                                      QStringLiteral("全部问题"));
}

void C1自动排课::setVisible(bool visible)
{
    if (visible && closeAfterRun_)
        return;
    chrome::FramedWindow::setVisible(visible);
}

void C1自动排课::setProgressMaximum(int maximum) { ProgressBar1->SetMax(maximum); }
void C1自动排课::setProgressValue(int value) { ProgressBar1->SetValue(value); }
void C1自动排课::setProgressVisible(bool visible) { ProgressBar1->setVisible(visible); }
void C1自动排课::setStatusText(const QString &text)
{
    Label1->setText(text);
    fitStatusText();
}

void C1自动排课::fitStatusText()
{
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QSize frameExtra = frameGeometry().size() - size();
    const QSize around = designSize_ - designArea_.size(); // the dialog beyond its status area

    // As wide as its longest line up to two thirds of the screen, then as tall as its
    // lines wrapped at that width as far as the screen allows.
    const int widthRoom = std::max(designArea_.width(),
                                   available.width() * 2 / 3 - frameExtra.width() - around.width());
    const int areaWidth = std::clamp(Label1->sizeHint().width(), designArea_.width(), widthRoom);
    const int heightRoom = std::max(designArea_.height(), available.height() - frameExtra.height() - around.height());
    const int areaHeight = std::clamp(Label1->heightForWidth(areaWidth), designArea_.height(), heightRoom);
    const QSize grown(areaWidth - designArea_.width(), areaHeight - designArea_.height());

    statusArea->setGeometry(QRect(designArea_.topLeft(), designArea_.size() + grown));
    for (const auto &[w, designTopLeft] : below_)
        w->move(designTopLeft + QPoint(grown.width() / 2, grown.height()));
    P1->resize(designPanelSize_ + grown);
    // It grows about its centre line and downwards, and stays on the screen.
    const int centre = geometry().center().x();
    resize(designSize_ + grown);
    move(centre - width() / 2, y());
    Windows::keepFrameOnScreen(this);
}

void C1自动排课::yieldToEventLoop() { QCoreApplication::processEvents(); }

bool C1自动排课::confirmCancel(const QString &question, const QString &title)
{
    return platform::dialogs().msgBox(question, MsgButtons::YesNo, MsgIcon::Question, title) == MsgAnswer::Yes;
}

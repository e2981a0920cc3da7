// What the main window's tabs, menu entries, links and title buttons do.

#include "main_window.h"

#include "controls/image/png_control.h"
#include "controls/progress_bar.h"
#include "datastore/database.h"
#include "datastore/ini.h"
#include "platform/dialogs.h"
#include "platform/data_dir.h"
#include "platform/twips.h"
#include "platform/workbook/export_folder.h"
#include "platform/write_refusal.h"
#include "shell/common/site_address.h"
#include "platform/widgets/window_placement.h"
#include "platform/widgets/window_registry.h"
#include "session/timetable_store.h"
#include "shell/common/twips_place.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QScreen>

namespace {

using platform::pixelsToTwips;
using platform::twipsToPixels;

int leftTwips(const QWidget *w) { return shell::twips::place(w).left(); }
using shell::twips::setLeft;

void showItem(const std::vector<QLabel *> &captions, const std::vector<QLabel *> &descriptions,
                const std::vector<png *> &icons, int index, bool visible)
{
    captions[index]->setVisible(visible);
    descriptions[index]->setVisible(visible);
    icons[index]->setVisible(visible);
}

std::function<bool(主界面 &)> &updateCheck()
{
    static std::function<bool(主界面 &)> check;
    return check;
}

// The about box's lines on the maker's site: its address and its help page, or, while
// no site is set, where to set it.
QString siteLines()
{
    if (shell::site::unset())
        return QStringLiteral("\r\n网站：") + shell::site::unsetText();
    return QStringLiteral("\r\n网站：") + settings::siteUrl() + QStringLiteral("\r\n帮助：") + settings::siteUrl()
           + QStringLiteral("/lvmo/help.htm");
}

// The data folder's template workbook of a school level, shown as a fresh copy in the
// export folder so that the user fills in the copy and the template stays as shipped.
void openTemplate(const QString &level)
{
    const QString name = level + QStringLiteral("排课模板");
    const QString source = platform::dataFile(QStringLiteral("模板/") + name + QStringLiteral(".xlsx"));
    QString error;
    if (!platform::exportCopy(source, name, &error).isEmpty())
        return;
    // A template that is missing cannot be opened; one whose copy was refused was found,
    // and the export folder is what the user must see to.
    const QString notDone = QFileInfo(source).isFile()
        ? QStringLiteral("%1没有复制到导出文件夹。").arg(name)
        : QStringLiteral("无法打开%1。").arg(name);
    platform::dialogs().msgBox(platform::notSavedMessage(notDone, error), platform::MsgButtons::OK,
                               platform::MsgIcon::Exclamation);
}

} // namespace

namespace shell {

void setUpdateCheck(std::function<bool(主界面 &)> check) { updateCheck() = std::move(check); }

bool checkForUpdate(主界面 &window) { return updateCheck() && updateCheck()(window); }

} // namespace shell

void 主界面::selectTab(Tab tab, QLabel *caption)
{
    tab_ = tab;
    for (int i = 0; i < int(jbsj.size()); ++i)
        showItem(jbsj, Lab1, png1, i, tab == Tab::BasicData);
    for (int i = 0; i < int(pktj.size()); ++i)
        showItem(pktj, Lab2, png2, i, tab == Tab::Conditions);
    showItem(zbpk, Lab3, png3, 0, tab == Tab::Schedule);
    for (int i = 1; i < int(zbpk.size()); ++i)
        showItem(zbpk, Lab3, png3, i, tab == Tab::Timetable);
    Label21->setVisible(tab == Tab::Schedule);
    Label17->setVisible(tab == Tab::Timetable);
    // A frame marks the entry under the pointer, which belonged to the tab left: left
    // standing it would lie over the new tab's entries or hints.
    for (QWidget *frame : {pj1, pj, pj2})
        frame->hide();
    setLeft(png14, leftTwips(caption) - 310);
    for (QLabel *c : {Label16, Label18, Label19, Label1}) {
        QPalette pal = c->palette();
        pal.setColor(QPalette::WindowText, c == caption ? palette().color(QPalette::ButtonText) : QColor(Qt::white));
        c->setPalette(pal);
    }
}

void 主界面::Label16_Click() { selectTab(Tab::BasicData, Label16); }
void 主界面::Label18_Click() { selectTab(Tab::Conditions, Label18); }
void 主界面::Label19_Click() { selectTab(Tab::Schedule, Label19); }
void 主界面::Label1_Click() { selectTab(Tab::Timetable, Label1); }

QWidget *主界面::open(const QString &name) { return Windows::show(name, this); }

void 主界面::jbsj_Click(int index)
{
    static const char *names[] = {"A1教学课时", "A2科目课时", "A3教师信息", "A4科目组合"};
    if (index >= 0 && index < 4)
        open(QString::fromUtf8(names[index]));
}

void 主界面::pktj_Click(int index)
{
    static const char *names[] = {"B1固定科目", "B2合班课", "B3教师特定", "B4某时间不安排", "B5教师互斥", "B6主课设置"};
    if (index >= 0 && index < 6)
        open(QString::fromUtf8(names[index]));
}

void 主界面::zbpk_Click(int index)
{
    if (index == 0)
        open(QStringLiteral("C1自动排课"));
    else if (index == 1 || index == 2)
        timetableEntry(index);
}

void 主界面::timetableEntry(int index)
{
    const auto size = session::timetableStore().weekSize();
    if (!size)
        return; // the query's own message has been shown
    if (size->days == 0) {
        platform::dialogs().msgBox(QStringLiteral("您还没排课，没数据可预览!"));
        return;
    }
    if (index == 1) {
        ProgressBar1->setVisible(true);
        Timer2->setInterval(1);
        Timer2->start();
        open(QStringLiteral("C2课表查询"));
    } else {
        open(QStringLiteral("C4所有课表"));
    }
}

void 主界面::jwgj_Click(int index)
{
    static const QMap<int, QString> names = {{3, QStringLiteral("D1导入所有")},
                                             {4, QStringLiteral("D2打开文件")},
                                             {5, QStringLiteral("D9备份恢复")},
                                             {6, QStringLiteral("E代课")}};
    if (names.contains(index))
        open(names.value(index));
}

void 主界面::jbqk_Click(int index)
{
    if (index == 0) {
        open(QStringLiteral("D4基本情况"));
        return;
    }
    if (index != 1 && index != 2)
        return;
    QWidget *w = open(QStringLiteral("D10某天某节"));
    if (!w)
        return;
    // The window reads its mode from Option1: one option on, the other off and hidden.
    const bool busy = index == 1;
    auto *shown = w->findChild<QAbstractButton *>(busy ? QStringLiteral("Option1") : QStringLiteral("Option2"));
    auto *hidden = w->findChild<QAbstractButton *>(busy ? QStringLiteral("Option2") : QStringLiteral("Option1"));
    if (hidden)
        hidden->setChecked(false);
    if (shown)
        shown->setChecked(true);
    if (hidden)
        hidden->hide();
    if (auto *caption = w->findChild<QLabel *>(QStringLiteral("L2")))
        caption->setText(busy ? QStringLiteral("教师某天某节有课") : QStringLiteral("教师某天某节空闲"));
}

void 主界面::png11_Click()
{
    setLeft(pj03, leftTwips(png11) - 320);
    Label16_Click();
    setLeft(png14, leftTwips(Label16) - 350);
}

void 主界面::png12_Click()
{
    setLeft(pj03, leftTwips(png12) - 320);
    open(QStringLiteral("数据导入"));
}

void 主界面::png19_Click()
{
    setLeft(pj03, leftTwips(png19) - 320);
    open(QStringLiteral("班主任报表"));
}

void 主界面::P1_Click(int index)
{
    switch (index) {
    case 2:
        if (!shell::checkForUpdate(*this))
            open(QStringLiteral("升级"));
        break;
    case 3:
        if (QWidget *w = open(QStringLiteral("Msg说明"))) {
            if (auto *text = w->findChild<QLabel *>(QStringLiteral("Label3")))
                text->setText(QStringLiteral("   澄杉科技   岚序排课 V") + settings::appVer(QStringLiteral("Ver"))
                              + QStringLiteral("\r\n技术支持：澄杉科技") + siteLines());
            if (auto *logo = w->findChild<QWidget *>(QStringLiteral("Image2")))
                logo->setVisible(true);
        }
        break;
    case 4: open(QStringLiteral("D3设置")); break;
    case 5: shell::site::openPage(QStringLiteral("/lvmo/help.htm"), QStringLiteral("帮助")); break;
    default: break;
    }
}

void 主界面::Label2_Click() { openTemplate(QStringLiteral("小学")); }
void 主界面::Label3_Click() { openTemplate(QStringLiteral("初中")); }
void 主界面::Label4_Click() { openTemplate(QStringLiteral("高中")); }

void 主界面::placeBelowTitleButtons(QWidget *w)
{
    if (!w)
        return;
    // Just below the title buttons, its right edge on the main window's: it reaches past
    // neither the main window nor the screen.
    const QRect main = frameGeometry();
    const QSize size = w->frameGeometry().size();
    const QRect wanted(QPoint(main.right() + 1 - size.width(), twipsToPixels(pixelsToTwips(main.top()) + 400)), size);
    const QScreen *screen = this->screen();
    w->move(screen ? Windows::placedFrame(wanted, {}, screen->availableGeometry(), true).topLeft() : wanted.topLeft());
}

void 主界面::gf02_Click() { placeBelowTitleButtons(open(QStringLiteral("D换肤"))); }
void 主界面::hf02_Click() { placeBelowTitleButtons(open(QStringLiteral("D其他"))); }
void 主界面::zx2_Click() { showMinimized(); }

void 主界面::gb2_Click()
{
    // Ends the program at once; only windows holding unsaved edits ask first, and
    // 取消 in any of them keeps the program and every window as they are.
    if (!Windows::askToSaveOpenWindows())
        return;
    QCoreApplication::exit(0);
}

void 主界面::closeEvent(QCloseEvent *event)
{
    // Closed by the window manager: the same questions as the close mark.
    if (!Windows::askToSaveOpenWindows()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

/*
 * Builds a window of six check boxes and turns their ticks into one export. The constructor
 * creates the boxes, all ticked, then the buttons and the status label, and connects the clicks.
 * Two buttons change the ticks through helpers that are given the whole window; the third reads
 * them, starts the export and shows its progress texts in the label.
 */
#include "export_window.h"

#include "check_box_buttons.h"
#include "export_driver.h"
#include "twips_geometry.h"

#include "controls/image_button.h"
#include "datastore/database.h"

using exchange::place;

D2打开文件::D2打开文件(QWidget *owner)
    : chrome::FramedWindow({.title = QStringLiteral("一键导出所有数据"), .widthTwips = 7200, .heightTwips = 3600},
                           owner)
{
    L2->setText(QStringLiteral("一键导出数据"));
    // Positions are in twips. The three columns start 2200 apart, which is also the width of a
    // box: the first ends at 240 + 2200 = 2440, where the second begins.
    auto box = [this](const char *name, const char *caption, int left, int top) {
        auto *b = new QCheckBox(QString::fromUtf8(caption), P1);
        b->setObjectName(QString::fromLatin1(name));
        b->setCheckState(Qt::Checked);
        place(b, left, top, 2200, 300);
        return b;
    };
    // Created row by row, left to right: the order in which select-all and invert
    // visit them.
    Check2 = box("Check2", "总课表(科目)", 240, 240);
    Check1 = box("Check1", "总课表(科目与教师)", 2440, 240);
    Check4 = box("Check4", "教师课表", 4640, 240);
    Check6 = box("Check6", "总课表(教师)", 240, 720);
    Check3 = box("Check3", "班级课表", 2440, 720);
    Check5 = box("Check5", "教师工作量", 4640, 720);

    auto button = [this](const char *caption, int left) {
        auto *c = new Command(P1);
        c->SetCaption(QString::fromUtf8(caption));
        place(c, left, 1320, 1400, 450);
        return c;
    };
    Command1 = button("全  选", 240);
    Command3 = button("反  选", 1840);
    Command4 = button("导出所有", 4640);
    Lazt = new QLabel(QStringLiteral("导出数据..."), P1);
    place(Lazt, 240, 2040, 6000, 300);

    connect(Command1, &Command::Click, this, [this] { Command1_Click(); });
    connect(Command3, &Command::Click, this, [this] { Command3_Click(); });
    connect(Command4, &Command::Click, this, [this] { Command4_Click(); });
}

void D2打开文件::Command1_Click() { exchange::tickAll(this); }

void D2打开文件::Command3_Click() { exchange::invertTicks(this); }

void D2打开文件::Command4_Click()
{
    auto ticked = [](QCheckBox *b) { return b->checkState() == Qt::Checked; };
    // These values are matched to the fields of SheetChoice by position, in an order that follows
    // neither the box numbers nor the layout. Swapping two would export the wrong sheet without a
    // compile error.
    const exchange::SheetChoice chosen = {ticked(Check2), ticked(Check6), ticked(Check1),
                                          ticked(Check3), ticked(Check4), ticked(Check5)};
    // The export does not yield; the caption is repainted so that its progress shows.
    const QString path = exchange::exportTimetable(chosen, [this](const QString &text) {
        Lazt->setText(text);
        Lazt->repaint();
    });
    // An empty path leaves the earlier one in place, so lastExport() still names the last workbook
    // that was produced.
    if (!path.isEmpty())
        lastExport_ = path;
}

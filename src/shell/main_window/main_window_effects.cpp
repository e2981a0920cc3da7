// The main window's feedback: title buttons lit under the pointer, frames that
// follow the pointer over menu entries, and the short progress animation.

#include "main_window.h"

#include "controls/image/png_control.h"
#include "controls/progress_bar.h"
#include "datastore/window_utils/window_utils.h"
#include "platform/twips.h"
#include "shell/common/twips_place.h"

#include <QCoreApplication>
#include <cmath>

void 主界面::Timer1_Timer()
{
    const 移动窗体::PointAPI cursor = 移动窗体::ReadCursorPos();
    updateTitleHover(QPoint(cursor.x, cursor.y));
}

void 主界面::updateTitleHover(const QPoint &cursor)
{
    // Only the position counts, not which window is on top there.
    for (auto [normal, hover] : {std::pair{gb1, gb2}, {zx1, zx2}, {hf01, hf02}, {gf01, gf02}})
        hover->setVisible(shell::twips::underCursor(normal, cursor));
}

// timetableEntry shows the bar and starts this timer at 1 ms. Each tick adds 1: from 0, the tenth
// tick reaches 10 and ends the run, and the value returns to 0 so that the next run starts empty.
void 主界面::Timer2_Timer()
{
    ProgressBar1->SetValue(ProgressBar1->Value() + 1);
    if (ProgressBar1->Value() == 10) {
        ProgressBar1->SetValue(0);
        Timer2->stop();
        ProgressBar1->hide();
    }
}

void 主界面::followPointer(QWidget *frame, QWidget *entry, int topOffset, int leftOffset)
{
    // Pending events go first, which can include moves that hide or shift frames, so that this
    // call's frame is shown and placed last.
    QCoreApplication::processEvents();
    frame->setVisible(true);
    const QRect place = shell::twips::place(entry);
    // With the offsets 340 and 500 of jbsj_MouseMove, an entry at left 2000, top 3000 puts the
    // frame at left 1500, top 2660.
    shell::twips::move(frame, place.left() - leftOffset, place.top() - topOffset);
}

void 主界面::jbsj_MouseMove(int index) { followPointer(pj1, jbsj[index], 340, 500); }
void 主界面::pktj_MouseMove(int index) { followPointer(pj, pktj[index], 340, 400); }
void 主界面::zbpk_MouseMove(int index) { followPointer(pj2, zbpk[index], 340, 400); }
// index must be a key of P1, 2 to 5: for another, value gives null, which place would dereference.
void 主界面::P1_MouseMove(int index) { followPointer(pj02, P1.value(index), 100, 210); }
void 主界面::jwgj_MouseMove(int index) { followPointer(pj04, jwgj.value(index), 50, 180); }

void 主界面::png4_MouseMove()
{
    pj2->hide();
    pj1->hide();
    pj->hide();
}

void 主界面::png5_MouseMove() { pj02->hide(); }
void 主界面::png20_MouseMove() { pj04->hide(); }

void 主界面::Form_MouseMove()
{
    for (QWidget *frame : {pj, static_cast<QWidget *>(pj02), static_cast<QWidget *>(pj04), pj2, pj1})
        frame->hide();
}

/*
 * Lays out nine captioned read-only boxes in two columns and fills them once, at the end of
 * construction. Captions, boxes and computed figures are matched by index alone, so their orders
 * must agree.
 */
#include "statistics_window.h"

#include "basic_statistics.h"
#include "datastore/database.h"
#include "platform/fonts.h"
#include "platform/twips.h"

using platform::twipsToPixels;

namespace {

chrome::FrameOptions frameOptions()
{
    chrome::FrameOptions o;
    o.title = QStringLiteral("基本情况");
    o.widthTwips = 6600;
    o.heightTwips = 3450;
    o.panelWidthTwips = 6360;
    o.centrePanel = false;
    return o;
}

// Same order as the results of computeBasicFigures; moving a caption here alone would label the
// wrong figure.
const char *const Captions[9] = {"开课天数", "每天节数", "科目科数", "周总节数", "教师总数",
                                 "合班科目", "固定科目", "教师互斥", "开设班数"};

} // namespace

D4基本情况::D4基本情况(QWidget *owner) : chrome::FramedWindow(frameOptions(), owner)
{
    const QFont font = platform::uiFont(QStringLiteral("宋体"), 10.5);
    for (int i = 0; i < 9; ++i) {
        // Five rows on the left, four on the right.
        const int column = i < 5 ? 0 : 1;
        const int row = i < 5 ? i : i - 5;
        // In twips: box 7 is column 1, row 2, so left is 3360 and top is 1180; its field starts at
        // 4500 and ends at 6180, within the 6360 of the panel.
        const int left = 240 + column * 3120;
        const int top = 180 + row * 500;
        Lab1[i] = new QLabel(QString::fromUtf8(Captions[i]) + QStringLiteral(":"), P1);
        Lab1[i]->setObjectName(QStringLiteral("Lab1_%1").arg(i));
        Lab1[i]->setFont(font);
        Lab1[i]->setGeometry(twipsToPixels(left), twipsToPixels(top + 40), twipsToPixels(1080), twipsToPixels(300));
        Tenr[i] = new QLineEdit(P1);
        Tenr[i]->setObjectName(QStringLiteral("Tenr_%1").arg(i));
        Tenr[i]->setFont(font);
        Tenr[i]->setReadOnly(true);
        Tenr[i]->setGeometry(twipsToPixels(left + 1140), twipsToPixels(top), twipsToPixels(1680), twipsToPixels(380));
    }
    // Needs every box of the loop above, since it writes straight into them.
    dqjs();
}

void D4基本情况::dqjs()
{
    const shell::BasicFigures figures = shell::computeBasicFigures();
    for (int i = 0; i < 9; ++i)
        if (figures[i])
            Tenr[i]->setText(*figures[i]);
}

/*
 * Lists the teachers' fees in a three-column grid and exports them. The constructor builds the
 * controls and then fills the grid through Command2_Click, the handler of the 统计 button. The
 * export reads the grid's texts back instead of asking the arrangement again, so it is as fresh as
 * the last fill.
 */
#include "fees_window.h"

#include "datastore/window_utils/window_utils.h"
#include "arrangement_window.h"
#include "fee_list.h"
#include "platform/widgets/window_registry.h"
#include "platform/twips.h"
#include "window_helpers.h"

using platform::FlexGrid;
using platform::twipsToPixels;

namespace {

chrome::FrameOptions frameOptions()
{
    chrome::FrameOptions o;
    o.title = QStringLiteral("监考费用统计");
    o.widthTwips = 4440;
    o.heightTwips = 6600;
    return o;
}

} // namespace

监考费用::监考费用(QWidget *owner) : chrome::FramedWindow(frameOptions(), owner)
{
    L2->setText(QStringLiteral("监考费用"));
    MSFlexGrid1 = new FlexGrid(P1);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    // The 720 twips left out of the height are the 60 above the grid, a gap of 60 below it and the
    // 600 of the button strip.
    MSFlexGrid1->setGeometry(twipsToPixels(60), twipsToPixels(60), P1->width() - twipsToPixels(120),
                             P1->height() - twipsToPixels(720));
    MSFlexGrid1->setFixedCols(0);

    Picture1 = new QWidget(P1);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(0, P1->height() - twipsToPixels(600), P1->width(), twipsToPixels(600));
    Command2 = new QPushButton(QStringLiteral("统计"), Picture1);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(twipsToPixels(360), twipsToPixels(90), twipsToPixels(1200), twipsToPixels(420));
    Command1 = new QPushButton(QStringLiteral("导出"), Picture1);
    Command1->setObjectName(QStringLiteral("Command1"));
    // 1560 is the button's width of 1200 plus a right margin of 360, which mirrors the left margin
    // of Command2.
    Command1->setGeometry(Picture1->width() - twipsToPixels(1560), twipsToPixels(90), twipsToPixels(1200),
                          twipsToPixels(420));
    QObject::connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    QObject::connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    Form_Load();
}

void 监考费用::Form_Load()
{
    Command2_Click();
    移动窗体::MakeTopmost(this);
    // The skin colours were applied when the frame was built.
}

void 监考费用::Command2_Click()
{
    FlexGrid *grid = MSFlexGrid1;
    grid->Clear();
    // The fees belong to the arrangement of the arrangement window that opened this one.
    auto *arrangementWindow = dynamic_cast<监考安排 *>(parentWidget());
    // The cast gives null when there is no parent or it is another kind of window; the window
    // registry is tried next. If that finds none either, the teachers are still listed, with empty
    // fees.
    if (!arrangementWindow)
        arrangementWindow = dynamic_cast<监考安排 *>(Windows::find(QStringLiteral("监考安排")));
    const std::vector<QStringList> rows =
        invigilation::feeRows(arrangementWindow ? arrangementWindow->arrangement() : nullptr);
    // The extra row is for the headings, so without teachers the grid has just that row.
    grid->setRows(int(rows.size()) + 1);
    grid->setCols(3);
    grid->setColAlignment(-1, FlexGrid::AlignCenterCenter);
    const QStringList headings = invigilation::feeHeadings();
    for (int c = 0; c < 3; ++c)
        grid->setTextMatrix(0, c, headings[c]);
    for (size_t r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < 3; ++c)
            grid->setTextMatrix(int(r) + 1, c, rows[r].value(c));
    }
    grid->setRowHeight(-1, 380);
    grid->setColWidth(0, 800);
    grid->setColWidth(1, 1200);
    grid->setColWidth(2, 1400);
}

void 监考费用::Command1_Click()
{
    platform::WorkbookWriter book;
    // Row 0 of the grid holds the headings, which gives the table the form buildFeeWorkbook
    // expects.
    invigilation::buildFeeWorkbook(book, platform::gridTexts(*MSFlexGrid1));
    invigilation::exportAndReport(book, QStringLiteral("监考费用"));
}

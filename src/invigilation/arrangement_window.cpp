#include "arrangement_window.h"

#include "arrangement_export.h"
#include "datastore/main_db.h"
#include "fees_window.h"
#include "platform/widgets/main_menu_marker.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/twips.h"
#include "platform/widgets/window_registry.h"
#include "window_helpers.h"

#include <QCloseEvent>
#include <QPainter>
#include <cmath>

using platform::FlexGrid;
using platform::pixelsToTwips;
using platform::twipsToPixels;

namespace {

const QString kTitle = QStringLiteral("考 试 监 考 安 排 表");
constexpr int kToolPanelTwips = 1080;
constexpr int kFirstRoomRow = 4;
constexpr int kFirstExamCol = 2;

// The corner over the room heads: "时 间" above, "试 室" below a diagonal line.
class CornerPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Button));
        p.setPen(Qt::black);
        p.drawLine(rect().topLeft(), rect().bottomRight());
    }
};

QLabel *label(const QString &text, QWidget *parent, const QString &name, const QRect &twips)
{
    return invigilation::placeTwips(new QLabel(text, parent), name, twips);
}

template <typename Button>
Button *button(const QString &text, QWidget *parent, const QString &name, const QRect &twips)
{
    return invigilation::placeTwips(new Button(text, parent), name, twips);
}

} // namespace

监考安排::监考安排(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setWindowTitle(QStringLiteral("监考编排"));
    setFont(platform::uiFont(QStringLiteral("宋体"), 9));
    resize(twipsToPixels(13500), twipsToPixels(8400));

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(0, 0, width(), twipsToPixels(kToolPanelTwips));
    Command1 = button<QPushButton>(QStringLiteral("监考编排"), Picture1, "Command1", {240, 300, 1200, 420});
    Command2 = button<QPushButton>(QStringLiteral("监考导出"), Picture1, "Command2", {1560, 300, 1200, 420});
    Command3 = button<QPushButton>(QStringLiteral("费用统计"), Picture1, "Command3", {2880, 300, 1200, 420});
    Option1 = button<QRadioButton>(QStringLiteral("随机编排"), Picture1, "Option1", {4320, 120, 1300, 300});
    Option2 = button<QRadioButton>(QStringLiteral("同一试室"), Picture1, "Option2", {4320, 420, 1300, 300});
    Option3 = button<QRadioButton>(QStringLiteral("场次相连"), Picture1, "Option3", {4320, 720, 1300, 300});
    Option1->setChecked(true);
    Label1 = label(QString(), Picture1, "Label1", {5760, 240, 6600, 300});
    Label3 = label(QStringLiteral("监考教师人数:"), Picture1, "Label3", {5760, 600, 1500, 300});
    Label2 = label(QString(), Picture1, "Label2", {7260, 600, 1200, 300});

    MSFlexGrid1 = new FlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setFont(platform::uiFont(QStringLiteral("宋体"), 9));
    MSFlexGrid1->setToolTip(QStringLiteral("  拖动监考教师名单可对调"));
    MSFlexGrid1->setFixedRows(0);
    MSFlexGrid1->setFixedCols(0);
    MSFlexGrid1->setEditable(0);

    Picture11 = new CornerPanel(MSFlexGrid1);
    Picture11->setObjectName(QStringLiteral("Picture11"));
    Picture11->setGeometry(0, twipsToPixels(500), twipsToPixels(3000), twipsToPixels(1200));
    Label14 = label(QStringLiteral("时 间"), Picture11, "Label14", {1900, 120, 900, 300});
    Label16 = label(QStringLiteral("试 室"), Picture11, "Label16", {200, 780, 900, 300});

    QObject::connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    QObject::connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    QObject::connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    QObject::connect(MSFlexGrid1, &FlexGrid::MouseDown, this, [this](int, int, float, float) { MSFlexGrid1_MouseDown(); });
    QObject::connect(MSFlexGrid1, &FlexGrid::MouseMove, this,
                     [this](int button, int, float, float) { MSFlexGrid1_MouseMove(button); });
    QObject::connect(MSFlexGrid1, &FlexGrid::MouseUp, this, [this](int, int, float, float) { MSFlexGrid1_MouseUp(); });

    Form_Load();
}

监考安排::~监考安排() = default;

invigilation::LL &监考安排::engine()
{
    if (!engine_) {
        engine_ = std::make_unique<invigilation::LL>();
        reportEngineError();
    }
    return *engine_;
}

const invigilation::Arrangement *监考安排::arrangement() const
{
    return engine_ && engine_->hasArrangement() ? &engine_->arrangement() : nullptr;
}

// Seats nobody could take and rules that could not be kept, said once, most serious
// first: the box shows the first lines and the details area every one.
void 监考安排::reportProblems()
{
    constexpr int kShown = 20;
    const QStringList &problems = engine().arrangement().problems;
    if (problems.isEmpty())
        return;
    QStringList lines = problems.mid(0, kShown);
    if (problems.size() > kShown)
        lines << QStringLiteral("……共 %1 条，全部列在详细信息中").arg(problems.size());
    platform::dialogs().msgBoxDetails(lines.join(QLatin1Char('\n')), problems.size() > kShown ? problems : QStringList(),
                                      platform::MsgButtons::OK, platform::MsgIcon::Exclamation,
                                      QStringLiteral("监考编排"));
}

void 监考安排::reportEngineError()
{
    if (!engine_->ok())
        platform::dialogs().msgBox(engine_->lastError());
}

void 监考安排::Form_Load()
{
    mf1();
    MSFlexGrid1->setRow(0);
    for (int c = 0; c < MSFlexGrid1->Cols(); ++c) {
        MSFlexGrid1->setCol(c);
        MSFlexGrid1->setCellFontSize(16);
    }
}

// The summary counts what the engine read, so it never speaks of tables it could not
// arrange from.
void 监考安排::ShowTeacherCount()
{
    if (!engine().ok()) {
        Label1->setText(QStringLiteral("   监考数据有误，无法编排监考。"));
        Label2->setText(QString());
        return;
    }
    Label1->setText(QStringLiteral("   本次考试共安排:") + QString::number(engine().RoomCount()) + QStringLiteral(" 试室， ")
                    + QStringLiteral("考试科目:") + QString::number(engine().examCount()) + QStringLiteral(" 科，")
                    + QStringLiteral("监考需要 ") + QString::number(engine().TotalSlots) + QStringLiteral(" 人次。"));
    Label2->setText(QString::number(engine().teacherCount()));
}

void 监考安排::mf1()
{
    FlexGrid *grid = MSFlexGrid1;
    grid->Clear();
    grid->setRows(kFirstRoomRow);
    for (int r = 1; r <= 3; ++r) {
        grid->setTextMatrix(r, 0, QStringList{"日期", "时间", "试 室"}[r - 1]);
        grid->setTextMatrix(r, 1, QStringList{"日期", "时间", "试室地点"}[r - 1]);
    }
    showTables(true);
}

// Heads, room rows and summary are all the engine's, so the table lists exactly the
// rooms and exams that are arranged, paid and exported.
void 监考安排::showTables(bool allHeights)
{
    FlexGrid *grid = MSFlexGrid1;
    const int rowsBefore = grid->Rows();
    fillExamHeads();
    const auto &rooms = engine().rooms();
    const auto &order = engine().roomsBy编号();
    grid->setRows(int(order.size()) + kFirstRoomRow);
    for (size_t i = 0; i < order.size(); ++i) {
        const invigilation::RoomRecord &room = rooms[size_t(order[i])];
        grid->setTextMatrix(kFirstRoomRow + int(i), 0, room.试室);
        grid->setTextMatrix(kFirstRoomRow + int(i), 1, room.试室地点);
    }
    ShowTeacherCount();
    applyLayout(allHeights || grid->Rows() != rowsBefore);
}

void 监考安排::readTablesAfresh()
{
    engine().Reload();
    DragActive = 0;
    showTables(true);
    FillGrid();
}

bool 监考安排::askBeforeImport()
{
    return !changedSinceExport_
        || platform::dialogs().msgBox(QStringLiteral("监考安排已改动，还没有导出，导入数据后将不再保留。确定导入吗？"),
                                      platform::MsgButtons::YesNo, platform::MsgIcon::Question,
                                      QStringLiteral("监考编排"))
        == platform::MsgAnswer::Yes;
}

// The exam columns are the engine's exams, in the order their cells, exam numbers and
// fees count them, so a head always names the exam its cells were arranged for.
void 监考安排::fillExamHeads()
{
    FlexGrid *grid = MSFlexGrid1;
    const auto &exams = engine().exams();
    grid->setCols(int(exams.size()) + kFirstExamCol);
    for (int c = 0; c < grid->Cols(); ++c)
        grid->setTextMatrix(0, c, kTitle);
    grid->setColAlignment(-1, FlexGrid::AlignCenterCenter);
    for (size_t k = 0; k < exams.size(); ++k) {
        const int c = int(k) + kFirstExamCol;
        grid->setTextMatrix(1, c, exams[k].开始日期 + QStringLiteral("（ ") + exams[k].星期 + QStringLiteral(" )"));
        grid->setTextMatrix(2, c, exams[k].开始时间 + QStringLiteral("～") + exams[k].结束时间);
        grid->setTextMatrix(3, c, exams[k].考试科目);
    }
    applyMerging();
}

void 监考安排::applyMerging()
{
    MSFlexGrid1->setMergeCells(1);
    for (int c : {0, 1})
        MSFlexGrid1->setMergeCol(c, true);
    for (int r : {0, 1, 2})
        MSFlexGrid1->setMergeRow(r, true);
}

void 监考安排::applyExamWidths()
{
    const int cols = MSFlexGrid1->Cols();
    const int examWidth = int(std::nearbyint(double(pixelsToTwips(width()) - 800) / cols - 1));
    for (int c = kFirstExamCol; c < cols; ++c)
        MSFlexGrid1->setColWidth(c, std::max(examWidth, 0));
}

void 监考安排::applyLayout(bool allHeights)
{
    FlexGrid *grid = MSFlexGrid1;
    grid->setColAlignment(-1, FlexGrid::AlignCenterCenter);
    grid->setColWidth(0, 1000);
    grid->setColWidth(1, 2000);
    applyExamWidths();
    grid->setRowHeight(0, 500);
    grid->setRowHeight(1, 600);
    grid->setRowHeight(2, 600);
    if (allHeights) {
        for (int r = 3; r < grid->Rows(); ++r)
            grid->setRowHeight(r, 400);
    }
    applyMerging();
}

void 监考安排::Command1_Click()
{
    if (Option1->isChecked())
        ArrangeRandom();
    if (Option2->isChecked())
        ArrangeSameRoom();
    if (Option3->isChecked())
        ArrangeLinkedExams();
}

void 监考安排::ArrangeRandom() { showArrangement(engine().FormatRnd(), false); }

void 监考安排::ArrangeSameRoom() { showArrangement(engine().FormatEx1(), true); }

void 监考安排::ArrangeLinkedExams() { showArrangement(engine().FormatEx(), true); }

// The tables may be read again by an arrangement, so heads, rows and summary follow
// them too. When they could not be read the grid shows what the engine holds
// (nothing) and why.
void 监考安排::showArrangement(bool made, bool allHeights)
{
    if (!made)
        reportEngineError();
    showTables(allHeights);
    FillGrid();
    if (made)
        reportProblems();
}

void 监考安排::FillGrid()
{
    FlexGrid *grid = MSFlexGrid1;
    // Each row shows the room it names, whatever order the rooms were stored in.
    for (int c = kFirstExamCol; c < grid->Cols(); ++c) {
        for (int r = kFirstRoomRow; r < grid->Rows(); ++r) {
            QString room = grid->TextMatrix(r, 0);
            grid->setTextMatrix(r, c, engine().GetEx(room, c - 1));
        }
    }
    changedSinceExport_ = hasArrangement();
    // A highlight of the arrangement before would now point at other teachers.
    colourCellsSeating({});
    refreshFeeWindow();
}

// An open fee window shows, and exports, the fees of the table as it stands.
void 监考安排::refreshFeeWindow()
{
    if (auto *fees = dynamic_cast<监考费用 *>(Windows::find(QStringLiteral("监考费用"))))
        fees->Command2_Click();
}

// The engine knows whether it made one; a cell's text does not (a swap can empty it).
bool 监考安排::hasArrangement() const { return engine_ && engine_->hasArrangement(); }

void 监考安排::Command2_Click()
{
    if (!hasArrangement()) {
        platform::dialogs().msgBox(QStringLiteral("还没安排监考,没数据导出!"));
        return;
    }
    platform::WorkbookWriter book;
    invigilation::buildArrangementWorkbook(book, platform::gridTexts(*MSFlexGrid1));
    if (invigilation::exportAndReport(book, QStringLiteral("监考安排表")))
        changedSinceExport_ = false;
}

void 监考安排::Command3_Click() { Windows::show(QStringLiteral("监考费用"), this); }

void 监考安排::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Picture1->setGeometry(0, 0, width(), Picture1->height());
    MSFlexGrid1->setGeometry(0, Picture1->height(), width(), std::max(height() - Picture1->height(), 0));
    applyExamWidths();
}

bool 监考安排::askToSaveEdits()
{
    // Nothing of an arrangement is stored: closing loses what was not exported.
    if (changedSinceExport_
        && platform::dialogs().msgBox(QStringLiteral("监考安排已改动，还没有导出，关闭后将不再保留。确定关闭吗？"),
                                      platform::MsgButtons::YesNo, platform::MsgIcon::Question,
                                      QStringLiteral("监考编排"))
               != platform::MsgAnswer::Yes)
        return false;
    changedSinceExport_ = false;
    return true;
}

void 监考安排::closeEvent(QCloseEvent *event)
{
    if (!askToSaveEdits()) {
        event->ignore();
        return;
    }
    // The fees shown are this arrangement's: they go with it.
    if (QWidget *fees = Windows::find(QStringLiteral("监考费用")))
        fees->close();
    Windows::resetMainMenuMarker();
    QWidget::closeEvent(event);
}

#include "grid_editor_window.h"

#include "datastore/database.h"
#include "datastore/window_utils/window_utils.h"
#include "engine/outside_week.h"
#include "names_left_behind.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/grid/flex_grid.h"
#include "platform/twips.h"
#include "platform/write_refusal.h"
#include "session/school.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <optional>

using platform::FlexGrid;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::twipsToPixels;

namespace entry {

namespace {

chrome::FrameOptions frameOptions(const GridEditorParams &params)
{
    chrome::FrameOptions o;
    o.title = params.caption;
    o.widthTwips = params.layout.windowWidth;
    o.heightTwips = params.layout.windowHeight;
    o.titleHeightTwips = 475;
    o.panelWidthTwips = params.layout.panel.width();
    return o;
}

QRect toPixels(const QRect &twips)
{
    return QRect(twipsToPixels(twips.x()), twipsToPixels(twips.y()), twipsToPixels(twips.width()),
                 twipsToPixels(twips.height()));
}

// The design settings every entry grid shares.
void designGrid(FlexGrid *grid)
{
    grid->setFont(platform::uiFont(QStringLiteral("宋体"), 9));
    grid->setFixedRows(1);
    grid->setFixedCols(1);
    grid->setBackColor(0xE0E0E0);
    grid->setBackColorFixed(0x808080);
    grid->setForeColorFixed(0xFFFFFF);
    grid->setGridColor(0xFFFFFF);
    grid->setGridColorFixed(0xFFFFFF);
    grid->setBackColorBkg(0xFFFFFF);
    grid->setEditable(0);
}

} // namespace

QString saveFailedMessage(const QString &table, const QString &description)
{
    return platform::notSavedMessage(
        QStringLiteral("存盘过程中出现错误，系统将恢复到存盘前状态（《%1》表没有改动）").arg(table), description);
}

GridEditorWindow::GridEditorWindow(GridEditorParams params, QWidget *owner)
    : chrome::FramedWindow(frameOptions(params), owner), params_(std::move(params))
{
    const GridEditorLayout &layout = params_.layout;
    if (!params_.title.isEmpty())
        L2->setText(params_.title);
    P1->setGeometry(toPixels(layout.panel));

    MSFlexGrid1 = new FlexGrid(P1);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setGeometry(toPixels(layout.grid));
    designGrid(MSFlexGrid1);
    QObject::connect(MSFlexGrid1, &FlexGrid::AfterEdit, this,
                     [this](int row, int col) { MSFlexGrid1_AfterEdit(row, col); });
    // A table given up on at opening is read again by a click into the empty grid.
    QObject::connect(MSFlexGrid1, &FlexGrid::MouseUp, this, [this](int button, int, float, float) {
        if (!tableRead_ && button == 1)
            reloadTable();
    });

    if (params_.hint) {
        lsm = new QLabel(QStringLiteral("双击表格修改数据"), P1);
        lsm->setObjectName(QStringLiteral("lsm"));
        lsm->setAlignment(Qt::AlignCenter);
        const int width = 1440;
        lsm->setGeometry(toPixels(QRect((layout.panel.width() - width) / 2, layout.hintTop, width, 240)));
    }

    // The buttons stand on the window below the grid: the first two at the grid's
    // left edge, the save button flush with its right edge.
    const int gridLeft = layout.panel.x() + layout.grid.x();
    const int gridRight = gridLeft + layout.grid.width();
    const int gap = 105;
    if (params_.appendButton) {
        Command1 = addButton(QStringLiteral("Command1"), QStringLiteral("插入一行"), this, gridLeft,
                             layout.buttonTop, layout.buttonWidth);
        QObject::connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    }
    Command2 = addButton(QStringLiteral("Command2"), QStringLiteral("删除一行"), this,
                         gridLeft + layout.buttonWidth + gap, layout.buttonTop, layout.buttonWidth);
    QObject::connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    Command3 = addButton(QStringLiteral("Command3"), QStringLiteral("保存数据"), this,
                         gridRight - layout.buttonWidth, layout.buttonTop, layout.buttonWidth);
    QObject::connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });

    // In a narrow window the centred hint runs under or up to the delete button (the
    // CJK fallback font is wider than the designed one): it then takes the room
    // between the delete and the save button, clear of both.
    if (lsm) {
        const QRect deleteButton(P1->mapFrom(this, Command2->geometry().topLeft()), Command2->size());
        const QRect saveButton(P1->mapFrom(this, Command3->geometry().topLeft()), Command3->size());
        const int margin = twipsToPixels(120);
        const QRect clearance = lsm->geometry().adjusted(-margin, 0, margin, 0);
        if (clearance.intersects(deleteButton) || clearance.intersects(saveButton)
            || lsm->width() < lsm->sizeHint().width())
            lsm->setGeometry(QRect(QPoint(deleteButton.right() + margin, lsm->y()),
                                   QPoint(saveButton.left() - margin, lsm->geometry().bottom())));
    }

    Form_Load();
}

GridEditorWindow::~GridEditorWindow() = default;

QPushButton *GridEditorWindow::addButton(const QString &name, const QString &caption, QWidget *parent, int left,
                                         int top, int width, int height)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(toPixels(QRect(left, top, width, height)));
    button->raise(); // above the panel, which reaches under the buttons
    return button;
}

void GridEditorWindow::Form_Load()
{
    dyjz();
    mf1();
    if (tableRead_)
        buildLists();
    // The skin colours were applied when the frame was built.
}

void GridEditorWindow::dyjz() { MSFlexGrid1->setColAlignment(-1, FlexGrid::AlignCenterCenter); }

void GridEditorWindow::mf1()
{
    FlexGrid *grid = MSFlexGrid1;
    grid->Clear();
    std::optional<std::vector<GridRow>> rows;
    for (;;) {
        QString why;
        rows = readTable(params_.table, params_.columns, &why);
        if (rows)
            break;
        // An empty grid saved would empty the table: nothing is shown to edit. Another
        // program is a likely cause only when the database file is there at all.
        const QString database = Module1::DatabasePath();
        const QString text = QFileInfo(database).isFile()
            ? QStringLiteral("无法读取《%1》表：%2\n可能有其他程序正在使用数据库。要重试吗？").arg(params_.table, why)
            : QStringLiteral("无法读取《%1》表：数据库文件不存在：\n%2\n要重试吗？")
                  .arg(params_.table, QDir::toNativeSeparators(database));
        if (platform::dialogs().msgBox(text, MsgButtons::RetryCancel, MsgIcon::Exclamation, params_.caption)
            != MsgAnswer::Retry)
            break;
    }
    const int records = rows ? int(rows->size()) : 0;
    const int cols = static_cast<int>(params_.columns.size());
    grid->setRows(records + 1);
    grid->setCols(cols);
    dyjz();
    for (int col = 0; col < cols; ++col)
        grid->setTextMatrix(0, col, params_.columns[col].header);
    for (int n = 1; n <= records; ++n) {
        for (int col = 0; col < cols; ++col)
            grid->setTextMatrix(n, col, (*rows)[size_t(n - 1)].value(col));
    }
    grid->setRowHeight(-1, params_.rowHeight);
    setColumnWidths();
    tableRead_ = rows.has_value();
    read_ = rows.value_or(std::vector<GridRow>{});
    stored_ = gridRows();
    allowEditing(tableRead_);
}

void GridEditorWindow::allowEditing(bool allowed)
{
    MSFlexGrid1->setEditable(allowed ? 2 : 0);
    for (QPushButton *button : {Command1, Command2, Command3})
        if (button)
            button->setEnabled(allowed);
    if (lsm)
        lsm->setText(allowed ? QStringLiteral("双击表格修改数据") : QStringLiteral("单击表格重新读取"));
}

void GridEditorWindow::reloadTable()
{
    mf1();
    if (tableRead_)
        buildLists();
}

void GridEditorWindow::setColumnWidths()
{
    switch (params_.widths) {
    case ColumnWidths::Fixed:
        for (int col = params_.firstFixedWidthCol; col < MSFlexGrid1->Cols(); ++col)
            MSFlexGrid1->setColWidth(col, params_.fixedWidth);
        break;
    case ColumnWidths::Fitted: 移动窗体::AutoFitColumns(this, MSFlexGrid1, 0); break;
    case ColumnWidths::Own: break;
    }
}

void GridEditorWindow::buildLists()
{
    for (const ComboSource &source : params_.lists) {
        QString list;
        if (source.build) {
            list = source.build();
        } else if (const platform::RecordsetPtr rs = Module1::OpenRecordset(source.sql)) {
            list = FlexGrid::BuildComboList(*rs, source.field);
        }
        if (source.typed && !list.isEmpty())
            list.prepend(QLatin1Char('|'));
        for (int col : source.cols)
            MSFlexGrid1->setColComboList(col, list);
    }
}

void GridEditorWindow::Command1_Click()
{
    FlexGrid *grid = MSFlexGrid1;
    grid->setRows(grid->Rows() + 1);
    const int row = grid->Rows() - 1;
    grid->setRow(row);
    grid->setTextMatrix(row, 0, QString::number(row));
    grid->setRowHeight(row, params_.rowHeight);
    dyjz();
    // In a long table the new row is out of sight: show it and make it current.
    grid->setCol(grid->FixedCols());
    grid->ShowCell(row, grid->FixedCols());
    grid->setFocus();
}

void GridEditorWindow::Command2_Click()
{
    FlexGrid *grid = MSFlexGrid1;
    // The last data row goes too: an empty grid saves an empty table.
    const int r = grid->Row();
    if (r < grid->FixedRows() || r >= grid->Rows())
        return;
    bool hasText = false;
    for (int col = 1; col < grid->Cols(); ++col)
        hasText = hasText || !grid->TextMatrix(r, col).isEmpty();
    if (hasText
        && platform::dialogs().msgBox(QStringLiteral("真的要删除这一行吗？"), MsgButtons::YesNo, MsgIcon::None,
                                      QStringLiteral("删除提示"))
               != MsgAnswer::Yes)
        return;
    // The IDs in column 0 stay where they are; the texts after the row move up.
    for (int i = r; i <= grid->Rows() - 2; ++i) {
        for (int col = 1; col < grid->Cols(); ++col)
            grid->setTextMatrix(i, col, grid->TextMatrix(i + 1, col));
    }
    if (r == grid->Rows() - 1)
        grid->setRow(r - 1);
    grid->setRows(grid->Rows() - 1);
}

std::vector<GridRow> GridEditorWindow::gridRows() const
{
    std::vector<GridRow> rows;
    for (int i = 1; i < MSFlexGrid1->Rows(); ++i) {
        GridRow row;
        for (int col = 0; col < MSFlexGrid1->Cols(); ++col)
            row.append(MSFlexGrid1->TextMatrix(i, col));
        rows.push_back(row);
    }
    return rows;
}

void GridEditorWindow::Command3_Click() { save(); }

bool GridEditorWindow::save()
{
    if (!tableRead_)
        return false; // never replaces a table by rows that were not read whole
    const std::vector<GridRow> rows = gridRows();
    if (const auto problem = saveProblems(params_.table, params_.columns, rows)) {
        platform::dialogs().msgBoxDetails(problem->text, problem->details, MsgButtons::OK, MsgIcon::Exclamation);
        return false;
    }
    // A rename or deletion that leaves rows of other tables naming the old name is said first.
    if (!confirmLeavingBehind(params_.table, params_.columns, read_, rows))
        return false;
    const TableSave result = replaceTable(params_.table, params_.columns, read_, rows);
    switch (result.outcome) {
    case TableSave::Outcome::Failed:
        platform::dialogs().msgBox(saveFailedMessage(params_.table, result.error));
        return false;
    case TableSave::Outcome::Changed:
        platform::dialogs().msgBox(tableChangedMessage(params_.table), MsgButtons::OK, MsgIcon::Exclamation,
                                   params_.caption);
        reloadTable();
        return false;
    case TableSave::Outcome::Saved: break;
    }
    read_ = result.stored;
    // The grid shows what was stored (names without blanks around them, lists in their
    // stored form), as a reopened window would.
    for (int n = 1; n <= int(read_.size()) && n < MSFlexGrid1->Rows(); ++n)
        for (int col = 0; col < MSFlexGrid1->Cols(); ++col)
            MSFlexGrid1->setTextMatrix(n, col, read_[size_t(n - 1)].value(col));
    stored_ = gridRows();
    session::School &school = session::school();
    school.reloadRules();
    const platform::LongList saved = savedMessage(saveRemarks(params_.table, params_.columns, rows));
    // Fewer periods on a day leave the lessons of the cut periods outside the week. An
    // emptied table gives no week to judge against (the run asks for one): nothing to say.
    const QString outside = params_.table == QStringLiteral("每天课时") && !rows.empty()
        ? engine::describeOutsideWeek(engine::lessonsOutsideWeek(school.rules(), school.timetable()))
        : QString();
    if (outside.isEmpty())
        platform::dialogs().msgBoxDetails(saved.text, saved.details);
    else
        platform::dialogs().msgBoxDetails(saved.text + QStringLiteral("\n") + outside, saved.details, MsgButtons::OK,
                                          MsgIcon::Exclamation);
    return true;
}

bool GridEditorWindow::hasUnsavedEdits() const { return gridRows() != stored_; }

bool GridEditorWindow::askToSaveEdits()
{
    if (!hasUnsavedEdits())
        return true;
    switch (platform::dialogs().msgBox(QStringLiteral("是否保存修改?"), MsgButtons::YesNoCancel, MsgIcon::Question,
                                       params_.caption)) {
    case MsgAnswer::Yes: return save();
    case MsgAnswer::No: return true;
    default: return false;
    }
}

// The grid is taken as what the table holds, so closing asks nothing.
void GridEditorWindow::forgetEdits() { stored_ = gridRows(); }

void GridEditorWindow::closeEvent(QCloseEvent *event)
{
    if (!askToSaveEdits()) {
        event->ignore();
        return;
    }
    chrome::FramedWindow::closeEvent(event);
}

void GridEditorWindow::MSFlexGrid1_AfterEdit(int, int col)
{
    FlexGrid *grid = MSFlexGrid1;
    grid->setCol(grid->Col() == grid->Cols() - 1 ? grid->FixedCols() : col + 1);
}

} // namespace entry

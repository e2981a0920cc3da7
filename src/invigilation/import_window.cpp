/*
 * Makes the template workbook, imports a filled one and shows the three stored tables. The two
 * pages share one panel: the first, Picture4, covers the second, so hiding or showing it turns the
 * page. An import checks the workbook, asks an open arrangement window for leave, stores, reports,
 * and then has that window and the grid here read the tables again. The three view buttons differ
 * only in the Viewer they pass to showTable.
 */
#include "import_window.h"

#include "arrangement_window.h"
#include "datastore/main_db.h"
#include "datastore/typed_value.h"
#include "platform/widgets/main_menu_marker.h"
#include "platform/dialogs.h"
#include "platform/twips.h"
#include "platform/workbook/export_folder.h"
#include "platform/widgets/window_registry.h"
#include "template_workbook.h"
#include "window_helpers.h"
#include "workbook_import.h"

#include <QLabel>
#include <QPointer>

using platform::FlexGrid;
using platform::twipsToPixels;

namespace {

constexpr int kPanelWidth = 9360;
constexpr int kPanelHeight = 6120;

chrome::FrameOptions frameOptions()
{
    chrome::FrameOptions o;
    o.title = QStringLiteral("监考数据导入");
    // The frame's width derives from the panel's, so a change to kPanelWidth carries over to the
    // frame, the first page and the grid.
    o.widthTwips = kPanelWidth + 240;
    o.heightTwips = kPanelHeight + 450 + 180;
    o.panelWidthTwips = kPanelWidth;
    return o;
}

// Takes its measures in twips and returns the widget under its own type, so creating, placing and
// storing it in a field fit in one statement.
template <typename W> W *place(W *widget, const QString &name, int left, int top, int width, int height)
{
    return invigilation::placeTwips(widget, name, QRect(left, top, width, height));
}

QPushButton *button(const QString &text, QWidget *parent, const QString &name, int left, int top)
{
    return place(new QPushButton(text, parent), name, left, top, 1500, 420);
}

QLabel *label(const QString &text, QWidget *parent, int left, int top, int width, int height = 270)
{
    // Labels get an empty object name here; buildFirstPage names the two it keeps in fields.
    auto *l = place(new QLabel(text, parent), QString(), left, top, width, height);
    l->setWordWrap(true);
    return l;
}

// One viewer: the table's rows by 编号 under the given headings.
struct Viewer {
    // Goes into the SQL text as it stands, so it must be a table name fixed in the code that has a
    // 编号 column.
    QString table;
    // Headings, fields and widths run in parallel, one item per grid column. The headings alone
    // set the number of columns, so a longer list of fields would write past the grid's last
    // column.
    QStringList headings;
    // Positions in the result of "select *", counted from 0, so they depend on the order of the
    // columns in the table.
    QList<int> fields; // table columns shown, in order
    QList<int> widths; // twips
};

void showTable(FlexGrid *grid, const Viewer &v)
{
    grid->Clear();
    // The arrangement window closes the shared connection when it closes; reading
    // through GetRecordset opens it again instead of showing nothing.
    const auto rs = 连监考::GetRecordset(QStringLiteral("select * from %1 order by 编号, rowid").arg(v.table));
    // Without a recordset the grid is reduced to its heading row, the same as for an empty table.
    const int rows = rs ? rs->RecordCount() : 0;
    grid->setRows(rows + 1);
    grid->setCols(int(v.headings.size()));
    grid->setColAlignment(-1, FlexGrid::AlignCenterCenter);
    for (int c = 0; c < v.headings.size(); ++c)
        grid->setTextMatrix(0, c, v.headings[c]);
    // Times and dates as a school writes them, also those imported before they were
    // read as times (stored as date-times of 1899).
    const bool exams = v.table == QStringLiteral("考试科目");
    // `field` is the table's column, not the grid's: in the exam list, field 4 is the date shown
    // in grid column 3, and fields 6 and 7 are the times shown in columns 5 and 6.
    const auto shown = [exams](int field, const QString &stored) {
        if (!exams)
            return stored;
        return field == 4 ? typed::shownDate(stored) : field == 6 || field == 7 ? typed::shownTime(stored) : stored;
    };
    // Record r goes to grid row r + 1, below the headings.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < v.fields.size(); ++c)
            grid->setTextMatrix(r + 1, c, shown(v.fields[c], rs->TextAt(r, v.fields[c])));
    }
    grid->setRowHeight(-1, 380);
    for (int c = 0; c < v.widths.size(); ++c)
        grid->setColWidth(c, v.widths[c]);
}

} // namespace

数据导入::数据导入(QWidget *owner) : chrome::FramedWindow(frameOptions(), owner)
{
    // The order matters: a child created later lies above its earlier siblings, so the first page
    // must be built last to cover the second. Form_Load fills the grid and therefore comes after
    // both.
    buildSecondPage();
    buildFirstPage();
    Form_Load();
}

void 数据导入::buildFirstPage()
{
    // Fills the whole panel, so nothing of the second page shows around it.
    Picture4 = place(new QWidget(P1), QStringLiteral("Picture4"), 0, 0, kPanelWidth, kPanelHeight);
    // A child widget does not paint a background by default; without this the grid and buttons of
    // the second page would show through.
    Picture4->setAutoFillBackground(true);

    Picture3 = place(new QWidget(Picture4), QStringLiteral("Picture3"), 240, 120, 8880, 900);
    Label2 = label(QStringLiteral("    注意：导入数据时，请认真核对《监考工作表》表中的<监考教师>、<考试科目>、<监考设置>，"
                                  "数据是否正确，教师监考的场数\"和\"是否与总场次（总场次=开设科目x试室个数）是否一致，"
                                  "如出现不一致，排出的监考表，可能会出现错。"),
                   Picture3, 0, 0, 8880, 900);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setStyleSheet(QStringLiteral("color: #C00000;"));

    const QStringList notes = {"说明：", "1.导入数据之前请点击下面的（生成模板）按钮；", "2.把您所要需的数据复制到模板上；",
                               "3.复制数据时，请不要更改模板的表头文字，或", "删除、增加列；"};
    // The first note is the heading and stands further left than the rest. Lines are 300 twips
    // apart: the fifth starts at 1140 + 4 × 300 = 2340 and ends at 2610, just above Label3 at
    // 2700. A sixth would run into it.
    for (int i = 0; i < notes.size(); ++i)
        label(notes[i], Picture4, i == 0 ? 240 : 600, 1140 + i * 300, 6000);
    Label3 = label(QStringLiteral("特别提醒：试室名称必须是两位数（如：01、02……），否则无法安排监考！"), Picture4, 240,
                   2700, 8880);
    Label3->setObjectName(QStringLiteral("Label3"));

    label(QStringLiteral("试室数:"), Picture4, 240, 3150, 800);
    Text1 = place(new QLineEdit(QStringLiteral("30"), Picture4), QStringLiteral("Text1"), 1040, 3090, 700, 360);
    label(QStringLiteral("科目数:"), Picture4, 1980, 3150, 800);
    Text2 = place(new QLineEdit(QStringLiteral("6"), Picture4), QStringLiteral("Text2"), 2780, 3090, 700, 360);
    Command6 = button(QStringLiteral("生成模板"), Picture4, QStringLiteral("Command6"), 3720, 3060);

    Check1 = place(new QCheckBox(QStringLiteral("教师"), Picture4), QStringLiteral("Check1"), 240, 3660, 900, 300);
    Check2 = place(new QCheckBox(QStringLiteral("科目"), Picture4), QStringLiteral("Check2"), 1200, 3660, 900, 300);
    Check3 = place(new QCheckBox(QStringLiteral("设置"), Picture4), QStringLiteral("Check3"), 2160, 3660, 900, 300);
    // All three tables are imported unless the user unticks some.
    for (QCheckBox *box : {Check1, Check2, Check3})
        box->setChecked(true);
    Commadr = button(QStringLiteral("导入数据"), Picture4, QStringLiteral("Commadr"), 3720, 3600);

    TxtMessage = place(new QPlainTextEdit(Picture4), QStringLiteral("TxtMessage"), 240, 4140, 8880, 1260);
    TxtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Command5 = button(QStringLiteral("下一步"), Picture4, QStringLiteral("Command5"), 7620, 5520);

    QObject::connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    QObject::connect(Commadr, &QPushButton::clicked, this, [this] { Commadr_Click(); });
    QObject::connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
}

void 数据导入::buildSecondPage()
{
    // The grid ends at 120 + 5160 = 5280 twips, which leaves a gap of 120 above the button strip
    // at 5400.
    MSFlexGrid1 = place(new FlexGrid(P1), QStringLiteral("MSFlexGrid1"), 120, 120, kPanelWidth - 240, 5160);
    MSFlexGrid1->setFixedCols(0);
    Picture5 = place(new QWidget(P1), QStringLiteral("Picture5"), 0, 5400, kPanelWidth, 600);
    Command3 = button(QStringLiteral("查看监考老师"), Picture5, QStringLiteral("Command3"), 120, 90);
    Command4 = button(QStringLiteral("查看考试科目"), Picture5, QStringLiteral("Command4"), 1740, 90);
    Command2 = button(QStringLiteral("查看考室设置"), Picture5, QStringLiteral("Command2"), 3360, 90);
    Command7 = button(QStringLiteral("上一步"), Picture5, QStringLiteral("Command7"), 6120, 90);
    Comman1 = button(QStringLiteral("下一步"), Picture5, QStringLiteral("Comman1"), 7740, 90);
    QObject::connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    QObject::connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    QObject::connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    QObject::connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    QObject::connect(Comman1, &QPushButton::clicked, this, [this] { Comman1_Click(); });
}

void 数据导入::Form_Load()
{
    // Filling the grid first makes sure that its heading row exists when it is fixed.
    Command2_Click();
    MSFlexGrid1->setFixedRows(1);
    // The skin colours were applied when the frame was built.
}

// The page is hidden, not destroyed, so its numbers, ticks and import message are still there when
// 上一步 shows it again.
void 数据导入::Command5_Click() { Picture4->hide(); }
void 数据导入::Command7_Click() { Picture4->show(); }

void 数据导入::Command6_Click()
{
    platform::WorkbookWriter book;
    // The number of exams (Text2) is passed first and the number of rooms (Text1) second, the
    // reverse of their order on the page: the starting texts are passed as "6", then "30".
    invigilation::buildTemplateWorkbook(book, invigilation::leadingRowCount(Text2->text()),
                                        invigilation::leadingRowCount(Text1->text()));
    invigilation::exportAndReport(book, QStringLiteral("监考数据模板"));
}

void 数据导入::Commadr_Click()
{
    invigilation::ImportChoice choice{Check1->isChecked(), Check2->isChecked(), Check3->isChecked()};
    // With nothing ticked there is nothing to import, so the user is told before having to pick a
    // file.
    if (!choice.teachers && !choice.exams && !choice.rooms) {
        platform::dialogs().msgBox(QStringLiteral("请选择您要导出的项目"));
        return;
    }
    const QString path = platform::dialogs().openFile(QStringLiteral("请打开EXCEL文件!"),
                                                      QStringLiteral("Text Files (*.xls *.xlsx *.ods)"),
                                                      platform::exportDir());
    // An empty path means that no file was chosen; the tables and the last message stay as they
    // are.
    if (path.isEmpty())
        return;
    // An open arrangement window would go on arranging, paying and exporting the
    // rooms and teachers it read before: it reads the imported ones instead. It is
    // asked only when there is something to import, and let go only when something
    // was stored.
    const invigilation::CheckedImport checked = invigilation::checkImport(path, choice);
    // The pointer turns null by itself if the arrangement window is destroyed while one of the
    // message boxes below is open, so the test before readTablesAfresh still holds. It is null
    // from the start when that window is not open.
    QPointer<监考安排> arrangement = dynamic_cast<监考安排 *>(Windows::find(QStringLiteral("监考安排")));
    // A refusal ends the import before storeImport is reached, so the arrangement and the tables
    // it was made from stay together.
    if (checked.hasData() && arrangement && !arrangement->askBeforeImport())
        return;
    const invigilation::ImportResult result = invigilation::storeImport(checked);
    // Problems do not end the import here: whatever was stored is still reported and shown below.
    if (!result.problems.isEmpty())
        platform::dialogs().msgBox(result.problems);
    TxtMessage->setPlainText(result.message());
    // This must come after storeImport, since the window reads the tables again at this point.
    if (arrangement && result.storedAny)
        arrangement->readTablesAfresh();
    // The second page was filled when the window opened: it shows the imported rooms.
    if (result.storedAny)
        Command2_Click();
}

void 数据导入::Command2_Click()
{
    showTable(MSFlexGrid1, {QStringLiteral("监考设置"),
                            {"编号", "试室", "监考人数", "试室地点"},
                            {0, 1, 2, 3},
                            {1000, 1000, 1000, 1600}});
}

void 数据导入::Command3_Click()
{
    showTable(MSFlexGrid1, {QStringLiteral("教师名单"),
                            {"编号", "教师姓名", "任教科目", "监考场数", "不监考场次", "指定监考场次"},
                            {0, 1, 2, 3, 4, 5},
                            {1000, 1000, 1000, 1000, 1200, 1200}});
}

void 数据导入::Command4_Click()
{
    // The fields start at 1, so the table's first column is not shown and every grid column is one
    // less than its field. The table name must match the one showTable compares with, or dates and
    // times appear as stored.
    showTable(MSFlexGrid1, {QStringLiteral("考试科目"),
                            {"科序", "考试科目", "补助", "开始日期", "星期", "开始时间", "结束时间"},
                            {1, 2, 3, 4, 5, 6, 7},
                            {550, 1350, 550, 1050, 750, 1050, 1050}});
}

void 数据导入::Comman1_Click()
{
    // The arrangement window is opened before this one closes, so the user is not left without
    // either.
    Windows::show(QStringLiteral("监考安排"), nullptr);
    close();
}

void 数据导入::onCloseMark() { Windows::resetMainMenuMarker(); }

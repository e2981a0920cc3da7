/*
 * Runs the score window's import and settings pages and its class navigation. The constructor
 * builds three overlapping pages, puts the import page on top and fills the exam and grade lists
 * from the database. Choosing an entry queries its rows into a grid, and the analysis later reads
 * those grids instead of the database, so it works on the last choice made. An import refreshes
 * the lists. The navigation handlers share the class range and the class shown, both held in "Tag"
 * properties.
 */
#include "score_window.h"

#include "mark_settings_file.h"

#include "platform/widgets/main_menu_marker.h"
#include "score_import.h"
#include "score_numbers.h"
#include "score_templates.h"

#include "datastore/main_db.h"
#include "datastore/typed_value.h"
#include "platform/dialogs.h"
#include "platform/grid/flex_grid.h"
#include "platform/twips.h"
#include "platform/workbook/export_folder.h"
#include "platform/workbook/workbook_writer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using platform::FlexGrid;

namespace {

chrome::FrameOptions frameOptions()
{
    chrome::FrameOptions o;
    o.title = QStringLiteral("学生成绩统计");
    o.widthTwips = 11430;
    o.heightTwips = 6615;
    o.titleHeightTwips = 475;
    o.hasPanel = false;
    return o;
}

QStringList scoreHeaders()
{
    QStringList h = {"班别", "座号", "姓名"};
    h.append(scores::subjectNames());
    return h;
}

// Fills the grid from a recordset: one row per record under the header row.
void fillGrid(FlexGrid *grid, const QStringList &headers, const platform::RecordsetPtr &rs, int firstField)
{
    // A failed query gives a null recordset, which counts as no records and leaves just the header
    // row.
    const int records = rs ? rs->RecordCount() : 0;
    班主任报表::designGrid(grid, records + 1, int(headers.size()));
    for (int c = 0; c < headers.size(); ++c)
        grid->setTextMatrix(0, c, headers[c]);
    for (int r = 0; r < records; ++r)
        for (int c = 0; c < headers.size(); ++c)
            grid->setTextMatrix(r + 1, c, rs->TextAt(r, firstField + c));
}

void appendNames(QComboBox *list, const QString &sql)
{
    // A failed statement leaves the list as it is.
    if (const platform::RecordsetPtr rs = 连监考::GetRecordset(sql))
        for (int r = 0; r < rs->RecordCount(); ++r)
            list->addItem(rs->TextAt(r, 0));
}

} // namespace

班主任报表::班主任报表(QWidget *owner) : chrome::FramedWindow(frameOptions(), owner)
{
    setObjectName(QStringLiteral("班主任报表"));
    // The builders come first because the widget pointers are null until they run; Form_Load comes
    // last because it fills the grids and lists they make.
    buildSettingsPage();
    buildStatisticsPage();
    buildImportPage();
    Check1->setChecked(true);
    Check2->setChecked(true);
    opt[0]->setChecked(true);
    statisticsPage->hide();
    Picture8->raise();
    Form_Load();
}

班主任报表::~班主任报表() = default;

void 班主任报表::Form_Load()
{
    layoutScoreGrid();
    layoutMarkGrid();
    layoutAnalysisGrids();
    Text2->setGeometry(platform::twipsToPixels(-10000), platform::twipsToPixels(-10000), 1, 1);
    getname();
    getname1();
}

void 班主任报表::designGrid(FlexGrid *grid, int rows, int cols)
{
    grid->setRows(rows);
    grid->setCols(cols);
    grid->setFixedCols(0);
    grid->setColAlignment(-1, AlignCenterTop);
}

void 班主任报表::layoutScoreGrid()
{
    FlexGrid *g = MSFlexGrid1;
    designGrid(g, 1, 13);
    const QStringList headers = scoreHeaders();
    for (int c = 0; c < 13; ++c)
        g->setTextMatrix(0, c, headers[c]);
    for (int c = 3; c <= 12; ++c)
        g->setColWidth(c, 650);
}

void 班主任报表::getname()
{
    appendNames(Combo1, QStringLiteral("select distinct 考试名称 from 成绩表 order by 考试名称 collate ZH"));
}

void 班主任报表::getname1()
{
    appendNames(Combo6, QStringLiteral("select distinct 年级和级别 from 教师分工表 order by 年级和级别 collate ZH"));
}

void 班主任报表::Combo1_Click()
{
    MSFlexGrid1->Clear();
    if (Combo1->currentIndex() < 0)
        return;
    const QString exam = Combo1->currentText();
    // The 13 fields follow the order of scoreHeaders, which fillGrid relies on when it starts at
    // field 0; a change to one list needs the same change to the other.
    const platform::RecordsetPtr rs = 连监考::GetRecordset(
        QStringLiteral("select 班别, 座号, 姓名, 语文, 数学, 英语, 物理, 化学, 生物, 政治, 历史, 地理, 总分 "
                       "from 成绩表 where 考试名称 = ? order by 编号"),
        {exam});
    fillGrid(MSFlexGrid1, scoreHeaders(), rs, 0);
    Text3->setText(exam);
}

void 班主任报表::Combo6_Click()
{
    MSFlexGrid5->Clear();
    QStringList headers = {"班别"};
    headers.append(scores::subjectNames());
    // Columns 2 to 12 of the table, by position.
    const platform::RecordsetPtr rs = 连监考::GetRecordset(
        QStringLiteral("select * from 教师分工表 where 年级和级别 = ? order by 编号"), {Combo6->currentText()});
    // Starting at field 1 skips 编号, so 班别 and the ten subjects take fields 1 to 11. This holds as
    // long as the table keeps its column order, since the query selects by *.
    fillGrid(MSFlexGrid5, headers, rs, 1);
}

// Uncovers the settings page, which lies under Picture8; the constructor has already hidden the
// statistics page.
void 班主任报表::Command1_Click() { Picture8->hide(); }

void 班主任报表::Command6_Click()
{
    settingsPage->show();
    const int left = chrome::centredPanelLeft(platform::pixelsToTwips(width()),
                                              platform::pixelsToTwips(settingsPage->width()))
                     - 90;
    settingsPage->move(platform::twipsToPixels(left), settingsPage->y());
    statisticsPage->hide();
}

void 班主任报表::Command2_Click()
{
    if (!Check1->isChecked() && !Check2->isChecked()) {
        platform::dialogs().msgBox(QStringLiteral("请选择您要导出的项目"));
        return;
    }
    const QString path = platform::dialogs().openFile(QStringLiteral("请打开EXCEL文件!"),
                                                      QStringLiteral("Text Files (*.xls *.xlsx *.ods)"),
                                                      platform::exportDir());
    if (path.isEmpty())
        return;
    scores::StoredRows stored;
    // With no table replaced the import has already told the user, and the lists are still
    // current, so there is no closing message.
    if (scores::importScoreWorkbook(path, {Check1->isChecked(), Check2->isChecked()}, &stored) == 0)
        return;
    refreshLists();
    platform::dialogs().msgBox(stored.summary(), platform::MsgButtons::OK,
                               stored.notImported.isEmpty() ? platform::MsgIcon::Information
                                                            : platform::MsgIcon::Exclamation);
}

void 班主任报表::refreshLists()
{
    // getname and getname1 append, so each list is emptied before it is filled. The earlier choice
    // is looked up by its text; when the import removed that entry, findText gives -1 and the list
    // ends with no selection.
    for (auto [list, fill] : {std::pair{Combo1, &班主任报表::getname}, std::pair{Combo6, &班主任报表::getname1}}) {
        const QString current = list->currentText();
        list->clear();
        (this->*fill)();
        list->setCurrentIndex(list->findText(current));
    }
}

void 班主任报表::Command3_Click()
{
    platform::WorkbookWriter book;
    scores::writeScoreTemplates(book);
    QString error;
    // exportWorkbook signals failure by an empty result, with the reason in error; after a
    // successful export this handler says nothing.
    if (platform::exportWorkbook(book, QStringLiteral("成绩导入模板"), &error).isEmpty())
        platform::dialogs().msgBox(platform::exportFailedMessage(QStringLiteral("成绩导入模板"), error),
                                   platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
}

void 班主任报表::showClassNumber(double n)
{
    // A number outside 16 bits, such as 40000, is dropped silently; a fraction is rounded first,
    // so 801.5 shows class 802.
    if (const std::optional<qint16> cls = scores::toInt16(n))
        ShowClassAnalysis(*cls);
}

void 班主任报表::cmdTurn_Click(int index)
{
    const double first = scores::leadingNumber(cmdTurn[0]->property("Tag").toString());
    const double last = scores::leadingNumber(cmdTurn[6]->property("Tag").toString());
    const double shown = scores::leadingNumber(lblNow->property("Tag").toString());
    // Buttons 0 and 6 step by one class and stop at the range ends: with 801 to 810 and 801 shown,
    // button 0 does nothing and button 6 shows 802. The buttons between them carry their class
    // number as text.
    if (index == 0) {
        if (first < shown)
            showClassNumber(shown - 1);
    } else if (index == 6) {
        if (last > shown)
            showClassNumber(shown + 1);
    } else if (const std::optional<double> n = scores::strictNumber(cmdTurn[index]->text())) {
        showClassNumber(*n);
    }
}

void 班主任报表::cmdTo_Click()
{
    const QString text = typed::plainDigits(txtTurn->text());
    const std::optional<double> n = scores::strictNumber(text);
    // Text that is no number is ignored. While the range tags are unset they read as empty texts,
    // which a typed number sorts after, so the check below then ends the handler.
    if (!n)
        return;
    // Compared as texts, as the range was given.
    if (text < cmdTurn[0]->property("Tag").toString() || text > cmdTurn[6]->property("Tag").toString())
        return;
    showClassNumber(*n);
}

void 班主任报表::onCloseMark()
{
    // Marks edited but not yet confirmed are kept as well.
    storeMarkSettings();
    Windows::resetMainMenuMarker();
}

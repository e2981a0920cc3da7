#include "import_window.h"

#include "check_box_buttons.h"
#include "check_pass.h"
#include "import_pass.h"
#include "import_sheets.h"
#include "twips_geometry.h"

#include "controls/progress_bar.h"
#include "datastore/database.h"
#include "engine/outside_week.h"
#include "platform/data_dir.h"
#include "platform/dialogs.h"
#include "platform/line_ends.h"
#include "platform/twips.h"
#include "platform/widgets/window_registry.h"
#include "platform/workbook/workbook_reader.h"
#include "platform/write_refusal.h"
#include "session/school.h"
#include "substitutes/plan_judgement.h"

#include <QCloseEvent>
#include <QDir>
#include <QCoreApplication>
#include <array>
#include <optional>

namespace {

using platform::twipsToPixels;
using exchange::place;

const QString kOpenTitle = QStringLiteral("请打开EXCEL文件!");
// Excel 97-2003 files and the newer workbook formats: the reader takes them all.
const QString kOpenFilter = QStringLiteral("Text Files (*.xls *.xlsx *.ods)");
// The start of the message of an import that did not run.
const QString kNotImported = QStringLiteral("没有导入：各表保持导入前的数据。");
// The start of the message of a check that found the workbook unfit to import.
const QString kCheckFailed = QStringLiteral("检查没有通过：");

// A check of a large workbook can find a problem in each of thousands of rows: past
// this many lines the box first says how many it holds.
constexpr int kLinesWithoutCount = 20;

// The check runs in the window's thread: between its steps the window's events run.
void letEventsRun() { QCoreApplication::processEvents(); }

// The row counts of the last import of each sheet, kept while the program runs:
// a sheet not taken in a pass shows its earlier count, or none.
std::array<std::optional<int>, 9> &importCounts()
{
    static std::array<std::optional<int>, 9> counts;
    return counts;
}

// `kept`: the sheets of this pass whose tables were not replaced (no data, refused),
// which hold their earlier rows whatever number of rows their sheet had.
QString importSummary(const std::array<bool, 9> &kept)
{
    QStringList lines;
    const auto &sheets = exchange::importSheets();
    for (size_t k = 0; k < sheets.size(); ++k) {
        const std::optional<int> count = importCounts()[k];
        lines.append(sheets[k].summaryLabel
                     + (kept[k] ? QStringLiteral("没有导入，保持导入前的数据")
                                : (count ? QString::number(*count) : QString()) + QStringLiteral(" 条数据")));
    }
    return QStringLiteral("共导入数据: \r\n") + lines.join(QStringLiteral("\r\n"));
}

QFrame *frame(QWidget *parent, int left, int top, int width, int height)
{
    auto *f = new QFrame(parent);
    f->setFrameShape(QFrame::Box);
    place(f, left, top, width, height);
    return f;
}

} // namespace

D1导入所有::D1导入所有(QWidget *owner)
    : chrome::FramedWindow({.title = QStringLiteral("一键导入所有数据"), .widthTwips = 8400, .heightTwips = 7400},
                           owner)
{
    L2->setText(QStringLiteral("一键导入数据"));
    const int panelWidth = P1->width();
    const int wide = platform::pixelsToTwips(panelWidth) - 240;
    wide_ = wide;

    // The import controls first, so that the check panel lies over them.
    importControls = new QWidget(P1);
    place(importControls, 0, 0, wide + 240, 2900);
    Shape1 = frame(importControls, 120, 120, wide, 1300);
    Shape2 = frame(importControls, 120, 1540, wide, 1240);
    const std::array<const char *, 9> names = {"Check1", "Check2", "Check3", "Check4", "Check5",
                                               "Check6", "Check7", "Check8", "Check9"};
    std::array<QCheckBox *, 9> boxes{};
    const auto &sheets = exchange::importSheets();
    for (size_t k = 0; k < 9; ++k) {
        boxes[k] = new QCheckBox(sheets[k].checkCaption, importControls);
        boxes[k]->setObjectName(QString::fromLatin1(names[k]));
        boxes[k]->setCheckState(Qt::Checked);
    }
    Check1 = boxes[0], Check2 = boxes[1], Check3 = boxes[2], Check4 = boxes[3], Check5 = boxes[4];
    Check6 = boxes[5], Check7 = boxes[6], Check8 = boxes[7], Check9 = boxes[8];
    const int step = wide / 5;
    const std::array<QCheckBox *, 5> upper = {Check1, Check2, Check3, Check4, Check9};
    const std::array<QCheckBox *, 4> lower = {Check5, Check6, Check7, Check8};
    for (size_t i = 0; i < upper.size(); ++i)
        place(upper[i], 300 + int(i) * step, 360, step - 60, 300);
    for (size_t i = 0; i < lower.size(); ++i)
        place(lower[i], 300 + int(i) * step, 900, step - 60, 300);

    Command1 = new QPushButton(QStringLiteral("全 选"), importControls);
    place(Command1, 300, 1700, 1000, 400);
    Command2 = new QPushButton(QStringLiteral("反 选"), importControls);
    place(Command2, 1400, 1700, 1000, 400);
    ProgressBar1 = new ProgressBar(importControls);
    place(ProgressBar1, 2600, 1760, wide - 2600, 280);
    ProgressBar1->SetTextStyle(2); // the percentage, not the control's default caption
    ProgressBar1->setVisible(false);
    Textdizu = new QLineEdit(importControls);
    Textdizu->setReadOnly(true);
    place(Textdizu, 300, 2250, wide - 2940, 360); // 检查数据 sits between it and 打开导入
    Command3 = new QPushButton(QStringLiteral("打开导入"), importControls);
    place(Command3, wide - 1200, 2220, 1200, 420);

    Picture1 = new QWidget(P1);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    place(Picture1, 0, 0, wide + 240, 2900);
    Label1 = new QLabel(QStringLiteral("    在导入数据前，请先检查数据是否设置正确，确保无误后才能一键导入，否\n\n"
                                       "则排课会出现错误！"),
                        Picture1);
    Label1->setWordWrap(true);
    place(Label1, 240, 240, wide - 240, 900);
    Text1 = new QLineEdit(Picture1);
    Text1->setReadOnly(true);
    place(Text1, 240, 1300, wide - 1600, 360);
    ProgressBar2 = new ProgressBar(Picture1);
    place(ProgressBar2, 240, 1900, wide - 240, 280);
    ProgressBar2->SetTextStyle(2);
    ProgressBar2->setVisible(false);
    Line1 = new QFrame(Picture1);
    Line1->setFrameShape(QFrame::HLine);
    place(Line1, 120, 2800, wide, 30);

    Command4 = new QPushButton(QStringLiteral("检查数据"), P1);
    showImportControls(false);

    TxtMessage = new QPlainTextEdit(P1);
    TxtMessage->setReadOnly(true);
    TxtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TxtMessage->setGeometry(twipsToPixels(120), twipsToPixels(3000), panelWidth - twipsToPixels(240),
                            P1->height() - twipsToPixels(3120));

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
}

QList<QCheckBox *> D1导入所有::sheetBoxes() const
{
    return {Check1, Check2, Check3, Check4, Check5, Check6, Check7, Check8, Check9};
}

QStringList D1导入所有::tickedSheets() const
{
    QStringList ticked;
    const QList<QCheckBox *> boxes = sheetBoxes();
    for (int k = 0; k < boxes.size(); ++k)
        if (boxes[k]->checkState() == Qt::Checked)
            ticked << exchange::importSheets().at(size_t(k)).name;
    return ticked;
}

void D1导入所有::Command1_Click() { exchange::tickAll(this); }

void D1导入所有::Command2_Click() { exchange::invertTicks(this); }

void D1导入所有::showImportControls(bool shown)
{
    Picture1->setVisible(!shown);
    importControls->setVisible(shown);
    if (shown)
        place(Command4, wide_ - 2520, 2220, 1200, 420);
    else
        place(Command4, wide_ - 1200, 1270, 1200, 420);
}

void D1导入所有::showMessage(const QString &text)
{
    // Every line stays in the box, which scrolls and lets them be copied.
    TxtMessage->setPlainText(platform::withLineFeeds(text));
}

// While a pass runs the window may be neither closed nor started again: the import
// yields to the message loop at end markers.
void D1导入所有::setBusy(bool busy)
{
    busy_ = busy;
    setClosable(!busy);
    Command3->setEnabled(!busy);
    Command4->setEnabled(!busy);
}

QString D1导入所有::askWorkbook(QLineEdit *pathBox)
{
    const QString path = platform::dialogs().openFile(kOpenTitle, kOpenFilter, platform::importTemplatesDir());
    pathBox->setText(path);
    return path;
}

bool D1导入所有::openWorkbook(platform::WorkbookReader &book, const QString &path)
{
    // A large workbook takes seconds to read: the bar shows how far it has come and the
    // window stays alive (busy, so that it is neither closed nor started again).
    const auto progress = [this](int percent) {
        ProgressBar2->SetValue(percent);
        QCoreApplication::processEvents();
    };
    if (book.open(path, {}, progress))
        return true;
    platform::dialogs().msgBox(QStringLiteral("无法读取这个工作簿：") + book.errorString(), platform::MsgButtons::OK,
                               platform::MsgIcon::Exclamation);
    return false;
}

void D1导入所有::Command4_Click()
{
    if (busy_)
        return;
    const QString path = askWorkbook(Text1);
    if (path.isEmpty())
        return;
    // A new check replaces the last one: until it passes, nothing is offered to import.
    checked_.reset();
    Textdizu->clear();
    showImportControls(false);
    ProgressBar2->setVisible(true);
    ProgressBar2->SetValue(0);
    TxtMessage->clear();

    auto book = std::make_shared<platform::WorkbookReader>();
    setBusy(true);
    const bool opened = openWorkbook(*book, path);
    exchange::CheckReport report;
    if (opened) {
        report = exchange::checkWorkbook(*book, [this](int value) { ProgressBar2->SetValue(value); }, tickedSheets(),
                                         letEventsRun);
        if (!report.passed()) {
            // A long list first says how long it is, so that the end of what is in sight
            // is not taken for the last problem.
            const qsizetype lines = report.text().count(QStringLiteral("\r\n"));
            showMessage(kCheckFailed
                        + (lines > kLinesWithoutCount
                               ? QStringLiteral("请改正下面的问题后再检查（共 %1 行，可滚动查看、复制）。\r\n").arg(lines)
                               : QStringLiteral("请改正下面的问题后再检查。\r\n"))
                        + report.text());
        }
    } else {
        // The box has said why; the window keeps the outcome as it keeps a passing one.
        showMessage(kCheckFailed + QStringLiteral("无法读取工作簿 %1：%2")
                                       .arg(QDir::toNativeSeparators(path), book->errorString()));
    }
    setBusy(false);
    ProgressBar2->SetValue(0);
    ProgressBar2->setVisible(false);
    if (opened && report.passed()) {
        // The import takes the very reading that was checked: no second file dialog,
        // and nothing changed in the file since can slip past the check.
        checked_ = book;
        Textdizu->setText(path);
        showMessage(report.warnings.isEmpty()
                        ? QStringLiteral("检查通过：没有发现问题，可以导入。")
                        : QStringLiteral("检查通过，可以导入；请留意以下提示：\r\n") + report.warnings);
        showImportControls(true);
    }
}

void D1导入所有::Command3_Click()
{
    if (busy_)
        return;
    const QList<QCheckBox *> boxes = sheetBoxes();
    const QStringList ticked = tickedSheets();
    if (ticked.isEmpty()) {
        platform::dialogs().msgBox(QStringLiteral("请选择您要导出的项目"));
        return;
    }
    if (!checked_)
        return;
    const platform::WorkbookReader &book = *checked_;
    ProgressBar1->setVisible(true);
    // Windows showing these tables would write their old rows back over the import:
    // their edits are settled first, and 取消 imports nothing.
    if (!Windows::askToSaveWindowsShowing(ticked)) {
        ProgressBar1->setVisible(false);
        showMessage(kNotImported + QStringLiteral("打开的窗口中还有没有保存的修改（取消了，或保存没有成功）。"
                                                  "请处理好那些窗口后再点“打开导入”。"));
        return;
    }
    // The ticks, or a window's save just now, may have changed what the lists are read
    // against since the check: the ticked sheets are checked again as they will be taken.
    setBusy(true);
    if (const exchange::CheckReport again = exchange::checkWorkbook(book, {}, ticked, letEventsRun); !again.passed()) {
        setBusy(false);
        ProgressBar1->setVisible(false);
        showMessage(kNotImported + QStringLiteral("按所选的表再次检查，发现以下问题：\r\n") + again.problems);
        return;
    }
    QStringList imported;
    const substitutes::SavedPlanWatch savedRecords;
    // What went wrong, sheet by sheet, is said once after the last sheet.
    exchange::NotImported notImported;
    QString writesRefused; // the database's text, once it refused a write
    std::array<bool, 9> kept{};
    for (int k = 0; k < boxes.size(); ++k) {
        // The sheets checked again above, whatever the boxes show by now.
        if (!ticked.contains(exchange::importSheets().at(size_t(k)).name))
            continue;
        ProgressBar1->SetValue(k == 8 ? 100 : 10 * (k + 1));
        // A full disk, a read-only folder or another program holding the database
        // refuses every later sheet alike, and a sheet naming what a refused one held
        // would be judged against names never stored (or not read at all): the rest is
        // not tried, and said with the same reason.
        if (!writesRefused.isEmpty()) {
            notImported.failed.emplace_back(k, writesRefused);
            kept[size_t(k)] = true;
            continue;
        }
        const exchange::SheetImport result =
            exchange::importSheet(book, k, [] { QCoreApplication::processEvents(); }, ticked);
        if (result.outcome == exchange::SheetImport::Outcome::NoData) {
            notImported.withoutData << k;
        } else if (result.outcome == exchange::SheetImport::Outcome::Failed) {
            notImported.failed.emplace_back(k, result.error);
            if (!result.problems.isEmpty())
                notImported.problems.emplace_back(k, result.problems);
            if (platform::writeRefusal(result.error) != platform::WriteRefusal::None
                || result.error.contains(QStringLiteral("database is locked")))
                writesRefused = result.error;
        } else {
            imported << exchange::importSheets().at(size_t(k)).name;
            importCounts()[size_t(k)] = result.count;
        }
        kept[size_t(k)] = result.outcome != exchange::SheetImport::Outcome::Imported;
    }
    if (!notImported.isEmpty())
        platform::dialogs().msgBoxDetails(notImported.message(), notImported.details(), platform::MsgButtons::OK,
                                          notImported.failed.empty() ? platform::MsgIcon::None
                                                                     : platform::MsgIcon::Exclamation);
    session::school().reloadRules();
    savedRecords.tellAfterChange();
    Windows::reloadWindowsShowing(imported);
    // A list of zero rows would read as an import of empty sheets.
    QString summary =
        imported.isEmpty() ? QStringLiteral("没有导入任何数据：所选的表都保持导入前的数据。") : importSummary(kept);
    // Fewer periods on a day leave the saved timetable's lessons of the cut periods outside the week.
    if (imported.contains(QStringLiteral("每天课时"))) {
        session::School &school = session::school();
        if (const QString outside = engine::describeOutsideWeek(engine::lessonsOutsideWeek(school.rules(), school.timetable()));
            !outside.isEmpty())
            summary += QStringLiteral("\r\n") + outside;
    }
    showMessage(summary);
    setBusy(false);
    ProgressBar1->setVisible(false);
}


/*
 * Lists the lessons of one class that need correcting in an editable grid and saves what the user
 * changes. Loading takes the class and the subject choices from the timetable window, and mf1
 * fills the grid and keeps the same rows in listed_. Choosing a subject brings in its assigned
 * teacher. Saving reads the grid back, compares listed_ with the present timetable, writes the
 * changed rows, and then has the timetable window act on the change before this one closes.
 */
#include "manual_entry_window.h"

#include "datastore/database.h"
#include "manual_entry.h"
#include "platform/dialogs.h"
#include "platform/grid/flex_grid.h"
#include "platform/widgets/window_registry.h"
#include "session/school.h"
#include "substitutes/plan_judgement.h"
#include "timetable_window.h"
#include "view_support.h"
#include "window_parts.h"

#include <QLineEdit>
#include <QPushButton>
#include <optional>

using namespace views;

namespace {

// Column 0 is a running number; column c from 1 on holds field c - 1 of a LessonRow, so SubjectCol
// 5 shows field 4.
constexpr int Columns = 8;
constexpr int SubjectCol = 5, TeacherCol = 6, StatusCol = 7;

chrome::FrameOptions frame()
{
    chrome::FrameOptions o;
    o.title = QStringLiteral("手工录入");
    o.widthTwips = 7920;
    o.heightTwips = 6840;
    o.hasPanel = false;
    return o;
}

QLabel *label(QWidget *parent, const char *name, const QString &text, int left, int top, int width)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromUtf8(name));
    l->setStyleSheet(QStringLiteral("color: white;"));
    place(l, left, top, width, 270);
    return l;
}

// The owner is preferred, then the window registered under that name. The result may be null, so
// each use of timetable_ tests it.
C2课表查询 *timetableOf(QWidget *owner)
{
    if (auto *w = dynamic_cast<C2课表查询 *>(owner))
        return w;
    return dynamic_cast<C2课表查询 *>(Windows::find(QStringLiteral("C2课表查询")));
}

} // namespace

D6手工录入::D6手工录入(QWidget *owner) : chrome::FramedWindow(frame(), owner), timetable_(timetableOf(owner))
{
    Label1 = label(this, "Label1", QStringLiteral("在：少排或多排的位置选对应的科目，然后保存。"), 240, 570, 7200);
    lblLabel1 = label(this, "lblLabel1", QStringLiteral("多排课时科目:"), 240, 900, 1400);
    lblLabel3 = label(this, "lblLabel3", QString(), 1680, 900, 5760);
    lblLabel2 = label(this, "lblLabel2", QStringLiteral("少排课时科目:"), 240, 1230, 1400);
    lblLabel4 = label(this, "lblLabel4", QString(), 1680, 1230, 5760);

    MSFlexGrid1 = newGrid(this, QStringLiteral("MSFlexGrid1"), 240, 1590, 7440, 4380, EntryGrid);
    MSFlexGrid1->setCols(Columns);

    cmdSave = new QPushButton(QStringLiteral("保  存"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    place(cmdSave, 6480, 6150, 1200, 450);

    // Grade, class, weekday and period find the row that a save updates: editing them
    // would write into another lesson and leave this one as it was.
    QObject::connect(MSFlexGrid1, &platform::FlexGrid::BeforeEdit, this,
                     [](int, int col, bool &cancel) { cancel = col < SubjectCol; });
    QObject::connect(MSFlexGrid1, &platform::FlexGrid::AfterEdit, this,
                     [this](int row, int col) { MSFlexGrid1_AfterEdit(row, col); });
    QObject::connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    // Last, since it fills the labels and the grid made above.
    Form_Load();
}

void D6手工录入::Form_Load()
{
    // Read once here: mf1 lists this class again after a refused save, even if the text in the
    // timetable window has changed by then. Without a timetable window the class is empty.
    class_ = timetable_ ? timetable_->Text1->text() : QString();
    dyjz();
    mf1();
    MSFlexGrid1->setEditable(2);
    const ManualEntrySubjects subjects = splitManualEntryItems(timetable_ ? timetable_->sidePanel().manualEntryItems() : QStringList());
    lblLabel3->setText(subjects.tooOften);
    lblLabel4->setText(subjects.tooRarely);
    MSFlexGrid1->setColComboList(SubjectCol, subjects.comboList);
    MSFlexGrid1->setColComboList(StatusCol, QStringLiteral("| |固定科目|连堂课|"));
}

void D6手工录入::dyjz() { MSFlexGrid1->setColAlignment(-1, platform::FlexGrid::AlignCenterCenter); }

// Reads the lessons anew and rebuilds the whole grid, so entries not yet saved are lost. It serves
// both the first load and the reload after a refused save.
void D6手工录入::mf1()
{
    platform::FlexGrid &g = *MSFlexGrid1;
    g.Clear();
    std::vector<LessonRow> rows;
    try {
        rows = lessonsToCorrect(class_);
    } catch (const ViewError &) {
        // The data store has shown the failure; the headers stand alone.
    }
    // The state that a save is measured against. It must be replaced together with the grid,
    // because grid row r and listed_[r - 1] are taken to be the same lesson.
    listed_ = rows;
    // One row more for the headers: three lessons give four rows, and a failed read leaves one.
    g.setRows(int(rows.size()) + 1);
    g.setCols(Columns);
    dyjz();
    const QStringList headers = {"编号", "年级", "班级", "星期", "节数", "科目", "教师", "状态"};
    for (int c = 0; c < Columns; ++c)
        g.setTextMatrix(0, c, headers[c]);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = int(i) + 1;
        g.setTextMatrix(r, 0, QString::number(r));
        for (int c = 1; c < Columns; ++c)
            g.setTextMatrix(r, c, rows[i][c - 1]);
    }
    g.setRowHeight(-1, 360);
    g.setColWidth(-1, 900);
}

// Only a change of subject has a consequence, for the teacher beside it; a teacher or status typed
// by hand stays as entered.
void D6手工录入::MSFlexGrid1_AfterEdit(int Row, int Col)
{
    if (Col != SubjectCol)
        return;
    platform::FlexGrid &g = *MSFlexGrid1;
    g.Refresh();
    // The subject as it will be stored. No subject is a free period: nobody teaches it.
    const QString subject = g.TextMatrix(Row, SubjectCol).trimmed();
    if (subject.isEmpty()) {
        g.setTextMatrix(Row, TeacherCol, QString());
        return;
    }
    // Column 2 is the class. Without an assignment the teacher cell is left alone.
    if (const auto teacher = assignedTeacher(subject, g.TextMatrix(Row, 2)))
        g.setTextMatrix(Row, TeacherCol, *teacher);
}

void D6手工录入::cmdSave_Click()
{
    const platform::FlexGrid &g = *MSFlexGrid1;
    std::vector<LessonRow> rows;
    // Unchanged rows are collected too, in grid order, since saveLessonRows finds out what changed
    // by comparing with listed_ at the same index.
    for (int r = 1; r < g.Rows(); ++r) {
        LessonRow row;
        for (int c = 1; c < Columns; ++c)
            row << g.TextMatrix(r, c);
        rows.push_back(row);
    }
    // Optional, because it has to be created only once the list is known to be current and just
    // before the write, yet must outlive the try block to report after the save.
    std::optional<substitutes::SavedPlanWatch> savedRecords;
    try {
        // Written back over a timetable changed since it was read, the list would undo
        // the change (a swap in the timetable window): read it again instead.
        if (!stillAsListed(listed_)) {
            platform::dialogs().msgBox(QStringLiteral("课表在读取后已被修改，本次录入未保存。已重新读取课表，请重新录入。"),
                                       platform::MsgButtons::OK, platform::MsgIcon::Exclamation,
                                       QStringLiteral("手工录入"));
            // Also renews listed_, so the next save is compared with the timetable as it is now.
            // The window stays open for the entries to be made again.
            mf1();
            return;
        }
        savedRecords.emplace();
        saveLessonRows(rows, listed_);
    } catch (const ViewError &e) {
        platform::dialogs().msgBoxDetails(e.description(), e.details(), platform::MsgButtons::OK,
                                          platform::MsgIcon::Exclamation, QStringLiteral("出错啦"));
        // The grid is not reloaded here, so the user can correct the entries and save again.
        return;
    }
    platform::dialogs().msgBox(QStringLiteral("保存数据完成!"));
    savedRecords->tellAfterChange();
    // Reached only after a successful save.
    if (timetable_)
        timetable_->Command1_Click();
    close();
}

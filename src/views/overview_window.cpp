/*
 * Shows six weekly grids, of classes or of a subject's teachers, and pages through the chosen
 * list. The constructor builds the controls and ends in Form_Load, which reads subjects and
 * classes and draws the first class page. The click handlers change the mode, the list or a page
 * start, and showPage then draws through the fill method of that mode. The two modes keep separate
 * page starts, so switching back returns to the page left there. Store failures arrive as
 * ViewError and are caught here, leaving a list empty or showing an error box.
 */
#include "overview_window.h"

#include "overview.h"
#include "platform/dialogs.h"
#include "platform/grid/flex_grid.h"
#include "session/timetable_store.h"
#include "view_support.h"
#include "window_parts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <set>

using namespace views;

namespace {

const QString SubjectPrompt = QStringLiteral("请选择科目");
constexpr int GridWidth = 4215, GridHeight = 3360;

chrome::FrameOptions frame()
{
    chrome::FrameOptions o;
    o.title = QStringLiteral("多班 多人 课表");
    o.widthTwips = 13365;
    o.heightTwips = 8760;
    o.hasPanel = false;
    return o;
}

// The whole week in sight and every text whole and readable: the day columns share the
// grid's width, a name too long for its column wraps onto more lines or is drawn a
// little smaller, never below 10 px, and a row grows to hold its lines (the grid then
// scrolls down, never sideways). Rows start at the designed height.
void fitWeek(platform::FlexGrid &g, int rowHeight)
{
    // Row -1 addresses all rows, so heights grown for an earlier page are reset before this one is
    // measured.
    g.setRowHeight(-1, rowHeight);
    g.setColWidth(0, 640);
    // Taller rows can bring the vertical scroll bar, which takes from the width: once more.
    for (int pass = 0; pass < 2; ++pass) {
        // Columns come first: their widths decide where names wrap, and so how tall the rows must
        // be.
        g.FitColumnsToWidth(1, g.Cols() - 1);
        g.FitRowHeights(0, g.Rows() - 1);
    }
}

} // namespace

C4所有课表::C4所有课表(QWidget *owner) : chrome::FramedWindow(frame(), owner)
{
    setWindowTitle(QStringLiteral("  多人 多班 课表"));
    const char *modes[] = {"班级", "教师"};
    for (int i = 0; i < 2; ++i) {
        optType[i] = new QRadioButton(QString::fromUtf8(modes[i]), this);
        optType[i]->setObjectName(QStringLiteral("optType_%1").arg(i));
        optType[i]->setStyleSheet(QStringLiteral("color: white;"));
        place(optType[i], 240 + i * 900, 570, 840, 300);
        QObject::connect(optType[i], &QRadioButton::clicked, this, [this, i] { optType_Click(i); });
    }
    // Must be set before Form_Load, since classMode reads this button. The handlers listen to
    // clicked, which setChecked does not send, so nothing is drawn while the grids are still null.
    optType[0]->setChecked(true);
    chkClass = new QCheckBox(QStringLiteral("同时显示教师姓名"), this);
    chkClass->setObjectName(QStringLiteral("chkClass"));
    chkClass->setStyleSheet(QStringLiteral("color: white;"));
    place(chkClass, 2160, 570, 2100, 300);
    cmbTeacher = new QComboBox(this);
    cmbTeacher->setObjectName(QStringLiteral("cmbTeacher"));
    cmbTeacher->setEditable(true);
    // The same spot as chkClass: optType_Click shows one of the two and hides the other.
    place(cmbTeacher, 2160, 570, 2100, 300);
    cmdUp = new QPushButton(QStringLiteral("<"), this);
    cmdUp->setObjectName(QStringLiteral("cmdUp"));
    place(cmdUp, 4440, 540, 480, 360);
    cmdDown = new QPushButton(QStringLiteral(">"), this);
    cmdDown->setObjectName(QStringLiteral("cmdDown"));
    place(cmdDown, 4980, 540, 480, 360);

    for (int i = 0; i < TimetablesPerPage; ++i) {
        // Three grids to a row. Index 4 is the middle of the second row: left 240 + 4335 = 4575,
        // top 1020 + 3780 = 4800.
        const int left = 240 + (i % 3) * (GridWidth + 120);
        const int top = 1020 + (i / 3) * (GridHeight + 420);
        lblTitle[i] = new QLabel(QStringLiteral("XXXX课表"), this);
        lblTitle[i]->setObjectName(QStringLiteral("lblTitle_%1").arg(i));
        lblTitle[i]->setStyleSheet(QStringLiteral("color: white;"));
        lblTitle[i]->setAlignment(Qt::AlignCenter);
        place(lblTitle[i], left, top, GridWidth, 300);
        MSFlexGrid1[i] = newGrid(this, QStringLiteral("MSFlexGrid1_%1").arg(i), left, top + 330, GridWidth,
                                 GridHeight, DarkGridOnDark);
        MSFlexGrid1[i]->setWordWrap(true);
        MSFlexGrid1[i]->setSmallestFontPixels(10);
    }

    QObject::connect(cmbTeacher, &QComboBox::activated, this, [this] { cmbTeacher_Click(); });
    QObject::connect(chkClass, &QCheckBox::clicked, this, [this] { chkClass_Click(); });
    QObject::connect(cmdUp, &QPushButton::clicked, this, [this] { cmdUp_Click(); });
    QObject::connect(cmdDown, &QPushButton::clicked, this, [this] { cmdDown_Click(); });
    Form_Load();
}

void C4所有课表::Form_Load()
{
    LoadSubjects();
    LoadClasses();
    ClassPageStart = 1;
    optType_Click(0);
}

void C4所有课表::LoadSubjects()
{
    cmbTeacher->clear();
    try {
        cmbTeacher->addItems(stored(session::timetableStore().subjects()));
    } catch (const ViewError &) {
        // The data store has shown the failure; the box offers nothing.
    }
    // Adding items to an empty box selects the first one, so that selection is taken back. The
    // prompt must follow, because index -1 empties the edit field, and subjectChosen compares with
    // exactly this text.
    cmbTeacher->setCurrentIndex(-1);
    cmbTeacher->setEditText(SubjectPrompt);
}

void C4所有课表::LoadClasses()
{
    try {
        ClassList = stored(session::timetableStore().classes());
    } catch (const ViewError &) {
        // An empty list makes showPage hide all six grids.
        ClassList.clear();
    }
}

void C4所有课表::LoadSubjectTeachers()
{
    try {
        TeacherList = subjectTeachers(cmbTeacher->currentText());
    } catch (const ViewError &) {
        TeacherList.clear();
    }
    // Set after a failed query too: it tells that a list was asked for, not that it holds anyone.
    teachersLoaded_ = true;
}

bool C4所有课表::classMode() const { return optType[0]->isChecked(); }
bool C4所有课表::subjectChosen() const { return cmbTeacher->currentText() != SubjectPrompt; }

// The index is ignored; the mode is read from the checked button.
void C4所有课表::optType_Click(int)
{
    if (classMode()) {
        chkClass->setVisible(true);
        cmbTeacher->setVisible(false);
        ShowClassPage();
        return;
    }
    chkClass->setVisible(false);
    cmbTeacher->setVisible(true);
    // Without a chosen subject no page is drawn, and the class timetables would otherwise stay on
    // view in teacher mode.
    ClearGrids();
    if (subjectChosen())
        ShowTeacherPage();
}

void C4所有课表::cmbTeacher_Click()
{
    // The new subject may have fewer teachers than the old page start, so paging begins again at
    // 1.
    TeacherPageStart = 1;
    LoadSubjectTeachers();
    ShowTeacherPage();
}

// The page start stays; FillClassGrid reads the box anew for each grid.
void C4所有课表::chkClass_Click() { ShowClassPage(); }

void C4所有课表::cmdDown_Click()
{
    if (classMode()) {
        // With 14 classes the start goes 1, 7, 13 and stays there, as 13 + 5 is not below 14.
        if (hasNextPage(ClassPageStart, int(ClassList.size()))) {
            ClassPageStart += TimetablesPerPage;
            ShowClassPage();
        }
    } else if (subjectChosen() && teachersLoaded_ && hasNextPage(TeacherPageStart, int(TeacherList.size()))) {
        TeacherPageStart += TimetablesPerPage;
        ShowTeacherPage();
    }
}

void C4所有课表::cmdUp_Click()
{
    // A reference, so the subtraction below moves the page start of the current mode. Starts run
    // 1, 7, 13, and the check keeps them from falling below 1.
    int &start = classMode() ? ClassPageStart : TeacherPageStart;
    if (start <= 1)
        return;
    start -= TimetablesPerPage;
    if (classMode())
        ShowClassPage();
    else
        ShowTeacherPage();
}

void C4所有课表::ShowClassPage() { showPage(ClassList, ClassPageStart, &C4所有课表::FillClassGrid); }
void C4所有课表::ShowTeacherPage() { showPage(TeacherList, TeacherPageStart, &C4所有课表::FillTeacherGrid); }

// Draws one page with the fill method of the mode. With 8 entries and start 7, entries 7 and 8 go
// to grids 0 and 1, and grids 2 to 5 are hidden. All grids are shown first, because a shorter page
// before may have hidden some.
void C4所有课表::showPage(const QStringList &list, int start, void (C4所有课表::*fill)(int, const QString &))
{
    ClearGrids();
    for (platform::FlexGrid *g : MSFlexGrid1)
        g->setVisible(true);
    const int last = pageLast(start, int(list.size()));
    for (int k = start; k <= last; ++k)
        (this->*fill)(k - start, list[k - 1]);
    // The clamp keeps the index from going negative when the start lies past the list: start 7
    // with no entries gives 0 - 7 + 1 = -6.
    for (int i = std::max(last - start + 1, 0); i < TimetablesPerPage; ++i)
        MSFlexGrid1[i]->setVisible(false);
}

QString C4所有课表::WeekdayLabel(int day) { return QStringLiteral("周") + weekdayCharacter(day); }

void C4所有课表::FillClassGrid(int index, const QString &cls)
{
    lblTitle[index]->setText(cls + QStringLiteral("课表"));
    platform::FlexGrid &g = *MSFlexGrid1[index];
    g.Clear();
    try {
        // Row 0 and column 0 hold the headers, so a lesson's period and day serve directly as its
        // row and column.
        const auto week = stored(session::timetableStore().classWeek(cls));
        drawWeekShape(g, QStringLiteral("星期"), &WeekdayLabel);
        g.setColAlignment(-1, platform::FlexGrid::AlignCenterCenter);
        const bool withTeacher = chkClass->isChecked();
        for (const session::StoredLesson &l : week)
            g.setTextMatrix(l.period, l.day, withTeacher ? l.subject + CrLf + l.teacher : l.subject);
        fitWeek(g, withTeacher ? 440 : 300);
        g.setRow(0);
        g.setCol(0);
    } catch (const ViewError &e) {
        showError(e.description());
    }
}

void C4所有课表::FillTeacherGrid(int index, const QString &teacher)
{
    lblTitle[index]->setText(teacher + QStringLiteral("课表"));
    platform::FlexGrid &g = *MSFlexGrid1[index];
    g.Clear();
    try {
        const auto week = stored(session::timetableStore().teacherWeek(teacher));
        // Checked before the week's shape is drawn, so an unknown teacher leaves a titled but
        // blank grid.
        if (week.empty()) {
            platform::dialogs().msgBox(QStringLiteral("找不到此教师的信息，或者数据有误！"));
            return;
        }
        drawWeekShape(g, QStringLiteral("星期"), &WeekdayLabel);
        g.setColAlignment(-1, platform::FlexGrid::AlignCenterCenter);
        std::set<int> sharedDays; // columns with two classes at one time
        for (const session::StoredLesson &l : week) {
            // A second class in the same period is added on a new line instead of replacing the
            // first. One such cell anywhere is enough to start all rows at 380 instead of 300.
            const QString existing = g.TextMatrix(l.period, l.day);
            if (!existing.isEmpty())
                sharedDays.insert(l.day);
            g.setTextMatrix(l.period, l.day, existing.isEmpty() ? l.cls : existing + CrLf + l.cls);
        }
        fitWeek(g, sharedDays.empty() ? 300 : 380);
        g.setRow(0);
        g.setCol(0);
    } catch (const ViewError &e) {
        showError(e.description());
    }
}

void C4所有课表::ClearGrids()
{
    // Visibility is left alone here; showPage decides it.
    for (int i = 0; i < TimetablesPerPage; ++i) {
        lblTitle[i]->clear();
        MSFlexGrid1[i]->Clear();
    }
}

/*
 * Runs the window in which a teacher's leave is chosen, its lessons are listed, and substitutes or
 * swap partners are proposed and picked by hand. A teacher picked in Combo1 has the week drawn and
 * the period lists filled, which leads on to ListLeaveLessons; that turns the boxes into a
 * LeaveRequest and shows the resulting rows in MSFlexGrid2. CandidateLists holds the candidates of
 * grid row r at r - 1, so grid and lists are filled and dropped together. The option buttons
 * decide the mode, and with it what a listing, click or edit does. All readings go through Week,
 * which is dropped when 课表 changes.
 */
#include "substitutes_window.h"

#include "name_pickers.h"
#include "typed_substitute.h"

#include "proposals.h"
#include "week_view.h"
#include "window_messages.h"

#include "controls/datepicker/date_picker.h"
#include "datastore/database.h"
#include "datastore/typed_value.h"
#include "session/timetable_store.h"
#include "datastore/window_utils/window_utils.h"
#include "platform/fonts.h"
#include "platform/grid/flex_grid.h"
#include "platform/twips.h"
#include "platform/widgets/main_menu_marker.h"
#include "session/school.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

using platform::FlexGrid;
using namespace substitutes;

namespace {

// The base class needs these options before any member exists, hence a free function. At 15 twips
// to the pixel the frame is 1040 by 640 pixels, which the fixed positions in buildControls must
// fit.
chrome::FrameOptions frameOptions()
{
    chrome::FrameOptions o;
    o.title = QStringLiteral("临时调课代课");
    o.widthTwips = 15600;
    o.heightTwips = 9600;
    return o;
}


// Coordinates are pixels within the parent. The object name is more than a label: the style sheet
// of Picture2 selects by it.
template <typename W> W *place(W *w, const char *name, int x, int y, int width, int height)
{
    w->setObjectName(QString::fromUtf8(name));
    w->setGeometry(x, y, width, height);
    return w;
}

QLabel *caption(QWidget *parent, const QString &text, int x, int y)
{
    auto *label = new QLabel(text, parent);
    // The three pixels bring the text level with the field beside it, which is given the same y.
    label->move(x, y + 3);
    label->adjustSize();
    return label;
}

// A list's selected item: a typed text does not count.
bool hasSelectedItem(const QComboBox *combo)
{
    // An editable combo box can keep its current index while other text is typed over it, so the
    // index alone does not prove a choice; item and text must agree.
    return combo->currentIndex() >= 0 && combo->itemText(combo->currentIndex()) == combo->currentText();
}

// Adds the first column of the query as both text and data. A query that cannot be opened leaves
// the list as it was.
void fillList(QComboBox *combo, const QString &sql)
{
    if (const platform::RecordsetPtr rs = Module1::OpenRecordset(sql)) {
        for (int r = 0; r < rs->RecordCount(); ++r)
            combo->addItem(rs->TextAt(r, 0), rs->TextAt(r, 0));
    }
}

} // namespace

E代课::E代课(QWidget *owner) : chrome::FramedWindow(frameOptions(), owner)
{
    L2->setText(QStringLiteral("临时调课 代课"));
    // Must come before Form_Load, which sets values and states on the controls made here.
    buildControls();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    Form_Load();
}

E代课::~E代课() = default;

// Creates the controls, each owned by its parent widget, and connects the signals last, so that
// the initial texts and marks set on the way reach no handler.
void E代课::buildControls()
{
    QWidget *p = P1;
    p->setObjectName(QStringLiteral("Picture1"));

    caption(p, QStringLiteral("选择教师:"), 10, 8);
    Combo1 = place(new QComboBox(p), "Combo1", 80, 8, 180, 22);
    Combo1->setEditable(true);
    // Typed text never becomes an item, which lets hasSelectedItem tell a picked entry from a
    // typed one.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setEditText(QStringLiteral("选择老师"));
    caption(p, QStringLiteral("起始日期:"), 10, 38);
    DTPicker1 = place(new userDTPicker(p), "DTPicker1", 80, 38, 180, 22);
    DTPicker1->SetShowWeekDay(true);
    caption(p, QStringLiteral("结束日期:"), 10, 68);
    DTPicker2 = place(new userDTPicker(p), "DTPicker2", 80, 68, 180, 22);
    DTPicker2->SetShowWeekDay(true);
    caption(p, QStringLiteral("调代原因:"), 10, 98);
    Combo2 = place(new QComboBox(p), "Combo2", 80, 98, 180, 22);
    Combo2->setEditable(true);
    Combo2->setInsertPolicy(QComboBox::NoInsert);
    Combo2->addItems({QStringLiteral("因请事假"), QStringLiteral("因请病假"), QStringLiteral("参加培训"),
                      QStringLiteral("因公外出")});
    Combo2->setEditText(QStringLiteral("因请事假"));

    const QFont song12 = platform::uiFont(QStringLiteral("宋体"), 12);
    Text2 = place(new QLineEdit(p), "Text2", 10, 128, 80, 24);
    Text2->setAlignment(Qt::AlignCenter);
    Text2->setFont(song12);
    Combo10 = place(new QComboBox(p), "Combo10", 95, 129, 80, 22);
    Combo10->setEditable(true);
    Combo10->setInsertPolicy(QComboBox::NoInsert);
    // A prompt, not an item: until a period is selected, leaveChosen counts this box as not
    // chosen.
    Combo10->setEditText(QStringLiteral("起节数"));
    Combo11 = place(new QComboBox(p), "Combo11", 180, 129, 80, 22);
    Combo11->setEditable(true);
    Combo11->setInsertPolicy(QComboBox::NoInsert);
    Combo11->setEditText(QStringLiteral("止节数"));

    MSFlexGrid1 = place(new FlexGrid(p), "MSFlexGrid1", 10, 160, 250, 340);
    // Lies exactly over MSFlexGrid1 and hides it while shown. MSFlexGrid2_Click shows it with a
    // candidate's week, and hoverTick hides it again.
    Picture2 = place(new QWidget(p), "Picture2", 10, 160, 250, 340);
    Picture2->setAutoFillBackground(true);
    // The selector limits the white background to this widget; without it the child controls would
    // take it on too.
    Picture2->setStyleSheet(QStringLiteral("#Picture2 { background: white; }"));
    Picture2->hide();
    Text1 = place(new QLineEdit(Picture2), "Text1", 0, 0, 250, 26);
    Text1->setAlignment(Qt::AlignCenter);
    Text1->setFont(song12);
    Text1->setStyleSheet(QStringLiteral("color: rgb(255,128,0);"));
    MSFlexGrid3 = place(new FlexGrid(Picture2), "MSFlexGrid3", 0, 28, 250, 312);
    Command3 = place(new QPushButton(QStringLiteral("清空调代"), p), "Command3", 10, 515, 250, 28);

    Option3 = place(new QRadioButton(QStringLiteral("代课"), p), "Option3", 285, 8, 60, 22);
    Option3->setChecked(true);
    Frame1 = place(new QWidget(p), "Frame1", 350, 6, 260, 26);
    QWidget *picture3 = place(new QWidget(Frame1), "Picture3", 0, 0, 260, 26);
    Option1 = place(new QRadioButton(QStringLiteral("同班老师代课"), picture3), "Option1", 0, 2, 125, 22);
    Option1->setChecked(true);
    Option2 = place(new QRadioButton(QStringLiteral("同科老师代课"), picture3), "Option2", 130, 2, 125, 22);
    chkCheck1 = place(new QCheckBox(QStringLiteral("允许副课老师代课"), p), "chkCheck1", 615, 8, 160, 22);
    Command1 = place(new QPushButton(QStringLiteral("自动代课"), p), "Command1", 790, 6, 100, 26);
    Command2 = place(new QPushButton(QStringLiteral("保存代课"), p), "Command2", 900, 6, 100, 26);

    Option4 = place(new QRadioButton(QStringLiteral("调课"), p), "Option4", 285, 40, 60, 22);
    lblLabel3 = place(new QLabel(p), "lblLabel3", 350, 40, 300, 22);
    lblLabel3->setFont(platform::uiFont(QStringLiteral("宋体"), 10.5, true));
    lblLabel3->setStyleSheet(QStringLiteral("color: grey;"));
    Command4 = place(new QPushButton(QStringLiteral("自动调课"), p), "Command4", 790, 38, 100, 26);
    Command5 = place(new QPushButton(QStringLiteral("保存调课"), p), "Command5", 900, 38, 100, 26);

    Option5 = place(new QRadioButton(QStringLiteral("查询"), p), "Option5", 285, 72, 60, 22);
    Combo5 = place(new QComboBox(p), "Combo5", 350, 72, 110, 22);
    Combo5->setEditable(true);
    Combo5->setInsertPolicy(QComboBox::NoInsert);
    Combo5->addItems({QStringLiteral("代课"), QStringLiteral("调课")});
    // Wide enough for the date and its weekday, which the query mode shows.
    caption(p, QStringLiteral("起始日期:"), 470, 72);
    DTPicker3 = place(new userDTPicker(p), "DTPicker3", 535, 72, 150, 22);
    caption(p, QStringLiteral("结束日期:"), 695, 72);
    DTPicker4 = place(new userDTPicker(p), "DTPicker4", 760, 72, 150, 22);
    caption(p, QStringLiteral("教师:"), 350, 102);
    Combo3 = place(new QComboBox(p), "Combo3", 390, 102, 120, 22);
    caption(p, QStringLiteral("班级:"), 520, 102);
    Combo4 = place(new QComboBox(p), "Combo4", 560, 102, 120, 22);
    cmdFind = place(new QPushButton(QStringLiteral("查询调代"), p), "cmdFind", 790, 100, 100, 26);
    cmdPrint = place(new QPushButton(QStringLiteral("打印调代"), p), "cmdPrint", 900, 100, 100, 26);

    MSFlexGrid2 = place(new FlexGrid(p), "MSFlexGrid2", 280, 140, 730, 440);

    // Clicking the marked option keeps it marked.
    auto *modes = new QButtonGroup(this);
    for (QRadioButton *option : {Option3, Option4, Option5})
        modes->addButton(option);
    // A group of its own, so that the choice between same class and same subject does not touch
    // the mode.
    auto *kinds = new QButtonGroup(this);
    kinds->addButton(Option1);
    kinds->addButton(Option2);

    Timer1 = new QTimer(this);
    Timer1->setInterval(10);
    // The position is polled because the popup has to go when the pointer is outside the grid,
    // wherever on the screen that is.
    connect(Timer1, &QTimer::timeout, this, [this] { hoverTick(QCursor::pos()); });
    Timer1->start();

    for (userDTPicker *picker : {DTPicker1, DTPicker2, DTPicker3, DTPicker4}) {
        picker->installEventFilter(this);
        // Focus lands on the inner widgets of a picker, so these are watched as well; eventFilter
        // finds the picker they belong to.
        for (QWidget *child : picker->findChildren<QWidget *>())
            child->installEventFilter(this);
    }

    // 课表 changed elsewhere (a swap, a run, a restore): the week is built again when next read.
    connect(&session::timetableStore(), &session::TimetableStore::changed, this, [this] {
        // The drop must come first, or the redraw would show the week from the old plan.
        Week.drop();
        redrawTeacherWeek();
    });
    connect(&session::school(), &session::School::timetableChanged, this, [this] { followSchool(); });
    // activated comes only from the user, also when the same teacher is picked again, while
    // editTextChanged below comes from changes in code too.
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    connect(Combo1, &QComboBox::editTextChanged, this, [this] { Combo1_Change(); });
    connect(Combo10, &QComboBox::editTextChanged, this, [this] { Combo10_Change(); });
    connect(Combo11, &QComboBox::activated, this, [this] { Combo11_Click(); });
    // A listing found for another query type no longer fits the box, so it is cut as soon as the
    // text changes.
    connect(Combo5, &QComboBox::editTextChanged, this, [this] { cutLessonGrid(); });
    connect(Combo5, &QComboBox::activated, this, [this] { cutLessonGrid(); });
    connect(DTPicker1, &userDTPicker::Change, this, [this] { DTPicker1_Change(); });
    connect(DTPicker2, &userDTPicker::Change, this, [this] { DTPicker2_Change(); });
    // Both options lead to the same handler, which reads the marked one through boxRequest.
    // clicked comes once for a user's choice, where toggled would come from both buttons.
    connect(Option1, &QRadioButton::clicked, this, [this] { Option1_Click(); });
    connect(Option2, &QRadioButton::clicked, this, [this] { Option1_Click(); });
    connect(chkCheck1, &QCheckBox::clicked, this, [this] { ListLeaveLessons(); });
    connect(Option3, &QRadioButton::clicked, this, [this] { Option3_Click(); });
    connect(Option4, &QRadioButton::clicked, this, [this] { Option4_Click(); });
    connect(Option5, &QRadioButton::clicked, this, [this] { Option5_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(cmdFind, &QPushButton::clicked, this, [this] { cmdFind_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(MSFlexGrid2, &FlexGrid::Click, this, [this] { MSFlexGrid2_Click(); });
    connect(MSFlexGrid2, &FlexGrid::BeforeEdit, this,
            [this](int row, int col, bool &cancel) { MSFlexGrid2_BeforeEdit(row, col, cancel); });
    connect(MSFlexGrid2, &FlexGrid::AfterEdit, this, [this](int row, int col) { MSFlexGrid2_AfterEdit(row, col); });
}

// Turns off the controls that belong to a mode until an option is clicked, fills the lists and
// sets all four dates to today.
void E代课::Form_Load()
{
    for (QWidget *w : std::initializer_list<QWidget *>{Command1, Command2, Frame1, chkCheck1, Command4, Command5,
                                                      cmdPrint, Combo3, Combo4, Combo5, cmdFind})
        w->setEnabled(false);
    DTPicker3->SetShowWeekDay(false);
    DTPicker4->SetShowWeekDay(false);
    Combo5->setEditText(QStringLiteral("选择查询类型"));
    session::school().timetable(); // read once, with the rules, when no window has yet
    dqjs();
    const QDate today = QDate::currentDate();
    lblLabel3->setText(QStringLiteral("今天:") + today.toString(QStringLiteral("yyyy-MM-dd")));
    MSFlexGrid2->setEditable(2);
    for (userDTPicker *picker : {DTPicker1, DTPicker2, DTPicker3, DTPicker4})
        picker->SetValue(today);
    // The frame applied the skin colour when it was built.
}

// Fills the teacher list only when it is empty, so a caller that wants it read anew clears Combo1
// first, as followSchool does. The class list and the list of recorded teachers are rebuilt on
// each call.
void E代课::dqjs()
{
    if (Combo1->count() == 0) {
        // The first item added to an empty combo box becomes the current one, and index -1 empties
        // the box; the text is therefore kept here and put back at the end.
        const QString text = Combo1->currentText();
        addNames(Combo1, session::timetableStore()
                             .teachers(session::TimetableStore::TeacherListOrder::FirstLesson)
                             .value_or(QStringList{}));
        Combo1->setCurrentIndex(-1);
        Combo1->setEditText(text);
    }
    Combo4->clear();
    addNames(Combo4, session::timetableStore().classes().value_or(QStringList{}));
    Combo4->setCurrentIndex(-1);
    Combo3->clear();
    // One entry for each teacher in the records, in the order of their first record.
    fillList(Combo3, QStringLiteral("select 教师 from 调代课表 group by 教师 order by min(ID)"));
    Combo3->setCurrentIndex(-1);
}

void E代课::followSchool()
{
    Week.drop();
    // A run, an import and run or a restore may bring other teachers and classes: the
    // lists are read anew, the chosen teacher stays chosen while 课表 still has her.
    const bool picked = hasSelectedItem(Combo1);
    // Read before the clear, which empties the text as well. It is put back before dqjs, because
    // dqjs keeps whatever text it finds.
    const QString chosen = Combo1->currentText();
    Combo1->clear();
    Combo1->setEditText(chosen);
    dqjs();
    if (picked)
        Combo1->setCurrentIndex(Combo1->findText(chosen));
    redrawTeacherWeek();
}

// ---- modes ----

void E代课::setModeControls(bool substitute, bool swap, bool query)
{
    Command1->setEnabled(substitute);
    Command2->setEnabled(substitute);
    Frame1->setEnabled(substitute);
    chkCheck1->setEnabled(substitute);
    Command4->setEnabled(swap);
    Command5->setEnabled(swap);
    // Off after every change of mode, the query mode included, since the earlier listing is gone
    // by then.
    cmdPrint->setEnabled(false);
    Combo5->setEnabled(query);
    Combo3->setEnabled(query);
    Combo4->setEnabled(query);
    cmdFind->setEnabled(query);
    DTPicker3->SetShowWeekDay(query);
    DTPicker4->SetShowWeekDay(query);
}

void E代课::Option3_Click()
{
    // Comes before the listing, which turns the automatic button off while it works and decides
    // its final state.
    setModeControls(true, false, false);
    ListLeaveLessons();
}

void E代课::Option4_Click()
{
    setModeControls(false, true, false);
    ListLeaveLessons();
}

void E代课::Option5_Click()
{
    setModeControls(false, false, true);
    // Emptying the text also sets off cutLessonGrid through editTextChanged.
    Combo5->setEditText(QString());
    dropListing();
}

// Keeps the header row and drops every row below it.
void E代课::cutLessonGrid() { MSFlexGrid2->setRows(1); }

// Forgets the listing as a whole: candidates, unsaved proposal, listed teacher and grid. If the
// candidates outlived their rows, BeforeEdit would offer those of another lesson.
void E代课::dropListing()
{
    CandidateLists.clear();
    unsavedProposal_.reset();
    ListedTeacher.clear();
    MSFlexGrid2->Clear();
    MSFlexGrid2->setWordWrap(false); // the record query's wrapped marks
    MSFlexGrid2->setRows(1);
}

// Empty in query mode, where the grid holds records and no leave lessons; the edit handlers and
// Combo1_Change then do nothing.
std::optional<LeaveMode> E代课::mode() const
{
    if (Option3->isChecked())
        return LeaveMode::Substitute;
    if (Option4->isChecked())
        return LeaveMode::Swap;
    return std::nullopt;
}

// Gives Command1 for query mode too, so it has a meaning only once mode() is known to hold a
// value, as in ListLeaveLessons.
QPushButton *E代课::modeButton() const
{
    return mode() == LeaveMode::Swap ? Command4 : Command1;
}

// ---- listing ----

// Dates before today count: yesterday's sick leave is recorded the morning after.
bool E代课::leaveChosen() const
{
    // Periods must be picked from the lists; typed ones do not count. The order of the two dates
    // is not checked here.
    return DTPicker1->Value().isValid() && DTPicker2->Value().isValid() && hasSelectedItem(Combo10)
           && hasSelectedItem(Combo11);
}

// The one reading of the teacher box: listing, week view and the comparison with ListedTeacher all
// use it, so the same entry gives the same name.
QString E代课::boxTeacher() const { return typed::readName(pickedOrTyped(Combo1)); }

// Takes the boxes as they stand without checking them: a prompt in a period box would become 0, so
// ListLeaveLessons asks leaveChosen first.
LeaveRequest E代课::boxRequest(LeaveMode m) const
{
    LeaveRequest request;
    request.mode = m;
    request.teacher = boxTeacher();
    request.start = DTPicker1->Value();
    request.end = DTPicker2->Value();
    request.firstPeriod = Combo10->currentText().toInt();
    request.lastPeriod = Combo11->currentText().toInt();
    request.sameClass = Option1->isChecked();
    request.allowMinor = chkCheck1->isChecked();
    return request;
}

// The header row is copied too, so row numbers here are those of the grid and match what the
// proposal functions expect.
GridRows E代课::gridRows() const
{
    GridRows rows;
    for (int r = 0; r < MSFlexGrid2->Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < MSFlexGrid2->Cols(); ++c)
            row << MSFlexGrid2->TextMatrix(r, c);
        rows.push_back(row);
    }
    return rows;
}

// Writes back columns from firstCol on and leaves the header alone. Rows and cells beyond the
// grid's size are passed over, and the grid is never enlarged.
void E代课::showRows(const GridRows &rows, int firstCol)
{
    for (size_t r = 1; r < rows.size() && int(r) < MSFlexGrid2->Rows(); ++r) {
        for (int c = firstCol; c < rows[r].size() && c < MSFlexGrid2->Cols(); ++c)
            MSFlexGrid2->setTextMatrix(int(r), c, rows[r][c]);
    }
}

// Lists the lessons of the chosen leave with their candidates. It is called from nearly every box
// of the form, often before the leave is complete, and then just leaves an empty grid.
void E代课::ListLeaveLessons()
{
    const std::optional<LeaveMode> m = mode();
    if (!m) {
        hint(QStringLiteral("请先选择是代课还是调课!"));
        return;
    }
    // Done before the boxes are checked, so that an incomplete choice does not leave the rows of
    // the earlier one on show.
    dropListing();
    if (!leaveChosen())
        return;
    MSFlexGrid2->setRows(2);
    QPushButton *button = modeButton();
    // Off until a listing has succeeded; when the week cannot be read, the return below leaves it
    // off.
    button->setEnabled(false);

    const LeaveRequest request = boxRequest(*m);
    const LessonPlan *week = Week.plan();
    if (!week)
        return;
    const LeaveListing listing = listLeaveLessons(request, *week);
    // Set for an empty listing too, so that Combo1_Change knows whose lessons were asked for.
    ListedTeacher = request.teacher;
    if (listing.rows.empty()) {
        MSFlexGrid2->setRows(1);
        // A teacher without lessons in the leave is no failure: the button comes back on unless
        // the listing itself failed.
        if (listing.ok)
            button->setEnabled(true);
        return;
    }

    const GridRows &rows = listing.rows;
    MSFlexGrid2->setRows(int(rows.size()));
    // The header row sets the number of columns, so every column to be shown needs a header cell.
    MSFlexGrid2->setCols(int(rows.front().size()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            MSFlexGrid2->setTextMatrix(int(r), c, rows[r][c]);
    if (*m == LeaveMode::Substitute)
        MSFlexGrid2->setColAlignment(-1, FlexGrid::AlignCenterCenter);
    移动窗体::AutoFitColumns(this, MSFlexGrid2, 0);
    for (int r = 1; r < MSFlexGrid2->Rows(); ++r)
        MSFlexGrid2->setRowHeight(r, kGridRowHeight);
    // Stored only now that the grid shows the rows they belong to; from here on row r may ask for
    // entry r - 1.
    CandidateLists = listing.candidates;
    if (listing.ok)
        button->setEnabled(true);
}

// Also called directly by ShowTeacherWeek, because selecting an item in code does not emit
// activated.
void E代课::Combo11_Click()
{
    if (!Combo10->currentText().isEmpty() && !Combo11->currentText().isEmpty())
        ListLeaveLessons();
    else
        hint(QStringLiteral("请选择起始/终止节数"));
}

void E代课::Combo10_Change()
{
    // FillingPeriods holds this back while ShowTeacherWeek refills the list, since each change of
    // text there would otherwise list the leave.
    if (!Combo10->currentText().isEmpty() && !Combo11->currentText().isEmpty() && !FillingPeriods)
        ListLeaveLessons();
}

void E代课::DTPicker1_Change()
{
    // The week view shows the week of the start date, so it follows this picker and not the end
    // date.
    redrawTeacherWeek();
    ListLeaveLessons();
}

void E代课::DTPicker2_Change() { ListLeaveLessons(); }

void E代课::Option1_Click()
{
    Command1->setEnabled(false);
    ListLeaveLessons();
    Command1->setEnabled(true);
}

// ---- week views ----

void E代课::Combo1_Click()
{
    // Comes first because ShowTeacherWeek returns early for a teacher it finds no week for, and
    // the lessons of the previous teacher must not stay.
    dropListing();
    ShowTeacherWeek();
}

// Typing over the teacher box leaves no lessons or proposal of another teacher on show;
// a name taken from the list (Enter, a pick) lists its own.
void E代课::Combo1_Change()
{
    // The mode is asked first because in query mode the grid holds found records, which do not
    // depend on this box.
    if (mode() && boxTeacher() != ListedTeacher)
        dropListing();
}

void E代课::redrawTeacherWeek()
{
    // A half-typed name draws nothing; the week on show stays until a teacher is picked.
    if (hasSelectedItem(Combo1))
        drawWeek(MSFlexGrid1, boxTeacher(), WeekLayout::Teacher, DTPicker1->Value());
}

WeekShown E代课::drawWeek(FlexGrid *grid, const QString &teacher, WeekLayout layout, const QDate &day)
{
    const LessonPlan *week = Week.plan();
    // Without a readable plan the grid is left untouched and the caller gets a default WeekShown.
    return week ? showTeacherWeek(grid, teacher, layout, day, *week) : WeekShown();
}

LeaveRange E代课::chosenPeriods() const
{
    // The end list holds one item for each period of the day, so its count serves as the number of
    // periods.
    return LeaveRange::chosen(Combo10->currentText().toInt(), Combo11->currentText().toInt(), Combo11->count());
}

// Draws the picked teacher's week, refills both period lists from its number of periods, selects
// the whole day and lists the leave once.
void E代课::ShowTeacherWeek()
{
    const WeekShown shown = drawWeek(MSFlexGrid1, boxTeacher(), WeekLayout::Teacher, DTPicker1->Value());
    if (!shown.found)
        return;
    if (!shown.lastSubject.isEmpty())
        Text2->setText(shown.lastSubject);
    // Filling the period lists must not list the leave; only the end period does.
    FillingPeriods = true;
    Combo10->clear();
    Combo11->clear();
    Combo10->setEditText(QStringLiteral("起始节数"));
    Combo11->setEditText(QStringLiteral("终止节数"));
    for (int p = 1; p <= shown.periods; ++p) {
        Combo10->addItem(QString::number(p));
        Combo11->addItem(QString::number(p));
    }
    // Adding the first item has selected it; the selection is taken back, and since that empties
    // the text, the prompts are set a second time.
    Combo10->setCurrentIndex(-1);
    Combo11->setCurrentIndex(-1);
    Combo10->setEditText(QStringLiteral("起始节数"));
    Combo11->setEditText(QStringLiteral("终止节数"));
    if (shown.periods > 0)
        Combo10->setCurrentIndex(0);
    FillingPeriods = false;
    if (shown.periods > 0) {
        // With 8 periods the start list stands at its first item, 1, and this selects index 7, the
        // item 8: the whole day.
        Combo11->setCurrentIndex(shown.periods - 1);
        Combo11_Click();
    }
}

void E代课::MSFlexGrid2_Click()
{
    // A header click leaves the current cell on a row never clicked: it shows nothing.
    if (!MSFlexGrid2->MouseOnMovableCell())
        return;
    if (MSFlexGrid2->Col() < 8 || MSFlexGrid2->Rows() < 2 || MSFlexGrid2->Row() < 1)
        return;
    const int row = MSFlexGrid2->Row();
    if (Option3->isChecked())
        Text1->setText(MSFlexGrid2->TextMatrix(row, col::SubTeacher));
    else if (Option4->isChecked())
        Text1->setText(MSFlexGrid2->TextMatrix(row, col::Partner));
    // No candidate is proposed for this row, so there is no week to show.
    if (Text1->text().isEmpty())
        return;
    Picture2->show();
    Picture2->raise();
    // The candidate's week around the lesson to cover.
    const QDate lessonDay = parseGridDate(MSFlexGrid2->TextMatrix(row, Option3->isChecked() ? col::SubDate : col::SwapDate));
    // A date cell that cannot be read falls back to the week of the leave's start.
    drawWeek(MSFlexGrid3, Text1->text(), WeekLayout::Popup, lessonDay.isValid() ? lessonDay : DTPicker1->Value());
}

void E代课::hoverTick(const QPoint &globalPos)
{
    // The geometry is relative to P1, the parent of the grid, so P1 must do the mapping to the
    // screen.
    const QRect local = MSFlexGrid2->geometry();
    const QPoint topLeft = P1->mapToGlobal(local.topLeft());
    // Built from width and height because QRect::bottomRight() lies one pixel short: for the grid
    // at 280, 140 with 730 by 440 the corner is 1010, 580, not 1009, 579.
    const QPoint bottomRight = P1->mapToGlobal(local.topLeft() + QPoint(local.width(), local.height()));
    if (globalPos.x() < topLeft.x() || globalPos.x() > bottomRight.x() || globalPos.y() < topLeft.y()
        || globalPos.y() > bottomRight.y())
        Picture2->hide();
}

// ---- editing ----

void E代课::MSFlexGrid2_BeforeEdit(int row, int col, bool &cancel)
{
    const std::optional<LeaveMode> m = mode();
    if (!m)
        return;
    const bool sub = *m == LeaveMode::Substitute;
    const int candidateCol = sub ? col::SubTeacher : col::Partner;
    // Takes the drop-down off the other mode's column, where an earlier edit may have left it.
    MSFlexGrid2->setColComboList(sub ? col::Partner : col::SubTeacher, QString());
    // The columns after the candidate's hold the fields of the pick: they change with it.
    if (col > candidateCol && col <= (sub ? col::SubCount : col::NewDate)) {
        cancel = true;
        return;
    }
    if (col != candidateCol)
        return;
    const RowCandidates none;
    // Rows count from 1 below the header, the lists from 0; a row without an entry gets an empty
    // offer.
    const RowCandidates &offered = row >= 1 && row <= int(CandidateLists.size()) ? CandidateLists[size_t(row - 1)] : none;
    FlexGrid::ComboItems items;
    if (sub) {
        for (const SubstituteCandidate &c : offered.substitutes)
            items.items.push_back({c.label(), QVariant::fromValue(c)});
    } else {
        for (const SwapCandidate &c : offered.partners)
            items.items.push_back({c.label(), QVariant::fromValue(c)});
    }
    // A partner lesson is only ever picked: a typed name has no weekday and period.
    if (!sub && items.items.empty()) {
        cancel = true;
        return;
    }
    MSFlexGrid2->setEditable(2);
    // Kept for AfterEdit, which puts it back when a typed name is refused or a swap edit ends
    // without a pick.
    TextBeforeEdit = MSFlexGrid2->TextMatrix(row, col);
    if (items.items.empty())
        MSFlexGrid2->setColComboList(candidateCol, QString()); // a name typed by hand
    else
        MSFlexGrid2->setColComboItems(candidateCol, std::move(items));
}

// Works on a copy of the grid and writes back only the edited row, so a refused entry changes no
// cell but the edited one, which gets its old text again.
void E代课::MSFlexGrid2_AfterEdit(int row, int col)
{
    const std::optional<LeaveMode> m = mode();
    if (!m || row < 1)
        return;
    GridRows rows = gridRows();
    if (row >= int(rows.size()))
        return;
    QStringList &cells = rows[size_t(row)];
    // Holds the candidate behind the chosen item. For typed text or an edit left without a pick it
    // does not convert to one, and the branches below tell these cases apart.
    const QVariant picked = MSFlexGrid2->EditedItemData();
    if (*m == LeaveMode::Substitute) {
        if (col != col::SubTeacher)
            return;
        if (picked.canConvert<SubstituteCandidate>()) {
            pickSubstitute(cells, picked.value<SubstituteCandidate>());
        } else if (cells.value(col) == TextBeforeEdit) {
            return; // left without a pick: the proposal's record stands as it was
        } else {
            const LessonPlan *week = Week.plan();
            // A typed name is checked against the week before it counts: an empty answer means
            // accepted, with the cells filled in; otherwise the answer is the message to show.
            const QString refused = week ? takeTypedSubstitute(cells, row, cells.value(col), *week)
                                         : QStringLiteral("无法读取课表或调代课表。");
            if (!refused.isEmpty()) {
                MSFlexGrid2->setTextMatrix(row, col, TextBeforeEdit);
                hint(refused);
                return;
            }
        }
        if (!cells.value(col).isEmpty())
            Text1->setText(cells.value(col));
    } else {
        if (col != col::Partner)
            return;
        // Partner lessons are never typed, so without a picked item the old text returns and the
        // row keeps its weekday, period and date.
        if (!picked.canConvert<SwapCandidate>()) {
            MSFlexGrid2->setTextMatrix(row, col, TextBeforeEdit);
            return;
        }
        // The new date is counted from the end date as it stands in the box now.
        pickSwapPartner(cells, picked.value<SwapCandidate>(), DTPicker2->Value());
    }
    // Starts at the candidate's own column because the fields of the pick all stand after it;
    // BeforeEdit keeps those same columns closed to typing.
    for (int c = col; c < cells.size() && c < MSFlexGrid2->Cols(); ++c)
        MSFlexGrid2->setTextMatrix(row, c, cells[c]);
}

// ---- frame ----

bool E代课::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        for (userDTPicker *picker : {DTPicker1, DTPicker2, DTPicker3, DTPicker4}) {
            // The cast gives null for an object that is no widget, and isAncestorOf then answers
            // false. The picker with the focus is raised above its neighbours.
            if (watched == picker || picker->isAncestorOf(qobject_cast<QWidget *>(watched)))
                picker->raise();
        }
    }
    // The event is only observed and always goes on to the frame, so focus handling stays as it
    // was.
    return chrome::FramedWindow::eventFilter(watched, event);
}

void E代课::onCloseMark() { Windows::resetMainMenuMarker(); }

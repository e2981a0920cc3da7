/*
 * Lets the user choose a block of weekdays and periods, lists the teachers busy or free in it,
 * draws the week of the teacher clicked and exports the list. The constructor builds the controls
 * and then fills the boxes from the timetable store. A query goes from the box texts through
 * parseWeekBlock and teachersInBlock into List1. List1 is then the only source for the other two
 * actions: a click on it fills the grid, and the export reads its items back.
 */
#include "free_busy_window.h"

#include "datastore/database.h"
#include "datastore/window_utils/window_utils.h"
#include "free_busy.h"
#include "platform/dialogs.h"
#include "platform/grid/flex_grid.h"
#include "session/timetable_store.h"
#include "sheet_export.h"
#include "readable_text.h"
#include "view_support.h"
#include "window_parts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace views;

namespace {

// The prompts are words, not numbers, so parseWeekBlock refuses a box that still shows one and
// asks the user to choose.
const QString FirstDayPrompt = QStringLiteral("起绐星期");
const QString LastDayPrompt = QStringLiteral("终止星期");
const QString FirstPeriodPrompt = QStringLiteral("起绐节数");
const QString LastPeriodPrompt = QStringLiteral("终止节数");

// The box must be editable, since the prompt is edit text and not an item that could be picked.
QComboBox *promptBox(QWidget *parent, const char *name, const QString &prompt, int left)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setEditable(true);
    box->setEditText(prompt);
    place(box, left, 600, 1095, 300);
    return box;
}

chrome::FrameOptions frame()
{
    chrome::FrameOptions o;
    o.title = QStringLiteral("某天某节");
    o.widthTwips = 11400;
    o.heightTwips = 7800;
    o.hasPanel = false;
    return o;
}

// Appends the weekdays or periods of 课表 to two boxes; their prompts stay.
void appendDistinct(const std::optional<QStringList> &values, QComboBox *a, QComboBox *b)
{
    // A read that gave no value adds nothing, and the boxes keep just their prompts.
    for (const QString &value : values.value_or(QStringList{}))
        for (QComboBox *box : {a, b}) {
            // Qt makes the first item added to an empty box the current one, which would replace
            // the prompt. So the text is saved, the selection dropped and the text put back.
            const QString prompt = box->currentText();
            box->addItem(value);
            box->setCurrentIndex(-1);
            box->setEditText(prompt);
        }
}

} // namespace

D10某天某节::D10某天某节(QWidget *owner) : chrome::FramedWindow(frame(), owner)
{
    Combo1 = promptBox(this, "Combo1", FirstDayPrompt, 240);
    Combo2 = promptBox(this, "Combo2", LastDayPrompt, 1440);
    Combo3 = promptBox(this, "Combo3", FirstPeriodPrompt, 2640);
    Combo4 = promptBox(this, "Combo4", LastPeriodPrompt, 3840);
    Option1 = new QRadioButton(QStringLiteral("某天某节有课"), this);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("某天某节无课"), this);
    Option2->setObjectName(QStringLiteral("Option2"));
    for (QRadioButton *o : {Option1, Option2}) {
        o->setStyleSheet(QStringLiteral("color: white;")); // on the frame colour, like Label1
        place(o, 5040, 600, 1800, 300);
    }
    // Radio buttons with the same parent exclude each other, so from here on one query kind is
    // chosen.
    Option1->setChecked(true);
    Command1 = new QPushButton(QStringLiteral("查询"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    place(Command1, 6960, 570, 900, 360);
    Command2 = new QPushButton(QStringLiteral("导出"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    place(Command2, 7980, 570, 900, 360);

    Label1 = new QLabel(QStringLiteral("教师姓名"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color: white;"));
    place(Label1, 240, 1080, 1800, 270);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    place(List1, 240, 1380, 1800, 6180);

    // The grid ends at 2160 + 9000 = 11160 and 1080 + 6480 = 7560, which leaves a margin of 240
    // inside the 11400 by 7800 frame; List1 ends at the same height.
    MSFlexGrid1 = newGrid(this, QStringLiteral("MSFlexGrid1"), 2160, 1080, 9000, 6480, DarkGridOnWhite);

    QObject::connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    QObject::connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    QObject::connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
    // textEdited reports typing by the user but not text set by code, so filling the box does not
    // count as a change.
    QObject::connect(Combo4->lineEdit(), &QLineEdit::textEdited, this, [this] { Combo4_Change(); });
    // Last, because it fills the boxes made above.
    Form_Load();
}

void D10某天某节::Form_Load()
{
    dqxq();
    dqjs();
}

void D10某天某节::dqxq() { appendDistinct(session::timetableStore().weekdays(), Combo1, Combo2); }
void D10某天某节::dqjs() { appendDistinct(session::timetableStore().periods(), Combo3, Combo4); }

// The names were found for the end period that stood here before the typing.
void D10某天某节::Combo4_Change() { List1->clear(); }

void D10某天某节::Command1_Click()
{
    const auto block = parseWeekBlock(Combo1->currentText(), Combo2->currentText(), Combo3->currentText(),
                                      Combo4->currentText());
    // Past this check the variant holds a WeekBlock, which the std::get below relies on.
    if (const QString *message = std::get_if<QString>(&block)) {
        platform::dialogs().msgBox(*message);
        return;
    }
    for (auto [option, kind] : {std::pair{Option1, TeacherQuery::Busy}, std::pair{Option2, TeacherQuery::Free}}) {
        if (!option->isChecked())
            continue;
        // Cleared before the query, so that a failure cannot leave the names of an earlier block
        // on show.
        List1->clear();
        try {
            List1->addItems(teachersInBlock(kind, std::get<WeekBlock>(block)));
        } catch (const ViewError &) {
            // The data store has shown the failure; the list stays empty.
        }
    }
}

QString D10某天某节::WeekdayLabel(int day) { return weekdayLabel(day); }

void D10某天某节::List1_Click()
{
    QListWidgetItem *item = List1->currentItem();
    if (!item)
        return;
    platform::FlexGrid &g = *MSFlexGrid1;
    // The old week goes first: when the query fails or finds no lesson, the grid does not show
    // another teacher's week.
    g.Clear();
    try {
        const auto week = stored(session::timetableStore().teacherWeek(item->text()));
        if (week.empty()) {
            platform::dialogs().msgBox(QStringLiteral("找不到此教师的信息，或者数据有误！"));
            return;
        }
        drawWeekShape(g, QStringLiteral("星  期"), &WeekdayLabel);
        g.setColAlignment(-1, platform::FlexGrid::AlignCenterCenter);
        g.setFixedRows(1);
        for (const session::StoredLesson &l : week) {
            const int day = l.day, period = l.period;
            // The day is the column and the period the row, both counted from 1 because index 0
            // holds the headers. A lesson outside the drawn grid ends the drawing with a message;
            // the lessons placed before it stay.
            if (day < 1 || day >= g.Cols() || period < 1 || period >= g.Rows())
                throw ViewError(QStringLiteral("课表数据有误: 星期 %1 节数 %2").arg(day).arg(period));
            const QString &cls = l.cls, &subject = l.subject;
            // The first lesson takes two lines, class and then subject; each further one adds a
            // single line. Classes A and B with the same subject S give "A", "S", "B S".
            const QString existing = g.TextMatrix(period, day);
            // A second lesson at one time (combined classes) goes on a line of its own.
            g.setTextMatrix(period, day, existing.isEmpty() ? cls + CrLf + subject
                                                            : existing + CrLf + cls + QLatin1Char(' ') + subject);
            if (l.status == FixedStatus)
                setFore(g, period, day, FixedLessonGreen);
        }
        g.setRowHeight(-1, 430);
        移动窗体::AutoFitColumns(this, &g, 0);
        keepTextReadable(g);
        g.setRow(0);
        g.setCol(0);
    } catch (const ViewError &e) {
        showError(e.description());
    }
}

void D10某天某节::Command2_Click()
{
    if (List1->count() == 0) {
        platform::dialogs().msgBox(QStringLiteral("没数据可导出!"));
        return;
    }
    // Taken from the list and not from a new query, so the sheet holds the names on show even if
    // the boxes were changed since.
    QStringList names;
    for (int i = 0; i < List1->count(); ++i)
        names << List1->item(i)->text();
    exportOneSheet(L2->text(), [&](platform::SheetWriter &sheet) { writeTeacherList(sheet, names); });
}

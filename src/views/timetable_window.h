#pragma once
// The timetable window: the whole-school, class and teacher timetables in one grid,
// the side panel of the clicked class and teacher, and adjustment by swapping two
// lessons with two clicks. Its procedures are split over the files of this folder
// by job; this header holds the controls and the state they share.

#include "adjustment.h"
#include "lesson_marks.h"
#include "personal_view.h"
#include "platform/grid/flex_grid.h"
#include "platform/ordered_dict.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class Command;
class ProgressBar;
class png;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class D8加载;

class C2课表查询 : public QWidget {
public:
    explicit C2课表查询(QWidget *owner = nullptr);
    ~C2课表查询() override;

    // Tool panel.
    QWidget *Picture1 = nullptr;
    png *png1 = nullptr;
    png *png2 = nullptr;
    Command *Command1 = nullptr; // "全校总课表"
    Command *Command2 = nullptr; // "班 级 课 表"
    Command *Command3 = nullptr; // "教 师 课 表"
    Command *Command4 = nullptr; // "导  出"
    Command *Command5 = nullptr; // "教师工作分布"
    Command *Command6 = nullptr; // "调  整" / "停  调"
    QComboBox *Combo1 = nullptr; // classes
    QComboBox *Combo2 = nullptr; // teachers
    Command *cmdClassUp = nullptr;
    Command *cmdClassDown = nullptr;
    Command *cmdTeacherUp = nullptr;
    Command *cmdTeacherDown = nullptr;
    QFrame *Line1 = nullptr;
    QCheckBox *Check1 = nullptr; // whole school: show teacher names
    QCheckBox *Check2 = nullptr; // class view: show teacher names
    QCheckBox *Check3 = nullptr; // teacher view: show subjects
    ProgressBar *ProgressBar1 = nullptr;
    QLabel *Label1 = nullptr;
    // The kind of view on show: whole school, class or teacher, workload.
    QRadioButton *Op1 = nullptr;
    QRadioButton *Op2 = nullptr;
    QRadioButton *Op3 = nullptr;

    platform::FlexGrid *MSFlexGrid1 = nullptr;

    // Side panel of the whole-school view.
    QWidget *Picture2 = nullptr;
    platform::FlexGrid *MSFlexGrid2 = nullptr; // compact class week
    platform::FlexGrid *MSFlexGrid3 = nullptr; // teacher week
    platform::FlexGrid *MSFlexGrid4 = nullptr; // lesson balance
    QLineEdit *Text1 = nullptr;                // class of the clicked cell
    QLineEdit *Text2 = nullptr;                // teacher
    QLineEdit *Text3 = nullptr;                // subject

    // State shared by the views and the adjustment.
    platform::OrderedDict<> ConflictReport; // of the last whole-school build
    views::Adjustment Adjust;
    views::PersonalView Personal;
    views::LessonMarks Marks;
    // The clicked class's subjects placed too often ("科目_1") or too rarely ("科目_2"),
    // for the manual-entry window this window opens.
    QStringList ManualEntryItems;

    // Views (each also the Click handler of its button).
    void Command1_Click(); // whole school
    void Command2_Click(); // class
    void Command3_Click(); // teacher
    void Command4_Click(); // export of the grid on show
    void Command5_Click(); // teacher workload
    void Command6_Click(); // adjust toggle
    void dqbj();           // fills the class list
    void dqjs();           // fills the teacher list

    void cmdClassUp_Click();
    void cmdClassDown_Click();
    void cmdTeacherUp_Click();
    void cmdTeacherDown_Click();
    void Check1_Click();
    void png1_MouseMove();
    void png2_MouseDown();
    void png2_Click();

    // Grid clicks and adjustment.
    void MSFlexGrid1_Click();
    void MSFlexGrid1_MouseUp(int Button, int Shift, float X, float Y);
    void MarkSwapTargets(int Row, int Col);
    void SwapAndClearMarks(int Row, int Col);
    // False when the teacher view's class choice was abandoned: nothing is selected.
    bool MarkPersonalSwapTargets(int Row, int Col);
    void SwapSelectedLessons(int Row, int Col);
    void ShowTeacherSideGrid();
    // Draws the view on show again from the stored timetable, keeping the adjust mode.
    void redrawView();

    // "星期一" … "星期日"; any other number throws views::ViewError.
    static QString WeekdayLabel(int day);
    static bool HasItems(const QStringList &items) { return !items.isEmpty(); }

    // Inner size in twips.
    int innerWidthTwips() const;
    int innerHeightTwips() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildToolPanel();
    void buildLegend();
    void buildSidePanel();
    void Form_Load();
    void Form_Resize();
    void Form_Unload();
    void showLoadingNotice();
    void stepCombo(QComboBox *combo, int step, void (C2课表查询::*draw)());
    void setPersonalViewState(bool classView);
    void showSidePanel();

    // Whole-school adjustment and highlight helpers.
    void wholeSchoolClick();
    void personalClick();
    void fillSidePanel(int row, int col);
    void highlightTeacherLessons();
    // Sets the background of the teacher's lessons of a subject in the whole-school
    // grid, in every class or in every class but one.
    void paintTeacherLessons(const QString &subject, const QString &teacher,
                             const std::optional<QString> &exceptClass, platform::ColorRef background);
    void clearRowMarks(int row, int selectedCol, bool resetSelectedText);
    void clearPersonalMarks();

    QPointer<D8加载> loadingNotice_;
};

namespace views {
// Registers the windows of the timetable views by name (Windows::show).
void registerWindows();
} // namespace views

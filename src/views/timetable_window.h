#pragma once
// The timetable window: the whole-school, class and teacher timetables in one grid,
// the side panel of the clicked class and teacher, and adjustment by swapping two
// lessons with two clicks. The window holds the controls and says which view is on
// show; each view, the side panel and the adjustment own their state.

#include "adjustment_controller.h"
#include "personal_view.h"
#include "platform/grid/flex_grid.h"
#include "side_panel.h"
#include "whole_school_view.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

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

    // The views and the adjustment, each owning its state.
    views::WholeSchoolView &wholeSchool() { return *wholeSchool_; }
    views::PersonalView &personal() { return *personal_; }
    const views::PersonalView &personal() const { return *personal_; }
    views::SidePanel &sidePanel() { return *sidePanel_; }
    views::AdjustmentController &adjustment() { return *adjustment_; }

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

    // Grid clicks: the side panel and the adjustment; the right-click menu.
    void MSFlexGrid1_Click();
    void MSFlexGrid1_MouseUp(int Button, int Shift, float X, float Y);
    // Draws the view on show again from the stored timetable, keeping the adjust mode.
    // A timetable emptied under the window (a restore of a backup made before the first
    // run) leaves nothing to draw or adjust, and that is no error: the grid empties.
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
    void fitNameBox(QComboBox *box, Command *up, Command *down, const char *frameName, int designedLeft,
                    int designedWidth);
    // The tool panel and the grid's width for a class or teacher view.
    void showPersonalView(bool classView);
    // 课表 holds no row (a restored backup made before the first run).
    static bool noTimetable();
    // The whole school's empty grid, out of the adjust mode, without a word.
    void showNoTimetable();
    // The tool panel and the grid's width for the whole school's view, out of the adjust mode.
    void wholeSchoolPanel();
    void showSidePanel();
    void fitSidePanel(int innerHeight);

    std::unique_ptr<views::WholeSchoolView> wholeSchool_;
    std::unique_ptr<views::PersonalView> personal_;
    std::unique_ptr<views::SidePanel> sidePanel_;
    std::unique_ptr<views::AdjustmentController> adjustment_;
    QPointer<D8加载> loadingNotice_;
};

namespace views {
// Registers the windows of the timetable views by name (Windows::show).
void registerWindows();
} // namespace views

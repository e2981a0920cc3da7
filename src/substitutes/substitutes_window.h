#pragma once
// E代课: the window in which the academic office records a teacher's leave, covers
// the missed lessons by substitutes or swaps, saves and queries the records and
// prints their notices. The work itself lives in the plain functions of this folder.

#include "leave_grid.h"
#include "standing_week.h"
#include "week_view.h"
#include "platform/widgets/window_registry.h"
#include "shell/chrome/framed_window.h"

#include <QStringList>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
namespace platform {
class Recordset;
}
class userDTPicker;
namespace platform {
class FlexGrid;
}

class E代课 : public chrome::FramedWindow, public Windows::HoldsEdits {
public:
    explicit E代课(QWidget *owner = nullptr);
    ~E代课() override;

    // Left column: the leave.
    QComboBox *Combo1 = nullptr;  // absent teacher
    userDTPicker *DTPicker1 = nullptr;
    userDTPicker *DTPicker2 = nullptr;
    QComboBox *Combo2 = nullptr;  // reason
    QLineEdit *Text2 = nullptr;
    QComboBox *Combo10 = nullptr; // first period
    QComboBox *Combo11 = nullptr; // last period
    platform::FlexGrid *MSFlexGrid1 = nullptr;
    QWidget *Picture2 = nullptr;
    QLineEdit *Text1 = nullptr;
    platform::FlexGrid *MSFlexGrid3 = nullptr;
    QPushButton *Command3 = nullptr; // 清空调代

    // Substitution row.
    QRadioButton *Option3 = nullptr;
    QWidget *Frame1 = nullptr;
    QRadioButton *Option1 = nullptr;
    QRadioButton *Option2 = nullptr;
    QCheckBox *chkCheck1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;

    // Swap row.
    QRadioButton *Option4 = nullptr;
    QLabel *lblLabel3 = nullptr;
    QPushButton *Command4 = nullptr;
    QPushButton *Command5 = nullptr;

    // Query row.
    QRadioButton *Option5 = nullptr;
    QComboBox *Combo5 = nullptr;
    userDTPicker *DTPicker3 = nullptr;
    userDTPicker *DTPicker4 = nullptr;
    QComboBox *Combo3 = nullptr;
    QComboBox *Combo4 = nullptr;
    QPushButton *cmdFind = nullptr;
    QPushButton *cmdPrint = nullptr;

    platform::FlexGrid *MSFlexGrid2 = nullptr;
    QTimer *Timer1 = nullptr;

    static constexpr int kGridRowHeight = 300; // twips, the rows of MSFlexGrid2

    substitutes::StandingWeek Week; // 课表 with the saved records applied
    std::vector<substitutes::RowCandidates> CandidateLists; // one per data row of MSFlexGrid2
    QString TextBeforeEdit; // of the cell being edited, put back when a typed name is refused
    QString ListedTeacher;      // whose leave MSFlexGrid2 lists; empty when nothing is listed
    bool FillingPeriods = false;

    void dqjs(); // fills the teacher list (Combo1) and the class list (Combo4) once
    // After a run, an import or a restore: the pickers and the week as 课表 now stands.
    void followSchool();
    void ListLeaveLessons();
    void ShowTeacherWeek();
    // The chosen teacher's week around the start date, as the saved records leave it.
    void redrawTeacherWeek();
    // One tick of the hover timer for a pointer at that screen position.
    void hoverTick(const QPoint &globalPos);

    void Combo1_Click();
    void Combo1_Change();
    void Combo11_Click();
    void Combo10_Change();
    void DTPicker1_Change();
    void DTPicker2_Change();
    void Option1_Click();
    void Option3_Click();
    void Option4_Click();
    void Option5_Click();
    void Command1_Click();
    void Command4_Click();
    void Command2_Click();
    void Command5_Click();
    void cmdFind_Click();
    void Command3_Click();
    void cmdPrint_Click();
    void MSFlexGrid2_Click();
    void MSFlexGrid2_BeforeEdit(int row, int col, bool &cancel);
    void MSFlexGrid2_AfterEdit(int row, int col);

    // An automatic proposal (自动代课, 自动调课) not yet saved is what the window holds:
    // a restore or the program's end asks "是否保存修改?" first, and 是 saves it.
    bool hasUnsavedEdits() const override { return unsavedProposal_.has_value(); }
    bool askToSaveEdits() override;
    void forgetEdits() override { unsavedProposal_.reset(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void onCloseMark() override;

private:
    void buildControls();
    void Form_Load();
    void setModeControls(bool substitute, bool swap, bool query);
    substitutes::WeekShown drawWeek(platform::FlexGrid *grid, const QString &teacher, substitutes::WeekLayout layout,
                                    const QDate &day);
    // The periods of each leave day chosen in Combo10 and Combo11.
    substitutes::LeaveRange chosenPeriods() const;
    void cutLessonGrid();
    // The listed lessons and any proposal over them go: what is shown belongs to the boxes.
    void dropListing();
    // The 课表核对 column `mark` of the record query, wrapped within the grid's width.
    void fitMarkColumn(platform::FlexGrid &grid, int mark);
    bool leaveChosen() const;
    // The absent teacher as the teacher box names it, read as every typed name is.
    QString boxTeacher() const;
    // The leave that the boxes describe, listed in the mode.
    substitutes::LeaveRequest boxRequest(substitutes::LeaveMode mode) const;
    // The leave and the listed lessons that an automatic proposal needs; says what is missing.
    bool proposalPossible() const;
    std::optional<substitutes::LeaveMode> mode() const;
    QPushButton *modeButton() const;
    substitutes::GridRows gridRows() const;
    void showRows(const substitutes::GridRows &rows, int firstCol);
    // True when the records (or the leave alone) were saved.
    bool save(substitutes::LeaveMode mode);
    void writeNotices(substitutes::LeaveMode mode, const platform::Recordset &records);

    std::optional<substitutes::LeaveMode> unsavedProposal_; // the kind of proposal on show
};

#pragma once
// 监考安排: the invigilation table of one examination period, one row per room and
// one column per exam. It runs the engine's arrangements, lets the user swap two
// cells by dragging, exports the table and opens the fee window. An ordinary
// captioned window, not the skinned frame.

#include "arrangement_engine.h"
#include "platform/grid/flex_grid.h"
#include "platform/widgets/window_registry.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QWidget>
#include <memory>

namespace invigilation {

// A cell of the table; data cells have row ≥ 4 and column ≥ 2.
struct CellRef {
    int row = 0;
    int col = 0;
    bool valid = false;
    bool operator==(const CellRef &) const = default;
};

} // namespace invigilation

class 监考安排 : public QWidget, public Windows::HoldsEdits {
public:
    explicit 监考安排(QWidget *owner = nullptr);
    ~监考安排() override;

    QWidget *Picture1 = nullptr;
    QPushButton *Command1 = nullptr; // 监考编排
    QPushButton *Command2 = nullptr; // 监考导出
    QPushButton *Command3 = nullptr; // 费用统计
    QRadioButton *Option1 = nullptr; // 随机编排
    QRadioButton *Option2 = nullptr; // 同一试室
    QRadioButton *Option3 = nullptr; // 场次相连
    QLabel *Label1 = nullptr;        // summary
    QLabel *Label2 = nullptr;        // number of teachers
    QLabel *Label3 = nullptr;
    platform::FlexGrid *MSFlexGrid1 = nullptr;
    QWidget *Picture11 = nullptr;
    QLabel *Label14 = nullptr;
    QLabel *Label16 = nullptr;

    void mf1(); // lays out the table, its room and exam texts and the summary
    // Reads rooms, teachers and exams afresh after an import: the arrangement of the
    // old tables is dropped (ask with askBeforeImport first).
    void readTablesAfresh();
    // Whether an arrangement not exported may be dropped by an import: asks when there is one.
    bool askBeforeImport();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

    // Manual swap.
    invigilation::CellRef CellUnderMouse() const;
    static bool SameCell(const invigilation::CellRef &a, const invigilation::CellRef &b) { return a == b; }
    void ColourCell(const invigilation::CellRef &cell, platform::ColorRef colour);
    void SwapCells(const invigilation::CellRef &drop, const invigilation::CellRef &source);
    bool hasArrangement() const;

    int DragActive = 0;
    invigilation::CellRef DragSource;
    invigilation::CellRef HoverCell;

    invigilation::LL &engine();
    // The arrangement shown, with its fees; nullptr before the first arrangement.
    const invigilation::Arrangement *arrangement() const;

    // An arrangement made or swapped and not exported is lost on closing: the
    // program's end and a restore ask about it as closing this window does.
    bool hasUnsavedEdits() const override { return changedSinceExport_; }
    bool askToSaveEdits() override;
    void forgetEdits() override { changedSinceExport_ = false; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void ShowTeacherCount();
    void showTables(bool allHeights);
    void ArrangeRandom();
    void ArrangeSameRoom();
    void ArrangeLinkedExams();
    void FillGrid();
    void fillExamHeads();
    void showArrangement(bool made, bool allHeights);
    void refreshFeeWindow();
    void applyLayout(bool allHeights);
    void applyExamWidths();
    void applyMerging();
    void reportEngineError();
    void reportProblems();

    void MSFlexGrid1_MouseDown();
    void MSFlexGrid1_MouseMove(int button);
    void MSFlexGrid1_MouseUp();
    void highlightSharedTeachers();
    void colourCellsSeating(const QSet<QString> &names);

    std::unique_ptr<invigilation::LL> engine_;
    // An arrangement made or swapped and not exported since: closing asks first.
    bool changedSinceExport_ = false;
};

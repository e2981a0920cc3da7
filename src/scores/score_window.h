#pragma once
// 班主任报表: the score statistics window, a wizard of three pages lying on top of
// each other: import (template, import, instructions), settings (exam, grade
// teachers, exam name, mark settings) and statistics (class range, analysis of one
// class at a time, export). The figures come from class_analysis; the window reads
// its grids, calls one function and shows the result.

#include "class_analysis.h"
#include "shell/chrome/framed_window.h"

#include <QString>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class FlexGrid;
}

class 班主任报表 : public chrome::FramedWindow {
public:
    static constexpr int AlignCenterTop = 3; // the grids centre their texts at the top
    // Size, no fixed column, every column centred at the top.
    static void designGrid(platform::FlexGrid *grid, int rows, int cols);

    explicit 班主任报表(QWidget *owner = nullptr);
    ~班主任报表() override;

    // Import page
    QWidget *Picture8 = nullptr;
    std::array<QLabel *, 6> Label6{};
    QCheckBox *Check1 = nullptr;
    QCheckBox *Check2 = nullptr;
    QPushButton *Command3 = nullptr; // 生成模板
    QPushButton *Command2 = nullptr; // 导入数据
    QPushButton *Command1 = nullptr; // 下一步

    // Settings page
    QWidget *settingsPage = nullptr;
    QComboBox *Combo1 = nullptr; // exams
    QComboBox *Combo6 = nullptr; // grades
    QLineEdit *Text3 = nullptr;  // exam name
    platform::FlexGrid *MSFlexGrid2 = nullptr; // mark settings
    QLineEdit *Text2 = nullptr;  // the settings grid's hidden editor
    QPushButton *cmdSettingsDone = nullptr; // ⑤:下一步
    platform::FlexGrid *MSFlexGrid1 = nullptr; // students of the chosen exam
    platform::FlexGrid *MSFlexGrid5 = nullptr; // teachers of the chosen grade, never seen

    // Statistics page
    QWidget *statisticsPage = nullptr;
    QComboBox *Combo3 = nullptr; // statistics range
    QComboBox *Combo4 = nullptr;
    QPushButton *cmdAnalyse = nullptr; // ②:统   计
    QPushButton *Command6 = nullptr;   // 上一步
    QPushButton *cmdExport = nullptr;  // ③:导  出
    std::array<QRadioButton *, 2> opt{};
    QComboBox *Combo2 = nullptr; // export range
    QComboBox *Combo5 = nullptr;
    std::array<QPushButton *, 7> cmdTurn{};
    QLabel *lblNow = nullptr;
    QLabel *lblFrTo = nullptr;
    QPushButton *cmdTo = nullptr;
    QLineEdit *txtTurn = nullptr;
    QLabel *Label5 = nullptr;
    platform::FlexGrid *MSFlexGrid3 = nullptr; // analysis of one class
    platform::FlexGrid *MSFlexGrid4 = nullptr; // its students, never seen

    void getname();
    void getname1();
    void ShowClassAnalysis(qint16 n);
    void ExportClassAnalyses();

    // Handlers
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command6_Click();
    void Combo1_Click();
    void Combo6_Click();
    void cmdSettingsDone_Click();
    void cmdAnalyse_Click();
    void cmdExport_Click();
    void cmdTurn_Click(int index);
    void cmdTo_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void onCloseMark() override;

private:
    void buildImportPage();
    void buildSettingsPage();
    void buildStatisticsPage();
    void Form_Load();
    void layoutScoreGrid();
    void layoutMarkGrid();
    void layoutAnalysisGrids();

    // In-place editing of the settings grid through Text2.
    void MSFlexGrid2_MouseDown();
    void paintMarkCell(int row, int col, bool current);
    void Text2_Change();

    scores::MarkSettings markSettings() const;
    // False, after a message naming them, when marks of the settings are no numbers or below 0.
    bool marksAreReadable() const;
    // The lists of exams and grades read again, the current entries kept.
    void refreshLists();
    // The classes of the export list from the first to the last chosen entry that
    // get no sheet of their own: no class number, or one outside the range.
    QStringList classesLeftOut(int first, int last) const;
    scores::TextRows scoreRows() const;
    scores::TextRows dutyRows() const;
    void showClassNumber(double n); // when it is a 16-bit class number
    // Stores the marks; a refused write of Config.ini is said once for this window.
    void storeMarkSettings();

    int editRow_ = -1; // the settings grid's current cell, as the editor knows it
    int editCol_ = -1;
    bool markSettingsRefusalSaid_ = false;
};

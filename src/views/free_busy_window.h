#pragma once
// The window that lists the teachers who are busy, or free, in a block of weekdays
// and periods of the stored timetable, shows the week of a listed teacher and
// exports the list. The main window sets its mode through Option1, Option2 and L2.

#include "shell/chrome/framed_window.h"

class QComboBox;
class QListWidget;
class QPushButton;
class QRadioButton;
namespace platform {
class FlexGrid;
}

class D10某天某节 : public chrome::FramedWindow {
public:
    explicit D10某天某节(QWidget *owner = nullptr);

    QComboBox *Combo1 = nullptr; // start weekday
    QComboBox *Combo2 = nullptr; // end weekday
    QComboBox *Combo3 = nullptr; // start period
    QComboBox *Combo4 = nullptr; // end period
    QRadioButton *Option1 = nullptr; // busy
    QRadioButton *Option2 = nullptr; // free
    QPushButton *Command1 = nullptr; // "查询"
    QPushButton *Command2 = nullptr; // "导出"
    QLabel *Label1 = nullptr;
    QListWidget *List1 = nullptr;
    platform::FlexGrid *MSFlexGrid1 = nullptr;

    void dqxq(); // weekdays of 课表 into Combo1 and Combo2
    void dqjs(); // periods of 课表 into Combo3 and Combo4

    void Command1_Click();
    void Command2_Click();
    void List1_Click();
    void Combo4_Change();

    static QString WeekdayLabel(int day);

private:
    void Form_Load();
};

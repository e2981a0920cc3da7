#pragma once
// The window in which the lessons of one class that were placed too often or too
// rarely, and its free periods, get another subject, teacher or status by hand.
// It reads the class and the subjects to correct from the timetable window once, when
// it opens, and after saving redraws that window's whole-school timetable.

#include "shell/chrome/framed_window.h"

#include "manual_entry.h"

#include <QPointer>
#include <vector>

class C2课表查询;
class QPushButton;
namespace platform {
class FlexGrid;
}

class D6手工录入 : public chrome::FramedWindow {
public:
    // The owner is the timetable window whose clicked class is corrected.
    explicit D6手工录入(QWidget *owner = nullptr);

    QLabel *Label1 = nullptr;
    QLabel *lblLabel1 = nullptr; // "多排课时科目:"
    QLabel *lblLabel3 = nullptr; // the subjects placed too often
    QLabel *lblLabel2 = nullptr; // "少排课时科目:"
    QLabel *lblLabel4 = nullptr; // the subjects placed too rarely
    platform::FlexGrid *MSFlexGrid1 = nullptr;
    QPushButton *cmdSave = nullptr;

    void dyjz(); // centres every column
    void mf1();  // reloads the lessons of the class
    void MSFlexGrid1_AfterEdit(int Row, int Col);
    void cmdSave_Click();

private:
    void Form_Load();

    QPointer<C2课表查询> timetable_;
    QString class_;
    std::vector<views::LessonRow> listed_; // the rows as read from 课表

};

#pragma once
// D2打开文件 is the export window (the name says "open file", but it opens nothing):
// choose which of the six timetable sheets to export and export them into one new
// workbook.

#include "shell/chrome/framed_window.h"

#include <QCheckBox>
#include <QLabel>

class Command;

// The timetable export window.
class D2打开文件 : public chrome::FramedWindow {
public:
    explicit D2打开文件(QWidget *owner = nullptr);

    QCheckBox *Check1 = nullptr; // "总课表(科目与教师)"
    QCheckBox *Check2 = nullptr; // "总课表(科目)"
    QCheckBox *Check3 = nullptr; // "班级课表"
    QCheckBox *Check4 = nullptr; // "教师课表"
    QCheckBox *Check5 = nullptr; // "教师工作量"
    QCheckBox *Check6 = nullptr; // "总课表(教师)"
    Command *Command1 = nullptr; // "全  选"
    Command *Command3 = nullptr; // "反  选"
    Command *Command4 = nullptr; // "导出所有"
    QLabel *Lazt = nullptr;

    void Command1_Click();
    void Command3_Click();
    void Command4_Click();

    // The path of the last workbook exported from this window, or empty.
    QString lastExport() const { return lastExport_; }

private:

    QString lastExport_;
};

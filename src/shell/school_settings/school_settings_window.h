#pragma once
// The school settings: the unit name and the timetable term of the one-row table
// 学校设置.

#include "shell/chrome/framed_window.h"

#include <QLabel>
#include <QLineEdit>

class Command;

class D3设置 : public chrome::FramedWindow {
public:
    explicit D3设置(QWidget *owner = nullptr);

    QLabel *Label1 = nullptr;   // "单位名称:"
    QLabel *Label2 = nullptr;   // "排课学期:"
    QLineEdit *Text2 = nullptr; // 单位
    QLineEdit *Text1 = nullptr; // 学期
    Command *Command1 = nullptr; // "保  存"

    void getname();
    void Command1_Click();
};

#pragma once
// 监考费用: the invigilation fee of every teacher in the arrangement 监考安排 shows,
// swaps included, with its export. It stays above the other windows.

#include "platform/grid/flex_grid.h"
#include "shell/chrome/framed_window.h"

#include <QPushButton>

class 监考费用 : public chrome::FramedWindow {
public:
    explicit 监考费用(QWidget *owner = nullptr);

    QWidget *Picture1 = nullptr;
    platform::FlexGrid *MSFlexGrid1 = nullptr;
    QPushButton *Command2 = nullptr; // 统计
    QPushButton *Command1 = nullptr; // 导出

    void Form_Load();
    void Command2_Click();
    void Command1_Click();
};

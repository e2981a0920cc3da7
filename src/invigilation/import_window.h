#pragma once
// 数据导入: the first step of invigilation. Its first page makes the template
// workbook and imports a filled one; its second page shows the three tables and
// leads on to the arrangement window.

#include "platform/grid/flex_grid.h"
#include "shell/chrome/framed_window.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

class 数据导入 : public chrome::FramedWindow {
public:
    explicit 数据导入(QWidget *owner = nullptr);

    // First page.
    QWidget *Picture4 = nullptr;
    QWidget *Picture3 = nullptr;
    QLabel *Label2 = nullptr; // notice
    QLabel *Label3 = nullptr; // room numbers must have two digits
    QLineEdit *Text1 = nullptr; // rooms of the template
    QLineEdit *Text2 = nullptr; // exams of the template
    QPushButton *Command6 = nullptr; // 生成模板
    QCheckBox *Check1 = nullptr;     // 教师
    QCheckBox *Check2 = nullptr;     // 科目
    QCheckBox *Check3 = nullptr;     // 设置
    QPushButton *Commadr = nullptr;  // 导入数据
    QPlainTextEdit *TxtMessage = nullptr;
    QPushButton *Command5 = nullptr; // 下一步

    // Second page.
    platform::FlexGrid *MSFlexGrid1 = nullptr;
    QWidget *Picture5 = nullptr;
    QPushButton *Command3 = nullptr; // 查看监考老师
    QPushButton *Command4 = nullptr; // 查看考试科目
    QPushButton *Command2 = nullptr; // 查看考室设置
    QPushButton *Comman1 = nullptr;  // 下一步
    QPushButton *Command7 = nullptr; // 上一步

    void Command5_Click();
    void Command7_Click();
    void Command6_Click();
    void Commadr_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Comman1_Click();

protected:
    void onCloseMark() override;

private:
    void Form_Load();
    void buildFirstPage();
    void buildSecondPage();
};

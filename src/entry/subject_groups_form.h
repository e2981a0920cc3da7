#pragma once
// The subject groups window: named groups of subjects that a blocked-times rule may
// name in place of one subject. New groups are typed into two boxes and written to
// the table at once; the grid edits and deletes rows like the other entry windows.

#include "grid_editor_window.h"

#include <QLineEdit>

class A4科目组合 : public entry::GridEditorWindow {
public:
    explicit A4科目组合(QWidget *owner = nullptr);

    QLineEdit *Text1 = nullptr;      // name of a new group
    QLineEdit *Text2 = nullptr;      // its subjects, separated by ","
    QLabel *Label1 = nullptr;        // "名称"
    QLabel *Label2 = nullptr;        // "科目"
    QLabel *lblLabel1 = nullptr;     // hint for Text2
    QPushButton *Command4 = nullptr; // "添   加"
    QPushButton *Command5 = nullptr; // "清  空"

    void Command4_Click();
    void Command5_Click();
};

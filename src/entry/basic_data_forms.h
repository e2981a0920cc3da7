#pragma once
// The basic-data entry windows: periods per day, subject periods and teaching
// assignments. (The subject groups window has its own file.)

#include "grid_editor_window.h"

class A1教学课时 : public entry::GridEditorWindow {
public:
    explicit A1教学课时(QWidget *owner = nullptr);
};

class A2科目课时 : public entry::GridEditorWindow {
public:
    explicit A2科目课时(QWidget *owner = nullptr);
};

class A3教师信息 : public entry::GridEditorWindow {
public:
    explicit A3教师信息(QWidget *owner = nullptr);
};

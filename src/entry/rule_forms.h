#pragma once
// The rule entry windows: fixed lessons, combined classes, teacher-unavailable
// times, blocked subject times and teacher exclusions.

#include "grid_editor_window.h"

class B1固定科目 : public entry::GridEditorWindow {
public:
    explicit B1固定科目(QWidget *owner = nullptr);
};

class B2合班课 : public entry::GridEditorWindow {
public:
    explicit B2合班课(QWidget *owner = nullptr);
    QLabel *lblLabel1 = nullptr; // "合班班级间用分号(;)分隔"
};

class B3教师特定 : public entry::GridEditorWindow {
public:
    explicit B3教师特定(QWidget *owner = nullptr);
};

class B4某时间不安排 : public entry::GridEditorWindow {
public:
    explicit B4某时间不安排(QWidget *owner = nullptr);
};

class B5教师互斥 : public entry::GridEditorWindow {
public:
    explicit B5教师互斥(QWidget *owner = nullptr);
};

namespace entry {

// The subject list of the blocked-times window: "|" before each subject of 教师课程
// and each subject group, and one more at the end, so that any text may be typed.
QString blockedSubjectList();

} // namespace entry

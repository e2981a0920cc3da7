#pragma once
// The basic statistics window: nine read-only figures about the entered data and
// the stored timetable, computed once when it opens.

#include "shell/chrome/framed_window.h"

#include <QLabel>
#include <QLineEdit>
#include <array>

class D4基本情况 : public chrome::FramedWindow {
public:
    explicit D4基本情况(QWidget *owner = nullptr);

    std::array<QLineEdit *, 9> Tenr{};
    std::array<QLabel *, 9> Lab1{};

    void dqjs(); // fills the nine figures of the school into Tenr
};

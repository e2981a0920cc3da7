#pragma once
// The main-subject priority window: one check box whose state lives only while the
// window is open. The scheduling run always puts main subjects first.

#include "shell/chrome/framed_window.h"

#include <QCheckBox>

class B6主课设置 : public chrome::FramedWindow {
public:
    explicit B6主课设置(QWidget *owner = nullptr);

    QWidget *Picture1 = nullptr;
    QCheckBox *Check1 = nullptr; // "主课靠前,副课靠后"
};

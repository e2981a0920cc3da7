#pragma once
// The about box: the logo and a text that its opener fills in; kept above all other
// windows while it is open.

#include "shell/chrome/framed_window.h"

#include <QLabel>

class png;

class Msg说明 : public chrome::FramedWindow {
public:
    explicit Msg说明(QWidget *owner = nullptr);

    QWidget *Picture1 = nullptr; // white panel under the title strip
    QLabel *Label3 = nullptr;    // the about text, set by the opener
    png *Image2 = nullptr;       // the logo, made visible by the opener

    void Form_Load();
};

#pragma once
// The first window of the program: installs the grid control on first start when the
// component registry does not already have it (it is built in), shows
// the school's name over the splash picture while fading in, then opens the main
// window and closes itself.

#include <QLabel>
#include <QTimer>
#include <QWidget>

class png;

class 启动 : public QWidget {
public:
    explicit 启动(QWidget *owner = nullptr);

    png *png1 = nullptr;      // splash picture; a click skips the fade
    QLabel *Label1 = nullptr; // school name
    QTimer *Timer1 = nullptr; // fade, every 10 ms

    void getname();
    void Timer1_Timer();
    void png1_Click();

    int fadeLevel() const { return level_; }
    // The grid control was just installed: the user restarts the program by hand.
    bool programEnded() const { return ended_; }

private:
    void Form_Load();
    // True when the start goes on.
    bool checkGridControl();
    void showMainWindow();

    qint16 level_ = 0;
    bool ended_ = false;
};

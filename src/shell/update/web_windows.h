#pragma once
// The two windows of the maker's site: the upgrade window, which shows its pages and
// repeats the update check while it is open, and the feedback window, which opens the
// site's feedback form in the desktop's browser.

#include "shell/chrome/framed_window.h"

#include <QLabel>
#include <QTimer>

class Command;
namespace platform {
class WebView;
}

class 升级 : public chrome::FramedWindow {
public:
    explicit 升级(QWidget *owner = nullptr);

    QLabel *Label1 = nullptr;   // the version in use
    QLabel *Label2 = nullptr;   // fixed hint
    Command *Command1 = nullptr; // "升级日志"
    Command *Command2 = nullptr; // "返回升级"
    Command *Command3 = nullptr; // "进入官网"
    QWidget *Picture1 = nullptr;
    platform::WebView *Web1 = nullptr;
    QTimer *Timer1 = nullptr;

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Timer1_Timer();

protected:
    void resizeEvent(QResizeEvent *event) override;
};

class D5在线交流 : public chrome::FramedWindow {
public:
    explicit D5在线交流(QWidget *owner = nullptr);

    QWidget *Picture1 = nullptr;
    platform::WebView *WebBrowser1 = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void openFeedbackForm();
};

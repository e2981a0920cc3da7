#pragma once
// The scheduling-run dialog: start a run, watch its progress, cancel it, and open
// the timetable at the end.

#include "engine/auto_schedule.h"
#include "engine/run_reporter.h"
#include "shell/chrome/framed_window.h"

#include <QLabel>
#include <QStringList>
#include <vector>

class Command;
class QScrollArea;
class ProgressBar;

class C1自动排课 : public chrome::FramedWindow, public engine::RunReporter {
public:
    explicit C1自动排课(QWidget *owner = nullptr);
    ~C1自动排课() override;

    Command *Command1 = nullptr;     // "自 动 排 课"
    Command *Command2 = nullptr;     // "取消排课"
    Command *Command3 = nullptr;     // "全部问题": every problem of the last run, when it had some
    ProgressBar *ProgressBar1 = nullptr;
    QLabel *Label1 = nullptr;        // status of the run
    QScrollArea *statusArea = nullptr; // holds Label1: grows with its text up to a bound, then scrolls
    QLabel *Label3 = nullptr;        // fixed note

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    bool running() const { return running_; }

    // engine::RunReporter
    void setProgressMaximum(int maximum) override;
    void setProgressValue(int value) override;
    void setProgressVisible(bool visible) override;
    void setStatusText(const QString &text) override;
    bool confirmCancel(const QString &question, const QString &title) override;
    void yieldToEventLoop() override;
    bool cancelRequested() const override { return cancelRequested_; }
    void setCancelRequested(bool requested) override { cancelRequested_ = requested; }

    // A dialog hidden by a cancel stays hidden until its run returns: the menu entry
    // that shows it again must not bring back a run the user asked to stop.
    void setVisible(bool visible) override;

private:
    void Form_Load();
    // Grows the status area (and the dialog with it) to show the whole text, as far as
    // the screen allows, and back to its design for a short text.
    void fitStatusText();

    QStringList rulesLeftOut_; // by the last run, every line
    QStringList problems_;     // every problem line of the last run, those rules among them
    bool running_ = false;
    bool closeAfterRun_ = false;
    bool cancelRequested_ = false;
    // The design, in pixels, that a long status text grows from.
    QSize designSize_, designPanelSize_;
    QRect designArea_;
    std::vector<std::pair<QWidget *, QPoint>> below_; // what lies under the status area
};

#pragma once
// What a scheduling run tells the window that started it, the one question it asks,
// and how it lets that window breathe: the run yields at fixed points (so the
// dialog's cancel button can be pressed) and polls the window's cancel request.

#include <QString>

namespace engine {

class RunReporter {
public:
    virtual ~RunReporter() = default;
    virtual void setProgressMaximum(int maximum) = 0;
    virtual void setProgressValue(int value) = 0;
    virtual void setProgressVisible(bool visible) = 0;
    virtual void setStatusText(const QString &text) = 0;
    // Asks a Yes/No question with the question icon; true for Yes.
    virtual bool confirmCancel(const QString &question, const QString &title) = 0;

    // Called at every yield point; the dialog lets its event loop run.
    virtual void yieldToEventLoop() {}
    // Whether the user asked to cancel; the run clears the request when the user
    // then says No to confirmCancel.
    virtual bool cancelRequested() const { return false; }
    virtual void setCancelRequested(bool) {}
};

// For runs without a window (benchmarks, tests): shows nothing, never cancels, and
// keeps the last status text.
class QuietReporter : public RunReporter {
public:
    void setProgressMaximum(int) override {}
    void setProgressValue(int) override {}
    void setProgressVisible(bool) override {}
    void setStatusText(const QString &text) override { status = text; }
    bool confirmCancel(const QString &, const QString &) override { return false; }
    QString status;
};

} // namespace engine

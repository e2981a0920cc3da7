#pragma once
// What a scheduling run tells the window that started it, and the one question it
// asks. The scheduling-run dialog implements it; tests record it.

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

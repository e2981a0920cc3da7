#pragma once
// A window answers one close request at a time. While it is asking about one (its
// "是否保存修改?" is open) or is asked by an action whether its edits may go, a further
// request (the window manager's close, a second click on ×) is refused. Qt would
// otherwise take the second request as granted and drop the window from the screen
// while its question is still open, whatever the user then answers.

#include <QPointer>

class QWidget;

namespace Windows {

// Has the window refuse close requests while it answers one (the registry guards every
// window it shows). Guarding a window twice changes nothing.
void guardClose(QWidget *window);

// While one lives, the window is answering a question about its edits: close requests
// are refused. The window must be guarded.
class AnsweringQuestion {
public:
    explicit AnsweringQuestion(QWidget *window);
    ~AnsweringQuestion();
    AnsweringQuestion(const AnsweringQuestion &) = delete;
    AnsweringQuestion &operator=(const AnsweringQuestion &) = delete;

private:
    QPointer<QObject> guard_; // the window's guard; gone with the window
};

} // namespace Windows

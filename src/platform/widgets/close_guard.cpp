#include "close_guard.h"

#include <QCloseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace Windows {

class CloseGuard : public QObject {
public:
    explicit CloseGuard(QWidget *window) : QObject(window), window_(window)
    {
        setObjectName(QStringLiteral("closeGuard"));
        window->installEventFilter(this);
        watchNativeWindow();
    }

    static CloseGuard *of(const QWidget *window)
    {
        return window->findChild<CloseGuard *>(QStringLiteral("closeGuard"), Qt::FindDirectChildrenOnly);
    }

    int answering = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == window_)
            watchNativeWindow();
        if (event->type() != QEvent::Close)
            return false;
        if (answering > 0) {
            event->ignore();
            return true;
        }
        // A request to the native window reaches the widget as its own close event.
        if (watched != window_)
            return false;
        // The widget's close handler asks its questions within this call.
        const QPointer<CloseGuard> alive(this);
        ++answering;
        static_cast<QObject *>(window_)->event(event);
        if (alive)
            --answering;
        return true;
    }

private:
    // The window manager's requests arrive at the native window, which the widget gets
    // when first shown and anew when its kind of window changes.
    void watchNativeWindow()
    {
        if (QWindow *native = window_->windowHandle())
            native->installEventFilter(this);
    }

    QWidget *window_;
};

void guardClose(QWidget *window)
{
    if (window && !CloseGuard::of(window))
        new CloseGuard(window);
}

AnsweringQuestion::AnsweringQuestion(QWidget *window) : guard_(window ? CloseGuard::of(window) : nullptr)
{
    if (guard_)
        ++static_cast<CloseGuard *>(guard_.data())->answering;
}

AnsweringQuestion::~AnsweringQuestion()
{
    if (guard_)
        --static_cast<CloseGuard *>(guard_.data())->answering;
}

} // namespace Windows

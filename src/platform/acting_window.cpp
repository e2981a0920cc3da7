#include "acting_window.h"

#include "dialogs.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace platform {

namespace {

QPointer<QWidget> g_acting;

// A question box, or a window that serves one or a drop-down (a popup list, a tip):
// acting in it is answering, not acting in a window of the program.
bool isQuestionBox(const QWidget *window)
{
    for (const QWidget *w = window; w; w = w->parentWidget()) {
        if (qobject_cast<const QMessageBox *>(w) || qobject_cast<const QFileDialog *>(w)
            || qobject_cast<const QInputDialog *>(w))
            return true;
    }
    return window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip;
}

class ActingWindowFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Close:
            // A window closed by the program (a restore reopening windows) is no action.
            if (!event->spontaneous())
                break;
            [[fallthrough]];
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
            if (watched->isWidgetType()) {
                QWidget *window = static_cast<QWidget *>(watched)->window();
                if (!isQuestionBox(window))
                    g_acting = window;
            }
            break;
        default: break;
        }
        return false;
    }
};

bool shown(const QWidget *w) { return w && w->isVisible() && !w->isMinimized(); }

QObject *lookUpOwner() { return questionWindow(); }

} // namespace

void trackActingWindow()
{
    static QPointer<ActingWindowFilter> installed; // gone with the application it watched
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app || installed)
        return;
    installed = new ActingWindowFilter(app);
    app->installEventFilter(installed);
    setQuestionOwnerLookup(&lookUpOwner);
}

QWidget *questionWindow()
{
    if (QObject *named = namedQuestionOwner(); named && named->isWidgetType())
        return static_cast<QWidget *>(named);
    if (shown(g_acting))
        return g_acting;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    // While no window is active (the window manager has not yet said, as right after
    // another question closed), the modal window that holds the input.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    QWidget *latest = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (shown(w) && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
            latest = w;
    return latest;
}

} // namespace platform

/*
 * Changes a window's check boxes in bulk: each public function hands forEachControl the change for
 * one box, and that walks the child widgets at any depth.
 */
#include "check_box_buttons.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPointer>

namespace exchange {

namespace {

template <typename Change> void forEachControl(QWidget *window, Change change)
{
    // processEvents can run a handler that deletes the window; this pointer then turns null and
    // the loop stops.
    const QPointer<QWidget> alive(window);
    const QList<QWidget *> controls = window->findChildren<QWidget *>();
    for (const QPointer<QWidget> control : controls) {
        if (auto *box = qobject_cast<QCheckBox *>(control.data()))
            change(box);
        QCoreApplication::processEvents();
        if (!alive)
            return;
    }
}

} // namespace

void tickAll(QWidget *window)
{
    forEachControl(window, [](QCheckBox *box) { box->setCheckState(Qt::Checked); });
}

void invertTicks(QWidget *window)
{
    forEachControl(window, [](QCheckBox *box) {
        box->setCheckState(box->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
}

} // namespace exchange

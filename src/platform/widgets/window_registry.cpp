#include "window_registry.h"

#include "window_placement.h"

#include <QHash>

namespace Windows {

namespace {

struct Entry {
    Factory factory;
    QPointer<QWidget> open;
};

QHash<QString, Entry> &registry()
{
    static QHash<QString, Entry> entries;
    return entries;
}

} // namespace

void registerWindow(const QString &name, Factory factory) { registry()[name].factory = std::move(factory); }

bool isRegistered(const QString &name) { return registry().contains(name) && registry()[name].factory; }

QWidget *find(const QString &name)
{
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->open.data();
}

QWidget *show(const QString &name, QWidget *owner)
{
    auto it = registry().find(name);
    if (it == registry().end() || !it->factory)
        return nullptr;
    if (!it->open) {
        QWidget *w = it->factory(owner);
        if (!w)
            return nullptr;
        w->setAttribute(Qt::WA_DeleteOnClose);
        it->open = w;
        makeOwned(w);
        placeNewWindow(w, owner);
    }
    QWidget *w = it->open;
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

void reopenAllExcept(const QStringList &keep)
{
    QStringList names;
    for (auto it = registry().cbegin(); it != registry().cend(); ++it)
        if (it->open && it->open->isVisible() && !keep.contains(it.key()))
            names << it.key();
    for (const QString &name : names) {
        Entry &entry = registry()[name];
        QWidget *old = entry.open;
        QWidget *owner = old->parentWidget();
        if (!old->close())
            continue;
        entry.open = nullptr; // it is deleted later; the next show makes a new one
        show(name, owner);
    }
}

void clearRegistry() { registry().clear(); }

} // namespace Windows

#include "window_registry.h"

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
    }
    QWidget *w = it->open;
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

void clearRegistry() { registry().clear(); }

} // namespace Windows

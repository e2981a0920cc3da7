/*
 * Keeps one entry per window name, holding its factory and the window now open, if there is one.
 * show() finds the entry, makes the window when needed and prepares it before it appears. The
 * questions and reloads walk a copied list of open windows, while reopening walks a list of names,
 * because handlers called on the way may open or close windows. Asking comes before reloading or
 * reopening, since those two drop edits without a question.
 */
#include "window_registry.h"

#include "close_guard.h"
#include "window_placement.h"

#include "platform/acting_window.h"
#include "platform/dialogs.h"

#include <QCoreApplication>
#include <QHash>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace Windows {

namespace {

struct Entry {
    Factory factory;
    Reopen reopen = Reopen::Yes;
    Database reads = Database::Timetable;
    // Becomes null by itself when the window is deleted, so a closed window needs no sign-off
    // here.
    QPointer<QWidget> open;
    quint64 openedAs = 0; // order of opening
};

quint64 openings = 0;
// True only during the show() call in reopenWhere, so that a factory can ask reopening().
bool reopeningNow = false;
constexpr int FrameSettleMs = 300;

QHash<QString, Entry> &registry()
{
    // Made at first use, so registering does not depend on the order in which static objects are
    // set up.
    static QHash<QString, Entry> entries;
    return entries;
}

} // namespace

void registerWindow(const QString &name, Factory factory, Reopen reopen, Database reads)
{
    // An existing entry keeps its open window and opening number; only the registration is
    // replaced.
    Entry &entry = registry()[name];
    entry.factory = std::move(factory);
    entry.reopen = reopen;
    entry.reads = reads;
}

bool isRegistered(const QString &name) { return registry().contains(name) && registry()[name].factory; }

QWidget *find(const QString &name)
{
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->open.data();
}

QWidget *show(const QString &name, QWidget *owner)
{
    platform::trackActingWindow();
    auto it = registry().find(name);
    if (it == registry().end() || !it->factory)
        return nullptr;
    if (!it->open) {
        QWidget *w = it->factory(owner);
        if (!w)
            return nullptr;
        // Closing deletes the window, which clears the entry's pointer and lets a later show()
        // make a new one.
        w->setAttribute(Qt::WA_DeleteOnClose);
        it->open = w;
        it->openedAs = ++openings;
        // Must come before w->show(), because changing window flags hides a window already
        // visible.
        makeOwned(w);
        guardClose(w);
        placeNewWindow(w, owner);
        // The real frame is known only after the window manager has framed the window.
        QTimer::singleShot(FrameSettleMs, w, [w] { keepFrameOnScreen(w); });
    }
    QWidget *w = it->open;
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

namespace {

using EntryFilter = std::function<bool(const Entry &)>;

bool anyEntry(const Entry &) { return true; }

// The open windows (of the entries the filter takes) in the order they were opened,
// copied: a question's event loop may open or close windows.
std::vector<QPointer<QWidget>> openWindows(const EntryFilter &take = anyEntry)
{
    std::vector<std::pair<quint64, QPointer<QWidget>>> open;
    for (const Entry &entry : registry())
        if (entry.open && take(entry))
            open.emplace_back(entry.openedAs, entry.open);
    // The hash has no order of its own; the opening numbers restore it.
    std::sort(open.begin(), open.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<QPointer<QWidget>> out;
    for (const auto &[order, w] : open)
        out.push_back(w);
    return out;
}

bool showsAny(const HoldsEdits &holder, const QStringList &tables)
{
    return std::any_of(tables.cbegin(), tables.cend(), [&](const QString &t) { return holder.showsTable(t); });
}

// The filter take chooses by registration, which chooses by asking the window itself. One refusal
// ends the round, and windows later in the order are not asked.
bool askToSave(const std::function<bool(const HoldsEdits &)> &which, const EntryFilter &take = anyEntry)
{
    for (const QPointer<QWidget> &w : openWindows(take)) {
        // A window deleted during an earlier question is null here, fails the cast and is skipped.
        auto *holder = dynamic_cast<HoldsEdits *>(w.data());
        if (!holder || !which(*holder))
            continue;
        // Typed text counts as an edit only after this. Handling the event may also delete the
        // window, so w is tested again before holder is used.
        commitOpenEdits(w);
        if (!w || !holder->hasUnsavedEdits())
            continue;
        w->isMinimized() ? w->showNormal() : w->show();
        w->raise();
        w->activateWindow();
        // Both objects live until the end of this pass, so close requests are refused for as long
        // as the question is open.
        const AnsweringQuestion answering(w);
        const platform::QuestionsOf asking(w);
        if (!holder->askToSaveEdits())
            return false;
    }
    return true;
}

// Names are collected first and each entry is looked up afresh, since close() and show() run code
// that may change other entries.
void reopenWhere(const QStringList &keep, const EntryFilter &take)
{
    QStringList names;
    for (auto it = registry().cbegin(); it != registry().cend(); ++it)
        if (it->open && it->open->isVisible() && !keep.contains(it.key()) && take(*it))
            names << it.key();
    for (const QString &name : names) {
        Entry &entry = registry()[name];
        QWidget *old = entry.open;
        // Closing a window closes those that go with it (an owner its owned ones).
        if (!old || !old->isVisible())
            continue;
        QWidget *owner = old->parentWidget();
        // Commit before forgetting: a cell editor still open would otherwise commit during close()
        // and leave a new edit after the old ones were dropped.
        commitOpenEdits(old);
        if (auto *holder = dynamic_cast<HoldsEdits *>(old))
            holder->forgetEdits();
        // A window that is answering a question refuses here and keeps its entry.
        if (!old->close())
            continue;
        entry.open = nullptr; // it is deleted later; the next show makes a new one
        if (entry.reopen == Reopen::Yes) {
            reopeningNow = true;
            show(name, owner);
            reopeningNow = false;
        }
    }
}

EntryFilter reading(Database database)
{
    return [database](const Entry &entry) { return entry.reads == database; };
}

} // namespace

QEvent::Type commitEditsEvent()
{
    // Registered once, so sender and receivers compare against the same number.
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

void commitOpenEdits(QWidget *window)
{
    QEvent request(commitEditsEvent());
    // sendEvent returns only after the window has handled the event, so callers can ask about
    // edits straight away.
    QCoreApplication::sendEvent(window, &request);
}

bool askToSaveOpenWindows()
{
    return askToSave([](const HoldsEdits &) { return true; });
}

bool askToSaveWindowsShowing(const QStringList &tables)
{
    return askToSave([&](const HoldsEdits &holder) { return showsAny(holder, tables); });
}

bool askToSaveWindowsReading(Database database)
{
    return askToSave([](const HoldsEdits &) { return true; }, reading(database));
}

void reloadWindowsShowing(const QStringList &tables)
{
    for (const QPointer<QWidget> &w : openWindows()) {
        // An earlier reload may have closed this window; the null pointer then fails the cast.
        auto *holder = dynamic_cast<HoldsEdits *>(w.data());
        if (holder && showsAny(*holder, tables))
            holder->reloadTable();
    }
}

void reopenAllExcept(const QStringList &keep) { reopenWhere(keep, anyEntry); }

void reopenWindowsReading(Database database, const QStringList &keep) { reopenWhere(keep, reading(database)); }

bool reopening() { return reopeningNow; }

// Open windows are not closed, but find() no longer knows them.
void clearRegistry() { registry().clear(); }

} // namespace Windows

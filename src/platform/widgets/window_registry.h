#pragma once
// Windows of different subsystems open each other by name through this registry:
// each window subsystem registers its windows at start, so none includes another's
// headers. A window is shown once: asking again raises the open one.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QEvent>
#include <QWidget>
#include <functional>

namespace Windows {

using Factory = std::function<QWidget *(QWidget *owner)>;

// Whether reopenAllExcept opens a window again. A window whose content lives only
// while it is open (nothing stored to read afresh) is closed and left closed.
enum class Reopen { Yes, No };

// The database file whose data a window shows. A restore replaces one of them and
// touches only the windows that read it; the other's windows keep what they hold.
enum class Database {
    Timetable, // Database.db
    Main,      // main.db: invigilation and scores
};

// Registers (or replaces) the factory of a window name.
void registerWindow(const QString &name, Factory factory, Reopen reopen = Reopen::Yes,
                    Database reads = Database::Timetable);
bool isRegistered(const QString &name);

// Shows the window modeless with the given owner, creating it when it is not open
// (owned by the owner, centred on it and wholly on the screen, refusing close requests
// while it answers one: close_guard.h), raising it otherwise. nullptr when no window of
// that name is registered.
QWidget *show(const QString &name, QWidget *owner = nullptr);

// The open window of that name, or nullptr.
QWidget *find(const QString &name);

// A window that holds the user's edits until they are saved. Actions that would
// drop them or write under them (the program's end, a restore, an import) ask each
// such window first.
class HoldsEdits {
public:
    virtual ~HoldsEdits() = default;
    virtual bool hasUnsavedEdits() const = 0;
    // Asks "是否保存修改?" when there are edits: true when they may be let go
    // (saved, or the user gave them up), false to keep them (取消, a failed save).
    virtual bool askToSaveEdits() = 0;
    // Lets the edits go without asking: the user has already answered.
    virtual void forgetEdits() = 0;
    // Whether the window shows the rows of the named table, and reading them afresh
    // (edits still held are let go: ask first).
    virtual bool showsTable(const QString &) const { return false; }
    virtual void reloadTable() {}
};

// Ends every cell edit still open in the window as Enter would, so that what is typed
// counts before anyone asks whether the window holds edits. The grids watch their
// window: closing it does this too, whichever way it closes.
void commitOpenEdits(QWidget *window);
// The event that commitOpenEdits sends to the window.
QEvent::Type commitEditsEvent();

// Asks each open window with unsaved edits in turn (after commitOpenEdits), in the order they were opened,
// raising it so the user sees which one. False at the first that keeps its edits:
// the action must not go on (windows answered before keep what they chose).
bool askToSaveOpenWindows();
// The same for the open windows that show one of the named tables only.
bool askToSaveWindowsShowing(const QStringList &tables);
// The same for the open windows that read the given database only.
bool askToSaveWindowsReading(Database database);
// Has every open window that shows one of the named tables read it afresh.
void reloadWindowsShowing(const QStringList &tables);

// Closes every open window but the named ones and opens each again with its owner,
// so that it reads its data afresh; one registered Reopen::No stays closed. Edits
// still held (open cell edits included) are let go without a question (ask with
// askToSaveOpenWindows first). A window that refuses to close stays as it is.
void reopenAllExcept(const QStringList &keep);
// The same for the open windows that read the given database only.
void reopenWindowsReading(Database database, const QStringList &keep);

// Whether the window being made now is one of those opened again: it shows the data
// as they now stand, which may lack what opening it asks for.
bool reopening();

// Forgets every registration (tests).
void clearRegistry();

} // namespace Windows

#pragma once
// The update check: reads the version the update site publishes, shows it in the
// main window's notice label, and offers to replace the program with the newer one.

#include <QLabel>
#include <QString>
#include <functional>

namespace Module2 {

bool IsOnline();
// The page's text, or "" (nothing asked when offline; a failure is shown).
QString HttpGet(const QString &address);
// True when a newer version was found, whether or not the user took it. The notice
// label may be null.
bool CheckForUpdate(QLabel *notice);

} // namespace Module2

namespace shell::update {

// Whether the site address is missing or the placeholder the program is delivered with.
bool isPlaceholderSite(const QString &site);

// Whether the last check failed and said so (the update site could not be read, or its
// notice was malformed), and forgets it: the upgrade window that follows a failed
// check, or whose own check failed, does not ask again.
bool takeCheckFailure();

// The program file that an update replaces (the running program unless set; tests).
void setProgramFile(const QString &path);
QString programFile();

// How the program ends after an update (quitting the event loop unless set; tests).
void setEndProgram(std::function<void()> end);

// The check as the upgrade window and the pop-up run it: with the main window's notice.
bool checkWithMainWindow();

// Installs the check behind the main window's update link.
void install();

} // namespace shell::update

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

// Whether the last check ended in a message that asking again would only repeat (the
// update site could not be read, its notice is malformed, or this program cannot
// update itself and was told which package brings the new version), and forgets it:
// the upgrade window that follows such a check, or whose own check ended so, does
// not ask again on its timer.
bool takeCheckSaidEnough();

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

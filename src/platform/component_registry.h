#pragma once
// Components the program installs on first start. The "system folder" is a folder
// under the user's application-data location (LANXU_SYSTEM_DIR, when set, names
// another one: tests use a temporary folder). Registering a component records its
// path in the folder's list of registered components.
//
// The grid control the first start asks about is compiled into the program, so the
// registry answers that it is installed without any file: the first-start question
// and the restart it forces never show. A registry without built-in components
// (tests set one) takes the installation path instead.

#include <QString>
#include <QStringList>

namespace platform::components {

QString systemFolder();
// A file of that name in the system folder.
QString systemFile(const QString &fileName);
// True for a built-in component or a file of that name in the system folder.
bool isInstalled(const QString &fileName);

// File names of the components that are part of the program ("vsFlex8.ocx").
QStringList builtInComponents();
void setBuiltInComponents(const QStringList &fileNames);

// Copies a file into the system folder under the given name, replacing an older
// copy. False (and a reason in *error) when it cannot.
bool copyToSystem(const QString &source, const QString &fileName, QString *error = nullptr);

// Records the component as registered; false when the file is missing or the
// record cannot be written.
bool registerComponent(const QString &path, QString *error = nullptr);
QStringList registeredComponents();

} // namespace platform::components

#pragma once
// Whether the program may replace its own file. A program installed by the package
// manager belongs to it (replacing the file behind dpkg's back would leave the package
// database wrong, and a normal user cannot write there anyway), and a program whose
// folder this user cannot write cannot be replaced at all: either way the update is
// left to the package manager, and nothing is downloaded.

#include <QString>

namespace shell::update {

enum class Ownership {
    Replaceable,    // the user's own copy: the program may update itself
    PackageManaged, // listed among the files of the installed package
    NotWritable,    // the program's folder does not take a new file from this user
};

// The Debian package the program is delivered in.
inline const QString kPackageName = QStringLiteral("lanxu");

Ownership programOwnership(const QString &programFile);

// One line for the upgrade window on how a new version replaces this one.
QString updateAdvice(Ownership ownership);

// Where dpkg keeps each installed package's file list (tests use a folder of their own).
void setPackageListFolder(const QString &folder);

} // namespace shell::update

/*
 * Decides whether the program file may be swapped by the program itself, and words the matching
 * advice. It first looks the file up in dpkg's lists, then tries to create a file in the program's
 * folder. The list folder is a shared setting that applies to later lookups.
 */
#include "program_ownership.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>

namespace shell::update {

namespace {

const QString kDpkgLists = QStringLiteral("/var/lib/dpkg/info");

QString &packageListFolder()
{
    static QString folder = kDpkgLists;
    return folder;
}

// dpkg's list of the package's files names the program (as installed, or with
// symbolic links resolved).
bool listedInPackage(const QString &programFile)
{
    const QSet<QString> names = {QFileInfo(programFile).absoluteFilePath(),
                                 QFileInfo(programFile).canonicalFilePath()};
    const QDir folder(packageListFolder());
    // Matches both lanxu.list and a name with an architecture, such as lanxu:amd64.list, which
    // dpkg uses for some packages.
    for (const QString &list : folder.entryList({kPackageName + QStringLiteral(".list"),
                                                 kPackageName + QStringLiteral(":*.list")}, QDir::Files)) {
        QFile in(folder.filePath(list));
        if (!in.open(QIODevice::ReadOnly))
            continue;
        // One path per line; trimming removes the line break that would otherwise defeat the
        // comparison.
        while (!in.atEnd())
            if (names.contains(QString::fromUtf8(in.readLine()).trimmed()))
                return true;
    }
    return false;
}

// Tried, not judged from permission bits: root passes those, yet a read-only mount
// takes nothing.
bool folderTakesNewFile(const QString &programFile)
{
    // The probe goes in the program's own folder, where an update would put its download, and is
    // deleted again when the object goes out of scope.
    QTemporaryFile probe(QFileInfo(programFile).absolutePath() + QStringLiteral("/.lanxu-update-XXXXXX"));
    return probe.open();
}

} // namespace

Ownership programOwnership(const QString &programFile)
{
    // Asked first, because root can write to the folder of a packaged program and would otherwise
    // get Replaceable.
    if (listedInPackage(programFile))
        return Ownership::PackageManaged;
    if (!folderTakesNewFile(programFile))
        return Ownership::NotWritable;
    return Ownership::Replaceable;
}

QString updateAdvice(Ownership ownership)
{
    switch (ownership) {
    case Ownership::Replaceable: return QStringLiteral("下载后,只需把原来的主程序代替就行.");
    case Ownership::PackageManaged: return QStringLiteral("本程序由软件包安装,请用软件包管理器升级.");
    case Ownership::NotWritable: return QStringLiteral("程序所在文件夹不能写入,请由管理员升级.");
    }
    return {};
}

void setPackageListFolder(const QString &folder)
{
    packageListFolder() = folder.isEmpty() ? kDpkgLists : folder;
}

} // namespace shell::update

// Makes the sample school's data folder: a copy of the data template with a template
// school (高中 unless another level is named) imported.
// Usage: lanxu_make_sample <data-template> <new-folder> [小学|初中|高中]
// The new folder must not hold anything yet: a user's data is never overwritten.
#include "session/school.h"
#include "exchange/templates/sample_school.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <cstdio>

namespace {

bool copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(source, target))
            return false;
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    }
    return true;
}

int failure(const QString &reason)
{
    std::fprintf(stderr, "%s\n", qPrintable(reason));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const exchange::SchoolTemplate *school =
        exchange::schoolTemplate(argc == 4 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("高中"));
    if ((argc != 3 && argc != 4) || !school) {
        std::fprintf(stderr, "usage: %s <data-template> <new-folder> [小学|初中|高中]\n", argv[0]);
        return 2;
    }
    const QString templateDir = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString folder = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    if (QDir(folder).exists() && !QDir(folder).isEmpty())
        return failure(folder + QStringLiteral(" is not empty"));
    if (!copyTree(templateDir, folder))
        return failure(QStringLiteral("cannot copy %1 to %2").arg(templateDir, folder));

    qputenv("LANXU_DATA_DIR", folder.toUtf8());
    QString error;
    const bool imported = exchange::importTemplateSchool(
        *school, folder + QLatin1Char('/') + exchange::templateFolderName() + QLatin1Char('/') + school->fileName,
        &error);
    session::school().closeDatabase();
    return imported ? 0 : failure(error);
}

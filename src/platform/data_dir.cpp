#include "data_dir.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {

QString dataDir()
{
    const QString fromEnv = qEnvironmentVariable("LANXU_DATA_DIR");
    if (!fromEnv.isEmpty())
        return QDir::cleanPath(fromEnv);
    const QString appDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                        : QDir::currentPath();
    return QDir::cleanPath(appDir + QStringLiteral("/data"));
}

QString dataFile(const QString &relativePath)
{
    QString rel = relativePath;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    return QDir::cleanPath(dataDir() + QLatin1Char('/') + rel);
}

} // namespace platform

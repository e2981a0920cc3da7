/*
 * Answers whether a component is installed, copies files into the system folder and keeps the list
 * of registered paths there. Built-in names are held in memory and looked up before the disk. The
 * folder is worked out afresh on each call, so a changed LANXU_SYSTEM_DIR takes effect at once.
 * The list is UTF-8 text with one path per line, read and rewritten whole on registration.
 */
#include "component_registry.h"

#include "file_replace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform::components {

namespace {

// Handed out by reference, so setBuiltInComponents replaces the list for the whole process.
QStringList &builtIn()
{
    static QStringList names{QStringLiteral("vsFlex8.ocx")};
    return names;
}

QString registryFile() { return systemFile(QStringLiteral("registered.txt")); }

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

QString systemFolder()
{
    const QByteArray overridden = qgetenv("LANXU_SYSTEM_DIR");
    if (!overridden.isEmpty())
        return QString::fromLocal8Bit(overridden);
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/system");
}

QString systemFile(const QString &fileName) { return systemFolder() + QLatin1Char('/') + fileName; }

bool isInstalled(const QString &fileName)
{
    return builtIn().contains(fileName) || QFileInfo(systemFile(fileName)).isFile();
}

QStringList builtInComponents() { return builtIn(); }

void setBuiltInComponents(const QStringList &fileNames) { builtIn() = fileNames; }

bool copyToSystem(const QString &source, const QString &fileName, QString *error)
{
    if (!QDir().mkpath(systemFolder()))
        return fail(error, QStringLiteral("无法创建文件夹 ") + systemFolder());
    const QString reason = copyFileOver(source, systemFile(fileName));
    return reason.isEmpty() || fail(error, reason);
}

QStringList registeredComponents()
{
    QFile f(registryFile());
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Skipping empty parts drops the piece after the final newline that registerComponent writes:
    // "a\nb\n" gives two entries, not three.
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool registerComponent(const QString &path, QString *error)
{
    // Made absolute so that the entry does not depend on the working directory.
    const QString full = QFileInfo(path).absoluteFilePath();
    if (!QFileInfo(full).isFile())
        return fail(error, QStringLiteral("找不到文件 ") + full);
    QStringList entries = registeredComponents();
    if (!entries.contains(full))
        entries.append(full);
    const QString reason = replaceFile(registryFile(), entries.join(QLatin1Char('\n')).toUtf8() + '\n');
    return reason.isEmpty() || fail(error, reason);
}

} // namespace platform::components

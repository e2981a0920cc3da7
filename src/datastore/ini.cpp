/*
 * Thin access to single INI values through the platform helpers. The Module2 pair works on
 * whichever file the caller names, while the settings functions are bound to configPath() and, for
 * values, to its AppVer section. siteUrl() and dbPassword() read through appVer() and then adjust
 * the raw text, so callers get a normalised address and a password with a default for an empty
 * value.
 */
#include "ini.h"

#include "platform/data_dir.h"
#include "platform/ini_file.h"
#include "platform/write_refusal.h"

#include <QDir>

namespace Module2 {

QString ReadIni(const QString &section, const QString &key, const QString &filePath)
{
    return platform::readIniValue(filePath, section, key, 4095);
}

bool WriteIni(const QString &section, const QString &key, const QString &value, const QString &filePath)
{
    return platform::writeIniValue(filePath, section, key, value);
}

} // namespace Module2

namespace settings {

QString configPath() { return platform::dataFile(QStringLiteral("Config.ini")); }

QString appVer(const QString &key) { return Module2::ReadIni(QStringLiteral("AppVer"), key, configPath()); }

bool setAppVer(const QString &key, const QString &value, QString *error)
{
    return platform::writeIniValue(configPath(), QStringLiteral("AppVer"), key, value, error);
}

QString settingsNotSavedMessage(const QString &rawError)
{
    return platform::notSavedMessage(
        QStringLiteral("设置没有保存到 %1。").arg(QDir::toNativeSeparators(configPath())), rawError);
}

QString siteUrl()
{
    QString url = appVer(QStringLiteral("SiteURL")).trimmed();
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    // An address typed as a browser's address bar takes it ("www.school.cn") names the
    // site all the same, over https as every site address must be.
    if (!url.isEmpty() && !url.contains(QStringLiteral("://")))
        url.prepend(QStringLiteral("https://"));
    return url;
}

QString dbPassword()
{
    const QString value = appVer(QStringLiteral("DbPassword"));
    return value.isEmpty() ? QStringLiteral("358024") : value;
}

} // namespace settings

#pragma once
// Single keys of an INI file (the program's Config.ini). No error ever reaches the
// caller: a missing file, section or key reads as "", a failed write is lost.

#include <QString>

namespace Module2 {

QString ReadIni(const QString &section, const QString &key, const QString &filePath);
void WriteIni(const QString &section, const QString &key, const QString &value, const QString &filePath);

} // namespace Module2

namespace settings {

// The program's settings file, data/Config.ini.
QString configPath();
// Section "AppVer" of Config.ini.
QString appVer(const QString &key);
void setAppVer(const QString &key, const QString &value);

// The maker's web site (scheme and host), from AppVer/SiteURL.
QString siteUrl();
// The database password of the import connections, from AppVer/DbPassword.
QString dbPassword();

} // namespace settings

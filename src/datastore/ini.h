#pragma once
// Single keys of an INI file (the program's Config.ini). A missing file, section or
// key reads as ""; a failed write of a setting is returned, so its window can say it.

#include <QString>

namespace Module2 {

QString ReadIni(const QString &section, const QString &key, const QString &filePath);
// False when the file could not be written (it is then as it was).
bool WriteIni(const QString &section, const QString &key, const QString &value, const QString &filePath);

} // namespace Module2

namespace settings {

// The program's settings file, data/Config.ini.
QString configPath();
// Section "AppVer" of Config.ini.
QString appVer(const QString &key);
// False, with the file library's reason in `error`, when Config.ini could not be written.
bool setAppVer(const QString &key, const QString &value, QString *error = nullptr);

// The message for settings that could not be stored: names Config.ini and why.
QString settingsNotSavedMessage(const QString &rawError);

// The maker's web site (scheme and host), from AppVer/SiteURL; an address without a
// scheme is read as https://.
QString siteUrl();
// The database password of the import connections, from AppVer/DbPassword.
QString dbPassword();

} // namespace settings

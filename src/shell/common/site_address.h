#pragma once
// The maker's web site (Config.ini, AppVer/SiteURL) as the shell's windows use it: its
// pages open in the desktop's browser, unless the address is missing or only the
// placeholder the data template is delivered with. Such an address is never opened or
// shown; the window says instead that no site is set and where the setting lives.

#include <QString>

namespace shell::site {

// Whether the address is missing or a placeholder (a reserved example domain).
bool isPlaceholder(const QString &site);
// Whether the configured address is such a one.
bool unset();
// What the windows say then, naming the full path of Config.ini.
QString unsetText();
// A page of the site (path from "/") in the desktop's browser; with no site set, a
// box with the given title says so instead.
void openPage(const QString &path, const QString &title);

} // namespace shell::site

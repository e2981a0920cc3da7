/*
 * Judges the configured site address by its host alone and, on that result, either opens a page or
 * shows a message box. The address is asked of the settings at each use and not kept here.
 */
#include "site_address.h"

#include "datastore/ini.h"
#include "platform/dialogs.h"
#include "platform/shell.h"

#include <QDir>
#include <QUrl>

namespace shell::site {

bool isPlaceholder(const QString &site)
{
    // Text without a scheme, such as "school/page", parses as a path with an empty host, so it
    // counts as missing.
    const QString host = QUrl(site).host().toLower();
    if (host.isEmpty())
        return true;
    // The reserved example domains never serve a page.
    for (const QString &example : {QStringLiteral("example.com"), QStringLiteral("example.org"), QStringLiteral("example.net")})
        if (host == example || host.endsWith(QLatin1Char('.') + example))
            return true;
    return host.endsWith(QStringLiteral(".example")) || host == QStringLiteral("example");
}

bool unset() { return isPlaceholder(settings::siteUrl()); }

QString unsetText()
{
    return QStringLiteral("还没有设置更新网站的地址 (") + QDir::toNativeSeparators(settings::configPath())
           + QStringLiteral(" 中 [AppVer] 的 SiteURL)。");
}

void openPage(const QString &path, const QString &title)
{
    if (unset())
        platform::dialogs().msgBox(unsetText(), platform::MsgButtons::OK, platform::MsgIcon::Information, title);
    else
        platform::shell().openUrl(QUrl(settings::siteUrl() + path));
}

} // namespace shell::site

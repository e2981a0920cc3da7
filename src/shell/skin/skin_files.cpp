#include "skin_files.h"

#include "platform/data_dir.h"

#include <QFile>
#include <QSaveFile>

namespace shell::skins {

namespace {

constexpr std::uint32_t Swatches[Count] = {0x404040, 0x00C000, 0x008000, 0xC000C0};

QString pfFile() { return platform::dataFile(QStringLiteral("skin/pf.ini")); }
QString pf1File() { return platform::dataFile(QStringLiteral("skin/pf1.ini")); }

bool writeLine(const QString &path, const QString &line)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write((line + QStringLiteral("\r\n")).toUtf8());
    return file.commit();
}

} // namespace

std::uint32_t swatchColour(int skin) { return Swatches[skin - 1]; }
QString pictureLine(int skin) { return QStringLiteral("data\\skin\\%1.UI").arg(skin); }
QString colourLine(int skin) { return QStringLiteral("data\\skin\\0%1.UI").arg(skin); }
QString pictureFile(int skin) { return platform::dataFile(QStringLiteral("skin/%1.UI").arg(skin)); }

std::optional<int> chosenSkin()
{
    QFile file(pfFile());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::optional<int> chosen;
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine());
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        for (int skin = 1; skin <= Count; ++skin)
            if (line == pictureLine(skin))
                chosen = skin;
    }
    return chosen;
}

bool writeChoice(int skin)
{
    const bool picture = writeLine(pfFile(), pictureLine(skin));
    return writeLine(pf1File(), colourLine(skin)) && picture;
}

} // namespace shell::skins

#include "skin_files.h"

#include "platform/data_dir.h"

#include <QFile>
#include <QSaveFile>

namespace shell::skins {

namespace {

constexpr std::uint32_t Swatches[Count] = {0x404040, 0x00C000, 0x008000, 0xC000C0};

QString pfFile() { return platform::dataFile(QStringLiteral("skin/pf.ini")); }
QString pf1File() { return platform::dataFile(QStringLiteral("skin/pf1.ini")); }

bool stage(QSaveFile &file, const QString &line)
{
    const QByteArray bytes = (line + QStringLiteral("\r\n")).toUtf8();
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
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

bool writeChoice(int skin, QString *failedFile)
{
    const auto fail = [failedFile](const QString &path) {
        if (failedFile)
            *failedFile = path;
        return false;
    };
    // Both new files are written aside before either replaces its old one, so that
    // a file that cannot be written stops the change while nothing has changed yet.
    QSaveFile picture(pfFile());
    QSaveFile colour(pf1File());
    if (!stage(picture, pictureLine(skin)))
        return fail(pfFile());
    if (!stage(colour, colourLine(skin)))
        return fail(pf1File());
    QFile old(pfFile());
    const bool hadPicture = old.open(QIODevice::ReadOnly);
    const QByteArray oldPicture = hadPicture ? old.readAll() : QByteArray();
    old.close();
    if (!picture.commit())
        return fail(pfFile());
    if (!colour.commit()) {
        // Rare (the disk filled between the two): the old picture line goes back.
        QSaveFile undo(pfFile());
        if (!hadPicture)
            QFile::remove(pfFile());
        else if (undo.open(QIODevice::WriteOnly) && undo.write(oldPicture) == oldPicture.size())
            undo.commit();
        return fail(pf1File());
    }
    return true;
}

} // namespace shell::skins

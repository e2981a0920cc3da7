/*
 * Stores the chosen skin as one line in each of two files, the picture's path in pf.ini and the
 * colour's path in pf1.ini. The choice is read back from pf.ini alone, by comparing its lines with
 * those that would be written for each skin, so writing has to keep the two files in step.
 */
#include "skin_files.h"

#include "platform/data_dir.h"
#include "platform/file_replace.h"

#include <QFile>

namespace shell::skins {

namespace {

constexpr std::uint32_t Swatches[Count] = {0x404040, 0x00C000, 0x008000, 0xC000C0};

QString pfFile() { return platform::dataFile(QStringLiteral("skin/pf.ini")); }
QString pf1File() { return platform::dataFile(QStringLiteral("skin/pf1.ini")); }

QByteArray fileLine(const QString &line) { return (line + QStringLiteral("\r\n")).toUtf8(); }

} // namespace

// The skin must be 1 to Count; nothing checks it here. Skin 1 gives Swatches[0], 0x404040.
std::uint32_t swatchColour(int skin) { return Swatches[skin - 1]; }
// This is the text stored in the file and must match exactly when read back: skin 2 gives
// data\skin\2.UI here and data\skin\02.UI in colourLine(). pictureFile() gives the path used to
// open the picture.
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
        // Strips the line end, "\r\n" or "\n", because the comparison below is exact.
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Reading goes on after a match, so the last matching line wins. A file with no match
        // gives the same empty result as a missing one.
        for (int skin = 1; skin <= Count; ++skin)
            if (line == pictureLine(skin))
                chosen = skin;
    }
    return chosen;
}

bool writeChoice(int skin, QString *failedFile, QString *reason)
{
    // Both output pointers may be null.
    const auto fail = [&](const QString &path, const QString &why) {
        if (failedFile)
            *failedFile = path;
        if (reason)
            *reason = why;
        return false;
    };
    // Both new files are written aside before either replaces its old one, so that
    // a file that cannot be written stops the change while nothing has changed yet.
    platform::StagedFile picture(pfFile());
    platform::StagedFile colour(pf1File());
    // An empty string from write() or replaceTarget() means success; anything else is the reason
    // for the failure.
    if (const QString why = picture.write(fileLine(pictureLine(skin))); !why.isEmpty())
        return fail(pfFile(), why);
    if (const QString why = colour.write(fileLine(colourLine(skin))); !why.isEmpty())
        return fail(pf1File(), why);
    // The old content is read before it is replaced, to allow undoing. hadPicture tells an empty
    // file from one that could not be opened.
    QFile old(pfFile());
    const bool hadPicture = old.open(QIODevice::ReadOnly);
    const QByteArray oldPicture = hadPicture ? old.readAll() : QByteArray();
    old.close();
    if (const QString why = picture.replaceTarget(); !why.isEmpty())
        return fail(pfFile(), why);
    if (const QString why = colour.replaceTarget(); !why.isEmpty()) {
        // Rare (a rename refused after both files were written): the old picture line goes back.
        if (hadPicture)
            platform::replaceFile(pfFile(), oldPicture);
        else
            QFile::remove(pfFile());
        return fail(pf1File(), why);
    }
    return true;
}

} // namespace shell::skins

/*
 * Maps the text of the skin file to a COLORREF by comparing its lines, stripped of their endings,
 * with four fixed keys. A file that cannot be opened gives the same empty result as one without a
 * match, so a caller needs a single fallback.
 */
#include "skin_colour.h"

#include "platform/data_dir.h"

#include <QFile>

namespace chrome {

std::optional<std::uint32_t> skinKeyColour(const QString &line)
{
    if (line == QLatin1String("data\\skin\\01.UI"))
        return 0u;
    if (line == QLatin1String("data\\skin\\02.UI"))
        return 49152u;
    if (line == QLatin1String("data\\skin\\03.UI"))
        return 32768u;
    // 11543683 is 0xB02483, the value FrameOptions::designColour has by default.
    if (line == QLatin1String("data\\skin\\04.UI"))
        return 11543683u;
    return std::nullopt;
}

std::optional<std::uint32_t> skinFrameColour(const QString &pf1Path, SkinLines lines)
{
    QFile file(pf1Path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    std::optional<std::uint32_t> colour;
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine());
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // A line that matches no key leaves an earlier match standing.
        if (auto c = skinKeyColour(line))
            colour = c;
        if (lines == SkinLines::FirstOnly)
            break;
    }
    return colour;
}

QString skinColourFile() { return platform::dataFile(QStringLiteral("skin/pf1.ini")); }

} // namespace chrome

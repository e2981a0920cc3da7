/*
 * Maps a family name through a fixed table of substitutes and builds a QFont from the result.
 */
#include "fonts.h"

#include <QHash>

namespace platform {

QString fontFamily(const QString &name)
{
    static const QHash<QString, QString> fallbacks = {
        {QStringLiteral("宋体"), QStringLiteral("Noto Serif CJK SC")},
        {QStringLiteral("新宋体"), QStringLiteral("Noto Serif CJK SC")},
        {QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC")},
        {QStringLiteral("黑体"), QStringLiteral("Noto Sans CJK SC")},
        {QStringLiteral("SimHei"), QStringLiteral("Noto Sans CJK SC")},
        {QStringLiteral("微软雅黑"), QStringLiteral("Noto Sans CJK SC")},
        {QStringLiteral("楷体"), QStringLiteral("Noto Serif CJK SC")},
        {QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")},
    };
    // The name doubles as the default value, so "SimHei" becomes "Noto Sans CJK SC" while a family
    // missing from the table comes back unchanged. Keys match exactly, including case: "simhei"
    // would pass through.
    return fallbacks.value(name, name);
}

QFont uiFont(const QString &name, double pointSize, bool bold)
{
    QFont font(fontFamily(name));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace platform

#include "ini_file.h"

#include "file_replace.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace platform {

namespace {

// The file's lines; a missing file has none. `unreadable` gets the reason when the
// file is there but cannot be read.
QStringList readLines(const QString &path, QString *unreadable = nullptr)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (unreadable && QFileInfo(path).exists()) // a link to nothing yet is a missing file
            *unreadable = file.errorString() + QStringLiteral(": ") + path;
        return {};
    }
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// "[name]" → name, otherwise a null text.
QString sectionName(const QString &line)
{
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return {};
}

bool splitKeyLine(const QString &line, QString *key, QString *value)
{
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    *key = line.left(eq).trimmed();
    *value = line.mid(eq + 1).trimmed();
    return true;
}

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

QString truncateUtf8(const QString &text, int maxBytes)
{
    if (maxBytes <= 0)
        return {};
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= maxBytes)
        return text;
    int cut = maxBytes;
    // Step back over continuation bytes so that no character is split.
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    return QString::fromUtf8(bytes.left(cut));
}

QString readIniValue(const QString &path, const QString &section, const QString &key, int maxValueBytes)
{
    bool inSection = false;
    for (const QString &line : readLines(path)) {
        const QString name = sectionName(line);
        if (!name.isNull()) {
            inSection = sameName(name, section);
            continue;
        }
        QString k, v;
        if (inSection && splitKeyLine(line, &k, &v) && sameName(k, key))
            return truncateUtf8(v, maxValueBytes);
    }
    return QString(QLatin1String(""));
}

bool writeIniValue(const QString &path, const QString &section, const QString &key, const QString &value,
                   QString *error)
{
    // A file that cannot be read is not written either: its other keys would be lost.
    QString unreadable;
    QStringList lines = readLines(path, &unreadable);
    if (!unreadable.isEmpty()) {
        if (error)
            *error = unreadable;
        return false;
    }
    const QString keyLine = key + QLatin1Char('=') + value;

    int sectionStart = -1; // index of the section's header line
    int sectionEnd = lines.size(); // one past its last line
    int keyIndex = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const QString name = sectionName(lines[i]);
        if (!name.isNull()) {
            if (sectionStart >= 0) {
                sectionEnd = i;
                break;
            }
            if (sameName(name, section))
                sectionStart = i;
            continue;
        }
        QString k, v;
        if (sectionStart >= 0 && keyIndex < 0 && splitKeyLine(lines[i], &k, &v) && sameName(k, key))
            keyIndex = i;
    }

    if (keyIndex >= 0) {
        lines[keyIndex] = keyLine;
    } else if (sectionStart >= 0) {
        // After the section's last non-blank line.
        int insertAt = sectionEnd;
        while (insertAt > sectionStart + 1 && lines[insertAt - 1].trimmed().isEmpty())
            --insertAt;
        lines.insert(insertAt, keyLine);
    } else {
        lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines.append(keyLine);
    }

    const QString reason = replaceFile(path, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    if (!reason.isEmpty() && error)
        *error = reason;
    return reason.isEmpty();
}

} // namespace platform

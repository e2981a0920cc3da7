#include "ini_file.h"

#include "file_replace.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

namespace platform {

namespace {

// Config.ini was always written in the code page of a Chinese system (GBK); the
// program writes UTF-8. A file keeps the encoding it was written in, and a write
// changes only the bytes of the line it changes.
struct IniText {
    QByteArray bom;              // a UTF-8 file's byte-order mark, kept
    bool gbk = false;            // the file is not UTF-8: read as GBK (GB18030 covers it)
    QList<QByteArray> rawLines;  // each line's bytes with its own line end
    QStringList lines;           // the same lines, decoded, without line ends
    QByteArray lineEnd = "\r\n"; // the end a new line gets: the file's own

    QString decode(const QByteArray &bytes) const
    {
        if (!gbk)
            return QString::fromUtf8(bytes);
        QStringDecoder decoder("GB18030");
        return decoder(bytes);
    }
    QByteArray encode(const QString &text) const
    {
        if (!gbk)
            return text.toUtf8();
        QStringEncoder encoder("GB18030");
        return encoder(text);
    }
};

bool isUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

// The file's lines; a missing file has none. `unreadable` gets the reason when the
// file is there but cannot be read.
IniText readIni(const QString &path, QString *unreadable = nullptr)
{
    IniText ini;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (unreadable && QFileInfo(path).exists()) // a link to nothing yet is a missing file
            *unreadable = file.errorString() + QStringLiteral(": ") + path;
        return ini;
    }
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        ini.bom = bytes.left(3);
        bytes.remove(0, 3);
    }
    ini.gbk = !isUtf8(bytes);
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype newline = bytes.indexOf('\n', start);
        const qsizetype end = newline < 0 ? bytes.size() : newline + 1;
        ini.rawLines.append(bytes.mid(start, end - start));
        start = end;
    }
    for (const QByteArray &raw : std::as_const(ini.rawLines)) {
        QByteArray content = raw;
        while (content.endsWith('\n') || content.endsWith('\r'))
            content.chop(1);
        ini.lines.append(ini.decode(content));
    }
    if (!ini.rawLines.isEmpty() && ini.rawLines.first().endsWith('\n') && !ini.rawLines.first().endsWith("\r\n"))
        ini.lineEnd = "\n";
    return ini;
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
    for (const QString &line : readIni(path).lines) {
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
    IniText ini = readIni(path, &unreadable);
    if (!unreadable.isEmpty()) {
        if (error)
            *error = unreadable;
        return false;
    }
    const QStringList &lines = ini.lines;
    QList<QByteArray> &raw = ini.rawLines;
    const auto asLine = [&](const QString &text) { return ini.encode(text) + ini.lineEnd; };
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

    // A last line without its end gets one before a line follows it.
    const auto endLastLine = [&] {
        if (!raw.isEmpty() && !raw.last().endsWith('\n'))
            raw.last().append(ini.lineEnd);
    };
    if (keyIndex >= 0) {
        raw[keyIndex] = asLine(keyLine);
    } else if (sectionStart >= 0) {
        // After the section's last non-blank line.
        int insertAt = sectionEnd;
        while (insertAt > sectionStart + 1 && lines[insertAt - 1].trimmed().isEmpty())
            --insertAt;
        if (insertAt == raw.size())
            endLastLine();
        raw.insert(insertAt, asLine(keyLine));
    } else {
        endLastLine();
        raw.append(asLine(QLatin1Char('[') + section + QLatin1Char(']')));
        raw.append(asLine(keyLine));
    }

    const QString reason = replaceFile(path, ini.bom + raw.join());
    if (!reason.isEmpty() && error)
        *error = reason;
    return reason.isEmpty();
}

} // namespace platform

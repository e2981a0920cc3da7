#include "ini_file.h"

#include "file_replace.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>
#include <utility>

namespace platform {

namespace {

// Config.ini was always written in the code page of a Chinese system (GBK); the
// program writes UTF-8, and an editor's "Unicode" is UTF-16 with its byte-order mark.
// A file keeps the encoding it was written in, and a write changes only the bytes of
// the line it changes.
enum class Encoding { Utf8, Gbk, Utf16LE, Utf16BE };

struct IniText {
    QByteArray bom;                    // the file's byte-order mark, kept
    Encoding encoding = Encoding::Utf8;
    bool damaged = false;              // a UTF-16 file whose bytes are not whole characters
    QList<QByteArray> rawLines;        // each line's bytes with its own line end
    QStringList lines;                 // the same lines, decoded, without line ends
    QString lineEnd = QStringLiteral("\r\n"); // the end a new line gets: the file's own

    QString decode(const QByteArray &bytes)
    {
        switch (encoding) {
        case Encoding::Utf8:
            return QString::fromUtf8(bytes);
        case Encoding::Gbk:
            return QStringDecoder("GB18030")(bytes);
        case Encoding::Utf16LE:
        case Encoding::Utf16BE: {
            QStringDecoder decoder(encoding == Encoding::Utf16LE ? QStringConverter::Utf16LE
                                                                 : QStringConverter::Utf16BE,
                                   QStringConverter::Flag::Stateless);
            const QString text = decoder(bytes);
            damaged = damaged || decoder.hasError();
            return text;
        }
        }
        return {};
    }
    QByteArray encode(const QString &text) const
    {
        switch (encoding) {
        case Encoding::Utf8:
            return text.toUtf8();
        case Encoding::Gbk:
            return QStringEncoder("GB18030")(text);
        case Encoding::Utf16LE:
            return QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless)(text);
        case Encoding::Utf16BE:
            return QStringEncoder(QStringConverter::Utf16BE, QStringConverter::Flag::Stateless)(text);
        }
        return {};
    }
    bool endsLine(const QByteArray &raw) { return decode(raw).endsWith(QLatin1Char('\n')); }
};

bool isUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

// Where the line that starts at `start` ends (after its line end, or at the end).
qsizetype lineEndAfter(const QByteArray &bytes, qsizetype start, Encoding encoding)
{
    if (encoding != Encoding::Utf16LE && encoding != Encoding::Utf16BE) {
        const qsizetype newline = bytes.indexOf('\n', start);
        return newline < 0 ? bytes.size() : newline + 1;
    }
    // A line end of UTF-16 is a whole unit: "\n" and a zero byte, in the file's order.
    const qsizetype low = encoding == Encoding::Utf16LE ? 0 : 1;
    for (qsizetype at = start; at + 1 < bytes.size(); at += 2)
        if (bytes[at + low] == '\n' && bytes[at + 1 - low] == '\0')
            return at + 2;
    return bytes.size();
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
    for (const auto &[mark, encoding] : {std::pair{QByteArrayLiteral("\xEF\xBB\xBF"), Encoding::Utf8},
                                         std::pair{QByteArrayLiteral("\xFF\xFE"), Encoding::Utf16LE},
                                         std::pair{QByteArrayLiteral("\xFE\xFF"), Encoding::Utf16BE}})
        if (bytes.startsWith(mark)) {
            ini.bom = mark;
            ini.encoding = encoding;
            bytes.remove(0, mark.size());
            break;
        }
    if (ini.bom.isEmpty() && !isUtf8(bytes))
        ini.encoding = Encoding::Gbk;
    // Half a unit at the end: no decoder says so, as it waits for the other half.
    if ((ini.encoding == Encoding::Utf16LE || ini.encoding == Encoding::Utf16BE) && bytes.size() % 2 != 0)
        ini.damaged = true;
    for (qsizetype start = 0; start < bytes.size();) {
        const qsizetype end = lineEndAfter(bytes, start, ini.encoding);
        ini.rawLines.append(bytes.mid(start, end - start));
        start = end;
    }
    for (const QByteArray &raw : std::as_const(ini.rawLines)) {
        QString line = ini.decode(raw);
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        ini.lines.append(line);
    }
    if (!ini.rawLines.isEmpty()) {
        const QString first = ini.decode(ini.rawLines.first());
        if (first.endsWith(QLatin1Char('\n')) && !first.endsWith(QStringLiteral("\r\n")))
            ini.lineEnd = QStringLiteral("\n");
    }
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
    if (unreadable.isEmpty() && ini.damaged)
        unreadable = QStringLiteral("文件的 UTF-16 文字不完整，为免写坏它，没有写入: ") + path;
    if (!unreadable.isEmpty()) {
        if (error)
            *error = unreadable;
        return false;
    }
    const QStringList &lines = ini.lines;
    QList<QByteArray> &raw = ini.rawLines;
    const auto asLine = [&](const QString &text) { return ini.encode(text + ini.lineEnd); };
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
        if (!raw.isEmpty() && !ini.endsLine(raw.last()))
            raw.last().append(ini.encode(ini.lineEnd));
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

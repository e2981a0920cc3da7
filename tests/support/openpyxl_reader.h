#pragma once
// What Debian's python3-openpyxl reads from an .xlsx file, as the JSON that
// tests/platform/workbook/read_with_openpyxl.py prints: an independent reader of the
// workbooks the program writes. Nothing when openpyxl is not installed.

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>
#include <optional>

namespace testsupport {

inline std::optional<QJsonObject> readWithOpenpyxl(const QString &path)
{
    // The Debian interpreter, which has python3-openpyxl; another python3 on PATH may not.
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFileInfo::exists(python))
        return std::nullopt;
    QProcess p;
    p.start(python, {QStringLiteral(LANXU_SOURCE_DIR "/tests/platform/workbook/read_with_openpyxl.py"), path});
    if (!p.waitForFinished(60000) || p.exitCode() == 3)
        return std::nullopt;
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

} // namespace testsupport

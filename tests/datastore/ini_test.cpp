/*
 * Reads the program's settings from the configuration in a temporary data folder, then writes and
 * reads values in an ini file of its own.
 */
#include "datastore/ini.h"
#include "support/temp_data_dir.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(Ini, ConfigTemplateHoldsTheProgramSettings)
{
    testsupport::TempDataDir data;
    // Only the reading of each key is tried here; the values are not compared.
    for (const char *key : {"Ver", "UpdateURL", "BackUpPath", "BackUpDate", "BackUpCycle"})
        EXPECT_NO_FATAL_FAILURE(settings::appVer(key));
    EXPECT_EQ(settings::appVer("BackUpCycle"), "0");
    EXPECT_EQ(settings::dbPassword(), "358024");
    EXPECT_TRUE(settings::siteUrl().startsWith("https://"));
}

TEST(Ini, ChineseValuesRoundTripAndFileIsCreated)
{
    testsupport::TempDataDir data;
    const QString path = data.file("new.ini");
    ASSERT_FALSE(QFile::exists(path));
    Module2::WriteIni("AppVer", "BackUpPath", "/home/教务处/备份", path);
    EXPECT_TRUE(QFile::exists(path));
    // Section and key are found whatever their case.
    EXPECT_EQ(Module2::ReadIni("appver", "backuppath", path), "/home/教务处/备份");
    EXPECT_EQ(Module2::ReadIni("AppVer", "Missing", path), "");
    Module2::WriteIni("AppVer", "Empty", "", path);
    // An empty value and a missing key both read as an empty string, so a caller cannot tell them
    // apart.
    EXPECT_EQ(Module2::ReadIni("AppVer", "Empty", path), "");

    const QString longValue(5000, QLatin1Char('7'));
    Module2::WriteIni("AppVer", "Long", longValue, path);
    // Of the 5000 characters written, reading gives back the first 4095.
    EXPECT_EQ(Module2::ReadIni("AppVer", "Long", path), longValue.left(4095));
}

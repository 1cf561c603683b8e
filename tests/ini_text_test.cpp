/*
 * Checks the reading and writing of single values in INI text, first on strings and then through
 * the settings store that keeps them in a file. IniValue looks a key up within one section, and
 * WithIniValue returns the whole text with that one value set and the rest as it was. The last
 * test saves through the store and compares the file's exact bytes, so it needs a config folder it
 * may write to.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QStandardPaths>

#include <random>

#include "desktop/ini_text.h"
#include "desktop/settings_store.h"

namespace klavion::test {
namespace {

using desktop::IniValue;
using desktop::WithIniValue;

TEST(IniText, ReadsAKeyOnlyInItsSection)
{
    // Top stands in both sections with different values, and the second one has spaces, quotes and
    // a CRLF around it that must not reach the result.
    const std::string text = "[Other]\nTop=1\n; a comment\n[Velmora]\r\n  Top = \"1350\" \r\nLeft=-300\n";
    EXPECT_EQ(IniValue(text, "Velmora", "Top"), "1350");
    EXPECT_EQ(IniValue(text, "Velmora", "Left"), "-300");
    EXPECT_EQ(IniValue(text, "Other", "Top"), "1");
    EXPECT_EQ(IniValue(text, "Other", "Left"), std::nullopt);
    EXPECT_EQ(IniValue("", "Velmora", "Top"), std::nullopt);
    // A key with nothing after its equals sign is present and empty, unlike a missing key, which
    // gives nullopt.
    EXPECT_EQ(IniValue("[Velmora]\nTop=\n", "Velmora", "Top"), "");
}

TEST(IniText, WritingChangesOnlyThatValue)
{
    // A new key goes after its section's last entry, before the blank line; a new section first
    // ends an unfinished last line, then leaves a blank one.
    struct Case { const char* name; std::string before, after; } cases[] = {
        {"empty file", "", "[Velmora]\nTop=1350\n"},
        {"replaces the line", "[Velmora]\nTop=5\nLeft=7\n", "[Velmora]\nTop=1350\nLeft=7\n"},
        {"keeps CRLF", "[Velmora]\r\nTop=5\r\n", "[Velmora]\r\nTop=1350\r\n"},
        {"adds to its section", "[Velmora]\nLeft=7\n\n[Other]\nx=1\n", "[Velmora]\nLeft=7\nTop=1350\n\n[Other]\nx=1\n"},
        {"adds the section", "; mine\n[Other]\nTop=1", "; mine\n[Other]\nTop=1\n\n[Velmora]\nTop=1350\n"},
        {"keeps what it cannot read", "junk\n[Velmora]\nweird line\nTop=2\n", "junk\n[Velmora]\nweird line\nTop=1350\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithIniValue(c.before, "Velmora", "Top", "1350"), c.after) << c.name;
}

TEST(IniText, GarbageSurvivesAWriteByteForByte)
{
    // A fixed seed gives the same bytes on every run.
    std::mt19937 random(11);
    std::string garbage(100000, '\0');
    for (char& c : garbage)
        c = static_cast<char>(random());
    const std::string written = WithIniValue(garbage, "Velmora", "Top", "1350");
    // Only the front is compared, as the new section is added behind the garbage.
    EXPECT_EQ(written.compare(0, garbage.size(), garbage), 0);
    EXPECT_EQ(IniValue(written, "Velmora", "Top"), "1350");
}

TEST(IniSettingsStore, KeepsValuesInKorvathConfUnderTheSection)
{
    const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Korvath.conf";
    // A file left by an earlier run would answer in place of the default 900 below.
    QFile::remove(file);
    desktop::IniSettingsStore store;
    EXPECT_EQ(store.GetSetting("Korvath", "Velmora", "Top", "900"), "900");
    ASSERT_TRUE(store.SaveSetting("Korvath", "Velmora", "Top", "1350"));
    ASSERT_TRUE(store.SaveSetting("Korvath", "Velmora", "Left", "-300"));
    EXPECT_EQ(store.GetSetting("Korvath", "Velmora", "Top", "900"), "1350");
    EXPECT_EQ(store.GetSetting("Korvath", "Velmora", "Left", "600"), "-300");

    QFile conf(file);
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    EXPECT_EQ(conf.readAll(), "[Velmora]\nTop=1350\nLeft=-300\n");
    QFile::remove(file);
}

}  // namespace
}  // namespace klavion::test

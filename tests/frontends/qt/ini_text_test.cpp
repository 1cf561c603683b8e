/*
 * Checks reading and setting one value in ini text, first on strings and then through the store
 * that keeps the text in a file. IniValue looks for a key within one section, and WithIniValue
 * returns the whole text with that value set. The store tests work on Korvath.conf in the generic
 * config location and compare its raw bytes, so that a changed line end shows. They delete that
 * file before and after, so two of them must not run at once against the same location.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include <sys/stat.h>

#include "frontends/qt/desktop/ini_text.h"
#include "frontends/qt/desktop/ini_settings_store.h"
#include "tests/scratch_dir.h"

namespace klavion::test {
namespace {

using desktop::IniValue;
using desktop::WithIniValue;

TEST(IniText, ReadsAKeyOnlyInItsSection)
{
    // The text mixes LF and CRLF, blanks around a key and its value, quotes, a comment, and one
    // key in two sections. Reading Top as 1350 therefore needs the right section, the blanks
    // trimmed and the quotes taken off.
    const std::string text = "[Other]\nTop=1\n; a comment\n[Velmora]\r\n  Top = \"1350\" \r\nLeft=-300\n";
    EXPECT_EQ(IniValue(text, "Velmora", "Top"), "1350");
    EXPECT_EQ(IniValue(text, "Velmora", "Left"), "-300");
    EXPECT_EQ(IniValue(text, "Other", "Top"), "1");
    EXPECT_EQ(IniValue(text, "Other", "Left"), std::nullopt);
    EXPECT_EQ(IniValue("", "Velmora", "Top"), std::nullopt);
    // A key with nothing behind the equals sign is present with an empty value, unlike a missing
    // key, which gives nullopt.
    EXPECT_EQ(IniValue("[Velmora]\nTop=\n", "Velmora", "Top"), "");
}

// Files other editors and systems wrote: a byte-order mark, old Mac line
// ends, a comment behind the group header.
TEST(IniText, ReadsFilesOfOtherEditors)
{
    struct Case { const char* name; std::string text; } cases[] = {
        {"byte-order mark", "\xEF\xBB\xBF[Velmora]\nTop=1350\n"},
        {"CR line ends", "[Other]\rTop=1\r[Velmora]\rTop=1350\r"},
        {"CRLF line ends", "[Velmora]\r\nTop=1350\r\n"},
        {"comment after the header", "[Velmora] ; the piano\nTop=1350\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IniValue(c.text, "Velmora", "Top"), "1350") << c.name;
    // Text behind the bracket that is no comment keeps the line from opening a section, so the Top
    // below it belongs to none.
    EXPECT_EQ(IniValue("[Velmora] junk\nTop=1350\n", "Velmora", "Top"), std::nullopt) << "not a header";
}

TEST(IniText, WritingChangesOnlyThatValue)
{
    // An added line takes the line end the text already uses, CR or CRLF as well as LF. A new
    // section is set off by a blank line, except in an empty file. A new key goes behind the last
    // line of its section, ahead of the blank line that follows. If the text stops without a line
    // end there, as after Left=5, the result does too.
    struct Case { const char* name; std::string before, after; } cases[] = {
        {"empty file", "", "[Velmora]\nTop=1350\n"},
        {"replaces the line", "[Velmora]\nTop=5\nLeft=7\n", "[Velmora]\nTop=1350\nLeft=7\n"},
        {"keeps CRLF", "[Velmora]\r\nTop=5\r\n", "[Velmora]\r\nTop=1350\r\n"},
        {"adds in CRLF", "[Velmora]\r\nLeft=5\r\n", "[Velmora]\r\nLeft=5\r\nTop=1350\r\n"},
        {"adds in CR", "[Other]\rx=1\r", "[Other]\rx=1\r\r[Velmora]\rTop=1350\r"},
        {"keeps the byte-order mark", "\xEF\xBB\xBF[Velmora]\nTop=5\n", "\xEF\xBB\xBF[Velmora]\nTop=1350\n"},
        {"one group under a mark", "\xEF\xBB\xBF[Velmora]\nLeft=5", "\xEF\xBB\xBF[Velmora]\nLeft=5\nTop=1350"},
        {"header with a comment", "[Velmora] # x\nTop=5\n", "[Velmora] # x\nTop=1350\n"},
        {"adds to its section", "[Velmora]\nLeft=7\n\n[Other]\nx=1\n", "[Velmora]\nLeft=7\nTop=1350\n\n[Other]\nx=1\n"},
        {"adds the section", "; mine\n[Other]\nTop=1", "; mine\n[Other]\nTop=1\n\n[Velmora]\nTop=1350\n"},
        {"keeps what it cannot read", "junk\n[Velmora]\nweird line\nTop=2\n", "junk\n[Velmora]\nweird line\nTop=1350\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithIniValue(c.before, "Velmora", "Top", "1350"), c.after) << c.name;
}

TEST(IniText, GarbageSurvivesAWriteByteForByte)
{
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(11);
    std::string garbage(100000, '\0');
    for (char& c : garbage)
        c = static_cast<char>(random());
    const std::string written = WithIniValue(garbage, "Velmora", "Top", "1350");
    // Compares just the first 100000 bytes, since the new section is added behind them. The
    // lengths are known, so a zero byte does not end the comparison.
    EXPECT_EQ(written.compare(0, garbage.size(), garbage), 0);
    EXPECT_EQ(IniValue(written, "Velmora", "Top"), "1350");
}

TEST(IniSettingsStore, KeepsValuesInKorvathConfUnderTheSection)
{
    const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Korvath.conf";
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

// The settings file as the store sees it, written and read as bytes.
class SettingsFileTest : public ::testing::Test {
protected:
    // remove accepts a missing file, and it deletes a symbolic link itself and not what the link
    // points to. The tests that put a link at this path depend on that.
    void SetUp() override { std::filesystem::remove(path); }
    void TearDown() override { std::filesystem::remove(path); }

    void Write(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    std::string Bytes() const
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // What the store says on stderr while `run` runs.
    template <typename Run>
    std::string Said(Run run)
    {
        testing::internal::CaptureStderr();
        run();
        return testing::internal::GetCapturedStderr();
    }

    const std::string path =
        (QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Korvath.conf").toStdString();
    desktop::IniSettingsStore store;
};

TEST_F(SettingsFileTest, AValueThatWouldBreakItsLineIsRefusedAndTheFileKept)
{
    const std::string before = "[Other]\nkept=1\n";
    Write(before);
    const std::string said = Said([&] {
        // Written as it stands, this value would end its own line and open a second Other section
        // with kept=0. A lone CR ends a line too, hence the second value.
        EXPECT_FALSE(store.SaveSetting("Korvath", "Velmora", "SoundFont", "/tmp/a.sf2\n[Other]\nkept=0"));
        EXPECT_FALSE(store.SaveSetting("Korvath", "Velmora", "SoundFont", "a\rb"));
    });
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST_F(SettingsFileTest, SeveralValuesGoInOneWriteKeepingTheFilesLineEnds)
{
    Write("[Other]\r\nkept=1\r\n");
    ASSERT_TRUE(store.SaveSettings("Korvath", "Velmora", {{"MidiOut", "jack"}, {"MidiConnect", "a:b"}}));
    EXPECT_EQ(Bytes(), "[Other]\r\nkept=1\r\n\r\n[Velmora]\r\nMidiOut=jack\r\nMidiConnect=a:b\r\n");
}

TEST_F(SettingsFileTest, ALinkedFileStaysALink)
{
    const ScratchDir elsewhere;
    const std::string target = elsewhere.File("dotfiles.conf");
    std::ofstream(target) << "[Velmora]\nTop=5\n";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::create_symlink(target, path);
    ASSERT_TRUE(store.SaveSetting("Korvath", "Velmora", "Top", "1350"));
    // Renaming a newly written file over this path would replace the link. Bytes follows the link,
    // so the next check reads what arrived in the target.
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(Bytes(), "[Velmora]\nTop=1350\n");
}

// A FIFO would block the start-up, a device would be read without end: only
// a regular file is read, and anything else is left in place, with one line.
TEST_F(SettingsFileTest, AnythingButARegularFileGivesTheDefaultsAndIsLeftInPlace)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    const std::string said = Said([&] {
        EXPECT_EQ(store.GetSetting("Korvath", "Velmora", "Top", "900"), "900");
        EXPECT_EQ(store.GetSetting("Korvath", "Velmora", "Left", "600"), "600");
        EXPECT_FALSE(store.SaveSetting("Korvath", "Velmora", "Top", "1350"));
    });
    EXPECT_TRUE(std::filesystem::is_fifo(path));
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("not a regular file"), std::string::npos) << said;

    std::filesystem::remove(path);
    // Links to regular files are followed, as the test above shows, so the store has to judge the
    // type of what the link leads to.
    std::filesystem::create_symlink("/dev/zero", path);
    desktop::IniSettingsStore fresh;
    EXPECT_EQ(fresh.GetSetting("Korvath", "Velmora", "Top", "900"), "900");
    EXPECT_FALSE(fresh.SaveSetting("Korvath", "Velmora", "Top", "1350"));
    EXPECT_TRUE(std::filesystem::is_symlink(path));
}

}  // namespace
}  // namespace klavion::test

// Editing a project safely: a refused open keeps the open project, one writer at a time per
// project file, and list counts bounded by the entries present.
#include "brindlewood/EngineError.h"
#include "engine/project/Unit_IniPcvProjectFile.h"
#include "engine/project/Unit_IniVcvProjectFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace somnex;
using somnex::test::ReadFile;
using somnex::test::TempFolder;
using somnex::test::WriteFile;

namespace {

// Each test starts from Sea.ini, written and closed in SetUp with the name "Sea".
class ProjectEditTest : public testing::Test {
protected:
    TempFolder dir;
    std::string file = dir / "Sea.ini";

    void SetUp() override {
        TIniPCVProjectFile p;
        p.NewProject(file);
        p.ScrInfo.Name = "Sea";
        p.WriteProject();
        p.CloseProject();
    }
    // The wait is set through the class, not an object, so a shorter wait left by one test would
    // carry into the next; this puts it back.
    void TearDown() override { TProjectFileLock::SetWait(std::chrono::seconds(30)); }
};

TEST_F(ProjectEditTest, RefusedOpenKeepsTheOpenProjectAndItsEdits) {
    TIniPCVProjectFile p;
    ASSERT_TRUE(p.OpenProject(file));
    p.ScrInfo.Name = "Unsaved edit";
    // The edit stays in the working copy, Sea.ini.~pp, until the SaveProject below writes it to a
    // saved file.
    p.WriteProject();
    WriteFile(dir / "notes.txt", "[FileInfo]\r\nVersion=2.0\r\nshopping list\r\n");
    // notes.txt fails the project check because a version 2.0 file lacks IsScrProject=1, and
    // missing.ini does not exist; either way the call returns false and the open project stays
    // open.
    for (const std::string& other : {dir / "notes.txt", dir / "missing.ini"}) {
        EXPECT_FALSE(p.OpenProject(other));
        EXPECT_TRUE(p.Opened);
        EXPECT_EQ(p.FileName, file);
        EXPECT_EQ(p.BackupFileName, file + ".~pp");
        EXPECT_NE(ReadFile(p.BackupFileName).find("Name=Unsaved edit"), std::string::npos);
    }
    ASSERT_TRUE(p.SaveProject(dir / "Saved.ini"));
    p.CloseProject();
    TIniPCVProjectFile q;
    ASSERT_TRUE(q.OpenProject(dir / "Saved.ini"));
    EXPECT_EQ(q.ScrInfo.Name, "Unsaved edit");
    q.CloseProject();
}

TEST_F(ProjectEditTest, SecondWriterWaitsThenFailsAndChangesNothing) {
    // At 50 ms the message reports the wait as 0 seconds.
    TProjectFileLock::SetWait(std::chrono::milliseconds(50));
    TIniPCVProjectFile first, second, reader;
    first.LockForWriting = second.LockForWriting = true;
    ASSERT_TRUE(first.OpenProject(file));
    first.ScrInfo.Name = "First";
    first.WriteProject();
    const std::string before = ReadFile(file);
    try {
        // A refused second writer throws, unlike a refused file, which returns false.
        second.OpenProject(file);
        ADD_FAILURE() << "no error";
    } catch (const EngineError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "\"" + file +
                      "\" is being changed by another program; it stayed in use for 0 seconds, so it " +
                      "was not opened and nothing was changed.");
    }
    EXPECT_FALSE(second.Opened);
    EXPECT_TRUE(second.BackupFileName.empty());
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_NE(ReadFile(first.BackupFileName).find("Name=First"), std::string::npos);
    // Readers (a build, a preview) take no lock and leave the writer's working copy alone;
    // reopening its own project never waits for itself.
    reader.PrivateWorkingCopy = true;
    // PrivateWorkingCopy gives the reader its own working copy, so it sees "Sea" from the saved
    // file and not the writer's unsaved "First".
    EXPECT_TRUE(reader.OpenProject(file));
    EXPECT_NE(reader.BackupFileName, first.BackupFileName);
    EXPECT_EQ(reader.ScrInfo.Name, "Sea");
    reader.CloseProject();
    EXPECT_NE(ReadFile(first.BackupFileName).find("Name=First"), std::string::npos);
    ASSERT_TRUE(first.SaveProject(dir / "Saved.ini"));
    EXPECT_NE(ReadFile(dir / "Saved.ini").find("Name=First"), std::string::npos);
    // Removed so the closing listing shows only the project file.
    std::filesystem::remove(dir / "Saved.ini");
    EXPECT_TRUE(first.OpenProject(file));
    first.CloseProject();
    EXPECT_TRUE(second.OpenProject(file));
    second.CloseProject();
    // Nothing the three objects created, working copies included, remains after they close.
    EXPECT_EQ(dir.Listing(), "Sea.ini;");
}

// A count far past the entries present costs nothing and is told once; entries missing below the
// last one present still count (reading them reports the missing line).
struct CountCase {
    const char* name;
    const char* section;
    const char* entries;
    int32_t count;
    // The count the read must return; it equals count when nothing is trimmed and no message is
    // printed.
    int32_t present;
};

class PresentCountTest : public ProjectEditTest, public testing::WithParamInterface<CountCase> {};

TEST_P(PresentCountTest, StopsAtTheLastEntryPresent) {
    const CountCase& c = GetParam();
    const bool flash = std::string_view(c.section) == "Flashs";
    WriteFile(file, std::string("[FileInfo]\r\nIsScrProject=1\r\nVersion=2.0\r\n[") + c.section +
                        "]\r\nCount=" + std::to_string(c.count) + "\r\n" + c.entries);
    TIniPCVProjectFile slideshow;
    TIniVCVProjectFile movies;
    // The static_cast gives the conditional's two branches a common type, so both classes are
    // opened and closed through the same base reference.
    TIniScrProject& p = flash ? static_cast<TIniScrProject&>(movies) : slideshow;
    ASSERT_TRUE(p.OpenProject(file));
    auto read = [&] {
        // Movie entries are counted by GetFlashCount; every other section goes through
        // GetListCount, with Music picked by name and anything else read as Images.
        if (flash) return movies.GetFlashCount();
        return slideshow.GetListCount(std::string_view(c.section) == "Music" ? TListKind::Music
                                                                             : TListKind::Images);
    };
    testing::internal::CaptureStderr();
    EXPECT_EQ(read(), c.present);
    // Read twice while stderr is captured, so a single expected message shows it is printed once.
    EXPECT_EQ(read(), c.present);
    const std::string told = testing::internal::GetCapturedStderr();
    if (c.present == c.count) {
        EXPECT_EQ(told, "");
    } else {
        // For HolesBelowTheLastCount, Count 9 with Image0 and Image3 present gives "Count is 9,
        // but the last entry present is Image3; 4 entries are read"; with no entries the last
        // present is "none".
        EXPECT_EQ(told, "somnex: " + file + ": [" + c.section + "] Count is " + std::to_string(c.count) +
                            ", but the last entry present is " +
                            (c.present ? std::string(flash                               ? "Flash"
                                                     : c.section == std::string("Music") ? "Music"
                                                                                         : "Image") +
                                             std::to_string(c.present - 1)
                                       : std::string("none")) +
                            "; " + std::to_string(c.present) +
                            (c.present == 1 ? " entry is" : " entries are") + " read\n");
    }
    p.CloseProject();
}

// MUSIC4 counts up to 5 while music07 and MusicX do not count; a count at or below the entries
// present, a negative one included, comes back as written.
INSTANTIATE_TEST_SUITE_P(
    Cases, PresentCountTest,
    testing::Values(
        CountCase{"HugeMusicCount", "Music", "Music0=a.mp3\r\n", 2000000000, 1},
        CountCase{"HugeMovieCount", "Flashs",
                  "Flash0=A\x15"
                  "a.swf\r\n",
                  2000000000, 1},
        CountCase{"HolesBelowTheLastCount", "Images", "Image0=x\r\nImage3=y\r\n", 9, 4},
        CountCase{"NoEntries", "Images", "", 7, 0},
        CountCase{"OtherSpellingsAreNotEntries", "Music", "Music0=a\r\nmusic07=b\r\nMusicX=c\r\n", 9, 1},
        CountCase{"KeysAreCaseBlind", "Music", "MUSIC4=a\r\n", 9, 5},
        CountCase{"CountBelowTheEntriesStays", "Images", "Image0=x\r\nImage1=y\r\nImage2=z\r\n", 2, 2},
        CountCase{"NegativeCountStays", "Images", "Image0=x\r\n", -3, -3}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

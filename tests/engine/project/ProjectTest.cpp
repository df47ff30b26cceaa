/*
 * Tests the project classes directly, without the library interface: TIniScrProject for the common
 * sections, and the slideshow and flash subclasses for their lists. Each test works in its own
 * TempFolder. MakeProject writes and closes a slideshow project with several sections switched on,
 * and later tests open that project. OpenProject copies the project to a ".~pp" working copy, and
 * WriteProject and the list writers change only that copy. SaveProject copies it to a new name
 * only, and CloseProject removes it. Listing checks that no working copy is left behind.
 */
#include "brindlewood/EngineError.h"
#include "engine/project/Unit_IniPcvProjectFile.h"
#include "engine/project/Unit_IniVcvProjectFile.h"
#include "platform/path/Path.h"
#include "shared/ini/IniText.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace somnex;
using somnex::test::ReadFile;
using somnex::test::TempFolder;
using somnex::test::WriteFile;

namespace {

// file is declared after dir, so dir's initialiser has already run when dir / "Sea.ini" is built.
class ProjectTest : public testing::Test {
protected:
    TempFolder dir;
    std::string file = dir / "Sea.ini";

    // A saved project with every common section in use.
    void MakeProject() {
        TIniPCVProjectFile p;
        // NewProject without OpenProject leaves no working copy, so the WriteProject below goes
        // straight into file.
        p.NewProject(file);
        // AuthorPhoto inside the folder and LogoPic_Nor outside it cover both ways a path is
        // stored; CommonSectionsRoundTrip checks the stored text.
        p.ScrInfo.AuthorPhoto = dir / "me.jpg";
        p.ScrInfo.Readme = "First line\r\nSecond line";
        // Customize and UseInternetBanner switch their sections on; when they are off,
        // WriteProject erases the sections (see DisabledSectionsAreErased).
        p.PlayerLogo.Customize = true;
        p.PlayerLogo.OnClickMode = 2;
        p.PlayerLogo.LogoPic_Nor = "/elsewhere/logo.png";
        p.InternetBanner.UseInternetBanner = true;
        p.InternetBanner.BannerURL = "http://example.com/";
        p.WriteProject();
        p.CloseProject();
    }
};

TEST_F(ProjectTest, NewProjectWritesStraightIntoItsFile) {
    TIniScrProject p;
    p.NewProject(file);
    EXPECT_FALSE(p.Opened);
    EXPECT_TRUE(p.BackupFileName.empty());
    // NewProject also makes the project's folder the current folder, and TempFolder restores the
    // previous one afterwards.
    EXPECT_EQ(p.ProjectDir, dir.Dir());
    EXPECT_EQ(plat::GetCurrentFolder(), dir.Dir());
    EXPECT_EQ(p.ScrInfo.Name, "Untitled");
    EXPECT_FALSE(std::filesystem::exists(file)); // nothing until the host writes
    p.WriteProject();
    // rfind with position 0 checks that the file begins with the FileInfo section, with these keys
    // in this order and CR LF line ends.
    EXPECT_EQ(ReadFile(file).rfind("[FileInfo]\r\nIsScrProject=1\r\nVersion=2.0\r\nEditorName=Unknow\r\n", 0),
              0u);
    EXPECT_FALSE(p.SaveProject("")); // no working copy to copy
    EXPECT_TRUE(p.CloseProject());
    // Listing ends each name with a semicolon.
    EXPECT_EQ(dir.Listing(), "Sea.ini;");
}

TEST_F(ProjectTest, CommonSectionsRoundTrip) {
    MakeProject();
    TIniPCVProjectFile p;
    ASSERT_TRUE(p.OpenProject(file));
    EXPECT_TRUE(p.Opened);
    // The working copy's name is the project's name with ".~pp" added.
    EXPECT_EQ(p.BackupFileName, file + ".~pp");
    EXPECT_TRUE(p.FileInfo.IsScrProject);
    EXPECT_EQ(p.FileInfo.Version, "2.0");
    // MakeProject never set Author, so this is the default that a new project writes.
    EXPECT_EQ(p.ScrInfo.Author, "Your Name");
    EXPECT_EQ(p.ScrInfo.AuthorPhoto, dir / "me.jpg");
    EXPECT_EQ(p.ScrInfo.Readme, "First line\r\nSecond line");
    EXPECT_EQ(p.PlayerLogo.OnClickMode, 2);
    EXPECT_EQ(p.PlayerLogo.LogoPic_Nor, "/elsewhere/logo.png");
    EXPECT_EQ(p.InternetBanner.BannerURL, "http://example.com/");
    p.CloseProject();
    const std::string text = ReadFile(file);
    EXPECT_NE(text.find("AuthorPhoto=me.jpg\r\n"), std::string::npos); // stored relative
    // The logo path outside the folder is also stored relative to the project folder, using ../
    // steps, and the check above shows it read back as the full path.
    EXPECT_NE(text.find("LogoPic_Nor=../../elsewhere/logo.png"), std::string::npos);
}

TEST_F(ProjectTest, DefaultsOfAnEmptyProject) {
    // Only IsScrProject is given, so every other value below comes from the class defaults.
    WriteFile(file, "[FileInfo]\r\nIsScrProject=1\r\n");
    TIniPCVProjectFile p;
    ASSERT_TRUE(p.OpenProject(file));
    EXPECT_EQ(p.FileInfo.EditorName, "Unknow");
    EXPECT_EQ(p.ScrInfo.Name, "Untitled");
    EXPECT_TRUE(p.ControlSetting.UseSetting && p.ControlSetting.RestoreMouse &&
                p.ControlSetting.RestoreNormalKey);
    EXPECT_EQ(p.ControlSetting.MouseSensitvity, 40);
    // -1 is the value for a project with no PlayerLogoSetting section.
    EXPECT_EQ(p.PlayerLogo.OnClickMode, -1);
    EXPECT_EQ(p.SplashScreen.SplashTransformID, 118);
    EXPECT_EQ(p.Background.GradientColor_02, 16744576);
    EXPECT_EQ(p.BuildSetting.ImageWidth, 800);
    EXPECT_TRUE(p.BuildSetting.Compress);
    EXPECT_EQ(p.Effect.EffectDelay, 40);
    p.CloseProject();
}

TEST_F(ProjectTest, WorkingCopyLeavesTheProjectUntouched) {
    MakeProject();
    const std::string original = ReadFile(file);
    {
        TIniPCVProjectFile p;
        ASSERT_TRUE(p.OpenProject(file));
        // Opening and then closing without a write leaves the project's bytes unchanged.
        p.CloseProject();
    }
    EXPECT_EQ(ReadFile(file), original);
    EXPECT_EQ(dir.Listing(), "Sea.ini;");
    {
        TIniPCVProjectFile p;
        ASSERT_TRUE(p.OpenProject(file));
        p.ScrInfo.Name = "Changed";
        p.WriteProject();
        TImageRec rec;
        rec.FileName = dir / "a.jpg";
        // WriteImage and SetListCount write into the working copy, just as WriteProject does.
        p.WriteImage(0, rec);
        p.SetListCount(TListKind::Images, 1);
        // The working copy now differs, but closing discards it, so the project file keeps the
        // original bytes.
        EXPECT_NE(ReadFile(p.BackupFileName), original);
        p.CloseProject();
    }
    EXPECT_EQ(ReadFile(file), original);
    EXPECT_EQ(dir.Listing(), "Sea.ini;");
}

TEST_F(ProjectTest, SaveProjectNeverOverwrites) {
    MakeProject();
    const std::string original = ReadFile(file);
    TIniPCVProjectFile p;
    ASSERT_TRUE(p.OpenProject(file));
    p.ScrInfo.Name = "Saved";
    p.WriteProject();
    // An empty name saves under the project's own name, which already exists, so the save is
    // refused.
    EXPECT_FALSE(p.SaveProject("")); // the project file exists
    EXPECT_EQ(ReadFile(file), original);
    const std::string copy = dir / "Copy.ini";
    // A save under a new name copies the working copy there and makes that name the project's
    // FileName.
    EXPECT_TRUE(p.SaveProject(copy));
    EXPECT_EQ(p.FileName, copy);
    EXPECT_EQ(p.BackupFileName, file + ".~pp"); // until closed
    // The copy now exists, so a second save to the same name is refused.
    EXPECT_FALSE(p.SaveProject(copy));
    p.CloseProject();
    // Closing still removes Sea.ini.~pp, even though FileName now names Copy.ini.
    EXPECT_EQ(dir.Listing(), "Copy.ini;Sea.ini;");
    TIniPCVProjectFile q;
    ASSERT_TRUE(q.OpenProject(copy));
    EXPECT_EQ(q.ScrInfo.Name, "Saved");
    q.CloseProject();
}

TEST_F(ProjectTest, DisabledSectionsAreErased) {
    MakeProject();
    TIniPCVProjectFile p;
    ASSERT_TRUE(p.OpenProject(file));
    EXPECT_NE(ReadFile(p.BackupFileName).find("[PlayerLogoSetting]"), std::string::npos);
    p.PlayerLogo.Customize = false;
    p.InternetBanner.UseInternetBanner = false;
    p.WriteProject();
    const std::string text = ReadFile(p.BackupFileName);
    EXPECT_EQ(text.find("[PlayerLogoSetting]"), std::string::npos);
    EXPECT_EQ(text.find("[InternetBanner]"), std::string::npos);
    // ReadSettings reloads from the working copy, so the erased logo section reads back as its
    // default.
    p.ReadSettings();
    EXPECT_EQ(p.PlayerLogo.OnClickMode, -1);
    p.CloseProject();
}

TEST_F(ProjectTest, OpenRefusals) {
    WriteFile(file, "[FileInfo]\r\nVersion=2.0\r\n");
    TIniScrProject common;
    // The common class needs IsScrProject, and a file with only Version 2.0 is refused.
    EXPECT_FALSE(common.OpenProject(file));
    EXPECT_FALSE(common.OpenProject(dir / "missing.ini"));
    TIniPCVProjectFile slideshow;
    EXPECT_FALSE(slideshow.OpenProject(file));             // version 2.0 needs IsScrProject
    EXPECT_FALSE(slideshow.OpenProject(dir / "gone.ini")); // counts as old, but cannot be copied
    EXPECT_FALSE(slideshow.Opened);
    // Refused opens create no working copy.
    EXPECT_EQ(dir.Listing(), "Sea.ini;");
    WriteFile(file, "[FileInfo]\r\nVersion=1.2\r\n");
    // A version 1.2 file without IsScrProject is accepted by the slideshow class.
    EXPECT_TRUE(slideshow.OpenProject(file));
    // Opening another project first lets go of this one's working copy.
    MakeProject();
    const std::string other = dir / "Other.ini";
    std::filesystem::copy_file(file, other);
    EXPECT_TRUE(slideshow.OpenProject(other));
    // Only Other.ini has a working copy, because the second open removed Sea.ini.~pp.
    EXPECT_EQ(dir.Listing(), "Other.ini;Other.ini.~pp;Sea.ini;");
    slideshow.CloseProject();
}

TEST_F(ProjectTest, ReadOnlyFolderRaisesAndLosesNothing) {
    somnex::test::Unprivileged unprivileged(dir.Dir());
    ASSERT_TRUE(unprivileged.Ok());
    MakeProject();
    const std::string original = ReadFile(file);
    TIniPCVProjectFile p;
    ASSERT_TRUE(p.OpenProject(file));
    // With only read and execute, files in the folder can be read but no file can be created or
    // replaced.
    std::filesystem::permissions(dir.Dir(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    p.ScrInfo.Name = "Other name that must not land";
    try {
        p.WriteProject();
        ADD_FAILURE() << "no error";
    } catch (const EngineError& e) {
        // The message names the working copy, because writes go there once a project is open.
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + file + ".~pp");
    }
    // Saving needs a new file in the folder; here that fails, and SaveProject returns false
    // instead of raising.
    EXPECT_FALSE(p.SaveProject(dir / "New.ini"));
    // Write access comes back before CloseProject so that the working copy can be removed.
    std::filesystem::permissions(dir.Dir(), std::filesystem::perms::owner_all);
    p.CloseProject();
    EXPECT_EQ(ReadFile(file), original);
    EXPECT_EQ(dir.Listing(), "Sea.ini;");
}

TEST_F(ProjectTest, EditorInfo) {
    TIniScrProject p;
    // Index 0 sets the editor name and index 1 the version; any other index changes nothing.
    p.SetEditorInfo(0, "Pictavio");
    p.SetEditorInfo(1, "3.1");
    p.SetEditorInfo(2, "ignored");
    EXPECT_EQ(p.FileInfo.EditorName, "Pictavio");
    EXPECT_EQ(p.FileInfo.EditorVersion, "3.1");
}

TEST_F(ProjectTest, FlashListRoundTrip) {
    std::filesystem::create_directories(dir / "sub");
    {
        TIniVCVProjectFile p;
        p.NewProject(file);
        p.FlashSetting.Quality = 2;
        p.FlashSetting.DefBackgroundColor = "FF00FF";
        p.WriteProject();
        // Movies and attachments are written one index at a time, and SetFlashCount(2) then makes
        // both movies count.
        p.WriteFlash(0, {"Waves", dir / "waves.swf"});
        p.WriteFlash(1, {"", "/other/place/x.swf"});
        p.WriteAttachments(0, {dir / "a.txt", dir / "sub/b.mp3", "/other/c.dat"});
        p.WriteAttachments(1, {});
        p.SetFlashCount(2);
        p.WriteProject(); // keeps the movie list
        p.CloseProject();
    }
    const std::string text = ReadFile(file);
    EXPECT_NE(text.find("Flash0=Waves\x15waves.swf\r\n"), std::string::npos);
    // The empty name leaves nothing before the separator byte, and the path outside the folder is
    // stored relative.
    EXPECT_NE(text.find("Flash1=\x15../../other/place/x.swf\r\n"), std::string::npos);
    EXPECT_NE(text.find("Attach0=a.txt\x15sub/b.mp3\x15"), std::string::npos);

    TIniVCVProjectFile p;
    ASSERT_TRUE(p.OpenProject(file));
    EXPECT_EQ(p.FlashSetting.Quality, 2);
    EXPECT_EQ(p.FlashSetting.DefBackgroundColor, "FF00FF");
    EXPECT_EQ(p.GetFlashCount(), 2);
    TFlashRec f = p.ReadFlash(0);
    EXPECT_EQ(f.Name, "Waves");
    EXPECT_EQ(f.FileName, dir / "waves.swf");
    EXPECT_EQ(p.ReadFlash(1).Name, "");
    EXPECT_EQ(p.ReadFlash(1).FileName, "/other/place/x.swf");
    EXPECT_EQ(p.ReadAttachments(0),
              (std::vector<std::string>{dir / "a.txt", dir / "sub/b.mp3", "/other/c.dat"}));
    EXPECT_TRUE(p.ReadAttachments(1).empty());
    // An index without attachments reads as empty instead of raising, even when it is past the
    // movie count.
    EXPECT_TRUE(p.ReadAttachments(7).empty());
    try {
        p.ReadFlash(5);
        ADD_FAILURE();
    } catch (const EngineError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (0)");
    }
    p.CloseProject();
}

TEST_F(ProjectTest, FlashDefaults) {
    // Flash0 holds only a name, with no separator and no file part.
    WriteFile(file, "[FileInfo]\r\nIsScrProject=1\r\n[Flashs]\r\nFlash0=only a name\r\n");
    TIniVCVProjectFile p;
    ASSERT_TRUE(p.OpenProject(file));
    EXPECT_EQ(p.FlashSetting.Quality, 1);
    EXPECT_EQ(p.FlashSetting.DefBackgroundColor, "000000");
    // An entry with too few fields raises when it is read.
    EXPECT_THROW(p.ReadFlash(0), EngineError);
    p.CloseProject();
}

} // namespace

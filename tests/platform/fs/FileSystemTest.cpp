/*
 * Exercises the plat file helpers in a fresh temporary folder: existence tests for files and
 * folders, copying and deleting, the current folder, full paths worked out from text, and
 * ShortPathName.
 */
#include "platform/fs/FileSystem.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class FileSystemTest : public ::testing::Test {
protected:
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir + name) << text; }
    std::string Read(const std::string& name) {
        std::ifstream in(dir + name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    somnex::test::TempFolder folder_;
    // Comes after folder_ so the folder exists before its path is taken.
    std::string dir = folder_.Dir();
};

TEST_F(FileSystemTest, FilesAndFoldersAreTellApart) {
    Write("a.ini", "x");
    EXPECT_TRUE(plat::FileExists(dir + "a.ini"));
    EXPECT_FALSE(plat::DirectoryExists(dir + "a.ini"));
    EXPECT_TRUE(plat::DirectoryExists(dir));
    EXPECT_FALSE(plat::FileExists(dir));
    // An empty path counts as neither a file nor a folder.
    EXPECT_FALSE(plat::FileExists(""));
    EXPECT_FALSE(plat::DirectoryExists(""));
}

TEST_F(FileSystemTest, CopyWithoutOverwriteKeepsTheTarget) {
    Write("src", "new");
    Write("dst", "old");
    // For CopyFile, true as the third argument refuses an existing target and false overwrites it.
    EXPECT_FALSE(plat::CopyFile(dir + "src", dir + "dst", true));
    EXPECT_EQ(Read("dst"), "old");
    EXPECT_TRUE(plat::CopyFile(dir + "src", dir + "dst", false));
    EXPECT_EQ(Read("dst"), "new");
    EXPECT_TRUE(plat::CopyFile(dir + "src", dir + "fresh", true));
    EXPECT_EQ(Read("fresh"), "new");
    // A missing source makes the copy fail without creating the target.
    EXPECT_FALSE(plat::CopyFile(dir + "missing", dir + "other", false));
    EXPECT_FALSE(plat::FileExists(dir + "other"));
}

TEST_F(FileSystemTest, DeleteTouchesOnlyFiles) {
    Write("f", "x");
    fs::create_directory(dir + "sub");
    // DeleteFile refuses a folder and returns false for a file that is already gone; folders are
    // removed through RemoveDir.
    EXPECT_FALSE(plat::DeleteFile(dir + "sub"));
    EXPECT_TRUE(plat::DirectoryExists(dir + "sub"));
    EXPECT_TRUE(plat::DeleteFile(dir + "f"));
    EXPECT_FALSE(plat::DeleteFile(dir + "f"));
    EXPECT_TRUE(plat::RemoveDir(dir + "sub"));
}

TEST_F(FileSystemTest, CurrentFolderAndFullPaths) {
    std::string before = plat::GetCurrentDir();
    ASSERT_TRUE(plat::SetCurrentDir(dir));
    EXPECT_EQ(fs::path(plat::GetCurrentDir()), fs::canonical(dir));
    // x does not exist, so the ".." must be removed from the text rather than looked up on disk,
    // and the result is rooted at the current folder.
    EXPECT_EQ(plat::NativeAbsolutePath("x/../Sea.ini"), (fs::current_path() / "Sea.ini").string());
    EXPECT_EQ(plat::NativeAbsolutePath("/a/./b/../c"), "/a/c");
    EXPECT_FALSE(plat::SetCurrentDir(dir + "missing"));
    // Puts back the starting folder so later tests run where they began.
    plat::SetCurrentDir(before);
}

TEST(ShortPath, APathWithABlankStaysAsItIs) {
    EXPECT_EQ(plat::ShortPathName("/opt/My Shows/libsomnex.so"), "/opt/My Shows/libsomnex.so");
}

} // namespace

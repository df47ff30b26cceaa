// Each writer of the system replayed with its Nth file call failing, N = 1, 2, ... until it
// succeeds: every failure leaves the old file whole and no temporary file behind.
#include "engine/project/ProjectFileCopy.h"
#include "engine/store/StoreCatalog.h"
#include "notifier/check/NewsFileWrite.h"
#include "platform/profile/Profile.h"
#include "tests/platform/fs/FaultyFileIo.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using testing_io::Listing;
using testing_io::ReplayWithFaults;

class WriterFault : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return folder_ / name; }
    void Put(const std::string& name, const std::string& text) { somnex::test::WriteFile(Path(name), text); }
    std::string Get(const std::string& name) const { return somnex::test::ReadFile(Path(name)); }
    // Replays write; `fresh` tells whether the file holds the new content.
    int Replay(const std::string& name, const std::function<bool()>& write,
               const std::function<bool()>& fresh) {
        // The old content and the folder listing are taken before any run, and every failed run is
        // compared against them.
        const std::string old = Get(name);
        const std::set<std::string> files = Listing(dir);
        return ReplayWithFaults(write, [&](int n, bool ok) {
            SCOPED_TRACE("call " + std::to_string(n) + " failed");
            // A run that reports success must leave the new content; the old is written back so
            // the next run starts from the same file.
            if (ok) {
                EXPECT_TRUE(fresh()) << "a failure reported as success";
                Put(name, old);
            } else {
                EXPECT_EQ(Get(name), old);
            }
            // An unchanged listing means no temporary file survived, whether the run succeeded or
            // not.
            EXPECT_EQ(Listing(dir), files);
        });
    }
    somnex::test::TempFolder folder_;
    std::string dir = folder_.Dir();
};

TEST_F(WriterFault, Profile) {
    std::string text = "[Images]\r\nCount=1\r\n";
    // Three thousand lines of about 27 bytes give a file of roughly 80 KB around the one key being
    // written.
    for (int i = 0; i < 3000; ++i)
        text += "Image" + std::to_string(i) + "=picture" + std::to_string(i) + ".jpg\r\n";
    Put("show.ini", text);
    const std::string value(500, 'v');
    int failures = Replay(
        "show.ini", [&] { return plat::WriteProfileString(Path("show.ini"), "Images", "Count", value); },
        [&] { return plat::GetProfileString(Path("show.ini"), "Images", "Count", "", 1000) == value; });
    EXPECT_GT(failures, 0);
    EXPECT_EQ(plat::GetProfileString(Path("show.ini"), "Images", "Count", "", 1000), value);
}

TEST_F(WriterFault, NewsFile) {
    Put("whatsnew.new", "old news\r\n");
    const std::string body(100000, 'n');
    int failures = Replay(
        "whatsnew.new",
        [&] {
            // WriteNewsFile returns nothing, so a run counts as failed only if it throws; if it
            // returns, the body with CRLF appended must be on disk.
            heraldex::WriteNewsFile(Path("whatsnew.new"), body);
            return true;
        },
        [&] { return Get("whatsnew.new") == body + "\r\n"; });
    EXPECT_GT(failures, 0);
}

TEST_F(WriterFault, ProjectCopy) {
    Put("show.pcv", std::string(100000, 'p'));
    Put("copy.pcv", "the older copy");
    int failures = Replay(
        "copy.pcv", [&] { return somnex::CopyProjectFile(Path("show.pcv"), Path("copy.pcv"), true); },
        [&] { return Get("copy.pcv") == Get("show.pcv"); });
    EXPECT_GT(failures, 0);
}

TEST_F(WriterFault, Store) {
    Put("lib.dat", "the older store");
    int failures = Replay(
        "lib.dat",
        [&] {
            // Same for createStoreFile: a failure it does not get over must come out as an
            // exception, and success is judged by the SQLite file header.
            somnex::createStoreFile(Path("lib.dat"), {});
            return true;
        },
        [&] { return Get("lib.dat").starts_with("SQLite format 3"); });
    EXPECT_GT(failures, 0);
}

} // namespace

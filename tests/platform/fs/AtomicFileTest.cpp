/*
 * Checks plat::ReplaceFile, ReplaceFileByName, CopyFileAtomic and TempOwner against one rule: a
 * replaced or copied file is seen either with its old bytes or with its complete new ones. The
 * fault tests pass each call to ReplayWithFaults, which fails the Nth file call for N = 1, 2, ...
 * and hands the folder to a check lambda after every run that met a failure. That lambda puts the
 * old content back after a run that reported success, so the next run starts from the same file.
 * The other tests set up links, FIFOs, stale temporary files and writers that give up or throw,
 * then look at the folder directly.
 */
#include "platform/fs/AtomicFile.h"
#include "tests/platform/fs/FaultyFileIo.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using testing_io::Listing;
using testing_io::ReplayWithFaults;

class AtomicFileTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return folder_ / name; }
    void Put(const std::string& name, const std::string& text) { somnex::test::WriteFile(Path(name), text); }
    std::string Get(const std::string& name) const { return somnex::test::ReadFile(Path(name)); }
    somnex::test::TempFolder folder_;
    // Declared after folder_, so member initialisation order builds the folder before Dir() is
    // read.
    std::string dir = folder_.Dir();
};

// Bigger than one write, so a failure can fall between two writes.
std::string Content(char c) {
    // 200000 bytes plus "end" make 200003, which WriteInChunks splits into four writes (3 × 65536
    // + 3395).
    return std::string(200000, c) + "end";
}

// Writes text in slices of at most 65536 bytes and stops at the first rejected write, returning
// false so ReplaceFile sees the writer give up.
bool WriteInChunks(plat::FileSink& sink, const std::string& text) {
    for (size_t at = 0; at < text.size(); at += 65536)
        if (!sink.Write(std::string_view(text).substr(at, 65536))) return false;
    return true;
}

TEST_F(AtomicFileTest, EveryFailedCallLeavesTheOldFileWholeAndNoTemporaryFile) {
    // In the second pass FaultyFileIo refuses O_TMPFILE opens with EOPNOTSUPP, so ReplaceFile must
    // take its named temporary file path; both paths face the same checks.
    for (bool withoutUnnamed : {false, true}) {
        SCOPED_TRACE(withoutUnnamed ? "named temporary file" : "unnamed temporary file");
        // The old file gets mode 0640 so the last check can show that the replacement carries the
        // old permissions over.
        Put("doc", Content('o'));
        ::chmod(Path("doc").c_str(), 0640);
        const std::string fresh = Content('n');
        int failures = ReplayWithFaults(
            [&] {
                return plat::ReplaceFile(Path("doc"),
                                         [&](plat::FileSink& s) { return WriteInChunks(s, fresh); });
            },
            [&](int, bool ok) {
                // After a run that met a failure, a reported success must mean the new bytes are
                // there and a reported failure the old ones; either way only "doc" may be left in
                // the folder.
                EXPECT_EQ(Get("doc"), ok ? fresh : Content('o'));
                EXPECT_EQ(Listing(dir), std::set<std::string>{"doc"});
                // Puts the old content back so the next run again has something to replace.
                if (ok) Put("doc", Content('o'));
            },
            withoutUnnamed);
        EXPECT_GE(failures, 6); // open, fchmod, writes, link or not, close, rename
        // ReplayWithFaults stops after a run that met no failure, so the new content is what stays
        // on disk.
        EXPECT_EQ(Get("doc"), fresh);
        // 0640 masked by perms::all is owner read and write plus group read, the mode set before
        // the replays.
        EXPECT_EQ(fs::status(Path("doc")).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
}

// A failed run must leave the folder empty; the file is removed after each successful run so the
// next one creates it from nothing again.
TEST_F(AtomicFileTest, ANewFileAppearsWholeOrNotAtAll) {
    ReplayWithFaults(
        [&] { return plat::ReplaceFile(Path("new"), [](plat::FileSink& s) { return s.Write("content"); }); },
        [&](int, bool ok) {
            EXPECT_EQ(Listing(dir), ok ? std::set<std::string>{"new"} : std::set<std::string>{});
            if (ok) fs::remove(Path("new"));
        });
    EXPECT_EQ(Get("new"), "content");
}

TEST_F(AtomicFileTest, AWriterThatGivesUpOrThrowsChangesNothing) {
    Put("doc", "old");
    std::string error;
    EXPECT_FALSE(plat::ReplaceFile(
        Path("doc"), [](plat::FileSink& s) { return s.Write("half") && false; }, &error));
    EXPECT_FALSE(error.empty());
    // The writer's exception must come out of ReplaceFile, and the old file and the folder must
    // still be as they were.
    EXPECT_THROW(plat::ReplaceFile(Path("doc"),
                                   [](plat::FileSink& s) -> bool {
                                       s.Write("half");
                                       throw std::runtime_error("cancelled");
                                   }),
                 std::runtime_error);
    EXPECT_EQ(Get("doc"), "old");
    EXPECT_EQ(Listing(dir), std::set<std::string>{"doc"});
}

TEST_F(AtomicFileTest, LinksAreFollowedForDocumentsAndReplacedForOutputs) {
    Put("real", "real");
    Put("other", "other");
    fs::create_symlink(Path("real"), Path("link"));
    fs::create_hard_link(Path("other"), Path("hard"));
    auto write = [](const char* text) { return [text](plat::FileSink& s) { return s.Write(text); }; };

    // With default options the symlink stays and the file it points at is rewritten.
    ASSERT_TRUE(plat::ReplaceFile(Path("link"), write("document")));
    EXPECT_TRUE(fs::is_symlink(Path("link")));
    EXPECT_EQ(Get("real"), "document");

    plat::ReplaceOptions output;
    output.FollowLink = false;
    // FollowLink = false replaces the link itself with a regular file and leaves its old target as
    // it was.
    ASSERT_TRUE(plat::ReplaceFile(Path("link"), write("output"), nullptr, output));
    EXPECT_FALSE(fs::is_symlink(Path("link")));
    EXPECT_EQ(Get("link"), "output");
    EXPECT_EQ(Get("real"), "document");

    // A hard link is never written through: the other name keeps the old bytes.
    ASSERT_TRUE(plat::ReplaceFile(Path("hard"), write("new"), nullptr, output));
    EXPECT_EQ(Get("hard"), "new");
    EXPECT_EQ(Get("other"), "other");
}

TEST_F(AtomicFileTest, CopyWithoutReplacingLeavesAnExistingTargetAlone) {
    Put("src", Content('s'));
    Put("dst", "mine");
    std::string error;
    // Here the bool is false, so an existing target is refused; the error text is strerror of
    // EEXIST.
    EXPECT_FALSE(plat::CopyFileAtomic(Path("src"), Path("dst"), false, &error));
    EXPECT_EQ(error, std::strerror(EEXIST));
    EXPECT_EQ(Get("dst"), "mine");
    ReplayWithFaults([&] { return plat::CopyFileAtomic(Path("src"), Path("copy"), false); },
                     [&](int, bool ok) {
                         EXPECT_EQ(Listing(dir).count("copy"), ok ? 1u : 0u);
                         // The folder holds src, dst and the copy after a successful run, and only
                         // the first two after a failed one.
                         EXPECT_EQ(Listing(dir).size(), ok ? 3u : 2u);
                         if (ok) fs::remove(Path("copy"));
                     });
    EXPECT_EQ(Get("copy"), Content('s'));
    // With true the existing target is replaced.
    ASSERT_TRUE(plat::CopyFileAtomic(Path("src"), Path("dst"), true));
    EXPECT_EQ(Get("dst"), Content('s'));

    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    EXPECT_FALSE(plat::CopyFileAtomic(Path("fifo"), Path("from-fifo"), true, &error));
    EXPECT_EQ(error, "not a regular file");
}

TEST_F(AtomicFileTest, ByNameTheMakerWritesTheTemporaryFileAndFailuresRemoveIt) {
    Put("db", "old");
    ReplayWithFaults(
        [&] {
            // The maker writes the temporary path itself through std::ofstream, so only the
            // library's own calls pass through FaultyFileIo.
            return plat::ReplaceFileByName(Path("db"), [](const std::string& temp) {
                std::ofstream(temp) << "made";
                return true;
            });
        },
        [&](int, bool ok) {
            EXPECT_EQ(Get("db"), ok ? "made" : "old");
            EXPECT_EQ(Listing(dir), std::set<std::string>{"db"});
        });
    EXPECT_EQ(Get("db"), "made");
    // A maker that reports success without writing anything makes the call fail, and the old
    // content stays.
    EXPECT_FALSE(plat::ReplaceFileByName(Path("db"), [](const std::string&) { return true; }));
    EXPECT_EQ(Get("db"), "made");
}

TEST_F(AtomicFileTest, TemporaryFilesOfEndedProcessesAreRemovedByTheNextWriter) {
    pid_t child = ::fork();
    // The child exits at once and is reaped, so its id names an ended process, while the parent of
    // the test process serves as a live one.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const std::string dead = std::to_string(child), alive = std::to_string(::getppid());
    // Names with the dead id are expected to go, with or without a leading dot; names with a live
    // id, no number, another base name or an extra part before the marker must stay.
    const std::string left[] = {".doc.~" + dead + "-0", "doc.~" + dead + "-7"};
    const std::string kept[] = {".doc.~" + alive + "-0", ".doc.~notapid", ".other.~" + dead + "-0",
                                ".doc.x.~" + dead + "-0"};
    for (const auto& n : left) Put(n, "x");
    for (const auto& n : kept) Put(n, "x");
    ASSERT_TRUE(plat::ReplaceFile(Path("doc"), [](plat::FileSink& s) { return s.Write("new"); }));
    std::set<std::string> expected(std::begin(kept), std::end(kept));
    expected.insert("doc");
    EXPECT_EQ(Listing(dir), expected);
}

TEST(TempOwner, ReadsTheProcessIdOfOurPatternOnly) {
    // TempOwner returns the number between ".~" and "-", and 0 unless digits, a dash and more
    // digits run to the end of the name, as ".a.~12-3b" shows.
    EXPECT_EQ(plat::TempOwner(".a.~123-4"), 123);
    EXPECT_EQ(plat::TempOwner("whatsnew.new.~77-0"), 77);
    for (const char* n : {".a.~-4", ".a.~12", ".a.~12-", ".a.~1x-2", ".a.~12-3b", "plain"})
        EXPECT_EQ(plat::TempOwner(n), 0) << n;
}

} // namespace

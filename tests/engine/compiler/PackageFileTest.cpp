// The package layout byte for byte, its usage errors, and packages made to hurt the readers.
#include "engine/compiler/PackageFile.h"
#include "brindlewood/EngineError.h"
#include "tests/platform/fs/FaultyFileIo.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace {

using namespace somnex;
namespace fs = std::filesystem;

// Reads four bytes from `at` as little-endian. The loop starts at the highest byte (i = 3) and
// shifts each one in, so bytes 01 00 00 00 give 1. It does no bounds check, so the caller must
// keep at + 4 within the string.
int32_t le32(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(bytes[at + size_t(i)]);
    return int32_t(v);
}

// Appends the low byte first, so 3 becomes 03 00 00 00. A negative value goes through uint32_t, so
// -1 becomes four 0xFF bytes.
void putLe32(std::string& bytes, int32_t v) {
    for (int i = 0; i < 4; ++i) bytes += char(uint32_t(v) >> (8 * i));
}

// One directory record as the hand builder writes it. Offset and size are signed 32-bit, so
// negative and overflowing values can be put in a package.
struct RawEntry {
    std::string name;
    int32_t offset, size;
};

// A package built by hand, so readers can be fed directories no writer would make.
std::string rawPackage(const std::string& data, const std::vector<RawEntry>& entries) {
    // The layout is the member data first, then one record per entry, then the member count. This
    // is the layout the first test checks from the writer.
    std::string out = data;
    for (const RawEntry& e : entries) {
        // Each record starts as kPackageEntrySize zero bytes. Byte 0 holds the name's length and
        // the name's bytes follow it, so the rest of the name field stays zero.
        std::string entry(kPackageEntrySize, '\0');
        entry[0] = char(e.name.size());
        std::memcpy(entry.data() + 1, e.name.data(), e.name.size());
        // Only 256 bytes of the padded record are kept, and offset and size add four bytes each.
        // Each record is therefore 264 bytes, the stride the layout test reads at.
        out += entry.substr(0, 256);
        putLe32(out, e.offset);
        putLe32(out, e.size);
    }
    // The count trailer is always the last four bytes, even with no entries.
    putLe32(out, int32_t(entries.size()));
    return out;
}

// Every callback pushes into `errors` or `events`, so each test can compare the exact order of
// what the package reported.
class PackageFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The `out` folder exists from the start. Refusal tests check that it is still empty
        // afterwards.
        fs::create_directories(dir.path / "out");
        package.OnError = [this](TBasePackageFile&, const std::string& text) { errors.push_back(text); };
        package.OnBeginPackage = [this](TBasePackageFile&) { events.push_back("begin"); };
        package.OnCompletePackage = [this](TBasePackageFile&) { events.push_back("complete"); };
        package.OnPackageFile = [this](TBasePackageFile&, int32_t id, const std::string& name) {
            // Packing events are written as "id:name" and extraction events as "id>path", so both
            // kinds can share one list and still be told apart.
            events.push_back(std::to_string(id) + ":" + name);
        };
        package.OnBeginExtract = [this](TBasePackageFile&) { events.push_back("begin extract"); };
        package.OnCompleteExtract = [this](TBasePackageFile&) { events.push_back("complete extract"); };
        package.OnExtractFile = [this](TBasePackageFile&, int32_t id, const std::string& path) {
            events.push_back(std::to_string(id) + ">" + path);
        };
    }
    // Writes `size` copies of `fill` to a file in the temp dir and returns its path. The fill byte
    // makes each member's bytes recognisable in the package.
    std::string member(const std::string& name, size_t size, char fill) {
        writeAll(dir.file(name), std::string(size, fill));
        return dir.file(name);
    }
    // Ends with a slash because tests append member names straight onto it.
    std::string out() const { return dir.folder() + "out/"; }

    TempDir dir;
    TPackageFile package;
    std::vector<std::string> errors, events;
};

TEST_F(PackageFileTest, ThreeMembersLaidOutWithTheirOffsetsSizesAndNames) {
    package.PackageFileList = {member("player.exe", 10, 'a'), member("params.dat", 20, 'b'),
                               member("images.dat", 30, 'c')};
    package.PackageFileName = dir.file("scr.scr");
    package.Execute();

    std::string bytes = readAll(package.PackageFileName);
    // 856 = 60 data bytes (10 + 20 + 30) + 3 records of 264 + the 4-byte count.
    ASSERT_EQ(bytes.size(), 856u);
    // Member data is concatenated in list order with no header or padding between members.
    EXPECT_EQ(bytes.substr(0, 60), std::string(10, 'a') + std::string(20, 'b') + std::string(30, 'c'));
    const int32_t offsets[] = {0, 10, 30}, sizes[] = {10, 20, 30};
    for (size_t i = 0; i < 3; ++i) {
        // Records begin right after the data, at 60, 324 and 588.
        size_t at = 60 + i * 264;
        EXPECT_EQ(uint8_t(bytes[at]), 10) << i;
        // Only the file name is stored, never the folder the member came from.
        EXPECT_EQ(bytes.substr(at + 1, 10), fs::path(package.PackageFileList[i]).filename().string());
        // The name field is 256 bytes: 1 length byte + 10 name bytes + 245 zeros.
        EXPECT_EQ(bytes.substr(at + 11, 245), std::string(245, '\0'));
        // Offsets chain, so each member starts where the one before ended: 0, 10, 30.
        EXPECT_EQ(le32(bytes, at + 256), offsets[i]);
        EXPECT_EQ(le32(bytes, at + 260), sizes[i]);
    }
    // 852 = 856 - 4, the position of the count trailer.
    EXPECT_EQ(le32(bytes, 852), 3);
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "0:player.exe", "1:params.dat", "2:images.dat",
                                                "complete"}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(PackageFileTest, ReadsBackWhatItWrote) {
    package.PackageFileList = {member("a.bin", 5, 'x'), member("b.bin", 0, 'y'), member("c.bin", 70000, 'z')};
    package.PackageFileName = dir.file("p.scr");
    package.Execute();

    // A separate reader object, so nothing from the writer's state helps it.
    TPackageFile reader;
    ASSERT_TRUE(reader.Open(package.PackageFileName));
    EXPECT_EQ(reader.PackageFileList, (std::vector<std::string>{"a.bin", "b.bin", "c.bin"}));
    EXPECT_EQ(reader.PackageFileCount(), 3);
    // The stream is prefilled, so the check below shows ExtractToStream replaces the contents
    // rather than appending to them.
    std::vector<uint8_t> stream{1, 2, 3};
    ASSERT_TRUE(reader.ExtractToStream(2, stream));
    EXPECT_EQ(std::string(stream.begin(), stream.end()), std::string(70000, 'z'));
    // A zero-size member still succeeds and leaves the stream empty.
    ASSERT_TRUE(reader.ExtractToStream(1, stream));
    EXPECT_TRUE(stream.empty());

    // Events are cleared so that only extraction events are compared. Emptying the list shows that
    // ExtractFile finds member 0 from the package file, not from the writer's own list.
    events.clear();
    package.PackageFileList.clear();
    // `path` is an out-parameter and receives the full target path.
    std::string path;
    package.ExtractFile(0, out(), path);
    EXPECT_EQ(path, out() + "a.bin");
    EXPECT_EQ(readAll(path), "xxxxx");
    EXPECT_EQ(events,
              (std::vector<std::string>{"begin extract", "0>" + out() + "a.bin", "complete extract"}));

    // Every member is written, including the zero-size b.bin.
    ASSERT_TRUE(reader.ExtractAll(out()));
    EXPECT_EQ(listTree(dir.path / "out"), (std::vector<std::string>{"a.bin", "b.bin", "c.bin"}));
    EXPECT_EQ(readAll(out() + "c.bin").size(), 70000u);
}

class BlankPackageName : public PackageFileTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BlankPackageName, IsReportedAndCreatesNothing) {
    package.PackageFileList = {member("a.bin", 3, 'a')};
    package.PackageFileName = GetParam();
    // The working directory is the temp dir, so a package created under a blank name relative to
    // it would show up in the listing below.
    fs::current_path(dir.path);
    package.Execute();
    // The working directory is moved back out of the temp dir before the checks run.
    fs::current_path(fs::temp_directory_path());
    // There is exactly one error and not even a "begin" event.
    EXPECT_EQ(errors, std::vector<std::string>{kNoPackageName});
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(listTree(dir.path), (std::vector<std::string>{"a.bin", "out"}));
}

// An empty name, spaces only, and mixed whitespace all count as no name.
INSTANTIATE_TEST_SUITE_P(Names, BlankPackageName, ::testing::Values("", "   ", " \t "));

TEST_F(PackageFileTest, EmptyListIsFourBytesOfZeroAndReadsAsNoMembers) {
    package.PackageFileName = dir.file("empty.scr");
    package.Execute();
    // With no members, the package is only the count field, holding zero.
    EXPECT_EQ(readAll(package.PackageFileName), std::string(4, '\0'));

    package.PackageFileList = {"stale"};
    // An empty argument makes Open use PackageFileName, as it does in the tests below.
    ASSERT_TRUE(package.Open(""));
    EXPECT_TRUE(package.PackageFileList.empty());
    // `path` is preset so the test can see ExtractFile clear it on failure.
    std::string path = "x";
    package.ExtractFile(0, out(), path);
    EXPECT_EQ(path, "");
    std::vector<uint8_t> stream{9};
    EXPECT_FALSE(package.ExtractToStream(0, stream));
    // Each of the two index-0 lookups reports kNoPackageId once. ExtractAll of nothing succeeds
    // without an error.
    EXPECT_EQ(errors, (std::vector<std::string>{kNoPackageId, kNoPackageId}));
    EXPECT_TRUE(package.ExtractAll(out()));
}

TEST_F(PackageFileTest, IndexesOutsideTheDirectoryAreNotPackageIds) {
    package.PackageFileList = {member("a.bin", 3, 'a')};
    package.PackageFileName = dir.file("p.scr");
    package.Execute();
    // 1 is one past the only member. -1 and INT32_MAX cover a negative index and the largest one.
    for (int32_t index : {1, -1, INT32_MAX}) {
        std::vector<uint8_t> stream;
        EXPECT_FALSE(package.ExtractToStream(index, stream)) << index;
        std::string path;
        package.ExtractFile(index, out(), path);
        EXPECT_EQ(path, "");
    }
    // Three indexes fail twice each, giving six errors.
    EXPECT_EQ(errors, std::vector<std::string>(6, kNoPackageId));
    EXPECT_TRUE(fs::is_empty(dir.path / "out"));
}

TEST_F(PackageFileTest, EveryReaderReportsAMissingPackage) {
    package.PackageFileName = dir.file("none.scr");
    // All four readers fail, each with kNoPackageName, and none fires a begin event.
    EXPECT_FALSE(package.Open(""));
    std::string path;
    package.ExtractFile(0, out(), path);
    std::vector<uint8_t> stream;
    EXPECT_FALSE(package.ExtractToStream(0, stream));
    EXPECT_FALSE(package.ExtractAll(out()));
    EXPECT_EQ(errors, std::vector<std::string>(4, kNoPackageName));
    EXPECT_TRUE(events.empty());
}

TEST_F(PackageFileTest, MissingMemberRaisesAndLeavesTheOldPackageAlone) {
    // The old contents show whether a failed build truncated or replaced the package.
    writeAll(dir.file("p.scr"), "old package");
    package.PackageFileList = {member("a.bin", 3, 'a'), dir.file("gone.bin")};
    package.PackageFileName = dir.file("p.scr");
    try {
        package.Execute();
        FAIL() << "no error";
    } catch (const EngineError& e) {
        // The error quotes the full path of the member that cannot be opened.
        EXPECT_STREQ(e.what(), ("Cannot open file \"" + dir.file("gone.bin") + "\"").c_str());
    }
    EXPECT_EQ(readAll(dir.file("p.scr")), "old package");
    // Not even OnBeginPackage fired before the missing member stopped the build.
    EXPECT_TRUE(events.empty());
}

TEST_F(PackageFileTest, MembersPastTheOffsetLimitAreRefusedBeforeWriting) {
    // Sparse files: sizes without the disk space.
    for (const char* name : {"big1.dat", "big2.dat"}) {
        // An empty file is extended to 1 GiB by resize_file.
        std::ofstream(dir.file(name)).close();
        // The second big member would start at 2 + 2^30 and end at 2 + 2^31 = 2147483650, past
        // INT32_MAX (2147483647) for a 32-bit field.
        fs::resize_file(dir.file(name), uintmax_t(1) << 30);
    }
    package.PackageFileList = {member("small.bin", 2, 's'), dir.file("big1.dat"), dir.file("big2.dat")};
    package.PackageFileName = dir.file("p.scr");
    EXPECT_THROW(package.Execute(), EngineError);
    // No package file exists at all, not even a partial one.
    EXPECT_FALSE(fs::exists(package.PackageFileName));
    EXPECT_TRUE(events.empty());
}

// `what` names the case, `bytes` is the whole package file, and `error` is a fragment every
// message must contain.
struct HostilePackage {
    const char* what;
    std::string bytes;
    const char* error; // part of the message
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const HostilePackage& p, std::ostream* os) {
    *os << p.what;
}

class HostileDirectory : public PackageFileTest, public ::testing::WithParamInterface<HostilePackage> {};

// The same damaged bytes go to all four readers, and each must fail.
TEST_P(HostileDirectory, EveryReaderReportsItAndWritesNothing) {
    writeAll(dir.file("bad.scr"), GetParam().bytes);
    package.PackageFileName = dir.file("bad.scr");
    EXPECT_FALSE(package.Open(""));
    // A failed Open leaves the member list empty.
    EXPECT_TRUE(package.PackageFileList.empty());
    std::vector<uint8_t> stream{1};
    EXPECT_FALSE(package.ExtractToStream(0, stream));
    std::string path;
    package.ExtractFile(0, out(), path);
    EXPECT_EQ(path, "");
    EXPECT_FALSE(package.ExtractAll(out()));
    // An ASSERT so the loop below checks exactly four messages.
    ASSERT_EQ(errors.size(), 4u);
    for (const std::string& e : errors) {
        // Each message carries the generic "is damaged" plus the fragment for its case.
        EXPECT_NE(e.find("is damaged"), std::string::npos) << e;
        EXPECT_NE(e.find(GetParam().error), std::string::npos) << e;
    }
    EXPECT_TRUE(fs::is_empty(dir.path / "out"));
}

// A small package whose members all cover the same bytes: extracted, it would be count times
// its data.
std::string manyOverlapping(int count, int size) {
    // 2000 records of 1500 bytes at offset 0 give a file of 1500 + 2000 × 264 + 4 = 529504 bytes.
    // Extracted in full, it would be 2000 × 1500 = 3000000 bytes.
    std::vector<RawEntry> entries;
    for (int i = 0; i < count; ++i) entries.push_back({"m" + std::to_string(i), 0, size});
    return rawPackage(std::string(size_t(size), 'x'), entries);
}

// Eight data bytes plus the given count and no records: a 12-byte file.
std::string withCount(int32_t count) {
    std::string s = "abcdefgh";
    putLe32(s, count);
    return s;
}

// Cases: Truncated is shorter than the 4-byte count. CountLargerThanFile asks for 1000 records of
// 264 bytes from a 12-byte file. Negative and INT32_MAX counts are covered too. The entry cases
// push a member's range before the data, past it, or into the directory. OffsetWrapsTheSum uses
// INT32_MAX + INT32_MAX, which overflows a 32-bit sum. The "does not start where" cases break the
// chain of offsets the writer makes.
INSTANTIATE_TEST_SUITE_P(
    Packages, HostileDirectory,
    ::testing::Values(
        HostilePackage{"Truncated", "\x01\x00", "too short"},
        HostilePackage{"CountLargerThanFile", withCount(1000), "member count 1000"},
        HostilePackage{"NegativeCount", withCount(-1), "member count -1"},
        HostilePackage{"HugeCount", withCount(INT32_MAX), "member count"},
        HostilePackage{"OffsetPastTheEnd", rawPackage("abcd", {{"a.bin", 100, 4}}), "outside"},
        HostilePackage{"SizeIntoTheDirectory", rawPackage("abcd", {{"a.bin", 0, 10}}), "outside"},
        HostilePackage{"NegativeSize", rawPackage("abcd", {{"a.bin", 0, -4}}), "outside"},
        HostilePackage{"NegativeOffset", rawPackage("abcd", {{"a.bin", -2, 2}}), "outside"},
        HostilePackage{"OffsetWrapsTheSum",
                       rawPackage("abcd", {{"a.bin", 0, 4}, {"b.bin", INT32_MAX, INT32_MAX}}), "outside"},
        // Only the chained layout the writer makes is a package.
        HostilePackage{"SecondMemberOverlapsTheFirst", rawPackage("abcd", {{"a.bin", 0, 4}, {"b.bin", 0, 4}}),
                       "does not start where"},
        HostilePackage{"GapBetweenMembers", rawPackage("abcdef", {{"a.bin", 0, 2}, {"b.bin", 4, 2}}),
                       "does not start where"},
        HostilePackage{"FirstMemberNotAtTheStart", rawPackage("abcd", {{"a.bin", 2, 2}}),
                       "does not start where"},
        HostilePackage{"BytesBetweenDataAndDirectory", rawPackage("abcdXX", {{"a.bin", 0, 4}}),
                       "not where its directory starts"},
        HostilePackage{"ThousandsOfMembersOverTheSameBytes", manyOverlapping(2000, 1500),
                       "does not start where"}),
    [](const auto& info) { return std::string(info.param.what); });

class HostileName : public PackageFileTest, public ::testing::WithParamInterface<std::string> {};

// The member names are bad, but the package layout is valid.
TEST_P(HostileName, IsRefusedAndNothingLandsOutsideTheFolder) {
    // `sub` exists so that a name like "sub/evil.bin" would have somewhere to land if it were
    // accepted.
    fs::create_directories(dir.path / "out" / "sub");
    // "goodevil": good.bin holds the first four bytes and the hostile name holds "evil" at offset
    // 4. The offsets chain properly, so only the name is wrong.
    writeAll(dir.file("bad.scr"), rawPackage("goodevil", {{"good.bin", 0, 4}, {GetParam(), 4, 4}}));
    package.PackageFileName = dir.file("bad.scr");
    // Open accepts the package; the names are only judged when a member is written to disk.
    ASSERT_TRUE(package.Open(""));
    const auto before = listTree(dir.path);

    std::string path = "x";
    package.ExtractFile(1, out() + "sub/", path);
    EXPECT_EQ(path, "");
    EXPECT_FALSE(package.ExtractAll(out() + "sub/"));
    // There is one error from ExtractFile and one from ExtractAll. The unchanged tree also shows
    // that ExtractAll did not write good.bin.
    ASSERT_EQ(errors.size(), 2u);
    for (const std::string& e : errors) EXPECT_NE(e.find("is refused"), std::string::npos) << e;
    EXPECT_EQ(listTree(dir.path), before);
    // Bytes in memory cannot go anywhere: the stream reader still serves the member.
    std::vector<uint8_t> stream;
    EXPECT_TRUE(package.ExtractToStream(1, stream));
    EXPECT_EQ(std::string(stream.begin(), stream.end()), "evil");
}

// The names cover: parent-directory escapes, a subfolder, a backslash, an absolute path, empty,
// ".", and control characters (newline, DEL).
INSTANTIATE_TEST_SUITE_P(Names, HostileName,
                         ::testing::Values("../evil.bin", "..", "x/../../evil.bin", "sub/evil.bin",
                                           "..\\evil.bin", "/tmp/evil.bin", "", ".", std::string("ev\nil"),
                                           std::string("ev\x7Fil")));

TEST_F(PackageFileTest, ExtractionReplacesWhatIsPlantedInTheTargetFolderAndWritesThroughNothing) {
    writeAll(dir.file("victim.txt"), "keep me");
    writeAll(dir.file("linked.txt"), "keep me too");
    // A symlink at a.bin: writing through it would change victim.txt.
    fs::create_symlink(dir.file("victim.txt"), out() + "a.bin");
    // A hard link shares its data with linked.txt, so writing into b.bin in place would change
    // that file.
    fs::create_hard_link(dir.file("linked.txt"), out() + "b.bin");
    ASSERT_EQ(::mkfifo((out() + "c.bin").c_str(), 0600), 0);
    package.PackageFileList = {member("a.bin", 4, 'a'), member("b.bin", 5, 'b'), member("c.bin", 6, 'c')};
    package.PackageFileName = dir.file("p.scr");
    package.Execute();
    // A FIFO opened for writing would wait for a reader for ever; each target is made anew.
    ASSERT_TRUE(package.ExtractAll(out()));
    EXPECT_TRUE(errors.empty());
    // symlink_status does not follow links, so a regular file here means the planted link or FIFO
    // was replaced by a new file.
    for (const char* n : {"a.bin", "b.bin", "c.bin"})
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out() + n)));
    EXPECT_EQ(readAll(out() + "a.bin"), "aaaa");
    EXPECT_EQ(readAll(out() + "b.bin"), "bbbbb");
    EXPECT_EQ(readAll(out() + "c.bin"), "cccccc");
    // The files behind the symlink and the hard link keep their original contents.
    EXPECT_EQ(readAll(dir.file("victim.txt")), "keep me");
    EXPECT_EQ(readAll(dir.file("linked.txt")), "keep me too");
}

TEST_F(PackageFileTest, PackageCutShortAfterOpeningIsReportedAndLeavesNoPartialFile) {
    package.PackageFileList = {member("a.bin", 100000, 'a')};
    package.PackageFileName = dir.file("p.scr");
    package.Execute();
    // The directory is read while the file is still whole.
    ASSERT_TRUE(package.Open(""));
    // Cut to 50000 bytes, half the member's data and all of the directory are gone. Extraction
    // still works from the directory loaded earlier.
    fs::resize_file(package.PackageFileName, 50000);
    EXPECT_FALSE(package.ExtractAll(out()));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cut short"), std::string::npos);
    // No partial a.bin is left behind.
    EXPECT_TRUE(fs::is_empty(dir.path / "out"));
}

TEST_F(PackageFileTest, EveryFailedWriteLeavesTheOldPackageWholeAndNoTemporaryFile) {
    writeAll(dir.file("p.scr"), "the old package");
    const std::vector<std::string> members = {member("player", 70000, 'p'), member("Params.dat", 30, 'q')};
    // A snapshot of the folder to compare after each failed run.
    const auto before = testing_io::Listing(dir.folder());
    testing_io::ReplayWithFaults(
        [&] {
            TPackageFile p;
            p.PackageFileList = members;
            p.PackageFileName = dir.file("p.scr");
            p.Execute();
            return true;
        },
        [&](int, bool ok) {
            // Runs with ok set to true are not checked. For the others, the old package and the
            // folder listing must be exactly as before.
            if (ok) return;
            EXPECT_EQ(readAll(dir.file("p.scr")), "the old package");
            EXPECT_EQ(testing_io::Listing(dir.folder()), before);
        });
    // After the replays, p.scr holds both members. The second starts at 70000, right after the
    // first.
    ASSERT_TRUE(package.Open(dir.file("p.scr")));
    EXPECT_EQ(package.Entries().size(), 2u);
    EXPECT_EQ(package.Entries()[1].Offset, 70000);
}

TEST_F(PackageFileTest, EveryFailedExtractionLeavesTheOldTargetWholeAndNoTemporaryFile) {
    package.PackageFileList = {member("a.bin", 100000, 'a')};
    package.PackageFileName = dir.file("p.scr");
    package.Execute();
    // An existing target, to check that a failed extraction keeps it.
    writeAll(out() + "a.bin", "old target");
    testing_io::ReplayWithFaults(
        [&] {
            // Cleared on each run so the count below covers that run alone.
            errors.clear();
            return package.ExtractAll(out());
        },
        [&](int, bool ok) {
            // Only a.bin is ever in the folder, so no temporary file stays behind.
            EXPECT_EQ(testing_io::Listing(out()), std::set<std::string>{"a.bin"});
            // The target is either the whole new content or the old one, never a mix.
            EXPECT_EQ(readAll(out() + "a.bin"), ok ? std::string(100000, 'a') : "old target");
            if (ok) {
                // After a success, the old content is put back so the next run again has something
                // to keep.
                writeAll(out() + "a.bin", "old target");
            } else {
                EXPECT_EQ(errors.size(), 1u);
            }
        });
    EXPECT_EQ(readAll(out() + "a.bin"), std::string(100000, 'a'));
}

TEST_F(PackageFileTest, StoppingWhileWritingLeavesTheOldPackageAndReportsNothing) {
    writeAll(dir.file("p.scr"), "the old package");
    package.PackageFileList = {member("a.bin", 200000, 'a'), member("b.bin", 10, 'b')};
    package.PackageFileName = dir.file("p.scr");
    // `asked` counts ShouldStop calls; the third call returns true.
    int asked = 0;
    package.ShouldStop = [&] { return ++asked == 3; };
    package.Execute();
    // ShouldStop is not asked again once it has said stop.
    EXPECT_EQ(asked, 3);
    // Stopping is not reported as an error.
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(std::count(events.begin(), events.end(), "complete"), 0);
    EXPECT_EQ(readAll(dir.file("p.scr")), "the old package");
    // Only the members, `out` and the old package remain, with no temporary file.
    EXPECT_EQ(testing_io::Listing(dir.folder()), (std::set<std::string>{"a.bin", "b.bin", "out", "p.scr"}));
}

} // namespace

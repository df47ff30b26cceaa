// somnex inspect run as a person runs it, on a package made by the package writer.
#include "engine/compiler/PackageFile.h"
#include "engine/compiler/ScrLibFiles.h"
#include "engine/compiler/Unit_ScrFileObj.h"
#include "engine/decoders/JpegCodec.h"
#include "tests/support/HostRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstring>

namespace {

using namespace somnex;
namespace fs = std::filesystem;

using hosttest::HostRun;

// The fixture keeps a temp folder and the encoded JPEG, so tests can compare against its size and
// dimensions.
class InspectTest : public ::testing::Test {
protected:
    // Runs the host's inspect subcommand from the temp folder with the given arguments.
    HostRun inspect(const std::string& args) {
        return hosttest::RunHost(SOMNEX_HOST_PATH, dir.path, "inspect " + args);
    }

    // A player stub, a parameter database and an image library.
    std::string buildPackage() {
        writeAll(dir.file("player.exe"), "MZ player");
        {
            // The parameter object lives in its own block, so it is created, written with
            // SaveCommon and closed before the package reads params.dat.
            TScrPcvParamsFile params;
            params.ScrInfo.Name = "Sunsets";
            params.ImageCount = 1;
            params.CreateParamsFile(dir.file("params.dat"));
            params.SaveCommon();
            params.CloseParamsFile(false);
        }
        jpeg = EncodeJpeg(plat::Bitmap(64, 48), 90);
        {
            TScrImageFile images;
            images.CreateLibrary(dir.file("images.dat"));
            images.OpenLibrary(dir.file("images.dat"), "Images");
            images.AddImage(jpeg, 8, -1, 4, 40);
        }
        // The members are packed in list order, so the player sits at offset 0 and params.dat
        // starts right after its 9 bytes.
        TPackageFile package;
        package.PackageFileName = dir.file("Sunsets.scr");
        package.PackageFileList = {dir.file("player.exe"), dir.file("params.dat"), dir.file("images.dat")};
        package.Execute();
        return package.PackageFileName;
    }

    TempDir dir;
    std::vector<uint8_t> jpeg;
};

TEST_F(InspectTest, ListsMembersParametersAndRecords) {
    std::string package = buildPackage();
    HostRun r = inspect("'" + package + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("0  player.exe  offset 0  size 9\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("1  params.dat  offset 9  size "), std::string::npos);
    EXPECT_NE(r.out.find("parameters"), std::string::npos);
    EXPECT_NE(r.out.find("[BASIC] NAME = \"Sunsets\""), std::string::npos);
    EXPECT_NE(r.out.find("[IMAGES] COUNT = \"1\""), std::string::npos);
    EXPECT_NE(r.out.find("images\n"), std::string::npos);
    // Image data is listed as its length and a sha256 digest, never as raw bytes.
    EXPECT_NE(r.out.find("ImageData=" + std::to_string(jpeg.size()) + " bytes sha256 "), std::string::npos);
    EXPECT_NE(r.out.find("jpeg 64x48"), std::string::npos);
    EXPECT_NE(r.out.find("ImageOpts=\"8\\x17-1\\x174\\x1740\\x17\""), std::string::npos);

    // --json prints the same parameters and image facts as JSON objects.
    HostRun j = inspect("'" + package + "' --json");
    ASSERT_EQ(j.status, 0) << j.err;
    EXPECT_NE(j.out.find("{\"section\":\"BASIC\",\"key\":\"NAME\",\"value\":\"Sunsets\"}"), std::string::npos)
        << j.out;
    EXPECT_NE(j.out.find("\"width\":64,\"height\":48"), std::string::npos);
}

TEST_F(InspectTest, ExtractWritesTheMembers) {
    std::string package = buildPackage();
    // The folder is made when it is not there.
    HostRun r = inspect("'" + package + "' --extract '" + dir.file("out") + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    // Extraction writes exactly the three members and nothing else.
    EXPECT_EQ(listTree(dir.path / "out"),
              (std::vector<std::string>{"images.dat", "params.dat", "player.exe"}));
    // The extracted member is equal to the file that was packed, byte for byte.
    EXPECT_EQ(readAll(dir.file("out/params.dat")), readAll(dir.file("params.dat")));
}

// A hand-made package: a label for the test name, its raw bytes, and text the error must contain.
struct Hostile {
    const char* what;
    std::string bytes;
    const char* error;
};

// gtest calls PrintTo to show a parameter, so failures print the label instead of the raw bytes.
void PrintTo(const Hostile& h, std::ostream* os) {
    *os << h.what;
}

// Little-endian, low byte first: le32(4000), where 4000 is 0x0FA0, gives the bytes A0 0F 00 00.
std::string le32(int32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += char(uint32_t(v) >> (8 * i));
    return s;
}

// Lays a package out as member data, then one 256-byte entry whose first byte is the name length
// (so a name can have at most 255 bytes), then offset and size, then a member count of 1.
// CountLargerThanFile shows the count is read from the last four bytes.
std::string oneEntry(const std::string& data, const std::string& name, int32_t offset, int32_t size) {
    std::string entry(256, '\0');
    entry[0] = char(name.size());
    std::memcpy(entry.data() + 1, name.data(), name.size());
    return data + entry + le32(offset) + le32(size) + le32(1);
}

class InspectHostile : public InspectTest, public ::testing::WithParamInterface<Hostile> {};

TEST_P(InspectHostile, FailsClearlyAndWritesNothingOutsideTheFolder) {
    writeAll(dir.file("bad.scr"), GetParam().bytes);
    // The target is nested, so anything written to out or to the temp folder would show up in the
    // tree comparison.
    fs::create_directories(dir.path / "out" / "sub");
    auto before = listTree(dir.path);
    HostRun r = inspect("'" + dir.file("bad.scr") + "' --extract '" + dir.file("out/sub") + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(GetParam().error), std::string::npos) << r.err;
    // A readable member may land in the target folder, nothing anywhere else.
    auto after = listTree(dir.path);
    // Only paths under out/sub/ are dropped; everything else must match the tree taken before the
    // run.
    std::erase_if(after, [](const std::string& p) { return p.rfind("out/sub/", 0) == 0; });
    EXPECT_EQ(after, before);
}

// The cases include an offset of 4000 against 4 bytes of data, a member starting at 4 instead of
// 0, and a 23-byte database header whose explicit length keeps its embedded \0. The last lambda
// turns each label into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Packages, InspectHostile,
    ::testing::Values(
        Hostile{"Truncated", "ab", "too short"},
        Hostile{"CountLargerThanFile", "abcd" + le32(50), "member count 50"},
        Hostile{"OffsetPastTheEnd", oneEntry("data", "a.bin", 4000, 4), "outside the member data"},
        Hostile{"NameWithSeparator", oneEntry("data", "sub/a.bin", 0, 4), "path separator"},
        Hostile{"NameWithDots", oneEntry("data", "..", 0, 4), "'..'"},
        Hostile{"DamagedDatabase", oneEntry(std::string("SQLite format 3\0garbage", 23), "p.dat", 0, 23),
                "could not be read"},
        // A player alone, as a build killed before its databases would have left it.
        Hostile{"NoParameterDatabase", oneEntry(std::string(15968, 'M'), "player.exe", 0, 15968),
                "is not a screensaver package"},
        Hostile{"MemberNotWhereTheLastEnds", oneEntry("datadata", "a.bin", 4, 4), "does not start where"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(InspectTest, ExtractMakesAMissingFolderAndReplacesWhatIsPlantedThere) {
    std::string package = buildPackage();
    writeAll(dir.file("victim"), "outside");
    // The first run creates the missing folder "made".
    HostRun fresh = inspect("'" + package + "' --extract '" + dir.file("made") + "'");
    ASSERT_EQ(fresh.status, 0) << fresh.err;
    EXPECT_EQ(readAll(dir.file("made/params.dat")), readAll(dir.file("params.dat")));
    fs::remove(dir.file("made/player.exe"));
    // The member is replaced by a hard link to a file outside the folder. The second extraction
    // must replace the link and not write through it, so victim keeps "outside".
    fs::create_hard_link(dir.file("victim"), dir.file("made/player.exe"));
    HostRun again = inspect("'" + package + "' --extract '" + dir.file("made") + "'");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(readAll(dir.file("victim")), "outside");
    EXPECT_EQ(listTree(dir.path / "made"),
              (std::vector<std::string>{"images.dat", "params.dat", "player.exe"}));
}

TEST_F(InspectTest, MissingPackageIsAClearError) {
    HostRun r = inspect("'" + dir.file("none.scr") + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no package file"), std::string::npos);
}

} // namespace

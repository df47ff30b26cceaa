#include "platform/profile/Profile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using somnex::test::ReadFile;
using somnex::test::TempFolder;
using somnex::test::WriteFile;

namespace {

using namespace std::string_literals;

// file is built from dir in its initialiser, which is valid only because dir is declared first.
// Keep that order.
class ProfileTest : public testing::Test {
protected:
    TempFolder dir;
    std::string file = dir / "p.ini";

    std::string Get(const char* s, const char* k) { return plat::GetProfileString(file, s, k, "<none>"); }
    // A failing ASSERT here leaves only this helper, not the calling test, which then goes on to
    // its own checks.
    void Put(const char* s, const char* k, const char* v) {
        ASSERT_TRUE(plat::WriteProfileString(file, s, k, v));
    }
};

// Each write is followed by the exact file bytes it must leave.
struct WriteCase {
    // Becomes the gtest test name through the lambda at the end of the suite, so it must be unique
    // and contain only letters, digits and underscores.
    const char* name;
    const char* before; // nullptr: no file yet
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

class ProfileWriteTest : public ProfileTest, public testing::WithParamInterface<WriteCase> {};

TEST_P(ProfileWriteTest, LeavesExactBytes) {
    const auto& c = GetParam();
    if (c.before) WriteFile(file, c.before);
    Put(c.section, c.key, c.value);
    EXPECT_EQ(ReadFile(file), c.after);
    // The listing holds p.ini alone, so a write that goes through another file must leave nothing
    // else behind.
    EXPECT_EQ(dir.Listing(), "p.ini;"); // no temporary file stays
}

// Section and key names match without letter case: "a" finds [A], and "SEC"/"key" keep the stored
// spelling "Key". A new key goes after the last key of its section, before any blank line. A value
// is cut at its first line break, so "[Evil]" never becomes a section. Only the first of two
// same-name sections is changed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWriteTest,
    testing::Values(
        WriteCase{"NewFile", nullptr, "S", "k", "v", "[S]\r\nk=v\r\n"},
        WriteCase{"NewSectionAfterLastLine", "[A]\r\nx=1\r\n\r\n", "B", "k", "v",
                  "[A]\r\nx=1\r\n\r\n[B]\r\nk=v\r\n"},
        WriteCase{"NewSectionAddsMissingLineEnd", "[A]\r\nx=1", "B", "k", "v",
                  "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        WriteCase{"NewKeyEndsItsSection", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", "a", "z", "3",
                  "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n"},
        WriteCase{"NewKeyInLastSection", "[A]\r\nx=1\r\n", "A", "y", "2", "[A]\r\nx=1\r\ny=2\r\n"},
        WriteCase{"ReplaceKeepsPlaceAndSpelling", "[Sec]\r\nKey = old \r\nz=1\r\n", "SEC", "key", "new",
                  "[Sec]\r\nKey=new\r\nz=1\r\n"},
        WriteCase{"BlanksRemovedOnWrite", nullptr, " S ", " k ", "  v w  ", "[S]\r\nk=v w\r\n"},
        WriteCase{"LfFileKeepsItsLineEnds", "[A]\nx=1\ny=2\n", "A", "x", "9", "[A]\nx=9\ny=2\n"},
        WriteCase{"NewLinesEndLikeTheFile", "[A]\nx=1\n\n[B]\r\ny=2", "A", "z", "3",
                  "[A]\nx=1\nz=3\n\n[B]\r\ny=2"},
        WriteCase{"AppendToLfFile", "[A]\nx=1", "B", "k", "v", "[A]\nx=1\n[B]\nk=v\n"},
        WriteCase{"LineBreakCannotStartNewLines", nullptr, "S", "k", "v\r\n[Evil]\r\nx=1", "[S]\r\nk=v\r\n"},
        WriteCase{"FirstOfTwoSectionsUsed", "[A]\r\nx=1\r\n[A]\r\nx=2\r\n", "A", "x", "3",
                  "[A]\r\nx=3\r\n[A]\r\nx=2\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each call here would leave a file that reads the same. The matching inode shows the file was
// neither replaced nor rewritten. Deleting a missing key or erasing a missing section still
// returns true.
TEST_F(ProfileTest, WriteThatChangesNothingKeepsBytes) {
    const std::string original = "; comment\n[A]\n  x = 1  \ny=\"q\"\n"; // LF ends, blanks, quotes
    WriteFile(file, original);
    struct stat before;
    ASSERT_EQ(stat(file.c_str(), &before), 0);
    Put("a", "X", "1");
    Put("A", "y", "\"q\"");
    EXPECT_TRUE(plat::DeleteProfileKey(file, "A", "missing"));
    EXPECT_TRUE(plat::EraseProfileSection(file, "Missing"));
    EXPECT_EQ(ReadFile(file), original);
    struct stat after;
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
}

// line is a std::string so that the embedded NUL in "EndsAtNul" reaches the file.
struct ReadCase {
    const char* name;
    std::string line;
    const char* expected;
};

class ProfileReadTest : public ProfileTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(ProfileReadTest, Value) {
    WriteFile(file, std::string("[S]\r\n") + GetParam().line + "\r\n");
    // "s" and "KEY" look up [S] and "key" to show that reads ignore letter case.
    EXPECT_EQ(Get("s", "KEY"), GetParam().expected);
}

// Quotes are stripped only when both ends carry the same kind. The value is split at the first "="
// and ends at a NUL byte. Bytes are returned without any character-set conversion.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileReadTest,
    testing::Values(ReadCase{"Plain", "key=value", "value"}, ReadCase{"Blanks", "  Key \t=  a b  ", "a b"},
                    ReadCase{"DoubleQuotes", "key=\" a \"", " a "}, ReadCase{"SingleQuotes", "key='x'", "x"},
                    ReadCase{"MixedQuotesStay", "key=\"x'", "\"x'"},
                    ReadCase{"LoneQuoteStays", "key=\"", "\""},
                    ReadCase{"FirstEqualsSplits", "key=a=b", "a=b"}, ReadCase{"Empty", "key=", ""},
                    ReadCase{"EndsAtNul", "key=ab\0cd"s, "ab"},
                    ReadCase{"WindowsBytesAsTheyAre", "key=Caf\xE9", "Caf\xE9"},
                    ReadCase{"Comment", ";key=x", "<none>"}, ReadCase{"NoEquals", "key", "<none>"}),
    [](const auto& info) { return std::string(info.param.name); });

class ProfileLineEndTest : public ProfileTest, public testing::WithParamInterface<const char*> {};

TEST_P(ProfileLineEndTest, ReadsEveryLineEnd) {
    const std::string eol = GetParam();
    WriteFile(file, "[A]" + eol + "x=1" + eol + "[B]" + eol + "y=2");
    EXPECT_EQ(Get("A", "x"), "1");
    EXPECT_EQ(Get("B", "y"), "2");
    EXPECT_EQ(Get("A", "y"), "<none>");
}

// Covers CRLF, LF and a lone CR. The last line has no line end in any case.
INSTANTIATE_TEST_SUITE_P(Ends, ProfileLineEndTest, testing::Values("\r\n", "\n", "\r"));

// The default buffer returns 2047 of the 5000 characters, and a buffer of 11 returns 10, which
// leaves room for a terminator. Worked case: with 4, "ab\xC3\xA9" has room for 3 bytes, and
// "ab\xC3" would split the two-byte character, so only "ab" comes back.
TEST_F(ProfileTest, ReadsAreCutToTheBuffer) {
    Put("S", "k", std::string(5000, 'x').c_str());
    EXPECT_EQ(plat::GetProfileString(file, "S", "k", "").size(), 2047u);
    EXPECT_EQ(plat::GetProfileString(file, "S", "k", "", 11), "xxxxxxxxxx");
    EXPECT_EQ(plat::GetProfileString(file, "S", "missing", "defaultvalue", 4), "def");
    // Never inside a UTF-8 character; Windows-1252 text is cut where the buffer ends.
    Put("S", "u", "ab\xC3\xA9");
    EXPECT_EQ(plat::GetProfileString(file, "S", "u", "", 4), "ab");
    Put("S", "w", "ab\xE9\xE9");
    EXPECT_EQ(plat::GetProfileString(file, "S", "w", "", 4), "ab\xE9");
}

TEST_F(ProfileTest, KeyEnumerationStopsAtItsBuffer) {
    for (int i = 0; i < 3; ++i) Put("S", ("Key" + std::to_string(i)).c_str(), "v");
    EXPECT_EQ(plat::GetProfileKeys(file, "s"), (std::vector<std::string>{"Key0", "Key1", "Key2"}));
    // 5 + 5 + "Ke" + terminators fill a buffer of 14.
    EXPECT_EQ(plat::GetProfileKeys(file, "S", 14), (std::vector<std::string>{"Key0", "Key1", "Ke"}));
    // A missing section gives an empty list and no error.
    EXPECT_TRUE(plat::GetProfileKeys(file, "None").empty());
}

// Erasing a section removes its header and every line up to the next header, which includes
// comments and blank lines. Deleting a key removes only that line.
TEST_F(ProfileTest, DeleteAndErase) {
    WriteFile(file, "[A]\r\nx=1\r\n; note\r\n\r\n[B]\r\ny=2\r\n[C]\r\nz=3\r\n");
    ASSERT_TRUE(plat::DeleteProfileKey(file, "a", "X"));
    EXPECT_EQ(ReadFile(file), "[A]\r\n; note\r\n\r\n[B]\r\ny=2\r\n[C]\r\nz=3\r\n");
    ASSERT_TRUE(plat::EraseProfileSection(file, "b"));
    EXPECT_EQ(ReadFile(file), "[A]\r\n; note\r\n\r\n[C]\r\nz=3\r\n");
    ASSERT_TRUE(plat::EraseProfileSection(file, "A"));
    EXPECT_EQ(ReadFile(file), "[C]\r\nz=3\r\n");
}

// Every read goes to the file, so changes made by another writer and the removal of the file show
// up at once.
TEST_F(ProfileTest, OtherWritersAreSeenAtOnce) {
    Put("S", "k", "1");
    EXPECT_EQ(Get("S", "k"), "1");
    WriteFile(file, "[S]\r\nk=22\r\n");
    EXPECT_EQ(Get("S", "k"), "22");
    std::filesystem::remove(file);
    EXPECT_EQ(Get("S", "k"), "<none>");
    // And every write of ours is in the file before the call returns.
    Put("S", "k", "3");
    Put("S", "j", "4");
    EXPECT_EQ(ReadFile(file), "[S]\r\nk=3\r\nj=4\r\n");
}

TEST_F(ProfileTest, ReadOnlyFolderRefusesAndLeavesFile) {
    // The permission checks below rely on Unprivileged reporting Ok first.
    somnex::test::Unprivileged unprivileged(dir.Dir());
    ASSERT_TRUE(unprivileged.Ok());
    Put("S", "k", "1");
    // Read and execute only: the existing file can still be opened, but nothing new can be created
    // in the folder.
    std::filesystem::permissions(dir.Dir(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(plat::WriteProfileString(file, "S", "k", "2"));
    // Fails like a short value, and a new file cannot be made either.
    EXPECT_FALSE(plat::WriteProfileString(file, "S", "k", std::string(5000, 'y')));
    EXPECT_FALSE(plat::WriteProfileString(dir / "new.ini", "S", "k", "1"));
    // Restored before reading, so ReadFile, Listing and the folder's own cleanup work.
    std::filesystem::permissions(dir.Dir(), std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadFile(file), "[S]\r\nk=1\r\n");
    EXPECT_EQ(Get("S", "k"), "1");
    EXPECT_EQ(dir.Listing(), "p.ini;");
}

TEST_F(ProfileTest, UnreadableOrReadOnlyFileIsNeverReplaced) {
    somnex::test::Unprivileged unprivileged(dir.Dir());
    ASSERT_TRUE(unprivileged.Ok());
    WriteFile(file, "[S]\r\nk=1\r\n");
    // Mode 0200 is write-only: reads fall back to the default, and a write is refused because the
    // file cannot be read. Mode 0400 is refused although the folder allows a new file to replace
    // it.
    chmod(file.c_str(), 0200);
    EXPECT_EQ(Get("S", "k"), "<none>");
    EXPECT_FALSE(plat::WriteProfileString(file, "S", "j", "2"));
    chmod(file.c_str(), 0400);
    EXPECT_FALSE(plat::WriteProfileString(file, "S", "j", "2"));
    EXPECT_EQ(ReadFile(file), "[S]\r\nk=1\r\n");
}

TEST_F(ProfileTest, NamesThatWouldBreakTheFileAreRefused) {
    // A "]", a "=", a line break or an empty key would change how the file parses, so each is
    // refused before any file is created.
    EXPECT_FALSE(plat::WriteProfileString(file, "A]x", "k", "v"));
    EXPECT_FALSE(plat::WriteProfileString(file, "A", "k=x", "v"));
    EXPECT_FALSE(plat::WriteProfileString(file, "A", "k\nx", "v"));
    EXPECT_FALSE(plat::WriteProfileString(file, "A", "", "v"));
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(ProfileTest, KeepsFileMode) {
    Put("S", "k", "1");
    chmod(file.c_str(), 0640);
    // The file's permission bits 0640 must carry over to the rewritten file.
    Put("S", "k", "2"); // a rewrite through a new file
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A project saved after an edit: the file as it was, changed only where the edited copy (written
// by the engine: CRLF, UTF-8, erased and rewritten sections) reads differently.
struct MergeCase {
    // base is the file on disk, edited is the engine's copy, and expected is the text
    // MergeProfileText must return.
    const char* name;
    std::string base;
    std::string edited;
    std::string expected;
};

// Needs no fixture, since the merge works on strings alone.
class ProfileMergeTest : public testing::TestWithParam<MergeCase> {};

TEST_P(ProfileMergeTest, ChangesOnlyWhatReadsDifferently) {
    EXPECT_EQ(plat::MergeProfileText(GetParam().base, GetParam().edited), GetParam().expected);
}

// 3000 characters, longer than a 2047-character read. The edited copy therefore holds only the
// truncated read, which the merge must take as unchanged.
const std::string kLong(3000, 'n');

// A line is rewritten only when it reads differently. Windows-1252 "\xE9" reads the same as UTF-8
// "\xC3\xA9", so the original bytes stay. Sections the engine erased and rewrote keep their old
// place, with only W=2 changed. Removing a key also removes its duplicates, and erasing a section
// removes every section of that name. New lines take the file's own LF ends.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileMergeTest,
    testing::Values(
        MergeCase{"WindowsTextReadAlikeKeepsItsBytes", "[Basic]\r\nName=Caf\xE9 \xA9\r\n",
                  "[Basic]\r\nName=Caf\xC3\xA9 \xC2\xA9\r\n", "[Basic]\r\nName=Caf\xE9 \xA9\r\n"},
        MergeCase{"ChangedValueKeepsPlaceSpacingAndLineEnd", "[A]\nx = 1 \ny=2\n", "[A]\r\nx=5\r\ny=2\r\n",
                  "[A]\nx = 5\ny=2\n"},
        MergeCase{"ErasedAndRewrittenListKeepsItsPlace",
                  "[Images]\r\nCount=1\r\nImage0=a\r\n[Music]\r\nCount=0\r\n[Build]\r\nW=1\r\n",
                  "[Build]\r\nW=2\r\n[Images]\r\nImage0=a\r\nCount=1\r\n[Music]\r\nCount=0\r\n",
                  "[Images]\r\nCount=1\r\nImage0=a\r\n[Music]\r\nCount=0\r\n[Build]\r\nW=2\r\n"},
        MergeCase{"ListLineChangesFieldByField", "[I]\r\nImage0=caf\xE9.jpg\x15old\x15\xE9t\xE9\x15\r\n",
                  "[I]\r\nImage0=caf\xC3\xA9.jpg\x15new\x15\xC3\xA9t\xC3\xA9\x15\r\n",
                  "[I]\r\nImage0=caf\xE9.jpg\x15new\x15\xE9t\xE9\x15\r\n"},
        MergeCase{"LineLongerThanAReadStaysWhole", "[Basic]\r\nName=" + kLong + "\r\n",
                  "[Basic]\r\nName=" + kLong.substr(0, 2047) + "\r\n", "[Basic]\r\nName=" + kLong + "\r\n"},
        MergeCase{"TextAfterANulStays", "[Basic]\r\nWeb=ab\0cd\r\n"s, "[Basic]\r\nWeb=ab\r\n",
                  "[Basic]\r\nWeb=ab\0cd\r\n"s},
        MergeCase{"LaterSectionOfTheSameNameStays", "[A]\r\nx=1\r\n[A]\r\nx=2\r\n", "[A]\r\nx=5\r\n",
                  "[A]\r\nx=5\r\n[A]\r\nx=2\r\n"},
        MergeCase{"RemovedKeyTakesItsHiddenTwinAlong", "[A]\r\nx=1\r\nx=2\r\ny=3\r\n", "[A]\r\ny=3\r\n",
                  "[A]\r\ny=3\r\n"},
        MergeCase{"ErasedSectionTakesItsNamesakesAlong", "[A]\r\nx=1\r\n[B]\r\ny=1\r\n[A]\r\nz=2\r\n",
                  "[B]\r\ny=1\r\n", "[B]\r\ny=1\r\n"},
        MergeCase{"NewKeysAndSectionsEndLikeTheFile", "[A]\nx=1\n\n[B]\ny=2\n",
                  "[A]\r\nx=1\r\nz=3\r\n[B]\r\ny=2\r\n[C]\r\nw=4\r\n",
                  "[A]\nx=1\nz=3\n\n[B]\ny=2\n[C]\nw=4\n"},
        MergeCase{"CommentsAndStrayLinesStay", "; made by Pictavio\r\n[A]\r\n; note\r\nstray\r\nx=1\r\n",
                  "[A]\r\nx=2\r\n", "; made by Pictavio\r\n[A]\r\n; note\r\nstray\r\nx=2\r\n"},
        MergeCase{"LastLineWithoutAnEndGetsOneBeforeNewLines", "[A]\r\nx=1", "[A]\r\nx=1\r\ny=2\r\n",
                  "[A]\r\nx=1\r\ny=2\r\n"},
        MergeCase{"QuotedValueReadAlikeStays", "[A]\r\nx=\"a b\"\r\n", "[A]\r\nx=a b\r\n",
                  "[A]\r\nx=\"a b\"\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

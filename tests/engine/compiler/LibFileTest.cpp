// The library databases: their schema and store options, the options text, which data is
// processed and which is kept byte for byte.
#include "brindlewood/EngineError.h"
#include "engine/compiler/ScrLibFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using namespace somnex;

// Bytes that compress badly and cannot turn up in a file by chance.
std::string noise(size_t n, uint32_t seed) {
    // A linear congruential generator: unsigned arithmetic wraps modulo 2^32 and each byte is the
    // state's top byte, so a seed always yields the same bytes and different seeds yield different
    // ones.
    std::string s(n, '\0');
    for (char& c : s) {
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 24);
    }
    return s;
}

bool contains(const std::string& haystack, const std::string& needle) {
    return haystack.find(needle) != std::string::npos;
}

// Reads one named value from the store's _store_info table. It returns "" when no row matches, the
// same result as a stored empty value.
std::string storeInfo(const std::string& file, const std::string& name) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM _store_info WHERE name = ?", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    std::string out =
        sqlite3_step(st) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// Every record of the table, field by field, through a reader of its own.
std::vector<std::vector<std::string>> records(const std::string& file, const std::string& table) {
    // Each call opens its own TTinyTable with the store's password and reads every field as a
    // string. Field 0 is the record number, field 1 the data or name, and field 2 the options or
    // data.
    TTinyTable t;
    t.SetDatabaseName(file);
    t.SetPassword("TORVALQUINE");
    t.SetTableName(table);
    t.Open();
    std::vector<std::vector<std::string>> out;
    for (t.First(); !t.Eof(); t.Next()) {
        out.emplace_back();
        for (size_t i = 0; i < t.FieldCount(); ++i) out.back().push_back(t.Fields(i).AsString());
    }
    return out;
}

// Four option numbers and the text ImageOptsText must build from them.
struct OptsCase {
    int32_t interval, transition, step, delay;
    std::string text;
};

class ImageOpts : public ::testing::TestWithParam<OptsCase> {};

TEST_P(ImageOpts, EachNumberIsFollowedByCode23) {
    const OptsCase& c = GetParam();
    EXPECT_EQ(ImageOptsText(c.interval, c.transition, c.step, c.delay), c.text);
}

// The literals are split after each \x17 because a hex escape swallows every hex digit that
// follows, so "\x174" would be a single character. The third case shows that the extremes are
// written in full.
INSTANTIATE_TEST_SUITE_P(Options, ImageOpts,
                         ::testing::Values(OptsCase{8, -1, 4, 40,
                                                    "8\x17-1\x17"
                                                    "4\x17"
                                                    "40\x17"},
                                           OptsCase{0, 0, 0, 0,
                                                    "0\x17"
                                                    "0\x17"
                                                    "0\x17"
                                                    "0\x17"},
                                           OptsCase{INT32_MIN, INT32_MAX, -7, 1,
                                                    "-2147483648\x17"
                                                    "2147483647\x17-7\x17"
                                                    "1\x17"}));

class LibFileTest : public ::testing::Test {
protected:
    // Writes the bytes to a file in the temp folder and returns its path, for the Add calls.
    std::string media(const std::string& name, const std::string& bytes) {
        writeAll(dir.file(name), bytes);
        return dir.file(name);
    }
    TempDir dir;
};

TEST_F(LibFileTest, ImagesKeepTheirJpegBytesAndHideTheirOptions) {
    // Two 1500-byte blobs from seeds 1 and 2, distinct and unlikely to turn up in the file by
    // chance.
    const std::string jpeg1 = noise(1500, 1), jpeg2 = noise(1500, 2);
    {
        TScrImageFile lib;
        lib.CreateLibrary(dir.file("images.dat"));
        lib.OpenLibrary(dir.file("images.dat"), "Images");
        lib.AddImage({jpeg1.begin(), jpeg1.end()}, 8, -1, 4, 40);
        lib.AddImage({jpeg2.begin(), jpeg2.end()}, 0, 0, 0, 0);
        lib.CloseLibrary();
    }
    const std::string raw = readAll(dir.file("images.dat"));
    EXPECT_TRUE(contains(raw, jpeg1));
    EXPECT_TRUE(contains(raw, jpeg2));
    EXPECT_FALSE(contains(raw, "8\x17-1\x17"));
    // The store options are read back from _store_info: its algorithm name, compression level 1
    // and an empty comment.
    EXPECT_EQ(storeInfo(dir.file("images.dat"), "encrypt_algorithm"), "Gost");
    EXPECT_EQ(storeInfo(dir.file("images.dat"), "compress_level"), "1");
    EXPECT_EQ(storeInfo(dir.file("images.dat"), "comment"), "");

    auto rs = records(dir.file("images.dat"), "Images");
    ASSERT_EQ(rs.size(), 2u);
    // Records are numbered 1 and 2 in insertion order, and each options field equals ImageOptsText
    // of the numbers given.
    EXPECT_EQ(rs[0][0], "1");
    EXPECT_EQ(rs[1][0], "2");
    EXPECT_EQ(rs[0][1], jpeg1);
    EXPECT_EQ(rs[0][2], ImageOptsText(8, -1, 4, 40));
    EXPECT_EQ(rs[1][2], ImageOptsText(0, 0, 0, 0));
}

class MusicCompress : public LibFileTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MusicCompress, DecidesWhetherTheMusicBytesAreProcessed) {
    const std::string song = noise(2000, 3);
    {
        TScrMusicFile lib;
        lib.ProcessMusic = GetParam();
        lib.CreateLibrary(dir.file("music.dat"));
        lib.OpenLibrary(dir.file("music.dat"), "Music");
        lib.AddMusic(media("song.mp3", song));
    }
    EXPECT_EQ(contains(readAll(dir.file("music.dat")), song), !GetParam());
    auto rs = records(dir.file("music.dat"), "Music");
    ASSERT_EQ(rs.size(), 1u);
    EXPECT_EQ(rs[0][1], "song.mp3");
    EXPECT_EQ(rs[0][2], song);
}

INSTANTIATE_TEST_SUITE_P(Compress, MusicCompress, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

TEST_F(LibFileTest, MoviesAreStoredUnchangedUnderTheirNameCutTo100) {
    const std::string movie = noise(3000, 4);
    // 150 'm's plus ".swf" is 154 characters, so the first 100 are all 'm' and the extension is
    // lost.
    const std::string longName = std::string(150, 'm') + ".swf";
    {
        TScrFlashFile lib;
        lib.CreateLibrary(dir.file("flash.dat"));
        lib.OpenLibrary(dir.file("flash.dat"), "Flashs");
        lib.AddFlash(media(longName, movie));
        lib.AddFlash(media("b.swf", "FWS"));
    }
    EXPECT_TRUE(contains(readAll(dir.file("flash.dat")), movie));
    auto rs = records(dir.file("flash.dat"), "Flashs");
    ASSERT_EQ(rs.size(), 2u);
    EXPECT_EQ(rs[0][1], longName.substr(0, 100));
    EXPECT_EQ(rs[0][2], movie);
    EXPECT_EQ(rs[1][1], "b.swf");
}

// 100 characters, never a character cut in two: after 99 letters "é" (two bytes) stays whole, after
// 98 two three-byte characters do; a name that is not UTF-8 is cut at its 100th byte.
TEST_F(LibFileTest, NamesAreCutAt100CharactersNeverInsideOne) {
    // The 99 'a's plus the two-byte é make exactly 100 characters in 101 bytes, so é stays whole.
    std::string accented = std::string(99, 'a') + "\xC3\xA9" + "tude.ogg";
    // 98 's's plus two three-byte characters reach 100 characters, so the third is dropped.
    const std::string sea = std::string(98, 's') + "\xE6\xB5\xB7\xE6\xB5\xB7\xE6\xB5\xB7.ogg"; // 海
    // A lone \xE9 byte is not UTF-8, so this name is cut at byte 100, leaving a single \xE9.
    const std::string windows = std::string(99, 'w') + "\xE9\xE9.mp3";
    {
        TScrMusicFile lib;
        lib.CreateLibrary(dir.file("music.dat"));
        lib.OpenLibrary(dir.file("music.dat"), "Music");
        for (const std::string& name : {accented, sea, windows}) lib.AddMusic(media(name, "ID3"));
    }
    auto rs = records(dir.file("music.dat"), "Music");
    ASSERT_EQ(rs.size(), 3u);
    EXPECT_EQ(rs[0][1], std::string(99, 'a') + "\xC3\xA9");
    EXPECT_EQ(rs[1][1], std::string(98, 's') + "\xE6\xB5\xB7\xE6\xB5\xB7");
    EXPECT_EQ(rs[2][1], std::string(99, 'w') + "\xE9");
}

TEST_F(LibFileTest, LibraryThatCouldNotBeCreatedFailsWithTheStoreError) {
    TScrMusicFile lib;
    // Creating in a missing folder throws; OpenLibrary then does not throw but leaves the table
    // inactive, and AddMusic throws.
    EXPECT_THROW(lib.CreateLibrary(dir.file("no/such/folder/music.dat")), EngineError);
    lib.OpenLibrary(dir.file("no/such/folder/music.dat"), "Music");
    EXPECT_FALSE(lib.Table.Active());
    EXPECT_THROW(lib.AddMusic(media("a.mp3", "x")), EngineError);
    // Only a.mp3, written by media, exists: the failed library left no file behind.
    EXPECT_EQ(listTree(dir.path), std::vector<std::string>{"a.mp3"});
}

TEST_F(LibFileTest, UnreadableMusicFileRaisesTheFileError) {
    TScrMusicFile lib;
    lib.CreateLibrary(dir.file("music.dat"));
    lib.OpenLibrary(dir.file("music.dat"), "Music");
    // A music file that does not exist raises EngineError from AddMusic.
    EXPECT_THROW(lib.AddMusic(dir.file("gone.mp3")), EngineError);
}

} // namespace

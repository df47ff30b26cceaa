/*
 * Tests a small table store through two objects: TTinyDatabase creates a file with chosen
 * compression and cipher options and defines tables, and TTinyTable opens one table by file,
 * password and name, then reads or writes records with Append or Edit, field setters and Post. The
 * LibraryFile fixture owns a temporary directory and one database path, and its create step must
 * run before open, which names the Music table that create defines. Later tests apply filter text,
 * which parseFilter splits into field and value conditions and which narrows the record set only
 * while filtering is on, and they check the messages raised through EngineError.
 */
#include "brindlewood/EngineError.h"
#include "engine/store/StoreFilter.h"
#include "engine/store/TTinyDatabase.h"
#include "engine/store/TTinyTable.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace somnex;

namespace {

// Runs f and returns the message of the EngineError it throws, or an empty string when it returns
// normally; any other exception type passes straight through to the test.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const EngineError& e) {
        return e.what();
    }
    return "";
}

// A music-library-like database: auto-increment id, a short text, a processed blob and a memo.
struct LibraryFile {
    // dir must stay declared before file, because members are initialised in declaration order and
    // file is built from dir.
    TempDir dir;
    std::string file = dir.file("lib.db");

    // Builds a fresh database file with the given cipher and password and defines the four-column
    // Music table, then disconnects before returning so that a TTinyTable can open the file.
    void create(const std::string& cipher, const std::string& password, bool checksums = false) {
        TTinyDatabase db;
        // ASSERT_TRUE returns from the enclosing function on failure, which is why create returns
        // void.
        ASSERT_TRUE(db.CreateDatabase(file, true, clFast, "ZLIB", true, cipher, password, checksums));
        db.SetFileName(file);
        db.SetPassword(password);
        // FileName is a String of width 10, so longer names are cut to their first 10 characters
        // when stored, as the cipher test checks with "a-much-lon".
        db.CreateTable("Music", {{"ID", TFieldType::AutoInc, 0, TFieldProcessing::Default},
                                 {"FileName", TFieldType::String, 10, TFieldProcessing::Default},
                                 {"MusicData", TFieldType::Blob, 0, TFieldProcessing::Default},
                                 {"Opts", TFieldType::Memo, 0, TFieldProcessing::Default}});
        db.Disconnect();
    }
    void open(TTinyTable& t, const std::string& password) {
        t.SetDatabaseName(file);
        t.SetPassword(password);
        t.SetTableName("Music");
        t.Open();
    }
    // Appends and posts one record: name goes to FileName, the bytes of data are copied into the
    // MusicData blob, and Opts always gets the same memo text.
    void add(TTinyTable& t, const std::string& name, const std::string& data) {
        t.Append();
        t.FieldByName("FileName").SetAsString(name);
        t.FieldByName("MusicData").LoadFromStream(std::vector<uint8_t>(data.begin(), data.end()));
        t.FieldByName("Opts").SetAsString("8\x17-1\x17");
        t.Post();
    }
};

class CipherTest : public ::testing::TestWithParam<const char*> {};

// Writes two records under the cipher given by the parameter, checks the raw file holds neither
// the first name nor a 100-byte sample of the blob, reopens with the same password to read both
// back, and expects a password differing only in case to be refused.
TEST_P(CipherTest, ReadsBackOnlyWithTheRightPassword) {
    LibraryFile lib;
    lib.create(GetParam(), "TORVALQUINE");
    std::string data(50000, 'a');
    // Every seventh byte takes the low byte of its index, so the blob is not one repeated
    // character: byte 7 becomes 7, byte 259 becomes 3.
    for (size_t i = 0; i < data.size(); i += 7) data[i] = static_cast<char>(i);
    {
        TTinyTable t;
        lib.open(t, "TORVALQUINE");
        lib.add(t, "one.mp3", data);
        lib.add(t, "a-much-longer-name.mp3", "second");
    }
    std::string bytes = readAll(lib.file);
    EXPECT_EQ(bytes.find("one.mp3"), std::string::npos);
    EXPECT_EQ(bytes.find(data.substr(0, 100)), std::string::npos);

    TTinyTable t;
    lib.open(t, "TORVALQUINE");
    // After Open the cursor is on the first record, so the reads below are those of one.mp3.
    ASSERT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(t.FieldByName("ID").AsString(), "1");
    EXPECT_EQ(t.FieldByName("FileName").AsString(), "one.mp3");
    EXPECT_EQ(t.FieldByName("MusicData").AsString(), data);
    EXPECT_EQ(t.FieldByName("Opts").AsString(), "8\x17-1\x17");
    t.Next();
    EXPECT_EQ(t.FieldByName("ID").AsString(), "2");
    EXPECT_EQ(t.FieldByName("FileName").AsString(), "a-much-lon");
    t.Close();

    TTinyTable wrong;
    // The lower-case spelling must fail with this exact message and leave the table inactive.
    EXPECT_EQ(errorOf([&] { lib.open(wrong, "torvalquine"); }),
              "Invalid password for database file '" + lib.file + "'");
    EXPECT_FALSE(wrong.Active());
}

// Every CipherTest test runs once for each cipher name listed here.
INSTANTIATE_TEST_SUITE_P(Ciphers, CipherTest, ::testing::Values("Gost", "Blowfish"));

// Each call carries one option the store does not accept: an unknown compression name, an unknown
// cipher, the value 7 in the place of clFast, and a path in a directory that does not exist.
TEST(TableStore, CreateDatabaseRefusesUnknownOptions) {
    TempDir dir;
    TTinyDatabase db;
    EXPECT_FALSE(db.CreateDatabase(dir.file("a.db"), true, clFast, "LZMA", false, "", "", false));
    EXPECT_FALSE(db.CreateDatabase(dir.file("a.db"), false, clFast, "ZLIB", true, "Rot13", "", false));
    EXPECT_FALSE(db.CreateDatabase(dir.file("a.db"), true, 7, "ZLIB", false, "", "", false));
    EXPECT_FALSE(db.CreateDatabase(dir.file("missing/a.db"), false, 0, "", false, "", "", false));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path)); // nothing left behind
}

// Fields marked Unchanged skip the default processing, so their bytes must appear as-is in the
// file although the database has a cipher.
TEST(TableStore, StoredUnchangedKeepsTheRawBytes) {
    TempDir dir;
    std::string file = dir.file("img.db");
    TTinyDatabase db;
    ASSERT_TRUE(db.CreateDatabase(file, true, clFast, "ZLIB", true, "Gost", "pw", false));
    db.SetFileName(file);
    db.SetPassword("pw");
    db.CreateTable("Images", {{"ID", TFieldType::AutoInc, 0, TFieldProcessing::Default},
                              {"ImageData", TFieldType::Blob, 0, TFieldProcessing::Unchanged},
                              {"Name", TFieldType::String, 40, TFieldProcessing::Unchanged}});
    db.Disconnect();
    TTinyTable t;
    t.SetDatabaseName(file);
    t.SetPassword("pw");
    t.SetTableName("images"); // table names are case-insensitive
    t.Open();
    std::string jpeg = "\xFF\xD8\xFF\xE0-JPEG-BYTES-AS-THEY-ARE-\xFF\xD9";
    t.Append();
    // Field names are also matched regardless of case: "imagedata" finds ImageData.
    t.FieldByName("imagedata").SetAsString(jpeg);
    t.FieldByName("Name").SetAsString("VisibleName");
    t.Post();
    t.Close();
    std::string bytes = readAll(file);
    EXPECT_NE(bytes.find(jpeg), std::string::npos);
    EXPECT_NE(bytes.find("VisibleName"), std::string::npos);
}

// A 300-character comment comes back as its first 256 characters after Disconnect.
TEST(TableStore, CommentIsCutTo256Characters) {
    TempDir dir;
    TTinyDatabase db;
    ASSERT_TRUE(db.CreateDatabase(dir.file("c.db"), false, 0, "", false, "", "", false));
    db.SetFileName(dir.file("c.db"));
    db.SetComment(std::string(300, 'c'));
    db.Disconnect();
    EXPECT_EQ(db.Comment(), std::string(256, 'c'));
}

// Every test here starts with the Music table open and four records named a, b, a, c, with IDs 1
// to 4 and each name also used as its blob data.
class FilteredTable : public ::testing::Test {
protected:
    void SetUp() override {
        lib.create("Blowfish", "pw");
        lib.open(t, "pw");
        for (auto name : {"a", "b", "a", "c"}) lib.add(t, name, name);
    }
    LibraryFile lib;
    TTinyTable t;
};

// Traces the count: 4 unfiltered, 2 for 'a', 1 for 'c' (record 4, with the field name matched
// regardless of case and spaces around =), 0 for an unmatched value with the cursor at Eof and
// fields reading empty, then 4 again once filtering is off.
TEST_F(FilteredTable, RecordCountRespectsTheFilter) {
    EXPECT_EQ(t.RecordCount(), 4);
    t.SetFilter("FileName='a'");
    EXPECT_EQ(t.RecordCount(), 4); // not applied while filtering is off
    t.SetFiltered(true);
    EXPECT_EQ(t.RecordCount(), 2);
    t.SetFilter("filename = 'c'");
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.FieldByName("ID").AsString(), "4");
    t.SetFilter("FileName='zzz'");
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.FieldByName("FileName").AsString(), "");
    t.SetFiltered(false);
    EXPECT_EQ(t.RecordCount(), 4);
}

// FindFirst uses the filter text without filtering being on: it moves to the first match, ID 4 for
// 'c', while RecordCount still counts all four, and it returns false when nothing matches.
TEST_F(FilteredTable, FindFirstMovesWithinTheWholeTable) {
    t.SetFilter("FileName='c'");
    ASSERT_TRUE(t.FindFirst());
    EXPECT_EQ(t.FieldByName("ID").AsString(), "4");
    EXPECT_EQ(t.RecordCount(), 4);
    t.SetFilter("FileName='none'");
    EXPECT_FALSE(t.FindFirst());
}

// Edit after FindFirst changes only the record found, ID 2; record 1 keeps its blob "a".
TEST_F(FilteredTable, EditChangesOnlyThatRecord) {
    t.SetFilter("FileName='b'");
    ASSERT_TRUE(t.FindFirst());
    t.Edit();
    t.FieldByName("MusicData").SetAsString("changed");
    t.Post();
    t.Refresh();
    EXPECT_EQ(t.FieldByName("ID").AsString(), "2");
    EXPECT_EQ(t.FieldByName("MusicData").AsString(), "changed");
    t.First();
    EXPECT_EQ(t.FieldByName("MusicData").AsString(), "a");
}

// A filter that fails to parse, or names a non-text or unknown field, throws and keeps the
// previous filter text together with its count of 2.
TEST_F(FilteredTable, MalformedFilterLeavesTheRecordSet) {
    t.SetFilter("FileName='a'");
    t.SetFiltered(true);
    EXPECT_THROW(t.SetFilter("FileName='a'b'"), EngineError);
    EXPECT_EQ(t.Filter(), "FileName='a'");
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_THROW(t.SetFilter("MusicData='a'"), EngineError); // not a text field
    EXPECT_THROW(t.SetFilter("Nope='a'"), EngineError);
}

// A field can be set only after Edit or Append, the AutoInc ID stays read-only even in edit mode,
// and an unknown name throws from FieldByName itself.
TEST_F(FilteredTable, WritingOutsideEditModeRaises) {
    EXPECT_EQ(errorOf([&] { t.FieldByName("FileName").SetAsString("x"); }),
              "Table is not in edit or insert mode");
    t.Edit();
    EXPECT_EQ(errorOf([&] { t.FieldByName("ID").SetAsString("9"); }), "Field 'ID' cannot be modified");
    EXPECT_EQ(errorOf([&] { t.FieldByName("Missing"); }), "Field 'Missing' not found");
}

// Close drops an appended record that was never posted, so reopening still finds four.
TEST_F(FilteredTable, CloseDropsUnpostedChanges) {
    t.Append();
    t.FieldByName("FileName").SetAsString("lost");
    t.Close();
    lib.open(t, "pw");
    EXPECT_EQ(t.RecordCount(), 4);
}

struct FilterCase {
    const char* text;
    size_t conditions; // 0 with valid=false means an error
    bool valid;
};

class FilterParse : public ::testing::TestWithParam<FilterCase> {};

// Valid texts must parse to the stated number of conditions; invalid ones must throw an
// EngineError whose message starts with "Invalid filter '", tested as a prefix by rfind at
// position 0.
TEST_P(FilterParse, AcceptsOnlyQuotedComparisonsJoinedByAnd) {
    const auto& c = GetParam();
    if (c.valid) {
        EXPECT_EQ(parseFilter(c.text).size(), c.conditions);
    } else {
        try {
            parseFilter(c.text);
            FAIL() << c.text;
        } catch (const EngineError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Invalid filter '", 0), 0u) << e.what();
        }
    }
}

// Only Field='value' terms joined by a spaced "and" pass; blank text gives no conditions and an
// empty quoted value counts. Quotes inside a value (single or doubled), an unclosed or missing
// quote, "or", a trailing "and", a quoted name, trailing text, a name starting with a digit and
// "and" touching the quote are refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, FilterParse,
    ::testing::Values(FilterCase{"", 0, true}, FilterCase{"  ", 0, true}, FilterCase{"Section='A'", 1, true},
                      FilterCase{"Section='A' and Key='B'", 2, true},
                      FilterCase{"Section = 'A'  AND  Key=''", 2, true},
                      FilterCase{"Section='A b c'", 1, true}, FilterCase{"Key='O'Brien'", 0, false},
                      FilterCase{"Key='O''Brien'", 0, false}, FilterCase{"Key='open", 0, false},
                      FilterCase{"Key=A", 0, false}, FilterCase{"Key='a' or Key='b'", 0, false},
                      FilterCase{"Key='a' and", 0, false}, FilterCase{"'a'='a'", 0, false},
                      FilterCase{"Key='a'; DROP TABLE Params", 0, false}, FilterCase{"1Key='a'", 0, false},
                      FilterCase{"Key='a'and Section='b'", 0, false}));

// The value between the quotes is kept exactly, including leading and trailing spaces and
// punctuation.
TEST(FilterParse, KeepsTheValueVerbatim) {
    auto conds = parseFilter("Section='Control' and Key=' x; -- '");
    ASSERT_EQ(conds.size(), 2u);
    EXPECT_EQ(conds[0].field, "Section");
    EXPECT_EQ(conds[0].value, "Control");
    EXPECT_EQ(conds[1].value, " x; -- ");
}

} // namespace

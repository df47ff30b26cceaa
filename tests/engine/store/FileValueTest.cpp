// Values taken from files are stored in pieces: the frames are those of values set in memory (the
// independent reader reads them), and storing a large file takes little memory.
#include "brindlewood/EngineError.h"
#include "engine/store/TTinyDatabase.h"
#include "engine/store/TTinyTable.h"
#include "tests/engine/store/IndependentReader.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

using namespace somnex;

namespace {

struct Options {
    const char* cipher;
    bool checksums, encrypt;
};

class FileValue : public ::testing::TestWithParam<Options> {
protected:
    void SetUp() override {
        const Options& o = GetParam();
        TTinyDatabase db;
        ASSERT_TRUE(db.CreateDatabase(file, true, clFast, "ZLIB", o.encrypt, o.cipher, "pw", o.checksums));
        db.SetFileName(file);
        db.SetPassword("pw");
        db.CreateTable("Music", {{"ID", TFieldType::AutoInc, 0, TFieldProcessing::Default},
                                 {"FileName", TFieldType::String, 100, TFieldProcessing::Default},
                                 {"MusicData", TFieldType::Blob, 0, TFieldProcessing::Default},
                                 {"Raw", TFieldType::Blob, 0, TFieldProcessing::Unchanged}});
        db.Disconnect();
        t.SetDatabaseName(file);
        t.SetPassword("pw");
        t.SetTableName("Music");
        t.Open();
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir.file(name), std::ios::binary) << bytes;
        return dir.file(name);
    }
    static std::string Bytes(size_t n) {
        std::string s(n, '\0');
        uint32_t x = 12345;
        for (char& c : s) c = static_cast<char>((x = x * 1103515245 + 12345) >> 16);
        // Half of it repeats, so compression has work to do.
        for (size_t i = n / 2; i < n; ++i) s[i] = s[i % 100];
        return s;
    }

    TempDir dir;
    std::string file = dir.file("lib.db");
    TTinyTable t;
};

TEST_P(FileValue, IsStoredAsTheSameBytesSetInMemoryWouldBe) {
    // Empty, one byte, and more than three of the pieces the file is read in.
    const std::vector<std::string> values = {"", "x", Bytes(3 * (1 << 20) + 17)};
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string path = Write("v" + std::to_string(i), values[i]);
        t.Append();
        t.FieldByName("FileName").SetAsString(path);
        t.FieldByName("MusicData").LoadFromFile(path);
        t.FieldByName("Raw").LoadFromFile(path);
        t.Post();
    }
    // An edit replaces a stored value from a file too.
    t.First();
    t.Edit();
    t.FieldByName("MusicData").LoadFromFile(Write("edit", "replaced"));
    t.Post();
    EXPECT_EQ(t.FieldByName("MusicData").AsString(), "replaced");
    t.Close();

    const auto rows = independent::readTable(file, "pw", "Music");
    ASSERT_EQ(rows.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        auto row = rows[i];
        EXPECT_EQ(row["MusicData"], i == 0 ? "replaced" : values[i]) << i;
        EXPECT_EQ(row["Raw"], values[i]) << i;
    }

    // And back out into files, a piece at a time.
    t.Open();
    for (size_t i = 0; i < values.size(); ++i, t.Next()) {
        t.FieldByName("MusicData").SaveToFile(dir.file("out"));
        EXPECT_EQ(readAll(dir.file("out")), i == 0 ? "replaced" : values[i]) << i;
        t.FieldByName("Raw").SaveToFile(dir.file("out"));
        EXPECT_EQ(readAll(dir.file("out")), values[i]) << i;
    }
}

// Nor does it touch a file already there: the value replaces it only once it is whole.
TEST_P(FileValue, ADamagedStoredValueLeavesNoFile) {
    const std::string song = Bytes(100000);
    t.Append();
    t.FieldByName("MusicData").LoadFromFile(Write("song", song));
    t.FieldByName("Raw").LoadFromFile(Write("song", song));
    t.Post();
    t.Close();
    // The frame cut short, and the frame with its last byte changed.
    for (const char* damage : {"substr(MusicData, 1, length(MusicData) - 9)",
                               "substr(MusicData, 1, length(MusicData) - 1) || x'5A'"}) {
        SCOPED_TRACE(damage);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        const std::string update = std::string("UPDATE Music SET MusicData = ") + damage;
        ASSERT_EQ(sqlite3_exec(db, update.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        t.Open();
        EXPECT_THROW(t.FieldByName("MusicData").SaveToFile(dir.file("out")), EngineError);
        EXPECT_FALSE(std::filesystem::exists(dir.file("out")));
        Write("older", "an older song");
        EXPECT_THROW(t.FieldByName("MusicData").SaveToFile(dir.file("older")), EngineError);
        EXPECT_EQ(readAll(dir.file("older")), "an older song");
        t.FieldByName("Raw").SaveToFile(dir.file("out"));
        EXPECT_EQ(readAll(dir.file("out")), song);
        std::filesystem::remove(dir.file("out"));
        for (const auto& e : std::filesystem::directory_iterator(dir.path))
            EXPECT_EQ(e.path().filename().string().find('~'), std::string::npos) << "a temporary file is left";
        t.Close();
    }
}

INSTANTIATE_TEST_SUITE_P(Options, FileValue,
                         ::testing::Values(Options{"Gost", false, true}, Options{"Blowfish", true, true},
                                           Options{"", true, false}),
                         [](const auto& info) {
                             return std::string(*info.param.cipher ? info.param.cipher : "Plain") +
                                    (info.param.checksums ? "Checked" : "");
                         });

TEST(FileValueLimits, AFileThatIsNoRegularFileOrIsGoneIsAnErrorAndNothingWaits) {
    TempDir dir;
    const std::string file = dir.file("lib.db");
    {
        TTinyDatabase db;
        ASSERT_TRUE(db.CreateDatabase(file, true, clFast, "ZLIB", true, "Gost", "", false));
        db.SetFileName(file);
        db.CreateTable("Music", {{"MusicData", TFieldType::Blob, 0, TFieldProcessing::Default}});
    }
    TTinyTable t;
    t.SetDatabaseName(file);
    t.SetTableName("Music");
    t.Open();
    t.Append();
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& bad : {fifo, dir.file(""), dir.file("missing")}) {
        try {
            t.FieldByName("MusicData").LoadFromFile(bad);
            ADD_FAILURE() << bad;
        } catch (const EngineError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + bad + "\"");
        }
    }
    // The file is read when the record is posted; gone by then, it is an error, not an empty value.
    const std::string gone = dir.file("song.wav");
    std::ofstream(gone, std::ios::binary) << std::string(100000, 'a');
    t.FieldByName("MusicData").LoadFromFile(gone);
    std::filesystem::remove(gone);
    EXPECT_THROW(t.Post(), EngineError);
}

// In a child process, so the peak size of the process is this store's alone.
TEST(FileValueLimits, StoringAndReadingBackALargeFileTakeLittleMemory) {
    TempDir dir;
    const std::string file = dir.file("lib.db"), song = dir.file("song.raw");
    constexpr size_t kSize = 48u << 20;
    {
        std::ofstream out(song, std::ios::binary);
        std::string piece(1 << 20, '\0');
        uint32_t x = 1;
        for (size_t done = 0; done < kSize; done += piece.size()) {
            for (char& c : piece) c = static_cast<char>((x = x * 1103515245 + 12345) >> 24);
            out << piece;
        }
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int code = 3;
        try {
            TTinyDatabase db;
            db.CreateDatabase(file, true, clFast, "ZLIB", true, "Blowfish", "", true);
            db.SetFileName(file);
            db.CreateTable("Music", {{"MusicData", TFieldType::Blob, 0, TFieldProcessing::Default}});
            db.Disconnect();
            rusage before{};
            ::getrusage(RUSAGE_SELF, &before);
            TTinyTable t;
            t.SetDatabaseName(file);
            t.SetTableName("Music");
            t.Open();
            t.Append();
            t.FieldByName("MusicData").LoadFromFile(song);
            t.Post();
            t.Close();
            t.Open();
            t.FieldByName("MusicData").SaveToFile(song + ".out");
            t.Close();
            rusage after{};
            ::getrusage(RUSAGE_SELF, &after);
            // Held in memory whole, the value and its frame would take twice its size. The address
            // sanitizer keeps freed blocks resident for a while, which costs up to 20 MB here.
#ifdef __SANITIZE_ADDRESS__
            constexpr long kBound = long(kSize);
#else
            constexpr long kBound = long(kSize / 4);
#endif
            code = (after.ru_maxrss - before.ru_maxrss) * 1024 < kBound ? 0 : 1;
            if (code == 0 && readAll(song + ".out") != readAll(song)) code = 4;
        } catch (...) {
            code = 2;
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: the store grew the peak past its bound; 2: it failed; 4: it read back other bytes";
    EXPECT_GT(std::filesystem::file_size(file), kSize) << "random bytes do not shrink";
}

} // namespace

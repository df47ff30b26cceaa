/*
 * Reads a store's table straight from its SQLite file and returns each record's raw bytes. It
 * first checks the format marker in _store_info and, for an encrypted store, derives keys from the
 * password. It then lists the table's fields from _store_fields in position order and reads the
 * rows in rowid order. A non-NULL value of a field with any processing set is a frame that decode
 * undoes: decryption, then decompression, then the checksum, then the synthetic IV check for
 * String fields. Any failure throws std::runtime_error.
 */
#include "tests/engine/store/IndependentReader.h"

#include <cstring>
#include <gcrypt.h>
#include <memory>
#include <sqlite3.h>
#include <zlib.h>

namespace independent {

namespace {

using Db = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;
using Stmt = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// Throws with the SQL text as its message when preparing fails; the returned handle finalizes the
// statement when it leaves scope.
Stmt prepare(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) throw std::runtime_error(sql);
    return Stmt(st, sqlite3_finalize);
}

// A NULL column gives a null pointer and so an empty string; otherwise the bytes are copied by
// length, so zero bytes inside a value survive.
std::string column(sqlite3_stmt* st, int i) {
    const void* p = sqlite3_column_blob(st, i);
    return p ? std::string(static_cast<const char*>(p), sqlite3_column_bytes(st, i)) : std::string();
}

// A missing setting throws, naming it, rather than reading as an empty value.
std::string info(sqlite3* db, const char* name) {
    auto st = prepare(db, "SELECT value FROM _store_info WHERE name=?");
    sqlite3_bind_text(st.get(), 1, name, -1, SQLITE_STATIC);
    if (sqlite3_step(st.get()) != SQLITE_ROW) throw std::runtime_error(std::string("no ") + name);
    return column(st.get(), 0);
}

// Little-endian unsigned value of n bytes starting at offset at: bytes 10 27 00 00 give 0x2710,
// which is 10000.
uint64_t le(const std::string& s, size_t at, int n) {
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= uint64_t(uint8_t(s[at + i])) << (8 * i);
    return v;
}

// cipher is the cipher key, iv the HMAC key for the String check, and algo the libgcrypt cipher,
// left 0 for an unencrypted store.
struct Keys {
    std::string cipher, iv;
    int algo = 0;
};

std::string decode(const Keys& k, const Field& f, const std::string& frame) {
    if (frame.empty()) throw std::runtime_error("empty frame");
    uint8_t flags = uint8_t(frame[0]);
    // Only bits 1 (compressed), 2 (encrypted) and 4 (checksummed) are defined; any other bit
    // rejects the frame.
    if (flags & ~7u) throw std::runtime_error("flags");
    std::string data = frame.substr(1), iv;
    if (flags & 2) {
        // An encrypted frame opens with an 8-byte IV, kept for the String check below.
        if (data.size() < 8) throw std::runtime_error("iv");
        iv = data.substr(0, 8);
        data = data.substr(8);
        gcry_cipher_hd_t h;
        gcry_cipher_open(&h, k.algo, GCRY_CIPHER_MODE_CFB, 0);
        if (k.algo == GCRY_CIPHER_GOST28147) gcry_cipher_set_sbox(h, "1.2.643.2.2.31.1");
        // Gost takes the whole 32-byte key, Blowfish only its first 16 bytes.
        gcry_cipher_setkey(h, k.cipher.data(), k.algo == GCRY_CIPHER_GOST28147 ? 32 : 16);
        gcry_cipher_setiv(h, iv.data(), 8);
        gcry_cipher_decrypt(h, data.data(), data.size(), nullptr, 0);
        gcry_cipher_close(h);
    }
    // The compressed form lies inside the cipher: an 8-byte little-endian original length, then
    // the zlib stream; a result of any other length is an error.
    if (flags & 1) {
        uLongf n = le(data, 0, 8);
        std::string out(n, '\0');
        if (uncompress(reinterpret_cast<Bytef*>(out.data()), &n,
                       reinterpret_cast<const Bytef*>(data.data() + 8), data.size() - 8) != Z_OK ||
            n != out.size())
            throw std::runtime_error("zlib");
        data = out;
    }
    // The last 4 bytes are a little-endian CRC-32 of the decompressed bytes before them, stripped
    // once they match.
    if (flags & 4) {
        size_t n = data.size() - 4;
        if (le(data, n, 4) != crc32(0, reinterpret_cast<const Bytef*>(data.data()), n))
            throw std::runtime_error("crc");
        data.resize(n);
    }
    // For an encrypted String, the frame's IV must equal the first 8 bytes of HMAC-SHA256 of the
    // plaintext under keys.iv.
    if ((flags & 2) && f.type == "String") {
        unsigned char mac[32];
        gcry_mac_hd_t h;
        size_t len = sizeof mac;
        gcry_mac_open(&h, GCRY_MAC_HMAC_SHA256, 0, nullptr);
        gcry_mac_setkey(h, k.iv.data(), k.iv.size());
        gcry_mac_write(h, data.data(), data.size());
        gcry_mac_read(h, mac, &len);
        gcry_mac_close(h);
        if (std::memcmp(mac, iv.data(), 8) != 0) throw std::runtime_error("synthetic iv");
    }
    return data;
}

} // namespace

std::vector<std::map<std::string, std::string>>
readTable(const std::string& file, const std::string& password, const std::string& table) {
    gcry_check_version(nullptr);
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite may allocate a handle even when opening fails, so it is closed here too.
        sqlite3_close(raw);
        throw std::runtime_error("open");
    }
    Db db(raw, sqlite3_close);
    if (info(db.get(), "format") != "somnex-store") throw std::runtime_error("format");

    Keys keys;
    if (info(db.get(), "encrypt") == "1") {
        std::string salt = info(db.get(), "kdf_salt");
        unsigned long iterations = std::stoul(info(db.get(), "kdf_iterations"));
        // An empty password goes to the KDF as a single zero byte.
        std::string pass = password.empty() ? std::string(1, '\0') : password;
        unsigned char k[96];
        // PBKDF2-SHA256 gives 96 bytes: 0-31 cipher key, 32-63 HMAC key, and 64-95 must equal
        // password_check.
        gcry_kdf_derive(pass.data(), pass.size(), GCRY_KDF_PBKDF2, GCRY_MD_SHA256, salt.data(), salt.size(),
                        iterations, sizeof k, k);
        if (std::string(reinterpret_cast<char*>(k + 64), 32) != info(db.get(), "password_check"))
            throw std::runtime_error("wrong password");
        keys.cipher.assign(reinterpret_cast<char*>(k), 32);
        keys.iv.assign(reinterpret_cast<char*>(k + 32), 32);
        // Any algorithm name other than Gost is taken as Blowfish.
        keys.algo =
            info(db.get(), "encrypt_algorithm") == "Gost" ? GCRY_CIPHER_GOST28147 : GCRY_CIPHER_BLOWFISH;
    }

    std::vector<Field> fields;
    auto fs = prepare(db.get(), "SELECT name, type, compressed, encrypted, checksum FROM _store_fields "
                                "WHERE table_name=? COLLATE NOCASE ORDER BY position");
    sqlite3_bind_text(fs.get(), 1, table.c_str(), -1, SQLITE_STATIC);
    std::string cols;
    while (sqlite3_step(fs.get()) == SQLITE_ROW) {
        Field f{column(fs.get(), 0), column(fs.get(), 1), sqlite3_column_int(fs.get(), 2) != 0,
                sqlite3_column_int(fs.get(), 3) != 0, sqlite3_column_int(fs.get(), 4) != 0};
        // Columns are quoted and listed in the same order as fields, so column i of the row query
        // belongs to fields[i].
        cols += (cols.empty() ? "\"" : ", \"") + f.name + "\"";
        fields.push_back(f);
    }
    std::vector<std::map<std::string, std::string>> rows;
    auto st = prepare(db.get(), "SELECT " + cols + " FROM \"" + table + "\" ORDER BY rowid");
    while (sqlite3_step(st.get()) == SQLITE_ROW) {
        std::map<std::string, std::string> row;
        for (size_t i = 0; i < fields.size(); ++i) {
            const Field& f = fields[i];
            std::string v = column(st.get(), int(i));
            // Unprocessed fields and NULL values are passed through undecoded.
            bool framed = f.compressed || f.encrypted || f.checksum;
            row[f.name] =
                framed && sqlite3_column_type(st.get(), int(i)) != SQLITE_NULL ? decode(keys, f, v) : v;
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace independent

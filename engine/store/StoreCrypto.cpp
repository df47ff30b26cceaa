/*
 * Wraps libgcrypt for the store: one-time library setup, PBKDF2-SHA256 key derivation, nonces, a
 * deterministic IV from HMAC-SHA256, and CFB encryption with Blowfish or GOST 28147. Each public
 * function calls initCrypto first, so callers need no setup order. Derived keys are memoized in a
 * small process-wide cache, keyed by a SHA-256 digest of password, salt and iteration count. The
 * Cipher class owns one gcrypt handle: cfbEncrypt and cfbDecrypt open a fresh one per call, while
 * CfbStream keeps one alive so the CFB state carries from piece to piece.
 */
#include "engine/store/StoreCrypto.h"

#include "brindlewood/EngineError.h"
#include "engine/core/KeptRecently.h"
#include "engine/store/StoreText.h"

#include <gcrypt.h>

#include <mutex>
#include <optional>
#include <utility>

namespace somnex {

namespace {

// The S-box is fixed so files do not depend on a library default: CryptoPro parameter set A.
constexpr const char* kGostSbox = "1.2.643.2.2.31.1";

// Owns a gcrypt CFB handle set up with key and IV. If setup fails, the constructor closes the
// handle itself before throwing, since no destructor runs for a half-built object. Copying is
// deleted so the handle is closed exactly once.
class Cipher {
public:
    Cipher(TCipherAlgo algo, const StoreKeys& keys, std::string_view iv) {
        // Any value but Gost, None included, opens Blowfish, which takes only the first 16 of the
        // 32 cipherKey bytes.
        int id = algo == TCipherAlgo::Gost ? GCRY_CIPHER_GOST28147 : GCRY_CIPHER_BLOWFISH;
        size_t keyLen = algo == TCipherAlgo::Gost ? 32 : 16;
        // On failure hd_ holds no open handle, so nothing is closed before throwing.
        if (gcry_cipher_open(&hd_, id, GCRY_CIPHER_MODE_CFB, 0)) throw EngineError("Cipher is not available");
        if (algo == TCipherAlgo::Gost) gcry_cipher_set_sbox(hd_, kGostSbox);
        if (gcry_cipher_setkey(hd_, keys.cipherKey.data(), keyLen) ||
            gcry_cipher_setiv(hd_, iv.data(), iv.size())) {
            gcry_cipher_close(hd_);
            throw EngineError("Cipher is not available");
        }
    }
    ~Cipher() { gcry_cipher_close(hd_); }
    Cipher(const Cipher&) = delete;
    Cipher& operator=(const Cipher&) = delete;
    gcry_cipher_hd_t hd_ = nullptr;
};

} // namespace

TCipherAlgo cipherFromName(std::string_view name) {
    if (equalsNoCase(name, "Blowfish")) return TCipherAlgo::Blowfish;
    if (equalsNoCase(name, "Gost")) return TCipherAlgo::Gost;
    return TCipherAlgo::None;
}

const char* cipherName(TCipherAlgo algo) {
    switch (algo) {
    case TCipherAlgo::Blowfish:
        return "Blowfish";
    case TCipherAlgo::Gost:
        return "Gost";
    default:
        return "";
    }
}

// std::call_once runs the setup at most once per process, even when first called from several
// threads. If another component already finished libgcrypt initialization, the library is left as
// that component configured it.
void initCrypto() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (!gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P)) {
            // The version check must come first, because it is what initializes libgcrypt.
            gcry_check_version(nullptr);
            gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
            gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        }
    });
}

namespace {

// A build opens each of its databases several times, and every opening derives the same keys from
// the same salt; the last few derivations are kept, under a digest of what they were made from.
std::string KeyTag(std::string_view password, std::string_view salt, uint32_t iterations) {
    // The input is the password, a zero byte, the salt, then the iteration count's raw bytes in
    // host order. The tag is only compared inside this process, so byte order does not matter.
    std::string input(password);
    input.push_back('\0');
    input.append(salt);
    input.append(reinterpret_cast<const char*>(&iterations), sizeof iterations);
    std::string digest(32, '\0');
    gcry_md_hash_buffer(GCRY_MD_SHA256, digest.data(), input.data(), input.size());
    return digest;
}

KeptRecently<std::string, StoreKeys, 8>& RecentKeys() {
    static KeptRecently<std::string, StoreKeys, 8> recent;
    return recent;
}

} // namespace

StoreKeys deriveKeys(std::string_view password, std::string_view salt, uint32_t iterations) {
    initCrypto();
    std::string tag = KeyTag(password, salt, iterations);
    // A cache hit returns a copy of the stored keys and skips PBKDF2 entirely.
    if (std::optional<StoreKeys> known = RecentKeys().Find(tag)) return *known;
    // 96 bytes are derived, then split into three 32-byte keys: cipher key, IV key, and check
    // value.
    uint8_t out[96];
    // libgcrypt refuses an empty passphrase; a one-byte zero stands for it, as the format says.
    static const char zero = 0;
    const char* pass = password.empty() ? &zero : password.data();
    size_t passLen = password.empty() ? 1 : password.size();
    if (gcry_kdf_derive(pass, passLen, GCRY_KDF_PBKDF2, GCRY_MD_SHA256, salt.data(), salt.size(), iterations,
                        sizeof out, out))
        throw EngineError("Key derivation failed");
    StoreKeys k;
    std::copy(out, out + 32, k.cipherKey.begin());
    std::copy(out + 32, out + 64, k.ivKey.begin());
    std::copy(out + 64, out + 96, k.check.begin());
    // Only a successful derivation reaches the cache, because a failure throws above.
    RecentKeys().Add(std::move(tag), k);
    return k;
}

std::string randomBytes(size_t n) {
    initCrypto();
    std::string s(n, '\0');
    gcry_create_nonce(s.data(), n);
    return s;
}

// Example: whatever length plain has, the 32-byte MAC is cut to its first kIvSize (8) bytes.
std::string syntheticIv(const StoreKeys& keys, std::string_view plain) {
    initCrypto();
    gcry_mac_hd_t hd;
    if (gcry_mac_open(&hd, GCRY_MAC_HMAC_SHA256, 0, nullptr)) throw EngineError("Cipher is not available");
    uint8_t mac[32];
    size_t len = sizeof mac;
    gcry_mac_setkey(hd, keys.ivKey.data(), keys.ivKey.size());
    gcry_mac_write(hd, plain.data(), plain.size());
    gcry_mac_read(hd, mac, &len);
    gcry_mac_close(hd);
    return std::string(reinterpret_cast<const char*>(mac), kIvSize);
}

// Each call builds a new Cipher, so every call starts from iv. With size zero the setup still runs
// and can still throw, but nothing is encrypted.
void cfbEncrypt(TCipherAlgo algo, const StoreKeys& keys, std::string_view iv, char* data, size_t size) {
    initCrypto();
    Cipher c(algo, keys, iv);
    if (size && gcry_cipher_encrypt(c.hd_, data, size, nullptr, 0)) throw EngineError("Encryption failed");
}

void cfbDecrypt(TCipherAlgo algo, const StoreKeys& keys, std::string_view iv, char* data, size_t size) {
    initCrypto();
    Cipher c(algo, keys, iv);
    if (size && gcry_cipher_decrypt(c.hd_, data, size, nullptr, 0)) throw EngineError("Decryption failed");
}

// Defined only here, so the header needs no gcrypt include.
struct CfbStream::Handle {
    Handle(TCipherAlgo algo, const StoreKeys& keys, std::string_view iv) : cipher(algo, keys, iv) {}
    Cipher cipher;
};

CfbStream::CfbStream(TCipherAlgo algo, const StoreKeys& keys, std::string_view iv) {
    initCrypto();
    handle_ = std::make_unique<Handle>(algo, keys, iv);
}

CfbStream::~CfbStream() = default;

// Successive calls continue one CFB state, so the pieces must arrive in order.
void CfbStream::Encrypt(char* data, size_t size) {
    if (size && gcry_cipher_encrypt(handle_->cipher.hd_, data, size, nullptr, 0))
        throw EngineError("Encryption failed");
}

void CfbStream::Decrypt(char* data, size_t size) {
    if (size && gcry_cipher_decrypt(handle_->cipher.hd_, data, size, nullptr, 0))
        throw EngineError("Decryption failed");
}

} // namespace somnex

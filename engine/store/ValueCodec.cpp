/*
 * Converts field values to frames and back. A frame is a flag byte, then an IV when encrypted,
 * then the payload: for compressed values an 8-byte little-endian size followed by a zlib stream,
 * otherwise the bytes as they are. A checksum appends the CRC-32 of the plain value before
 * compression, and encryption covers the whole payload in CFB mode from the IV on. encodeValue and
 * decodeValue handle a whole value in memory, while the stream versions make and read the same
 * layout in 1 MiB pieces through read and write callbacks and refuse deterministic codings. zlib
 * lengths are 32-bit, so big buffers are fed in slices of at most 1 GiB.
 */
#include "engine/store/ValueCodec.h"

#include "brindlewood/EngineError.h"
#include "engine/store/StoreErrors.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <zlib.h>

namespace somnex {

namespace {

// Writes the low `bytes` bytes of v, least significant first: v = 0x0102 with bytes = 2 appends
// 0x02, then 0x01.
void putLe(std::string& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// The inverse of putLe; the caller must make sure `in` holds at + bytes bytes.
uint64_t getLe(std::string_view in, size_t at, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t(static_cast<uint8_t>(in[at + i])) << (8 * i);
    return v;
}

// An empty value gives zlib's initial CRC, 0.
uint32_t crcOf(std::string_view s) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes 32-bit lengths; feed big values in slices.
    for (size_t at = 0; at < s.size();) {
        uInt n = static_cast<uInt>(std::min<size_t>(s.size() - at, 1u << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(s.data() + at), n);
        at += n;
    }
    return static_cast<uint32_t>(crc);
}

// Appends the deflated `in` (RFC 1950) to `out`.
void deflateInto(std::string& out, std::string_view in, int level) {
    z_stream z{};
    if (deflateInit(&z, level) != Z_OK) throw EngineError("Compression failed");
    size_t start = out.size();
    // Room is reserved up front from deflateBound plus slack, so the loop never grows `out` and
    // the next_out pointer stays valid.
    out.resize(start + deflateBound(&z, static_cast<uLong>(in.size())) + 16);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.next_out = reinterpret_cast<Bytef*>(out.data() + start);
    size_t inLeft = in.size(), outLeft = out.size() - start;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        uInt ni = static_cast<uInt>(std::min<size_t>(inLeft, 1u << 30));
        uInt no = static_cast<uInt>(std::min<size_t>(outLeft, 1u << 30));
        z.avail_in = ni;
        z.avail_out = no;
        // Z_FINISH goes only with the last slice of input; earlier slices of a value over 1 GiB go
        // with Z_NO_FLUSH.
        rc = deflate(&z, ni == inLeft ? Z_FINISH : Z_NO_FLUSH);
        inLeft -= ni - z.avail_in;
        outLeft -= no - z.avail_out;
        // Z_BUF_ERROR only means no progress on this call, so it fails only once the reserved room
        // is used up.
        if (rc == Z_STREAM_ERROR || (rc == Z_BUF_ERROR && outLeft == 0)) {
            deflateEnd(&z);
            throw EngineError("Compression failed");
        }
    }
    // Trims the unused reserved room, leaving only the compressed bytes after `start`.
    out.resize(out.size() - outLeft);
    deflateEnd(&z);
}

bool inflateExact(std::string_view in, std::string& out, uint64_t size) {
    // Deflate expands at most about 1032 times; a larger claim is damage, not data.
    if (size > (uint64_t(in.size()) + 64) * 1040) return false;
    // The output is sized to the declared length before inflating; for example, 100 input bytes
    // allow at most (100 + 64) * 1040 = 170,560 bytes.
    out.assign(size, '\0');
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    size_t inLeft = in.size(), outLeft = size;
    int rc = Z_OK;
    while (rc == Z_OK) {
        uInt ni = static_cast<uInt>(std::min<size_t>(inLeft, 1u << 30));
        uInt no = static_cast<uInt>(std::min<size_t>(outLeft, 1u << 30));
        z.avail_in = ni;
        z.avail_out = no;
        rc = inflate(&z, Z_NO_FLUSH);
        inLeft -= ni - z.avail_in;
        outLeft -= no - z.avail_out;
        if (rc == Z_OK && ni == z.avail_in && no == z.avail_out) rc = Z_BUF_ERROR; // no progress
    }
    inflateEnd(&z);
    // Success needs the stream's end exactly where the declared size is reached, with the input
    // used up, so a shorter value, a longer one or trailing bytes all fail.
    return rc == Z_STREAM_END && outLeft == 0 && inLeft == 0;
}

} // namespace

// For example, "abc" with only the checksum on becomes flag byte 4, "abc" and four CRC bytes,
// eight bytes in all; with compression, the 8-byte size before the deflated data counts the plain
// bytes plus those four.
std::string encodeValue(const CodecContext& ctx, const FieldCoding& coding, std::string_view plain) {
    std::string content;
    std::string_view body = plain;
    if (coding.checksum) {
        content.reserve(plain.size() + 4);
        content.append(plain);
        putLe(content, crcOf(plain), 4);
        body = content;
    }
    uint8_t flags = (coding.compress ? kFrameCompressed : 0) | (coding.encrypt ? kFrameEncrypted : 0) |
                    (coding.checksum ? kFrameChecksum : 0);
    std::string iv;
    // A deterministic IV is made from the plain value and the keys, so equal texts give equal
    // frames; otherwise the IV is random.
    if (coding.encrypt) iv = coding.deterministic ? syntheticIv(*ctx.keys, plain) : randomBytes(kIvSize);

    std::string frame;
    frame.reserve(1 + iv.size() + 8 + body.size() + body.size() / 100 + 64);
    frame.push_back(static_cast<char>(flags));
    frame += iv;
    // payload marks where encryption starts: the flag byte and IV stay in the clear, while the
    // size field and the data are encrypted.
    size_t payload = frame.size();
    if (coding.compress) {
        putLe(frame, body.size(), 8);
        deflateInto(frame, body, ctx.zlibLevel);
    } else {
        frame.append(body);
    }
    if (coding.encrypt) cfbEncrypt(ctx.cipher, *ctx.keys, iv, frame.data() + payload, frame.size() - payload);
    return frame;
}

void encodeValueStream(const CodecContext& ctx, const FieldCoding& coding, uint64_t size,
                       const std::function<size_t(char*, size_t)>& read,
                       const std::function<void(const char*, size_t)>& write) {
    // A deterministic IV needs the whole value, so such codings are refused before anything is
    // written.
    if (coding.deterministic) throw EngineError("Compression failed");
    constexpr size_t kPiece = 1 << 20;
    const uint8_t flags = (coding.compress ? kFrameCompressed : 0) | (coding.encrypt ? kFrameEncrypted : 0) |
                          (coding.checksum ? kFrameChecksum : 0);
    std::string head(1, static_cast<char>(flags));
    std::unique_ptr<CfbStream> cipher;
    if (coding.encrypt) {
        const std::string iv = randomBytes(kIvSize);
        head += iv;
        cipher = std::make_unique<CfbStream>(ctx.cipher, *ctx.keys, iv);
    }
    write(head.data(), head.size());
    // Everything after the IV is the payload, encrypted as one stream.
    std::string out;
    // Encrypts and writes whatever is in bytes, then empties it; one CfbStream carries on across
    // calls, so the pieces form a single CFB stream from the IV, as in encodeValue.
    auto payload = [&](std::string& bytes) {
        if (cipher) cipher->Encrypt(bytes.data(), bytes.size());
        write(bytes.data(), bytes.size());
        bytes.clear();
    };

    // The size field counts the four checksum bytes too, as encodeValue's does.
    const uint64_t bodySize = size + (coding.checksum ? 4 : 0);
    z_stream z{};
    if (coding.compress) {
        putLe(out, bodySize, 8);
        payload(out);
        if (deflateInit(&z, ctx.zlibLevel) != Z_OK) throw EngineError("Compression failed");
    }
    // Ends the deflate stream on every exit, including the throws below; it is built only after
    // deflateInit succeeded.
    struct ZlibEnd {
        z_stream* z;
        ~ZlibEnd() {
            if (z) deflateEnd(z);
        }
    } end{coding.compress ? &z : nullptr};
    std::string chunk(kPiece, '\0');
    // Without compression, each piece is passed straight on; with it, deflate runs until it leaves
    // room in `out` and, on the last call, until the stream ends.
    auto body = [&](const char* data, size_t n, bool last) {
        if (!coding.compress) {
            out.append(data, n);
            payload(out);
            return;
        }
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        z.avail_in = static_cast<uInt>(n);
        int rc = Z_OK;
        do {
            out.resize(kPiece);
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = static_cast<uInt>(out.size());
            rc = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            if (rc == Z_STREAM_ERROR) throw EngineError("Compression failed");
            out.resize(out.size() - z.avail_out);
            payload(out);
        } while (z.avail_out == 0 || (last && rc != Z_STREAM_END));
    };
    uLong crc = crc32(0L, Z_NULL, 0);
    uint64_t done = 0;
    while (done < size) {
        const size_t got = read(chunk.data(), size_t(std::min<uint64_t>(kPiece, size - done)));
        if (got == 0) throw EngineError("Cannot read the value: it ended early");
        crc = crc32(crc, reinterpret_cast<const Bytef*>(chunk.data()), static_cast<uInt>(got));
        done += got;
        // A data piece is the last only when no checksum follows; otherwise the tail below is the
        // last.
        body(chunk.data(), got, done == size && !coding.checksum);
    }
    std::string tail;
    if (coding.checksum) putLe(tail, static_cast<uint32_t>(crc), 4);
    // An empty value without a checksum reads nothing, so this empty last call is what finishes
    // the deflate stream.
    if (coding.checksum || size == 0) body(tail.data(), tail.size(), true);
}

void decodeValueStream(const CodecContext& ctx, const FieldCoding& coding,
                       const std::function<size_t(char*, size_t)>& read,
                       const std::function<void(const char*, size_t)>& write, const std::string& file) {
    auto damaged = [&] { return EngineError(store_errors::damaged(file)); };
    if (coding.deterministic) throw damaged();
    constexpr size_t kPiece = 1 << 20;
    std::string piece(kPiece, '\0');
    // Exactly n bytes from `from`, or the frame is damaged.
    auto exactly = [&](const auto& from, char* into, size_t n) {
        for (size_t got = 0; got < n;) {
            const size_t more = from(into + got, n - got);
            if (more == 0) throw damaged();
            got += more;
        }
    };
    char flagByte = 0;
    exactly(read, &flagByte, 1);
    const uint8_t flags = static_cast<uint8_t>(flagByte);
    // Any bit outside the three known flags is treated as damage.
    if (flags & ~(kFrameCompressed | kFrameEncrypted | kFrameChecksum)) throw damaged();
    std::unique_ptr<CfbStream> cipher;
    if (flags & kFrameEncrypted) {
        // An encrypted frame read without keys or a cipher counts as damaged.
        if (!ctx.keys || ctx.cipher == TCipherAlgo::None) throw damaged();
        std::string iv(kIvSize, '\0');
        exactly(read, iv.data(), iv.size());
        cipher = std::make_unique<CfbStream>(ctx.cipher, *ctx.keys, iv);
    }
    // The payload, decrypted; 0 at its end.
    auto payload = [&](char* into, size_t room) {
        const size_t got = read(into, room);
        if (cipher) cipher->Decrypt(into, got);
        return got;
    };

    // The content, less the checksum's last four bytes, which are held back until the end.
    const bool checked = flags & kFrameChecksum;
    std::string held;
    uLong crc = crc32(0L, Z_NULL, 0);
    uint64_t contentSize = 0;
    // contentSize also counts the checksum bytes, so it compares with the declared size; for
    // example, after pieces of 3 and 5 bytes, held has 8, writes and sums the first 4 and keeps
    // the last 4.
    auto content = [&](const char* data, size_t n) {
        contentSize += n;
        if (!checked) {
            write(data, n);
            return;
        }
        held.append(data, n);
        if (held.size() <= 4) return;
        const size_t out = held.size() - 4;
        crc = crc32(crc, reinterpret_cast<const Bytef*>(held.data()), static_cast<uInt>(out));
        write(held.data(), out);
        held.erase(0, out);
    };

    if (flags & kFrameCompressed) {
        char sizeBytes[8];
        exactly(payload, sizeBytes, 8);
        // The declared size is read from the decrypted payload and includes any checksum bytes.
        const uint64_t declared = getLe(std::string_view(sizeBytes, 8), 0, 8);
        z_stream z{};
        if (inflateInit(&z) != Z_OK) throw damaged();
        struct InflateEnd {
            z_stream* z;
            ~InflateEnd() { inflateEnd(z); }
        } end{&z};
        std::string out(kPiece, '\0');
        int rc = Z_OK;
        while (rc != Z_STREAM_END) {
            const size_t got = payload(piece.data(), piece.size());
            if (got == 0) throw damaged(); // the stream ended early
            z.next_in = reinterpret_cast<Bytef*>(piece.data());
            z.avail_in = static_cast<uInt>(got);
            // Until this input is used up and inflate has no more output waiting for room.
            for (;;) {
                z.next_out = reinterpret_cast<Bytef*>(out.data());
                z.avail_out = static_cast<uInt>(out.size());
                rc = inflate(&z, Z_NO_FLUSH);
                if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) throw damaged();
                content(out.data(), out.size() - z.avail_out);
                // Checked after each output piece, so a stream that inflates past the declared
                // size stops within one piece of it.
                if (contentSize > declared) throw damaged();
                // A full output buffer means inflate may have more output waiting, so the loop
                // runs again with fresh room.
                if (rc == Z_STREAM_END || (z.avail_in == 0 && z.avail_out != 0)) break;
                if (rc == Z_BUF_ERROR) break; // no progress: more input is needed
            }
            if (rc == Z_STREAM_END && z.avail_in > 0) throw damaged(); // bytes after the stream
        }
        // No payload may follow the stream's end, and the content must total exactly the declared
        // size.
        if (payload(piece.data(), piece.size()) != 0 || contentSize != declared) throw damaged();
    } else {
        // An uncompressed payload is content as read, piece by piece.
        for (size_t got; (got = payload(piece.data(), piece.size())) > 0;) content(piece.data(), got);
    }
    // With a checksum, exactly four bytes must remain held, and they must equal the CRC of
    // everything written; without one, held stays empty.
    if (checked && (held.size() != 4 || getLe(held, 0, 4) != static_cast<uint32_t>(crc))) throw damaged();
}

std::string decodeValue(const CodecContext& ctx, const FieldCoding& coding, std::string_view frame,
                        const std::string& file) {
    auto damaged = [&] { return EngineError(store_errors::damaged(file)); };
    // An empty frame lacks even its flag byte.
    if (frame.empty()) throw damaged();
    uint8_t flags = static_cast<uint8_t>(frame[0]);
    if (flags & ~(kFrameCompressed | kFrameEncrypted | kFrameChecksum)) throw damaged();
    size_t at = 1;
    std::string payload;
    if (flags & kFrameEncrypted) {
        if (!ctx.keys || ctx.cipher == TCipherAlgo::None || frame.size() < at + kIvSize) throw damaged();
        std::string_view iv = frame.substr(at, kIvSize);
        at += kIvSize;
        // The payload is copied so it can be decrypted in place.
        payload.assign(frame.substr(at));
        cfbDecrypt(ctx.cipher, *ctx.keys, iv, payload.data(), payload.size());
    } else {
        payload.assign(frame.substr(at));
    }
    std::string content;
    if (flags & kFrameCompressed) {
        if (payload.size() < 8) throw damaged();
        uint64_t size = getLe(payload, 0, 8);
        // inflateExact also checks the declared size against the compressed length before
        // allocating.
        if (!inflateExact(std::string_view(payload).substr(8), content, size)) throw damaged();
    } else {
        content = std::move(payload);
    }
    if (flags & kFrameChecksum) {
        // The last four content bytes are the stored CRC of the rest and are removed from the
        // returned value.
        if (content.size() < 4) throw damaged();
        size_t n = content.size() - 4;
        if (getLe(content, n, 4) != crcOf(std::string_view(content).substr(0, n))) throw damaged();
        content.resize(n);
    }
    // The synthetic IV is recomputed from the decoded text and compared with the stored one, which
    // rejects a frame whose text does not match its IV.
    if ((flags & kFrameEncrypted) && coding.deterministic &&
        syntheticIv(*ctx.keys, content) != frame.substr(1, kIvSize))
        throw damaged();
    return content;
}

} // namespace somnex

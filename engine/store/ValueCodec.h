#pragma once
// The framing of processed field values: an optional checksum, zlib compression and CFB
// encryption, in that order on the way in (docs/store-format.md, "Value frames").
#include "engine/store/StoreCrypto.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace somnex {

struct FieldCoding {
    bool compress = false;
    bool encrypt = false;
    bool checksum = false;
    bool deterministic = false; // synthetic IV, for text fields
    bool framed() const { return compress || encrypt || checksum; }
};

struct CodecContext {
    TCipherAlgo cipher = TCipherAlgo::None;
    int zlibLevel = 9;
    const StoreKeys* keys = nullptr;
};

enum FrameFlag : uint8_t { kFrameCompressed = 1, kFrameEncrypted = 2, kFrameChecksum = 4 };

std::string encodeValue(const CodecContext& ctx, const FieldCoding& coding, std::string_view plain);
// The frame encodeValue makes of the `size` bytes `read` hands over, made and handed to `write` a
// piece at a time, so a value of any size takes only a few pieces of memory. `read` fills at most
// the given room and returns how much it filled, 0 at the end. Not for deterministic codings, whose
// IV is made from the whole value.
void encodeValueStream(const CodecContext& ctx, const FieldCoding& coding, uint64_t size,
                       const std::function<size_t(char*, size_t)>& read,
                       const std::function<void(const char*, size_t)>& write);
// The value of a frame `read` hands over a piece at a time (as encodeValueStream's `read` does),
// handed to `write` a piece at a time; a damaged frame raises as decodeValue does, possibly after
// some pieces were written. Not for deterministic codings.
void decodeValueStream(const CodecContext& ctx, const FieldCoding& coding,
                       const std::function<size_t(char*, size_t)>& read,
                       const std::function<void(const char*, size_t)>& write, const std::string& file);
// Raises the store's "damaged" error (naming `file`) for a frame that does not decode. A
// deterministic value is also checked against its synthetic IV, which catches a changed text.
std::string decodeValue(const CodecContext& ctx, const FieldCoding& coding, std::string_view frame,
                        const std::string& file);

} // namespace somnex

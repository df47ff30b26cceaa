#pragma once
// Tiny SWF movies for the tests: a background colour and one solid rectangle per frame, plain
// ("FWS") or zlib-compressed ("CWS").
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace somnex::test {

struct SwfRect {
    int32_t x, y, width, height; // pixels
    uint32_t rgb;                // 0xRRGGBB
};

class SwfBits {
public:
    void Bits(uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            cur_ = uint8_t(cur_ << 1 | ((value >> i) & 1));
            if (++used_ == 8) Flush();
        }
    }
    void Signed(int32_t value, int count) { Bits(uint32_t(value) & ((1u << count) - 1), count); }
    void Align() {
        if (used_ == 0) return;
        cur_ = uint8_t(cur_ << (8 - used_));
        Flush();
    }
    void U8(uint32_t v) { bytes += char(v & 0xFF); }
    void U16(uint32_t v) {
        U8(v);
        U8(v >> 8);
    }
    void U32(uint32_t v) {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    void Rgb(uint32_t rgb) {
        U8(rgb >> 16);
        U8(rgb >> 8);
        U8(rgb);
    }
    // Bits needed for a signed value.
    static int Width(int32_t v) {
        int n = 1;
        while (v >= (1 << (n - 1)) || v < -(1 << (n - 1))) ++n;
        return n;
    }
    void Rect(int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
        int n = 1;
        for (int32_t v : {x0, x1, y0, y1}) n = std::max(n, Width(v));
        Bits(uint32_t(n), 5);
        for (int32_t v : {x0, x1, y0, y1}) Signed(v, n);
        Align();
    }
    std::string bytes;

private:
    void Flush() {
        bytes += char(cur_);
        cur_ = 0;
        used_ = 0;
    }
    uint8_t cur_ = 0;
    int used_ = 0;
};

// A movie of Width x Height pixels at Fps, one frame per rectangle (each frame shows only its
// own rectangle over the background).
inline std::string SwfMovie(int Width, int Height, double Fps, uint32_t Background,
                            const std::vector<SwfRect>& Frames, bool Compressed = false) {
    constexpr int tw = 20; // twips per pixel
    SwfBits body;
    body.Rect(0, Width * tw, 0, Height * tw);
    body.U16(uint32_t(Fps * 256)); // 8.8 fixed point
    body.U16(uint32_t(Frames.size()));
    auto tag = [&](int code, const std::string& data) {
        if (data.size() < 63) {
            body.U16(uint32_t(code << 6) | uint32_t(data.size()));
        } else {
            body.U16(uint32_t(code << 6) | 0x3F);
            body.U32(uint32_t(data.size()));
        }
        body.bytes += data;
    };
    SwfBits bg;
    bg.Rgb(Background);
    tag(9, bg.bytes); // SetBackgroundColor
    for (size_t i = 0; i < Frames.size(); ++i) {
        const SwfRect& r = Frames[i];
        const int32_t w = r.width * tw, h = r.height * tw;
        SwfBits shape;
        shape.U16(uint32_t(i + 1));
        shape.Rect(0, w, 0, h);
        shape.U8(1); // one solid fill
        shape.U8(0);
        shape.Rgb(r.rgb);
        shape.U8(0);      // no lines
        shape.Bits(1, 4); // fill index bits
        shape.Bits(0, 4); // line index bits
        // Move to the origin with fill 1 on the right, then clockwise round the rectangle.
        shape.Bits(0, 1);
        shape.Bits(0b00101, 5);
        shape.Bits(1, 5);
        shape.Signed(0, 1);
        shape.Signed(0, 1);
        shape.Bits(1, 1);
        auto line = [&](int32_t dx, int32_t dy) {
            const int n = std::max({SwfBits::Width(dx), SwfBits::Width(dy), 2});
            shape.Bits(1, 1);
            shape.Bits(1, 1);
            shape.Bits(uint32_t(n - 2), 4);
            if (dx != 0 && dy != 0) throw std::logic_error("only straight edges");
            shape.Bits(0, 1); // vertical or horizontal
            shape.Bits(dy != 0 ? 1 : 0, 1);
            shape.Signed(dx != 0 ? dx : dy, n);
        };
        line(w, 0);
        line(0, h);
        line(-w, 0);
        line(0, -h);
        shape.Bits(0, 6); // end of shape
        shape.Align();
        tag(2, shape.bytes); // DefineShape
        SwfBits place;
        place.U8(i == 0 ? 0x06 : 0x07); // character and matrix; later frames replace depth 1
        place.U16(1);
        place.U16(uint32_t(i + 1));
        place.Bits(0, 1); // no scale
        place.Bits(0, 1); // no rotation
        const int32_t x = r.x * tw, y = r.y * tw;
        const int n = std::max(SwfBits::Width(x), SwfBits::Width(y));
        place.Bits(uint32_t(n), 5);
        place.Signed(x, n);
        place.Signed(y, n);
        place.Align();
        tag(26, place.bytes); // PlaceObject2
        tag(1, {});           // ShowFrame
    }
    tag(0, {}); // End
    const uint32_t total = uint32_t(8 + body.bytes.size());
    SwfBits head;
    head.bytes = Compressed ? "CWS" : "FWS";
    head.U8(10);
    head.U32(total);
    if (!Compressed) return head.bytes + body.bytes;
    uLongf packedSize = compressBound(uLong(body.bytes.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
              reinterpret_cast<const Bytef*>(body.bytes.data()), uLong(body.bytes.size()), 9);
    packed.resize(packedSize);
    return head.bytes + packed;
}

} // namespace somnex::test

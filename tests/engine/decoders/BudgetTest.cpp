// Pictures the library decodes in one piece are held to a pixel budget before anything is
// decoded: 11000 x 11000 bombs that are tiny on disk are refused at once, with little memory. And
// a decode past the deadline stops. Its own program, so the peak memory it measures is its own.
#include "engine/decoders/DecodeLimits.h"
#include "engine/decoders/PictureFormats.h"
#include "platform/raster/BitmapFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace somnex;

namespace {

constexpr uint32_t Side = 11000;

void Put16(std::string& s, uint32_t v) {
    s.push_back(char(v));
    s.push_back(char(v >> 8));
}
void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// An 8-bit RLE bitmap of one colour: runs of 255, an end of line per row.
std::string RleBmp() {
    std::string rows;
    for (uint32_t y = 0; y < Side; ++y) {
        for (uint32_t x = 0; x < Side; x += 255) {
            rows.push_back(char(std::min<uint32_t>(255, Side - x)));
            rows.push_back(0);
        }
        rows += std::string{0, 0};
    }
    rows += std::string{0, 1};
    std::string s = "BM";
    const uint32_t offset = 14 + 40 + 256 * 4;
    Put32(s, offset + uint32_t(rows.size()));
    Put32(s, 0);
    Put32(s, offset);
    Put32(s, 40);
    Put32(s, Side);
    Put32(s, Side);
    Put16(s, 1);
    Put16(s, 8);
    Put32(s, 1); // BI_RLE8
    Put32(s, uint32_t(rows.size()));
    Put32(s, 2835);
    Put32(s, 2835);
    Put32(s, 256);
    Put32(s, 0);
    for (int i = 0; i < 256; ++i) Put32(s, uint32_t(i) * 0x010101u);
    return s + rows;
}

// An 8-bit grey TIFF of zeros in one deflated strip.
std::string DeflateTiff() {
    std::string strip;
    z_stream z{};
    deflateInit(&z, 9);
    std::vector<uint8_t> zeros(1 << 16), out(1 << 16);
    uint64_t left = uint64_t(Side) * Side;
    int flush = Z_NO_FLUSH;
    do {
        const uint32_t n = uint32_t(std::min<uint64_t>(left, zeros.size()));
        z.next_in = zeros.data();
        z.avail_in = n;
        left -= n;
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            deflate(&z, flush);
            strip.append(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
        } while (z.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&z);

    std::string s = "II";
    Put16(s, 42);
    Put32(s, 8);
    const uint16_t tags[][3] = {{256, 4, 0}, {257, 4, 0}, {258, 3, 8}, {259, 3, 8}, {262, 3, 1},
                                {273, 4, 0}, {277, 3, 1}, {278, 4, 0}, {279, 4, 0}};
    const uint32_t dataAt = 8 + 2 + 9 * 12 + 4;
    Put16(s, 9);
    for (const auto& t : tags) {
        Put16(s, t[0]);
        Put16(s, t[1]);
        Put32(s, 1);
        uint32_t value = t[2];
        if (t[0] == 256 || t[0] == 257 || t[0] == 278) value = Side;
        if (t[0] == 273) value = dataAt;
        if (t[0] == 279) value = uint32_t(strip.size());
        if (t[1] == 3) {
            Put16(s, uint16_t(value));
            Put16(s, 0);
        } else {
            Put32(s, value);
        }
    }
    Put32(s, 0);
    return s + strip;
}

// A GIF of one colour. Every code after the first names a run one longer than the one before
// (the code the decoder is about to make), so 121 million pixels take a few thousand codes per
// table; the table is cleared when full.
std::string LzwGif() {
    std::string data;
    uint32_t bits = 0, count = 0;
    auto emit = [&](uint32_t code, uint32_t width) {
        bits |= code << count;
        count += width;
        while (count >= 8) {
            data.push_back(char(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    const uint32_t clear = 4, end = 5;
    uint32_t width = 3, next = 6, previous = 0;
    bool first = true;
    uint64_t left = uint64_t(Side) * Side;
    emit(clear, width);
    while (left > 0) {
        const uint32_t length = first ? 1 : uint32_t(std::min<uint64_t>(previous + 1, left));
        emit(length == 1 ? 0 : 6 + length - 2, width);
        left -= length;
        if (!first) {
            ++next;
            if (next == (1u << width) && width < 12) ++width;
        }
        first = false;
        previous = length;
        if (next == 4096) {
            emit(clear, width);
            width = 3;
            next = 6;
            first = true;
        }
    }
    emit(end, width);
    if (count > 0) data.push_back(char(bits & 0xFF));

    std::string s = "GIF89a";
    Put16(s, Side);
    Put16(s, Side);
    s += std::string{char(0x81), 0, 0};
    s += std::string{0, 0, 0, char(255), char(255), char(255), 0, 0, 0, 0, 0, 0};
    s += ",";
    Put16(s, 0);
    Put16(s, 0);
    Put16(s, Side);
    Put16(s, Side);
    s += std::string{0, 2};
    for (size_t at = 0; at < data.size(); at += 255) {
        const size_t n = std::min<size_t>(255, data.size() - at);
        s.push_back(char(n));
        s += data.substr(at, n);
    }
    s += std::string{0, ';'};
    return s;
}

long PeakKilobytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

std::string DecodeError(const std::string& ext, const std::string& bytes) {
    try {
        DecodePicture(ext, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "bomb." + ext);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

struct Bomb {
    const char* name;
    const char* ext;
    std::function<std::string()> make;
};

class PictureBomb : public testing::TestWithParam<Bomb> {};

TEST_P(PictureBomb, IsRefusedAsTooLargeBeforeItIsDecoded) {
    const std::string bytes = GetParam().make();
    ASSERT_LT(bytes.size(), 1'100'000u); // tiny on disk
    const long before = PeakKilobytes();
    EXPECT_EQ(DecodeError(GetParam().ext, bytes),
              "Cannot read picture bomb." + std::string(GetParam().ext) +
                  ": picture too large (11000 x 11000, more than 100 megapixels)");
    EXPECT_LT(PeakKilobytes() - before, 64 * 1024) << "kilobytes more at the peak";
}

INSTANTIATE_TEST_SUITE_P(Bombs, PictureBomb,
                         testing::Values(Bomb{"RleBmp", "rle", RleBmp},
                                         Bomb{"DeflateTiff", "tif", DeflateTiff},
                                         Bomb{"LzwGif", "gif", LzwGif}),
                         [](const auto& info) { return info.param.name; });

// Pictures decoded straight into the final bitmap (JPEG, PNG) take its 24-bit size and at most 64 MB
// more at the peak: 40 megapixels (120 MB decoded) made by GraphicsMagick in its own process. The
// formats GraphicsMagick decodes in one piece are held to the pixel budget instead.
class LargePicture : public testing::TestWithParam<const char*> {};

TEST_P(LargePicture, PeaksAtItsDecodedSizePlusLittle) {
    const std::string file = testing::TempDir() + "large." + GetParam();
    const std::string make =
        "gm convert -size 8000x5000 gradient:'#2040c0-#e0a020' '" + file + "' 2>/dev/null";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "GraphicsMagick could not make " << file;
    const long before = PeakKilobytes();
    const plat::Bitmap picture = LoadPicture(file);
    const long grown = PeakKilobytes() - before;
    std::remove(file.c_str());
    ASSERT_EQ(picture.Width(), 8000);
    EXPECT_LT(grown, long(8000 * 5000 * 3 / 1024) + 64 * 1024) << "kilobytes more at the peak";
}

INSTANTIATE_TEST_SUITE_P(Formats, LargePicture, testing::Values("jpg", "png"),
                         [](const auto& info) { return std::string(info.param); });

TEST(PixelBudget, ACallerCanSetALowerBudgetForAWhile) {
    plat::Bitmap picture(300, 200);
    picture.Fill(plat::MakeColor(10, 200, 30));
    const std::string file = testing::TempDir() + "budget.bmp";
    plat::SaveBitmapFile(picture, file);
    EXPECT_EQ(LoadPicture(file).Width(), 300);
    {
        LibraryPixelBudget lower(50'000);
        EXPECT_EQ(LibraryPixelBudget::Current(), 50'000);
        try {
            LoadPicture(file);
            ADD_FAILURE() << "decoded over the budget";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot read picture " + file +
                                                 ": picture too large (300 x 200, more than 50000 pixels)");
        }
        LibraryPixelBudget higher(DefaultLibraryPixelBudget); // a scope can only lower it
        EXPECT_EQ(LibraryPixelBudget::Current(), 50'000);
    }
    EXPECT_EQ(LibraryPixelBudget::Current(), DefaultLibraryPixelBudget);
    EXPECT_EQ(LoadPicture(file).Height(), 200);
}

// Every decoder family stops once the deadline has passed, and decodes again once it is cleared.
TEST(DecodeDeadline, StopsEveryKindOfDecoder) {
    plat::Bitmap picture(64, 48);
    picture.Fill(plat::MakeColor(200, 100, 50));
    const std::string dir = testing::TempDir();
    plat::SaveBitmapFile(picture, dir + "late.bmp");
    ASSERT_EQ(std::system(("gm convert '" + dir + "late.bmp' '" + dir + "late.png' && gm convert '" + dir +
                           "late.bmp' '" + dir + "late.jpg'")
                              .c_str()),
              0);
    for (const char* name : {"late.bmp", "late.png", "late.jpg"}) {
        SetDecodeDeadline(SteadyMilliseconds() - 1);
        try {
            LoadPicture(dir + name);
            ADD_FAILURE() << name << " decoded after the deadline";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("decoding stopped, the time is up"), std::string::npos)
                << name << ": " << e.what();
        }
        SetDecodeDeadline(0);
        EXPECT_EQ(LoadPicture(dir + name).Width(), 64) << name;
    }
}

} // namespace

// Pictures a camera recorded turned: the JPEG and TIFF decoders show them the way the recorded
// orientation says, for all eight orientations.
#include "engine/decoders/ExifOrientation.h"
#include "engine/decoders/JpegCodec.h"
#include "engine/decoders/PictureFormats.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace somnex;

// 48 x 32, each quarter one colour, so every corner tells where it came from.
enum Corner { TL, TR, BL, BR };
// Indexed by Corner. The colours sit far enough apart that the tolerance of 12 in ExpectShown
// cannot mistake one for another.
const plat::Color CornerColour[4] = {plat::MakeColor(230, 20, 20), plat::MakeColor(20, 200, 20),
                                     plat::MakeColor(20, 20, 230), plat::MakeColor(240, 240, 240)};
// Not square, so a turn by 90 degrees shows up as swapped width and height.
constexpr int StoredW = 48, StoredH = 32;

plat::Bitmap Quarters() {
    plat::Bitmap b(StoredW, StoredH);
    for (int y = 0; y < StoredH; ++y)
        for (int x = 0; x < StoredW; ++x)
            b.SetPixel(x, y, CornerColour[(y < StoredH / 2 ? 0 : 2) + (x < StoredW / 2 ? 0 : 1)]);
    return b;
}

// Little-endian puts the low byte first.
void Put16(std::vector<uint8_t>& v, uint32_t x, bool little) {
    if (little)
        v.insert(v.end(), {uint8_t(x), uint8_t(x >> 8)});
    else
        v.insert(v.end(), {uint8_t(x >> 8), uint8_t(x)});
}
// Little-endian writes the low half first and big-endian the high half, each half in the same byte
// order, so 8 becomes 08 00 00 00 or 00 00 00 08.
void Put32(std::vector<uint8_t>& v, uint32_t x, bool little) {
    Put16(v, little ? x & 0xFFFF : x >> 16, little);
    Put16(v, little ? x >> 16 : x & 0xFFFF, little);
}
// Writes a 12-byte directory entry: tag, type, count, then a four-byte value field. A lone SHORT
// (type 3) fills only the first two bytes of that field and is padded with zero, so a big-endian
// reader finds it in the leading bytes. Other values fill the whole field.
void Entry(std::vector<uint8_t>& v, uint16_t tag, uint16_t type, uint32_t count, uint32_t value,
           bool little) {
    Put16(v, tag, little);
    Put16(v, type, little);
    Put32(v, count, little);
    if (type == 3 && count == 1) {
        Put16(v, value, little);
        Put16(v, 0, little);
    } else {
        Put32(v, value, little);
    }
}

// An Exif APP1 body whose first directory holds one orientation entry (after an unrelated one).
std::vector<uint8_t> ExifBody(uint32_t orientation, bool little, uint16_t type = 3) {
    // Layout: 6 signature bytes, then the TIFF header, which is byte order, 42 and the
    // first-directory offset 8 counted from the header. Next come the directory count at byte 14,
    // entries at 16 and 28, and a zero next-directory offset, for 44 bytes in all.
    std::vector<uint8_t> v = {'E', 'x', 'i', 'f', 0, 0};
    v.insert(v.end(),
             little ? std::initializer_list<uint8_t>{'I', 'I'} : std::initializer_list<uint8_t>{'M', 'M'});
    Put16(v, 42, little);
    Put32(v, 8, little);
    Put16(v, 2, little);
    Entry(v, 0x010F, 2, 4, 0, little); // Make, an offset that is never followed
    Entry(v, 0x0112, type, 1, orientation, little);
    Put32(v, 0, little);
    return v;
}

std::vector<uint8_t> JpegWithOrientation(const plat::Bitmap& b, int orientation) {
    std::vector<uint8_t> jpeg = EncodeJpeg(b, 100);
    // Even orientations get little-endian Exif and odd ones big-endian, the opposite of the TIFF
    // builder, so each orientation is tried in both byte orders across the two formats.
    const std::vector<uint8_t> body = ExifBody(uint32_t(orientation), orientation % 2 == 0);
    // The JPEG segment length is big-endian and counts its own two bytes as well as the body.
    std::vector<uint8_t> segment = {0xFF, 0xE1, uint8_t((body.size() + 2) >> 8), uint8_t(body.size() + 2)};
    segment.insert(segment.end(), body.begin(), body.end());
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end()); // right after the start marker
    return jpeg;
}

// An uncompressed RGB TIFF of the picture with an orientation tag.
std::vector<uint8_t> TiffWithOrientation(const plat::Bitmap& b, int orientation) {
    // Odd orientations are little-endian here, the reverse of the JPEG's Exif.
    const bool little = orientation % 2 == 1;
    const uint32_t w = uint32_t(b.Width()), h = uint32_t(b.Height()), pixels = w * h * 3;
    const uint16_t count = 11;
    // With 11 entries the directory ends at 8 + 2 + 132 + 4 = 146. The three BitsPerSample SHORTs
    // go there, and the pixels start 6 bytes later at 152.
    const uint32_t ifd = 8, bits = ifd + 2 + count * 12 + 4, data = bits + 6;
    std::vector<uint8_t> v;
    v.insert(v.end(),
             little ? std::initializer_list<uint8_t>{'I', 'I'} : std::initializer_list<uint8_t>{'M', 'M'});
    Put16(v, 42, little);
    Put32(v, ifd, little);
    Put16(v, count, little);
    // The entries go in ascending tag order: size, 8 bits per sample, no compression, RGB
    // photometric, one strip of h rows starting at data, 3 samples per pixel, chunky planes.
    Entry(v, 256, 4, 1, w, little);
    Entry(v, 257, 4, 1, h, little);
    Entry(v, 258, 3, 3, bits, little);
    Entry(v, 259, 3, 1, 1, little);
    Entry(v, 262, 3, 1, 2, little);
    Entry(v, 273, 4, 1, data, little);
    Entry(v, 274, 3, 1, uint32_t(orientation), little);
    Entry(v, 277, 3, 1, 3, little);
    Entry(v, 278, 4, 1, h, little);
    Entry(v, 279, 4, 1, pixels, little);
    Entry(v, 284, 3, 1, 1, little);
    Put32(v, 0, little);
    for (int i = 0; i < 3; ++i) Put16(v, 8, little);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const plat::Color c = b.Pixel(int(x), int(y));
            v.insert(v.end(), {plat::RedOf(c), plat::GreenOf(c), plat::BlueOf(c)});
        }
    return v;
}

struct OrientationCase {
    int Orientation;
    // Entries go in the order TL, TR, BL, BR of the displayed picture.
    Corner Shown[4]; // the stored corner that shows at the top left, top right, bottom left, bottom right
};

// Orientation 6, for example, shows the stored bottom-left quarter at the top left and the stored
// top-left quarter at the top right.
const OrientationCase Cases[] = {
    {1, {TL, TR, BL, BR}}, {2, {TR, TL, BR, BL}}, {3, {BR, BL, TR, TL}}, {4, {BL, BR, TL, TR}},
    {5, {TL, BL, TR, BR}}, {6, {BL, TL, BR, TR}}, {7, {BR, TR, BL, TL}}, {8, {TR, BR, TL, BL}},
};

void ExpectShown(const plat::Bitmap& shown, const OrientationCase& c, const std::string& format) {
    // Orientations 5 to 8 exchange the axes, so the 48 x 32 stored picture shows as 32 x 48.
    const bool swapped = c.Orientation >= 5;
    ASSERT_EQ(shown.Width(), swapped ? StoredH : StoredW) << format << " " << c.Orientation;
    ASSERT_EQ(shown.Height(), swapped ? StoredW : StoredH) << format << " " << c.Orientation;
    const int w = shown.Width(), h = shown.Height();
    // Samples sit two pixels in from each corner, and the tolerance of 12 absorbs JPEG loss at
    // quality 100.
    const plat::Point at[4] = {{2, 2}, {w - 3, 2}, {2, h - 3}, {w - 3, h - 3}};
    for (int k = 0; k < 4; ++k) {
        const plat::Color got = shown.Pixel(at[k].X, at[k].Y), want = CornerColour[c.Shown[k]];
        EXPECT_NEAR(plat::RedOf(got), plat::RedOf(want), 12)
            << format << " " << c.Orientation << " corner " << k;
        EXPECT_NEAR(plat::GreenOf(got), plat::GreenOf(want), 12)
            << format << " " << c.Orientation << " corner " << k;
        EXPECT_NEAR(plat::BlueOf(got), plat::BlueOf(want), 12)
            << format << " " << c.Orientation << " corner " << k;
    }
}

TEST(Orientation, JpegAndTiffShowThePictureAsRecorded) {
    const plat::Bitmap stored = Quarters();
    // Each of the eight orientations is checked in both formats.
    for (const OrientationCase& c : Cases) {
        const std::vector<uint8_t> jpeg = JpegWithOrientation(stored, c.Orientation);
        ExpectShown(DecodePicture("jpg", jpeg.data(), jpeg.size(), "turned.jpg"), c, "jpeg");
        const std::vector<uint8_t> tiff = TiffWithOrientation(stored, c.Orientation);
        ExpectShown(DecodePicture("tif", tiff.data(), tiff.size(), "turned.tif"), c, "tiff");
    }
}

TEST(Orientation, ScaledJpegDecodeCoversTheShownSize) {
    plat::Bitmap stored(320, 160);
    stored.Fill(CornerColour[TL]);
    // Stored 320 x 160 turns to 160 x 320 under orientation 6, so the hint is measured against the
    // shown size, not the stored one.
    const std::vector<uint8_t> jpeg = JpegWithOrientation(stored, 6); // shown 160 x 320
    // Half the shown size is 80 x 160; the hint asks for that, so a half-scale decode suffices.
    const plat::Bitmap half = DecodeJpegScaled(jpeg.data(), jpeg.size(), "turned.jpg", 80, 160);
    EXPECT_EQ(half.Width(), 80);
    EXPECT_EQ(half.Height(), 160);
    // One column more than half no longer fits the half scale, so the decode comes back at the
    // full shown width of 160.
    const plat::Bitmap full = DecodeJpegScaled(jpeg.data(), jpeg.size(), "turned.jpg", 81, 160);
    EXPECT_EQ(full.Width(), 160);
}

TEST(Orientation, TurnedJpegIsNeverCutDownToAPart) {
    const std::vector<uint8_t> jpeg = JpegWithOrientation(Quarters(), 8);
    bool asked = false;
    JpegRequest request;
    // The callback would let the decoder cut the picture down to a 4 x 4 part. For a turned
    // picture it must not be called, and the whole picture comes back turned.
    request.Used = [&](int, int) {
        asked = true;
        return plat::Rect{0, 0, 4, 4};
    };
    const plat::Bitmap shown = DecodeJpegFor(jpeg.data(), jpeg.size(), "turned.jpg", request);
    EXPECT_FALSE(asked);
    // Cases[7] is orientation 8.
    ExpectShown(shown, Cases[7], "jpeg");
}

struct ExifCase {
    const char* Name;
    std::vector<uint8_t> Body;
    int Expected;
};

// Takes the vector by value, so the caller's copy keeps its length.
std::vector<uint8_t> Cut(std::vector<uint8_t> v, size_t n) {
    v.resize(n);
    return v;
}

TEST(Orientation, ExifSegmentsThatSayNothingUsableMeanAsStored) {
    // Byte 6 is the first byte-order letter, so the mark reads XI.
    std::vector<uint8_t> badOrder = ExifBody(6, true);
    badOrder[6] = 'X';
    std::vector<uint8_t> farDirectory = ExifBody(6, true);
    // Byte 10 is the low byte of the little-endian directory offset, which becomes 240, past the
    // 44-byte body.
    farDirectory[10] = 0xF0;
    std::vector<uint8_t> notExif = ExifBody(6, true);
    // The signature check is case-sensitive.
    notExif[0] = 'e';
    // Every case that names no valid orientation comes back as 1. That covers values outside 1 to
    // 8, a LONG (type 4) instead of a SHORT, and a cut at 6 + 8 + 2 + 12 + 6 = 34 bytes, which
    // ends inside the orientation entry's count.
    const ExifCase cases[] = {
        {"little-endian", ExifBody(6, true), 6},
        {"big-endian", ExifBody(8, false), 8},
        {"zero", ExifBody(0, true), 1},
        {"nine", ExifBody(9, false), 1},
        {"not a SHORT", ExifBody(6, true, 4), 1},
        {"byte order", badOrder, 1},
        {"directory beyond the end", farDirectory, 1},
        {"no signature", notExif, 1},
        {"cut inside the entry", Cut(ExifBody(6, true), 6 + 8 + 2 + 12 + 6), 1},
        {"signature only", Cut(ExifBody(6, true), 6), 1},
    };
    for (const ExifCase& c : cases)
        EXPECT_EQ(ExifOrientation(c.Body.data(), c.Body.size()), c.Expected) << c.Name;
}

} // namespace

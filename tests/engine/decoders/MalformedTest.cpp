/*
 * Checks that the decoders refuse damaged input with EngineError instead of crashing or hanging.
 * For each parameterised format, an external tool (cjpeg, GraphicsMagick's gm or ImageMagick's
 * convert) turns a smooth PPM pattern into a valid file. That file must decode before five damaged
 * variants of it are tried. Further tests hand the decoders headers that declare enormous sizes
 * with little or no data behind them. They also contrast CheckPictureHeader, which looks only at a
 * JPEG's header, with a full LoadPicture of the same file.
 */
#include "engine/decoders/JpegCodec.h"
#include "engine/decoders/PictureFormats.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

using namespace fixtures;

namespace {

struct Source {
    const char* ext;
    // The extension selects the decoder and also names the file the command writes.
    const char* command; // makes {out} from {src}; empty for the hand-built ones below
};

void PrintTo(const Source& s, std::ostream* os) {
    *os << s.ext;
}

// Returns an empty vector when the command fails, which the test's ASSERT then reports as a
// failure rather than decoding nothing.
std::vector<uint8_t> MakeValid(const Source& s, const TempDir& dir) {
    const std::string src = dir / "src.ppm", out = dir / (std::string("v.") + s.ext);
    WritePpm(Pattern::Smooth, src);
    std::string cmd = s.command;
    for (auto [k, v] : {std::pair<std::string, std::string>{"{src}", src}, {"{out}", out}})
        for (size_t at; (at = cmd.find(k)) != std::string::npos;) cmd.replace(at, k.size(), v);
    // The tool's error output is dropped; only its exit status matters.
    if (std::system((cmd + " 2>/dev/null").c_str()) != 0) return {};
    return ReadAll(out);
}

// Damaged variants of a valid file: each must be refused with EngineError, never crash or hang.
std::vector<std::pair<std::string, std::vector<uint8_t>>> Damaged(const std::vector<uint8_t>& valid) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> out;
    out.push_back({"empty", {}});
    // Keeps the real first byte so the variant still starts like the format, yet holds nothing
    // more.
    out.push_back({"one byte", {valid.empty() ? uint8_t(0) : valid[0]}});
    // Twelve bytes, or the whole file if it is shorter, enough for a signature but not a full
    // header.
    out.push_back({"header only",
                   std::vector<uint8_t>(valid.begin(), valid.begin() + std::min<size_t>(12, valid.size()))});
    out.push_back({"cut in half", std::vector<uint8_t>(valid.begin(), valid.begin() + valid.size() / 2)});
    std::vector<uint8_t> noise(valid.size());
    // Deterministic bytes of the valid file's length: i = 1 gives 7932, which truncates to 252.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = uint8_t(i * 7919 + 13);
    out.push_back({"noise", noise});
    return out;
}

class Malformed : public ::testing::TestWithParam<Source> {};

TEST_P(Malformed, DamagedFilesFailCleanly) {
    TempDir dir;
    const std::vector<uint8_t> valid = MakeValid(GetParam(), dir);
    ASSERT_FALSE(valid.empty());
    // The undamaged file must decode, so any throw in the loop below comes from the damage alone.
    EXPECT_NO_THROW(somnex::DecodePicture(GetParam().ext, valid.data(), valid.size(), "v"));
    for (const auto& [name, bytes] : Damaged(valid))
        EXPECT_THROW(somnex::DecodePicture(GetParam().ext, bytes.data(), bytes.size(), "v"),
                     somnex::EngineError)
            << name;
}

// Each suite instance is named by its extension; ppm needs no conversion, so its source is copied
// as it stands.
INSTANTIATE_TEST_SUITE_P(Formats, Malformed,
                         ::testing::Values(Source{"jpg", "cjpeg -outfile {out} {src}"},
                                           Source{"png", "gm convert {src} PNG:{out}"},
                                           Source{"bmp", "gm convert {src} BMP3:{out}"},
                                           Source{"gif", "gm convert {src} GIF:{out}"},
                                           Source{"tif", "gm convert {src} TIFF:{out}"},
                                           Source{"tga", "gm convert {src} -compress RLE TGA:{out}"},
                                           Source{"pcx", "gm convert {src} PCX:{out}"},
                                           Source{"sgi", "gm convert {src} SGI:{out}"},
                                           Source{"ppm", "cp {src} {out}"},
                                           Source{"psd", "convert {src} PSD:{out}"}),
                         [](const auto& info) { return std::string(info.param.ext); });

} // namespace

TEST(Malformed, HugeDeclaredSizesAreRefusedBeforeAllocating) {
    // Animator picture claiming 65535 x 65535 with no pixel data.
    Bytes pic;
    // The 65535 x 65535 size follows the magic, and the header is padded out with zeros but
    // carries no pixel data, so the size must be refused from the header alone.
    pic.u16(0x9119).u16(65535).u16(65535).u16(0).u16(0).u8(8).u8(0).u32(0).fill(16).fill(768);
    EXPECT_THROW(somnex::DecodePicture("pic", pic.v.data(), pic.v.size(), "x"), somnex::EngineError);
    // Photoshop header of 300000 x 300000 pixels.
    std::vector<uint8_t> psd = {'8',  'B',  'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 4, 0x93, 0xE0, 0, 4,
                                0x93, 0xE0, 0,   8,   0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    0,    0, 0};
    // No pixel data follows this header, so the declared size alone must stop the decode.
    EXPECT_THROW(somnex::DecodePicture("psd", psd.data(), psd.size(), "x"), somnex::EngineError);
    // JPEG whose frame header says 65500 x 65500.
    std::vector<uint8_t> jpg = somnex::EncodeJpeg(plat::Bitmap(8, 8), 75);
    // After the FF C0 marker come a two-byte length and a one-byte precision, so the height sits
    // at i + 5 and i + 6 and the width at i + 7 and i + 8. Each becomes 0xFFDC, which is 65500.
    for (size_t i = 0; i + 8 < jpg.size(); ++i)
        if (jpg[i] == 0xFF && jpg[i + 1] == 0xC0) {
            jpg[i + 5] = 0xFF, jpg[i + 6] = 0xDC, jpg[i + 7] = 0xFF, jpg[i + 8] = 0xDC;
            break;
        }
    EXPECT_THROW(somnex::DecodePicture("jpg", jpg.data(), jpg.size(), "x"), somnex::EngineError);
    // Zeros are neither a Paint Shop Pro picture nor a metafile.
    Bytes psp;
    // Forty zero bytes, refused by both the Paint Shop Pro and the EMF decoder.
    psp.fill(40);
    EXPECT_THROW(somnex::DecodePicture("psp", psp.v.data(), psp.v.size(), "x"), somnex::EngineError);
    EXPECT_THROW(somnex::DecodePicture("emf", psp.v.data(), psp.v.size(), "x"), somnex::EngineError);
}

// The quick look refuses what has no sound JPEG header, and leaves a damaged body to the decode.
TEST(Malformed, AHeaderCheckRefusesBadHeadersAndLeavesDamagedDataToTheDecode) {
    TempDir dir;
    const std::vector<uint8_t> good = somnex::EncodeJpeg(plat::Bitmap(64, 48), 75);
    // The same 65500 x 65500 frame-header patch as in the test above, so this file fails the
    // header check itself.
    std::vector<uint8_t> huge = good;
    for (size_t i = 0; i + 8 < huge.size(); ++i)
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            huge[i + 5] = 0xFF, huge[i + 6] = 0xDC, huge[i + 7] = 0xFF, huge[i + 8] = 0xDC;
            break;
        }
    // Dropping the last 40 bytes leaves the headers whole and damages only the compressed body.
    std::vector<uint8_t> cutBody(good.begin(), good.end() - 40);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool headerFine;
    } cases[] = {
        {"good.jpg", good, true},
        {"cut.jpg", cutBody, true},
        {"huge.jpg", huge, false},
        {"empty.jpg", {}, false},
        {"header-only.jpg", std::vector<uint8_t>(good.begin(), good.begin() + 20), false},
        {"text.jpg", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}, false},
        // Other formats are decoded whole.
        {"cut.png", std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0}, false},
    };
    for (const auto& c : cases) {
        const std::string path = dir / c.name;
        WriteAll(path, c.bytes);
        // headerFine splits the cases: the good and the cut JPEG pass the quick look, while the
        // rest must throw EngineError.
        if (c.headerFine)
            EXPECT_NO_THROW(somnex::CheckPictureHeader(path)) << c.name;
        else
            EXPECT_THROW(somnex::CheckPictureHeader(path), somnex::EngineError) << c.name;
    }
    // A file that does not exist also comes back as EngineError, not as some other exception.
    EXPECT_THROW(somnex::CheckPictureHeader(dir / "missing.jpg"), somnex::EngineError);
    // The cut file passed the header check above, yet a full load of it must fail, so the damage
    // is found only by decoding.
    EXPECT_THROW(somnex::LoadPicture(dir / "cut.jpg"), somnex::EngineError);
}

/*
 * Converts between Bitmap and the Windows BMP file format. Encoding writes a 14-byte file header
 * and a 40-byte info header, followed by the stride-padded rows in bottom-up order. Decoding first
 * checks the header fields itself, then hands the bytes to Qt's BMP reader and copies the result,
 * converted to 24-bit B,G,R, into a new Bitmap. The load and save functions only read or write the
 * whole file around these two, and every failure is reported as an EngineError.
 */
#include "platform/raster/BitmapFile.h"

#include "brindlewood/EngineError.h"

#include <QByteArray>
#include <QImage>

#include <cstring>
#include <fstream>
#include <iterator>

namespace plat {

namespace {

void Put16(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    v[at] = uint8_t(x);
    v[at + 1] = uint8_t(x >> 8);
}
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + size_t(i)] = uint8_t(x >> (8 * i));
}
uint32_t Get32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

constexpr size_t FileHeaderSize = 14;
constexpr size_t InfoHeaderSize = 40;

} // namespace

std::vector<uint8_t> EncodeBitmapFile(const Bitmap& bmp) {
    const size_t offset = FileHeaderSize + InfoHeaderSize;
    const size_t pixels = size_t(bmp.Stride()) * size_t(bmp.Height());
    // The buffer starts zeroed, so the compression field at offset 30 and the fields after the
    // resolutions stay 0.
    std::vector<uint8_t> out(offset + pixels, 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, uint32_t(out.size()));
    Put32(out, 10, uint32_t(offset));
    Put32(out, 14, uint32_t(InfoHeaderSize));
    Put32(out, 18, uint32_t(bmp.Width()));
    // A positive height marks the rows as stored bottom-up.
    Put32(out, 22, uint32_t(bmp.Height()));
    Put16(out, 26, 1);
    Put16(out, 28, uint32_t(bmp.BytesPerPixel() * 8));
    Put32(out, 34, uint32_t(pixels));
    Put32(out, 38, 3780); // 96 dots per inch
    Put32(out, 42, 3780);
    // The file stores rows bottom-up.
    for (int y = 0; y < bmp.Height(); ++y)
        std::memcpy(out.data() + offset + size_t(bmp.Height() - 1 - y) * size_t(bmp.Stride()),
                    bmp.ScanLine(y), size_t(bmp.Stride()));
    return out;
}

void SaveBitmapFile(const Bitmap& bmp, const std::string& path) {
    const std::vector<uint8_t> bytes = EncodeBitmapFile(bmp);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (f) f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A file that failed to open skips the write and is caught here too. Flushing makes buffered
    // write errors show up before the stream closes.
    if (!f || !f.flush()) throw somnex::EngineError("Cannot write bitmap file " + path);
}

Bitmap DecodeBitmapFile(const uint8_t* data, size_t size, const std::string& what) {
    // Header sanity before the reader allocates anything.
    if (size < FileHeaderSize + 12 || data[0] != 'B' || data[1] != 'M')
        throw somnex::EngineError("Invalid bitmap file " + what);
    // At least the smallest, 12-byte info header must follow the file header. Its size field
    // decides whether the 40-byte header checks below apply.
    const uint32_t headerSize = Get32(data + FileHeaderSize);
    if (headerSize >= InfoHeaderSize && size >= FileHeaderSize + InfoHeaderSize) {
        const int32_t w = int32_t(Get32(data + 18));
        const int32_t h = int32_t(Get32(data + 22));
        // A negative height means top-down rows, so its magnitude is the row count. The value is
        // widened to 64 bits so negating the smallest int32 cannot overflow.
        const int64_t ah = h < 0 ? -int64_t(h) : int64_t(h);
        // The product bound keeps a 32 bpp image of this size within Bitmap::MaxBytes.
        if (w <= 0 || ah == 0 || w > Bitmap::MaxSide || ah > Bitmap::MaxSide ||
            int64_t(w) * ah > int64_t(Bitmap::MaxBytes / 4))
            throw somnex::EngineError("Invalid bitmap file " + what + ": bad size");
        // Uncompressed pixels must all be there; the reader would pad a short file silently.
        const uint32_t bits = uint32_t(data[28]) | uint32_t(data[29]) << 8;
        const uint32_t compression = Get32(data + 30);
        if (compression == 0 || compression == 3) {
            // Rows are padded to 32-bit words. Width 5 at 24 bits gives (120 + 31) / 32 = 4 words,
            // or 16 bytes.
            const uint64_t rowBytes = ((uint64_t(w) * bits + 31) / 32) * 4;
            // The pixel data offset plus every row must fit inside the input.
            if (uint64_t(Get32(data + 10)) + rowBytes * uint64_t(ah) > size)
                throw somnex::EngineError("Invalid bitmap file " + what + ": truncated");
        }
    }
    QImage img;
    // Qt takes an int length, so the size is capped rather than allowed to wrap.
    if (!img.loadFromData(data, int(std::min<size_t>(size, size_t(INT32_MAX))), "BMP") || img.isNull())
        throw somnex::EngineError("Invalid bitmap file " + what);
    // BGR888 holds bytes in the B,G,R order of a 24-bit Bitmap, so each row is a straight copy.
    // The result is 24 bpp whatever the file's depth.
    img = img.convertToFormat(QImage::Format_BGR888);
    // The constructor applies Bitmap's own size limits and throws beyond them.
    Bitmap bmp(img.width(), img.height());
    for (int y = 0; y < bmp.Height(); ++y)
        std::memcpy(bmp.ScanLine(y), img.constScanLine(y), size_t(bmp.Width()) * 3);
    return bmp;
}

Bitmap LoadBitmapFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw somnex::EngineError("Cannot open bitmap file " + path);
    // The whole file is read; the path serves as the name in error messages.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return DecodeBitmapFile(bytes.data(), bytes.size(), path);
}

} // namespace plat

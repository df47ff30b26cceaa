/*
 * Generates repeatable photo-like pixels, either as a bitmap or as a JPEG file written through
 * libjpeg, and reads files back as raw bytes. Each floor function decodes a JPEG with
 * libjpeg-turbo into a zero-filled BGR buffer at least as large as the slide. It then hands that
 * buffer to the private encoder, which compresses the top-left slideW x slideH into memory and
 * returns only the byte count. CodecFloorSlide shrinks the decode by a power of two, while
 * CodecFloorMiddle crops to the centre instead. Every libjpeg object is created and destroyed
 * within one call, so calls share no state.
 */
#include "bench/BenchCommon.h"

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

namespace bench {

plat::Bitmap PhotoLike(int w, int h) {
    plat::Bitmap b(w, h);
    // The fixed seed makes every call with the same size produce identical pixels.
    uint32_t seed = 12345;
    for (int y = 0; y < h; ++y) {
        uint8_t* row = b.ScanLine(y);
        for (int x = 0; x < w; ++x) {
            seed = seed * 134775813u + 1;
            // The top four bits of the seed give 0 to 15, so the noise runs from -8 to 7.
            const int noise = int(seed >> 28) - 8;
            const double v = 128 + 90 * std::sin(x * 0.004 + std::cos(y * 0.003) * 3) * std::cos(y * 0.002);
            // Alternating 300 x 200 tiles add 0 or 40 to the first channel. At x = 350, y = 50 the
            // sum is 1 + 0, which is odd, so 40 is added.
            const int edge = ((x / 300 + y / 200) % 2) * 40;
            row[3 * x] = uint8_t(std::clamp(int(v) + noise + edge, 0, 255));
            row[3 * x + 1] = uint8_t(std::clamp(int(v * 0.8) + noise + 30, 0, 255));
            row[3 * x + 2] = uint8_t(std::clamp(255 - int(v) + noise, 0, 255));
        }
    }
    return b;
}

void WritePhotoJpeg(const std::string& path, int w, int h, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
    // Each frequency is 2 to 6 and comes from the seeded generator, so different seeds give
    // differently shaped fields.
    double fx = 2 + rng() % 5, fy = 2 + rng() % 5;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
            // One draw per pixel gives grain from -12 to 12, so the file depends only on the seed
            // and the size.
            int grain = int(rng() % 25) - 12;
            double u = double(x) / w, v = double(y) / h;
            p[0] = uint8_t(std::clamp(int(128 + 100 * std::sin(u * fx + v)) + grain, 0, 255));
            p[1] = uint8_t(std::clamp(int(128 + 90 * std::cos(v * fy - u)) + grain, 0, 255));
            p[2] = uint8_t(std::clamp(int(100 + 80 * std::sin((u + v) * 3)) + grain, 0, 255));
        }
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    FILE* f = std::fopen(path.c_str(), "wb");
    jpeg_stdio_dest(&c, f);
    c.image_width = unsigned(w);
    c.image_height = unsigned(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = &rgb[size_t(c.next_scanline) * size_t(w) * 3];
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(f);
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

namespace {

// The pixels must hold at least slideH rows spaced stride bytes apart, each with at least slideW *
// 3 bytes. Only those leading bytes of each row are encoded.
size_t EncodeSlide(const uint8_t* pixels, size_t stride, int slideW, int slideH, int quality) {
    jpeg_compress_struct c;
    jpeg_error_mgr cerr;
    c.err = jpeg_std_error(&cerr);
    jpeg_create_compress(&c);
    unsigned char* buf = nullptr;
    unsigned long len = 0;
    jpeg_mem_dest(&c, &buf, &len);
    c.image_width = unsigned(slideW);
    c.image_height = unsigned(slideH);
    c.input_components = 3;
    c.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(pixels) + stride * c.next_scanline;
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // The memory buffer is freed at once, because a floor needs only its length.
    std::free(buf);
    return len;
}

} // namespace

size_t CodecFloorSlide(const std::vector<uint8_t>& jpeg, int slideW, int slideH, int quality) {
    jpeg_decompress_struct d;
    jpeg_error_mgr derr;
    d.err = jpeg_std_error(&derr);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&d, TRUE);
    d.out_color_space = JCS_EXT_BGR;
    unsigned denom = 1;
    // The loop halves the decode while the next halving still covers the slide, stopping at 1/8.
    // For 4000 x 3000 into 800 x 600, 1/2 gives 2000 x 1500 and 1/4 gives 1000 x 750. At 1/8 the
    // width would be 500, so denom stops at 4.
    while (denom < 8 && d.image_width / (denom * 2) >= unsigned(slideW) &&
           d.image_height / (denom * 2) >= unsigned(slideH))
        denom *= 2;
    d.scale_num = 1;
    d.scale_denom = denom;
    jpeg_start_decompress(&d);
    // Stride and row count are at least the slide's, so a photo smaller than the slide still
    // leaves EncodeSlide whole rows to read. The area beyond the photo stays zero.
    const size_t stride = std::max<size_t>(d.output_width, size_t(slideW)) * 3;
    std::vector<uint8_t> pixels(stride * std::max<size_t>(d.output_height, size_t(slideH)));
    while (d.output_scanline < d.output_height) {
        JSAMPROW row = pixels.data() + stride * d.output_scanline;
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    return EncodeSlide(pixels.data(), stride, slideW, slideH, quality);
}

size_t CodecFloorMiddle(const std::vector<uint8_t>& jpeg, int slideW, int slideH, int quality) {
    jpeg_decompress_struct d;
    jpeg_error_mgr derr;
    d.err = jpeg_std_error(&derr);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&d, TRUE);
    d.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&d);
    // The crop is clamped to the photo, so a photo smaller than the slide is decoded whole.
    const int w = std::min(int(d.output_width), slideW), h = std::min(int(d.output_height), slideH);
    JDIMENSION x0 = JDIMENSION((int(d.output_width) - w) / 2), cw = JDIMENSION(w);
    // libjpeg-turbo may move x0 left and widen cw to block edges, so the stride below uses the
    // returned cw rather than w.
    jpeg_crop_scanline(&d, &x0, &cw);
    const JDIMENSION y0 = JDIMENSION((int(d.output_height) - h) / 2);
    // This centres the crop vertically: 3000 rows with a 600-row slide skip 1200.
    if (y0 > 0) jpeg_skip_scanlines(&d, y0);
    const size_t stride = std::max<size_t>(cw, size_t(slideW)) * 3;
    std::vector<uint8_t> pixels(stride * size_t(slideH));
    for (int y = 0; y < h; ++y) {
        JSAMPROW row = pixels.data() + stride * size_t(y);
        jpeg_read_scanlines(&d, &row, 1);
    }
    // Only h rows were read, and jpeg_finish_decompress raises an error while scanlines remain
    // unread, so the decode is aborted instead.
    jpeg_abort_decompress(&d);
    jpeg_destroy_decompress(&d);
    return EncodeSlide(pixels.data(), stride, slideW, slideH, quality);
}

} // namespace bench

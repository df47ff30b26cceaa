#include "engine/decoders/DecodeLimits.h"
#include "engine/decoders/Decoders.h"
#include "engine/decoders/ExifOrientation.h"
#include "engine/decoders/JpegCodec.h"
#include "engine/decoders/JpegError.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace somnex {

namespace {

// JPEG's own limit is 65500 per side; pixels are capped by the shared limit.
constexpr int64_t MaxJpegPixels = MaxPicturePixels;

// Decoding a part reads this many more pixels on every side: the chroma upsampling of the part's
// edge pixels then sees the same neighbours as in a full decode, so the pixels come out the same.
constexpr int PartMargin = 16;

// Adobe CMYK JPEGs store inverted inks.
void CmykRowToBgr(const uint8_t* cmyk, uint8_t* bgr, int width) {
    for (int x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        const int k = cmyk[3];
        bgr[0] = uint8_t(cmyk[2] * k / 255);
        bgr[1] = uint8_t(cmyk[1] * k / 255);
        bgr[2] = uint8_t(cmyk[0] * k / 255);
    }
}

int OrientationOf(jpeg_decompress_struct& cinfo) {
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next)
        if (m->marker == JPEG_APP0 + 1) {
            const int o = ExifOrientation(m->data, m->data_length);
            if (o != OrientationAsStored) return o;
        }
    return OrientationAsStored;
}

struct Outcome {
    plat::Bitmap Picture;
    int Orientation = OrientationAsStored;
    std::vector<uint8_t> Row; // a decoded row when it cannot go straight into the picture
    std::string Error;
};

// Kept free of C++ objects with destructors: the error path longjmps out of it.
bool Decode(const uint8_t* data, size_t size, const JpegRequest& request, Outcome& out,
            const std::string& what) {
    jpeg_decompress_struct cinfo;
    JpegErrorJump jerr;
    cinfo.err = InstallJpegErrors(jerr);
    if (setjmp(jerr.jump)) {
        out.Error = jerr.message;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    out.Orientation = OrientationOf(cinfo);
    const bool swap = SwapsSides(out.Orientation);
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    // The wanted size in stored terms.
    const int minW = swap ? request.MinHeight : request.MinWidth;
    const int minH = swap ? request.MinWidth : request.MinHeight;
    if (minW > 0 && minH > 0) {
        unsigned denom = 1;
        while (denom < 8 && cinfo.image_width / (denom * 2) >= unsigned(minW) &&
               cinfo.image_height / (denom * 2) >= unsigned(minH))
            denom *= 2;
        cinfo.scale_num = 1;
        cinfo.scale_denom = denom;
    }
    jpeg_calc_output_dimensions(&cinfo);
    const int W = int(cinfo.output_width), H = int(cinfo.output_height);
    if (int64_t(W) * H > MaxJpegPixels || W > 65535 || H > 65535) {
        out.Error = "invalid picture size";
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Only a picture kept as stored can be cut down before decoding; a turned one is decoded
    // whole and turned afterwards.
    plat::Rect part{0, 0, W, H};
    if (request.Used && out.Orientation == OrientationAsStored && minW <= 0) {
        const plat::Rect used = request.Used(W, H).Intersect(part);
        if (!used.IsEmpty()) part = used;
    }
    const bool whole = part == plat::Rect{0, 0, W, H};
    out.Picture = AllocateUnfilledPicture(part.Width(), part.Height(), what, MaxJpegPixels);
    jpeg_start_decompress(&cinfo);
    // The columns decoded: the part and its margin, widened by libjpeg to whole blocks.
    JDIMENSION x0 = 0, cw = JDIMENSION(W);
    int top = 0;
    if (!whole) {
        x0 = JDIMENSION(std::max(part.Left - PartMargin, 0));
        cw = JDIMENSION(std::min(part.Right + PartMargin, W)) - x0;
        jpeg_crop_scanline(&cinfo, &x0, &cw);
        top = std::max(part.Top - PartMargin, 0);
        if (top > 0) jpeg_skip_scanlines(&cinfo, JDIMENSION(top));
    }
    const bool direct = whole && !cmyk;
    if (!direct) out.Row.resize(size_t(cw) * (cmyk ? 4 : 3));
    const size_t skipBytes = size_t(part.Left - int(x0)) * (cmyk ? 4 : 3);
    while (int(cinfo.output_scanline) < part.Bottom) {
        if (DecodeDeadlinePassed()) {
            out.Error = "decoding stopped, the time is up";
            jpeg_destroy_decompress(&cinfo);
            return false;
        }
        const int y = int(cinfo.output_scanline);
        JSAMPROW row = direct ? out.Picture.ScanLine(y) : out.Row.data();
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) {
            out.Error = "truncated data";
            jpeg_destroy_decompress(&cinfo);
            return false;
        }
        if (direct || y < part.Top) continue;
        uint8_t* dst = out.Picture.ScanLine(y - part.Top);
        if (cmyk)
            CmykRowToBgr(out.Row.data() + skipBytes, dst, part.Width());
        else
            std::memcpy(dst, out.Row.data() + skipBytes, size_t(part.Width()) * 3);
    }
    if (whole)
        jpeg_finish_decompress(&cinfo);
    else
        jpeg_abort_decompress(&cinfo); // the rows below the part are not needed
    jpeg_destroy_decompress(&cinfo);
    return true;
}

} // namespace

plat::Bitmap DecodeJpegFor(const uint8_t* data, size_t size, const std::string& what,
                           const JpegRequest& request) {
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) FailDecode(what, "not a JPEG file");
    Outcome out;
    if (!Decode(data, size, request, out, what)) FailDecode(what, out.Error);
    if (out.Orientation != OrientationAsStored) return Orient(out.Picture, out.Orientation);
    return std::move(out.Picture);
}

void CheckJpegHeader(std::FILE* file, const std::string& what) {
    jpeg_decompress_struct cinfo;
    JpegErrorJump jerr;
    cinfo.err = InstallJpegErrors(jerr);
    if (setjmp(jerr.jump)) {
        jpeg_destroy_decompress(&cinfo);
        FailDecode(what, jerr.message);
    }
    jpeg_create_decompress(&cinfo);
    // Reads only up to the first scan, however large the file.
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    const int64_t w = cinfo.image_width, h = cinfo.image_height;
    jpeg_destroy_decompress(&cinfo);
    if (w * h > MaxJpegPixels || w > 65535 || h > 65535) FailDecode(what, "invalid picture size");
}

plat::Bitmap DecodeJpegScaled(const uint8_t* data, size_t size, const std::string& what, int minWidth,
                              int minHeight) {
    return DecodeJpegFor(data, size, what, JpegRequest{minWidth, minHeight, {}});
}

plat::Bitmap DecodeJpeg(const uint8_t* data, size_t size, const std::string& what) {
    return DecodeJpegScaled(data, size, what, 0, 0);
}

} // namespace somnex

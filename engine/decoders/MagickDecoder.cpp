#include "engine/decoders/DecodeLimits.h"
#include "engine/decoders/Decoders.h"
#include "engine/decoders/ExifOrientation.h"

#include <Magick++.h>
#include <magick/monitor.h>
#include <magick/resource.h>

#include <cstring>
#include <mutex>

namespace somnex {

namespace {

// Limits GraphicsMagick checks itself, before it allocates the pixel cache.
constexpr int64_t MaxMagickSide = plat::Bitmap::MaxSide;
constexpr int64_t MaxMagickPixels = MaxPicturePixels;

// Called by the coders as they go: a decode past the deadline stops there.
MagickPassFail StopAtDeadline(const char*, const MagickLib::magick_int64_t, const MagickLib::magick_uint64_t,
                              MagickLib::ExceptionInfo* exception) {
    if (!DecodeDeadlinePassed()) return MagickPass;
    MagickLib::ThrowException(exception, MagickLib::ResourceLimitError, "decoding stopped, the time is up",
                              nullptr);
    return MagickFail;
}

void InitMagick() {
    static std::once_flag once;
    std::call_once(once, [] {
        Magick::InitializeMagick(nullptr);
        MagickLib::SetMagickResourceLimit(MagickLib::WidthResource, MaxMagickSide);
        MagickLib::SetMagickResourceLimit(MagickLib::HeightResource, MaxMagickSide);
        MagickLib::SetMagickResourceLimit(MagickLib::PixelsResource, MaxMagickPixels);
        MagickLib::SetMagickResourceLimit(MagickLib::DiskResource, 0);
        MagickLib::SetMagickResourceLimit(MagickLib::ThreadsResource, 1);
        MagickLib::SetMonitorHandler(StopAtDeadline);
    });
}

} // namespace

plat::Bitmap DecodeWithMagick(const char* magick, const uint8_t* data, size_t size, const std::string& what) {
    if (size == 0) FailDecode(what, "empty file");
    InitMagick();
    try {
        Magick::Image image;
        // Warnings (a short or damaged file the coder worked around) count as errors.
        image.quiet(false);
        // Only the first frame of a multi-picture file.
        image.subImage(0);
        image.subRange(1);
        image.magick(magick);
        Magick::Blob blob(data, size);
        // The size from the header first: the library holds the whole picture in its own store.
        {
            Magick::Image header;
            header.quiet(true);
            header.subImage(0);
            header.subRange(1);
            header.magick(magick);
            header.ping(blob);
            CheckLibraryPixelBudget(header.columns(), header.rows(), what);
        }
        CheckDecodeDeadline(what);
        image.read(blob);
        const int64_t w = image.columns(), h = image.rows();
        plat::Bitmap bmp = AllocateUnfilledPicture(w, h, what, MaxMagickPixels);
        for (int y = 0; y < int(h); ++y)
            image.write(0, y, unsigned(w), 1, "BGR", Magick::CharPixel, bmp.ScanLine(y));
        // A TIFF records how the camera was held, as a JPEG's Exif segment does.
        if (std::strcmp(magick, "TIFF") == 0) return Orient(bmp, int(image.orientation()));
        return bmp;
    } catch (const Magick::Warning& w) {
        FailDecode(what, w.what());
    } catch (const Magick::Exception& e) {
        FailDecode(what, e.what());
    }
}

} // namespace somnex

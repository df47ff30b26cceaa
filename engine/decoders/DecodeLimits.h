#pragma once
// Size limits every decoder checks against the header before it allocates pixels, and the one
// allocation helper that enforces them.
#include "platform/raster/Bitmap.h"

#include <cstdint>
#include <string>

namespace somnex {

// No picture of the engine's formats may exceed this many pixels (a 24 bpp bitmap of it takes
// 384 MiB), nor a side longer than plat::Bitmap::MaxSide.
constexpr int64_t MaxPicturePixels = int64_t(128) * 1024 * 1024;

// Throws EngineError "<what>: invalid picture size" unless the size is within the limits.
void CheckPictureSize(int64_t width, int64_t height, const std::string& what,
                      int64_t maxPixels = MaxPicturePixels);

// A 24 bpp bitmap of the given size, after checking it against `maxPixels`; throws EngineError
// "<what>: invalid picture size" otherwise.
plat::Bitmap AllocatePicture(int64_t width, int64_t height, const std::string& what,
                             int64_t maxPixels = MaxPicturePixels);

// The same without clearing the pixels, for a decoder that writes every one of them.
plat::Bitmap AllocateUnfilledPicture(int64_t width, int64_t height, const std::string& what,
                                     int64_t maxPixels = MaxPicturePixels);

// The message every decoder raises for a file it cannot read.
[[noreturn]] void FailDecode(const std::string& what, const std::string& reason);

// Pixels a picture that a library decodes in one piece may have on this thread: the library's
// own pixel store comes on top of our bitmap, so its size is held to a budget. Slides get 100
// megapixels unless a caller sets a lower budget for the time one of these objects lives.
constexpr int64_t DefaultLibraryPixelBudget = 100'000'000;
class LibraryPixelBudget {
public:
    explicit LibraryPixelBudget(int64_t pixels);
    ~LibraryPixelBudget();
    LibraryPixelBudget(const LibraryPixelBudget&) = delete;
    LibraryPixelBudget& operator=(const LibraryPixelBudget&) = delete;
    static int64_t Current();

private:
    int64_t previous_;
};

// Throws EngineError "<what>: picture too large (W x H, ...)" when the size is over the budget.
void CheckLibraryPixelBudget(int64_t width, int64_t height, const std::string& what);

// A moment after which every decode stops with an error, so that a preview's time limit ends it
// also while a large picture decodes. Process-wide; 0 clears it. Milliseconds of the steady clock.
void SetDecodeDeadline(int64_t steadyMilliseconds);
int64_t SteadyMilliseconds();
bool DecodeDeadlinePassed();
// Throws EngineError "<what>: decoding stopped, the time is up" once the deadline has passed.
void CheckDecodeDeadline(const std::string& what);

} // namespace somnex

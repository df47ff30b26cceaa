/*
 * Checks picture sizes before pixels are allocated, holds a per-thread pixel budget for libraries
 * that decode in one piece, and keeps a process-wide deadline that stops decodes. Every failure
 * goes through FailDecode as an EngineError. The budget is a thread-local value that each
 * LibraryPixelBudget lowers while it lives and puts back when destroyed, so nested budgets must
 * end in reverse order. The deadline is an atomic that any thread may set or read.
 */
#include "engine/decoders/DecodeLimits.h"

#include "brindlewood/EngineError.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace somnex {

void CheckPictureSize(int64_t width, int64_t height, const std::string& what, int64_t maxPixels) {
    // The || stops before the product unless both sides are positive and at most MaxSide.
    if (width <= 0 || height <= 0 || width > plat::Bitmap::MaxSide || height > plat::Bitmap::MaxSide ||
        width * height > maxPixels)
        FailDecode(what, "invalid picture size " + std::to_string(width) + " x " + std::to_string(height));
}

plat::Bitmap AllocatePicture(int64_t width, int64_t height, const std::string& what, int64_t maxPixels) {
    CheckPictureSize(width, height, what, maxPixels);
    return plat::Bitmap(int(width), int(height), plat::PixelFormat::Pf24);
}

plat::Bitmap AllocateUnfilledPicture(int64_t width, int64_t height, const std::string& what,
                                     int64_t maxPixels) {
    CheckPictureSize(width, height, what, maxPixels);
    return plat::Bitmap::Unfilled(int(width), int(height), plat::PixelFormat::Pf24);
}

void FailDecode(const std::string& what, const std::string& reason) {
    throw EngineError("Cannot read picture " + what + ": " + reason);
}

namespace {

// Each thread starts at the default, so a budget set on one thread never limits another.
thread_local int64_t libraryBudget = DefaultLibraryPixelBudget;
std::atomic<int64_t> decodeDeadline{0};

} // namespace

LibraryPixelBudget::LibraryPixelBudget(int64_t pixels) : previous_(libraryBudget) {
    // Nested budgets only tighten: with 100 million in force, asking for 500 million keeps 100
    // million. An ask of zero or below becomes 1 pixel.
    libraryBudget = std::min(libraryBudget, std::max<int64_t>(pixels, 1));
}

LibraryPixelBudget::~LibraryPixelBudget() {
    libraryBudget = previous_;
}

int64_t LibraryPixelBudget::Current() {
    return libraryBudget;
}

void CheckLibraryPixelBudget(int64_t width, int64_t height, const std::string& what) {
    const int64_t budget = libraryBudget;
    // Divided, not multiplied: a header's sizes may overflow any product.
    if (width > 0 && height > 0 && width > budget / height) {
        // A budget of 100'000'000 reads "100 megapixels", while 50'000'001 reads "50000001
        // pixels".
        const std::string limit = budget % 1'000'000 == 0 ? std::to_string(budget / 1'000'000) + " megapixels"
                                                          : std::to_string(budget) + " pixels";
        FailDecode(what, "picture too large (" + std::to_string(width) + " x " + std::to_string(height) +
                             ", more than " + limit + ")");
    }
}

int64_t SteadyMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SetDecodeDeadline(int64_t steadyMilliseconds) {
    // Relaxed ordering: readers need only the number itself, not any other data written before it.
    decodeDeadline.store(steadyMilliseconds, std::memory_order_relaxed);
}

bool DecodeDeadlinePassed() {
    const int64_t deadline = decodeDeadline.load(std::memory_order_relaxed);
    // 0 means no deadline. Otherwise the deadline counts as passed from its own millisecond on, so
    // a deadline of 5000 read at clock 5000 already stops the decode.
    return deadline != 0 && SteadyMilliseconds() >= deadline;
}

void CheckDecodeDeadline(const std::string& what) {
    if (DecodeDeadlinePassed()) FailDecode(what, "decoding stopped, the time is up");
}

} // namespace somnex

#pragma once
// The SWF emulator's files that a program carries inside itself, gzip-compressed, so that it
// plays SWF movies where the emulator was never installed. Only programs that link
// plat_movie_carried have them; the build makes that library from the installed emulator.
#include <span>

namespace plat {

struct CarriedFile {
    const char* name;                // as the emulator's page requests it
    const unsigned char *gzip, *end; // the file, gzip-compressed
};

std::span<const CarriedFile> CarriedRuffleFiles();

} // namespace plat

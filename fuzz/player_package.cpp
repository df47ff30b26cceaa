// Reads arbitrary bytes as a compiled screensaver, as the player does: the directory, the
// parameter database and the libraries where they lie, every picture (decoded and fitted), song
// and movie. Nothing may be written outside the player's private folder.
#include "fuzz/FuzzTempFile.h"
#include "player/PackageForms.h"
#include "player/PackageShow.h"
#include "player/ShowInfo.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    const std::string package =
        fuzzing::WriteTempFile("input.scr", reinterpret_cast<const char*>(data), size);
    const fs::path folder = fuzzing::TempFolder() / "private";
    fs::create_directories(folder);
    try {
        player::PackageShow show(package, folder.string() + "/");
        (void)player::DescribeShow(show);
        for (int32_t i = 0; i < 8; ++i) {
            somnex::TImageRec options;
            std::vector<uint8_t> jpeg;
            if (show.ReadPicture(i, options, &jpeg)) {
                try {
                    (void)player::SlideForScreen(jpeg, 64, 48);
                } catch (const std::exception&) {
                }
            }
            (void)show.MusicFile(i);
            (void)show.MovieFile(i);
        }
    } catch (const std::exception&) {
    }
    for (const auto& e : fs::directory_iterator(fuzzing::TempFolder()))
        if (e.path() != folder && e.path() != package) std::abort();
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::remove(package, ec);
    return 0;
}

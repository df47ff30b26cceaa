#pragma once
// One slide of the preview made for the screen, apart from the form: it runs on the worker that
// prepares the next slide while the current one shows, so it reads only what it is given.
#include "engine/project/Unit_IniPcvProjectFile.h"
#include "platform/raster/Bitmap.h"

#include <cstdint>
#include <functional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

namespace somnex {

struct TPreparedSlide {
    bool Prepared = false;
    plat::Bitmap Slide;
    // Why not, when not prepared: a decoder's message or a reason of our own; may be empty.
    std::string Failure;
    // Parts of the slide that could not be read and were left out: wallpaper, mask, overlay, logo.
    struct Part {
        std::string What, File, Reason;
    };
    std::vector<Part> LeftOut;
};

// Work that makes one slide on the worker; it may touch nothing of the form. A stop is requested
// when the show no longer wants the slide: the work ends before its next file.
using TSlideWork = std::function<TPreparedSlide(std::stop_token Cancelled)>;

// The work for one entry of a project, with the settings of the project the slides use and the
// files already known to be unreadable (left out at once).
TSlideWork PreviewEntryWork(const TImageRec& Entry, const TIniPCVProjectFile& Project, int32_t ScreenWidth,
                            int32_t ScreenHeight, std::set<std::string> LeftOut);

// A decoder's message without the file it names, for a line that names the file already.
std::string PictureFailureReason(const std::string& Message, const std::string& File);

} // namespace somnex

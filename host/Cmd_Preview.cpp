// somnex preview: play a project full screen, as a host does: hand the preview object the project
// file and call Preview. Without a display the preview runs offscreen for a few seconds.
#include "host/HostCommand.h"
#include "host/ProjectAccess.h"
#include "somnex/Somnex.h"

#include <stdlib.h>

#include <filesystem>

namespace host {

namespace {
namespace fs = std::filesystem;

int Preview(const Args& args) {
    std::string project, seconds, capture;
    int32_t mode = 0;
    bool remove = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--mode" || a == "--seconds") {
            if (i + 1 >= args.size()) return Fail(a + " needs a number", kUsage);
            const std::string& v = args[++i];
            char* end = nullptr;
            if (a == "--mode") {
                long m = std::strtol(v.c_str(), &end, 10);
                if (v.empty() || *end) return Fail("--mode needs a whole number", kUsage);
                mode = int32_t(m);
            } else {
                double s = std::strtod(v.c_str(), &end);
                if (v.empty() || *end || s < 0) return Fail("--seconds needs a number of seconds", kUsage);
                seconds = v;
            }
        } else if (a == "--capture") {
            if (i + 1 >= args.size() || args[i + 1].empty())
                return Fail("--capture needs a file name", kUsage);
            capture = args[++i];
        } else if (a == "--delete") {
            remove = true;
        } else if (int rc = TakeOnePositional(a, project)) {
            return rc;
        }
    }
    if (project.empty()) return Fail("preview needs a PROJECT", kUsage);
    if (!seconds.empty()) ::setenv("SOMNEX_PREVIEW_SECONDS", seconds.c_str(), 1);
    std::error_code ec;
    const std::string file = fs::absolute(project, ec).lexically_normal().string();
    std::string captureFile;
    fs::file_time_type before{};
    if (!capture.empty()) {
        captureFile = fs::absolute(capture, ec).lexically_normal().string();
        // A picture left from before must not pass for this preview's frame.
        before = fs::last_write_time(captureFile, ec);
        ::setenv("SOMNEX_PREVIEW_CAPTURE", captureFile.c_str(), 1);
    }

    const bool flash = KindOfProjectFile(file) == ProjectKind::Flash;
    ComRef<IScrPreview> preview(static_cast<IScrPreview*>(
        CreateEngineObject(flash ? CLSID_VcvPreview : CLSID_PcvPreview, IID_IScrPreview)));
    const char* list[] = {file.c_str()};
    preview->SetParams(list, 0);
    const bool shown = preview->Preview(remove, mode);
    if (!shown) return Fail("the preview did not run");
    if (!captureFile.empty() &&
        (!fs::is_regular_file(captureFile, ec) || fs::last_write_time(captureFile, ec) == before))
        return Fail("the last frame could not be written to " + captureFile);
    std::printf("preview of %s ended\n", file.c_str());
    return kOk;
}

const HostCommandRegistrar command(
    {"preview", "PROJECT [--mode N] [--delete] [--seconds S] [--capture FILE.png]",
     "Play a slideshow or Flash project full screen until an exit input.",
     "  --mode N      0 a preview (default), 1 as the screen saver (password on close), other: no media\n"
     "  --delete      delete the project file after the preview (mode 0 only)\n"
     "  --seconds S   end the preview after S seconds (without a display: 3 seconds unless given)\n"
     "  --capture F   write the frame on screen just before the preview closes to the PNG file F\n"
     "Exit status 0 exactly when the preview was shown and has closed.",
     Preview});
} // namespace

} // namespace host

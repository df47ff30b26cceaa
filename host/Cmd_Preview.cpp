// somnex preview: play a project full screen, as a host does: hand the preview object the project
// file and call Preview. Without a display the preview runs offscreen for a few seconds.
#include "host/CommandLine.h"
#include "host/ProjectAccess.h"
#include "somnex/Somnex.h"

#include <stdlib.h>

#include <filesystem>

namespace host {

namespace {
namespace fs = std::filesystem;

int Preview(const Args& args) {
    // --mode, --seconds and --capture take one value each; --delete takes none.
    const ParsedArgs a = ParseArgs(args, {{"--mode", Option::Value, "a number"},
                                          {"--seconds", Option::Value, "a number"},
                                          {"--capture", Option::Value, "a file name"},
                                          {"--delete", Option::Flag}});
    const std::string project = OnePositional(a, "preview", "a PROJECT");
    int32_t mode = 0;
    if (const std::string* m = a.Single("--mode")) {
        char* end = nullptr;
        // Base 10 only. An empty text, trailing characters such as "1x" or a value outside int32
        // (long may be wider) are rejected.
        const long value = std::strtol(m->c_str(), &end, 10);
        if (m->empty() || *end || value < INT32_MIN || value > INT32_MAX)
            throw UsageError("--mode needs a whole number");
        mode = int32_t(value);
    }
    std::string seconds;
    if (const std::string* s = a.Single("--seconds")) {
        char* end = nullptr;
        // The whole text must parse as a non-negative number, so "2.5" passes and "-1" or "3s"
        // fail; it is passed on as text, not as the parsed value.
        if (s->empty() || std::strtod(s->c_str(), &end) < 0 || *end)
            throw UsageError("--seconds needs a number of seconds");
        seconds = *s;
    }
    // An empty capture means no capture; the next line rejects an empty name given explicitly.
    const std::string capture = a.Single("--capture") ? *a.Single("--capture") : std::string();
    if (a.Single("--capture") && capture.empty()) throw UsageError("--capture needs a file name");
    const bool remove = a.Has("--delete");
    // The seconds and the capture file reach the engine only through these environment variables,
    // set before the preview object is created.
    if (!seconds.empty()) ::setenv("SOMNEX_PREVIEW_SECONDS", seconds.c_str(), 1);
    std::error_code ec;
    // Made absolute here; errors from absolute are ignored.
    const std::string file = fs::absolute(project, ec).lexically_normal().string();
    std::string captureFile;
    fs::file_time_type before{};
    if (!capture.empty()) {
        captureFile = fs::absolute(capture, ec).lexically_normal().string();
        // A picture left from before must not pass for this preview's frame.
        before = fs::last_write_time(captureFile, ec);
        ::setenv("SOMNEX_PREVIEW_CAPTURE", captureFile.c_str(), 1);
    }

    // The project file's kind picks which engine class plays it.
    const bool flash = KindOfProjectFile(file) == ProjectKind::Flash;
    ComRef<IScrPreview> preview(static_cast<IScrPreview*>(
        CreateEngineObject(flash ? CLSID_VcvPreview : CLSID_PcvPreview, IID_IScrPreview)));
    // The parameter list holds just the one normalised project path.
    const char* list[] = {file.c_str()};
    preview->SetParams(list, 0);
    // remove and mode pass --delete and --mode to Preview.
    const bool shown = preview->Preview(remove, mode);
    if (!shown) return Fail("the preview did not run");
    // The capture counts as written only if the file exists and its modification time changed
    // during the preview.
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

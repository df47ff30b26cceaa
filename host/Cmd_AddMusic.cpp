// somnex add-music: music files appended to a slideshow project.
#include "host/CommandLine.h"
#include "host/FieldCatalog.h"
#include "host/FileCheck.h"
#include "host/ProjectAccess.h"

#include <cstdio>

#include <stdexcept>

namespace host {

namespace {
// Checks every file as a sound before opening the project, so one refused file fails the whole
// command and nothing is added; there is no option to force a file in.
int AddMusic(const Args& args) {
    ParsedArgs a = ParseArgs(args);
    if (a.Positional.size() < 2) return Fail("add-music needs a PROJECT and at least one FILE", kUsage);
    std::vector<std::string> files;
    for (size_t i = 1; i < a.Positional.size(); ++i) {
        // Paths are resolved from the start folder before the check, and the full path is what is
        // stored.
        std::string full = FromStartFolder(a.Positional[i]);
        std::string problem = FileProblem(FieldKind::Sound, full);
        if (!problem.empty()) return Fail("'" + a.Positional[i] + "' cannot be added: " + problem);
        files.push_back(full);
    }
    std::unique_ptr<HostProject> project = HostProject::Open(a.Positional[0]);
    // A Flash project is refused with std::invalid_argument, after all files have passed their
    // check.
    if (project->Kind() != ProjectKind::Slideshow)
        throw std::invalid_argument("'" + a.Positional[0] + "' is a Flash project; it has no music list");
    // Files are appended in command-line order, with no check against entries already in the list.
    project->Music.insert(project->Music.end(), files.begin(), files.end());
    project->Save();
    std::printf("added %zu music file%s to %s (%zu in all)\n", files.size(), files.size() == 1 ? "" : "s",
                project->Path().c_str(), project->Music.size());
    return kOk;
}

const HostCommandRegistrar
    command({"add-music", "PROJECT FILE...", "Append music files to a slideshow project.",
             "Each FILE must be a music file (MP3, OGG, FLAC, WAV, AAC/M4A, WMA, MIDI ...)\n"
             "recognised by its header; otherwise nothing is added.",
             AddMusic});
} // namespace

} // namespace host

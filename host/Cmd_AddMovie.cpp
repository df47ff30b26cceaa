// somnex add-movie: movies appended to a Flash project.
#include "host/CommandLine.h"
#include "host/FieldCatalog.h"
#include "host/FileCheck.h"
#include "host/ProjectAccess.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace host {

namespace {
// Checks every movie file and every attachment before opening the project, so a refused file
// leaves the project unchanged. --force turns movie file problems into warnings, but a problem
// with an attachment always fails.
int AddMovie(const Args& args) {
    ParsedArgs a = ParseArgs(args, {{"--name"}, {"--attach", Option::List}, {"--force", Option::Flag}});
    const bool force = a.Has("--force");
    if (a.Positional.size() < 2) return Fail("add-movie needs a PROJECT and at least one FILE", kUsage);
    std::vector<std::string> files;
    for (size_t i = 1; i < a.Positional.size(); ++i) {
        // Relative paths are taken from the start folder, and the full path is what gets stored.
        std::string full = FromStartFolder(a.Positional[i]);
        std::string problem = FileProblem(FieldKind::Movie, full);
        if (!problem.empty() && !force) return Fail("'" + a.Positional[i] + "' cannot be added: " + problem);
        if (!problem.empty())
            std::fprintf(stderr, "somnex: warning: '%s' added although %s\n", a.Positional[i].c_str(),
                         problem.c_str());
        files.push_back(full);
    }
    std::vector<std::string> attachments;
    if (const std::vector<std::string>* attach = a.Find("--attach"))
        for (const std::string& f : *attach) {
            std::string full = FromStartFolder(f);
            std::string problem = FileProblem(FieldKind::File, full);
            if (!problem.empty()) return Fail("'" + f + "' cannot be attached: " + problem);
            attachments.push_back(full);
        }

    // Opening comes after all checks; a slideshow project is refused with std::invalid_argument,
    // not through Fail.
    std::unique_ptr<HostProject> project = HostProject::Open(a.Positional[0]);
    if (project->Kind() != ProjectKind::Flash)
        throw std::invalid_argument("'" + a.Positional[0] + "' is a slideshow project; use add-picture");
    for (const std::string& file : files) {
        // A given --name labels every added movie alike; otherwise each gets its file name without
        // extension, so "clips/intro.swf" becomes "intro".
        std::string name =
            a.Single("--name") ? *a.Single("--name") : std::filesystem::path(file).stem().string();
        Movie movie;
        movie.Flash->Name = SysAllocString(Wide(name).c_str());
        movie.Flash->FileName = SysAllocString(Wide(file).c_str());
        // Each movie gets its own copy of the same attachment list.
        movie.Attachments = attachments;
        project->Movies.push_back(std::move(movie));
    }
    // All movies are saved together; the summary counts the added files and then every movie in
    // the project.
    project->Save();
    std::printf("added %zu movie%s to %s (%zu in all)\n", files.size(), files.size() == 1 ? "" : "s",
                project->Path().c_str(), project->Movies.size());
    return kOk;
}

// The usage line, summary and help text shown for add-movie, with AddMovie as its handler.
const HostCommandRegistrar
    command({"add-movie", "PROJECT FILE... [--name TEXT] [--attach FILE...] [--force]",
             "Append movies to a Flash project.",
             "Each FILE must be a movie (SWF, MP4, WebM, AVI ...) recognised by its header;\n"
             "otherwise nothing is added, unless --force adds it anyway with a warning.\n"
             "--name labels the movies (default: each file's name without extension);\n"
             "--attach lists files that go with every added movie.",
             AddMovie});
} // namespace

} // namespace host

// somnex compile: build a project into a screensaver package, as a host does: fill the compiler's
// parameter list and call Compile, which runs the build in its progress dialog (in the terminal
// when there is no display).
#include "host/CommandLine.h"
#include "host/ProjectAccess.h"
#include "host/ProjectCheck.h"
#include "platform/fs/TempFolder.h"
#include "somnex/Somnex.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace host {

namespace {
namespace fs = std::filesystem;

// The file names of the work files; the player finds the members by these names.
constexpr const char* kParamsName = "Params.dat";
constexpr const char* kImagesName = "Images.dat";
constexpr const char* kMusicName = "Music.dat";
constexpr const char* kFlashName = "Flashs.dat";
constexpr const char* kPlayerName = "somnex-player";

std::string AbsolutePath(const std::string& path) {
    return fs::absolute(path).lexically_normal().string();
}

int Compile(const Args& args) {
    const ParsedArgs a = ParseArgs(args, {{"-o", Option::Value, "a path"},
                                          {"--output", Option::Value, "a path"},
                                          {"--player", Option::Value, "a file"},
                                          {"--work", Option::Value, "a folder"},
                                          {"--data-only", Option::Flag},
                                          {"--force", Option::Flag},
                                          {"--yes", Option::Flag},
                                          {"--no", Option::Flag}});
    const std::string project = OnePositional(a, "compile", "a PROJECT");
    if (a.Has("-o") && a.Has("--output")) throw UsageError("-o and --output are one option; give it once");
    const std::string* outputArg = a.Has("-o") ? a.Single("-o") : a.Single("--output");
    if (!outputArg) throw UsageError("compile needs -o OUTPUT");
    if (a.Has("--yes") && a.Has("--no")) throw UsageError("--yes and --no exclude each other");
    const std::string output = *outputArg;
    std::string player = a.Single("--player") ? *a.Single("--player") : std::string();
    std::string work = a.Single("--work") ? *a.Single("--work") : std::string();
    const bool dataOnly = a.Has("--data-only"), force = a.Has("--force");
    const char* answer = a.Has("--yes") ? "yes" : a.Has("--no") ? "no" : nullptr;
    // The questions about the output folder and an existing file take this answer.
    if (answer) ::setenv("SOMNEX_ANSWER", answer, 1);

    if (player.empty()) player = ExecutableFolder() + kPlayerName;
    // The work files go to a private folder, inside --work when given (so nothing of the user's
    // there is touched and no other temporary folder is made), removed again on every way out;
    // one left by a killed compile is removed by the next.
    std::error_code ec;
    if (!work.empty() && !fs::is_directory(work, ec))
        return Fail("the work folder '" + work + "' " +
                    (fs::exists(work, ec) ? "is not a folder" : "does not exist"));
    plat::TempFolder temp;
    if (!temp.Create(work.empty() ? std::string() : AbsolutePath(work), "somnex-work"))
        return Fail("cannot make a work folder in '" + (work.empty() ? plat::SystemTempFolder() : work) +
                    "'");
    work = temp.Path() + "/";

    bool flash = KindOfProjectFile(project) == ProjectKind::Flash;
    std::vector<std::string> params = {AbsolutePath(player), AbsolutePath(output), AbsolutePath(project),
                                       work, kParamsName};
    if (flash) {
        params.push_back(kFlashName);
    } else {
        params.push_back(kImagesName);
        params.push_back(kMusicName);
    }
    std::vector<const char*> list;
    for (const std::string& p : params) list.push_back(p.c_str());

    // Pictures are decoded by the build itself, which reports any that fail: a whole decode here
    // as well would double the build's work.
    ProjectReport report = CheckProject(params[2], CheckDepth::Header);
    for (const ProjectProblem& p : report.Problems)
        std::fprintf(stderr, "%s: %s\n", project.c_str(), ProblemLine(p).c_str());
    if (!report.IsProject) return kFailed;
    if (!report.Problems.empty() && !force)
        return Fail(std::to_string(report.Problems.size()) + " problem" +
                    (report.Problems.size() == 1 ? "" : "s") +
                    " found; nothing was compiled ('somnex check' lists them; --force compiles what it can)");

    auto* compiler = static_cast<IScrCompiler*>(
        CreateEngineObject(flash ? CLSID_VcvCompiler : CLSID_PcvCompiler, IID_IScrCompiler));
    bool done = false;
    try {
        compiler->SetParams(list.data(), static_cast<int32_t>(list.size()) - 1);
        done = compiler->Compile(dataOnly ? 2 : 0);
    } catch (...) {
        compiler->Release();
        throw;
    }
    compiler->Release();
    if (!done) return Fail("the screensaver was not completed");
    // The package starts with the player's bytes: it runs as a program of its own.
    if (!dataOnly)
        fs::permissions(params[1], fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                        fs::perm_options::add, ec);
    std::string summary;
    if (!report.Problems.empty()) {
        const size_t emptied = report.EmptiedEntries();
        summary = " with " + std::to_string(report.Problems.size()) + " problem" +
                  (report.Problems.size() == 1 ? "" : "s") + "; " + std::to_string(emptied) + " entr" +
                  (emptied == 1 ? "y was" : "ies were") + " left empty";
    }
    std::printf("compiled %s (%ju bytes)%s\n", params[1].c_str(),
                static_cast<uintmax_t>(fs::file_size(params[1], ec)), summary.c_str());
    return kOk;
}

const HostCommandRegistrar command(
    {"compile", "PROJECT -o OUTPUT [--player FILE] [--work DIR] [--data-only] [--yes|--no] [--force]",
     "Build a slideshow or Flash project into a screensaver package.",
     "  -o OUTPUT      the package to write\n"
     "  --player FILE  the screensaver player packed first (default: somnex-player beside this program)\n"
     "  --work DIR     folder for the intermediate files (default: a temporary folder)\n"
     "  --data-only    leave the player out of the package\n"
     "  --yes, --no    answer the questions about a missing output folder and an existing file\n"
     "  --force        build even when 'somnex check' finds problems: what cannot be read\n"
     "                 is left empty, and the summary says how many entries were\n"
     "Without --force a project with problems is not built (exit status 1).\n"
     "Exit status 0 exactly when the screensaver was completed.",
     Compile});
} // namespace

} // namespace host

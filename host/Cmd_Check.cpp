// somnex check: every problem of a project, before it is built.
#include "host/CommandLine.h"
#include "host/ProjectAccess.h"
#include "host/ProjectCheck.h"

#include <cstdio>

namespace host {

namespace {
// Runs the full check on the one positional path, prints each problem to standard output prefixed
// by that path, and returns kFailed when at least one problem was found; the count then goes to
// standard error.
int Check(const Args& args) {
    ParsedArgs a = ParseArgs(args);
    if (a.Positional.size() != 1) return Fail("check needs exactly one PROJECT", kUsage);
    const std::string& path = a.Positional[0];
    ProjectReport report = CheckProject(path);
    for (const ProjectProblem& p : report.Problems)
        std::printf("%s: %s\n", path.c_str(), ProblemLine(p).c_str());
    if (!report.Problems.empty()) {
        // Only the plural suffix varies: one problem prints "1 problem found", three print "3
        // problems found".
        std::fprintf(stderr, "somnex: %zu problem%s found in %s\n", report.Problems.size(),
                     report.Problems.size() == 1 ? "" : "s", path.c_str());
        return kFailed;
    }
    std::printf("%s: no problems found\n", path.c_str());
    return kOk;
}

// Registering at static initialisation puts "check" in the command table; the help's "PROJECT:
// WHERE: WHAT" matches the lines printed by Check.
const HostCommandRegistrar
    command({"check", "PROJECT", "List every problem of a project; exit status 1 when there is any.",
             "Looks for files that are missing, unreadable or not of their kind (pictures,\n"
             "music, movies, logos, overlays, masks, wallpaper, splash picture and sound,\n"
             "attachments), values out of range, entries the engine cannot read, an empty\n"
             "picture or movie list, and files that are not a project at all. Files of\n"
             "settings that are switched off are not looked at. One problem per line:\n"
             "  PROJECT: WHERE: WHAT\n"
             "'somnex compile' runs this check first.",
             Check});
} // namespace

} // namespace host

// somnex new: a project with the defaults, written at once.
#include "host/CommandLine.h"
#include "host/ProjectAccess.h"

#include <cstdio>

namespace host {

namespace {
int New(const Args& args) {
    // --name and --author take one value each; --enlarge takes none.
    ParsedArgs a = ParseArgs(args, {{"--name"}, {"--author"}, {"--enlarge", Option::Flag}});
    // Exactly two operands, the kind and then the project path; "new flash x.ini extra" is a usage
    // error.
    if (a.Positional.size() != 2) return Fail("new needs a kind (slideshow or flash) and a PROJECT", kUsage);
    ProjectKind kind;
    if (a.Positional[0] == "slideshow")
        kind = ProjectKind::Slideshow;
    else if (a.Positional[0] == "flash")
        kind = ProjectKind::Flash;
    else
        return Fail("'" + a.Positional[0] + "' is not a project kind (slideshow or flash)", kUsage);
    // Checked before Create, so a wrong combination creates no project.
    if (a.Has("--enlarge") && kind != ProjectKind::Slideshow)
        return Fail("--enlarge is for slideshows: a Flash project has no pictures", kUsage);
    // An option that was not given reaches Create as a null pointer from Single.
    HostProject::Create(kind, a.Positional[1], a.Single("--name"), a.Single("--author"), a.Has("--enlarge"));
    // Echoes the kind word as the user typed it, which by now is "slideshow" or "flash".
    std::printf("created %s project %s\n", a.Positional[0].c_str(), a.Positional[1].c_str());
    return kOk;
}

const HostCommandRegistrar
    command({"new", "slideshow|flash PROJECT [--name TEXT] [--author TEXT] [--enlarge]",
             "Create a slideshow or Flash project with the default settings.",
             "PROJECT must not exist yet. --name and --author fill the screensaver's name\n"
             "and author; everything else can be changed later with 'somnex set'.\n"
             "A new slideshow fits every picture inside the slide keeping its proportions\n"
             "(ImageSetting.SizeMode=fit); pictures smaller than the slide keep their size\n"
             "unless --enlarge is given (SizeMode=enlarge), which enlarges them to fit too.\n"
             "Pictures added with add-picture get the caption font \"Arial\", 20 point, bold,\n"
             "white, drawn with a shadow: readable on a 1080p screen (--caption-font changes it).",
             New});
} // namespace

} // namespace host

// somnex remove: one entry taken out of a project's list.
#include "host/CommandLine.h"
#include "host/ProjectAccess.h"

#include <cstdio>

#include <stdexcept>

namespace host {

namespace {
// Throws for a negative index or one at or past the end. With three entries, index 3 fails and the
// message says it has 3, counted from 0. erase moves every later entry up by one.
template <class List>
void RemoveAt(List& list, int32_t index, const std::string& what) {
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        throw std::invalid_argument("the project has no " + what + " " + std::to_string(index) + " (it has " +
                                    std::to_string(list.size()) + ", counted from 0)");
    list.erase(list.begin() + index);
}

int Remove(const Args& args) {
    ParsedArgs a = ParseArgs(args);
    // Exactly three operands: the project, the list name and the index.
    if (a.Positional.size() != 3) return Fail("remove needs a PROJECT, a list and an INDEX", kUsage);
    const std::string& list = a.Positional[1];
    if (list != "images" && list != "music" && list != "movies")
        return Fail("'" + list + "' is not a list (images, music or movies)", kUsage);
    // The index is only checked against the list's length after the project is opened.
    int32_t index = ParseInt(a.Positional[2], "INDEX");
    std::unique_ptr<HostProject> project = HostProject::Open(a.Positional[0]);
    bool flash = project->Kind() == ProjectKind::Flash;
    // A Flash project has only a movies list and a slideshow only images and music; for example
    // "remove x.ini images 0" on a Flash project throws.
    if (flash != (list == "movies"))
        throw std::invalid_argument("a " + std::string(flash ? "Flash" : "slideshow") + " project has no " +
                                    list + " list");
    if (list == "images")
        RemoveAt(project->Images, index, "picture");
    else if (list == "music")
        RemoveAt(project->Music, index, "music file");
    else
        RemoveAt(project->Movies, index, "movie");
    // Saved only after RemoveAt succeeded, so an index out of range leaves the file unchanged.
    project->Save();
    // The message names the entry in the singular words that RemoveAt's errors use too.
    std::printf("removed %s %d from %s\n",
                list == "images"  ? "picture"
                : list == "music" ? "music file"
                                  : "movie",
                index, project->Path().c_str());
    return kOk;
}

const HostCommandRegistrar command({"remove", "PROJECT images|music|movies INDEX",
                                    "Remove one entry, counted from 0, from a project's list.",
                                    "The entries after it move up by one.", Remove});
} // namespace

} // namespace host
